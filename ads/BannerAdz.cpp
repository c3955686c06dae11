/*
 * Asks for both small banners on each enable, unless OnlineManager() returns null.
 */
#include "ads/BannerAdz.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(BannerAdz);

void BannerAdz::OnEnable() {
  if (Ads_Manager* m = OnlineManager()) m->ShowSmallBanner();
}
