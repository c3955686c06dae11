/*
 * Asks for an AdMob interstitial at each enabling, provided OnlineManager returns a manager.
 */
#include "ads/Show_Admob_InterstitialAd.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Show_Admob_InterstitialAd);

void Show_Admob_InterstitialAd::OnEnable() {
  if (Ads_Manager* m = OnlineManager()) m->ShowAdmobInterstitial();
}
