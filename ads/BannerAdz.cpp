#include "ads/BannerAdz.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(BannerAdz);

void BannerAdz::Awake() { mediation = Ads_Manager::FindActive(); }

void BannerAdz::OnEnable() {
  Ads_Manager* m = mediation.Get();
  if (m && m->Online()) m->ShowSmallBanner();
}
