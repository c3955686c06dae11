/*
 * Repeats the manager lookup at each enabling and requests no banner.
 */
#include "ads/ShowBannerAds.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ShowBannerAds);

void ShowBannerAds::OnEnable() {
  FindManager();
}
