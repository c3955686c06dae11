#include "ads/HideMrec.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(HideMrec);

void HideMrec::Awake() { mediation = Ads_Manager::FindActive(); }

void HideMrec::OnEnable() {
  Ads_Manager* m = mediation.Get();
  if (m) m->HideMediumBanner();
}
