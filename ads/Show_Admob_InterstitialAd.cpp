#include "ads/Show_Admob_InterstitialAd.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Show_Admob_InterstitialAd);

void Show_Admob_InterstitialAd::Awake() { mediation = Ads_Manager::FindActive(); }

void Show_Admob_InterstitialAd::OnEnable() {
  Ads_Manager* m = mediation.Get();
  if (m && m->Online()) m->ShowAdmobInterstitial();
}
