/*
 * Passes each enable on to HideMediumBanner(), which ignores it while offline.
 */
#include "ads/HideMrec.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(HideMrec);

void HideMrec::OnEnable() {
  if (Ads_Manager* m = Manager()) m->HideMediumBanner();
}
