#pragma once
// Shows an AdMob interstitial when its object is enabled.

#include "ads/AdTrigger.h"

class Show_Admob_InterstitialAd final : public AdTrigger {
 protected:
  void Awake() override { FindManager(); }
  void OnEnable() override;
};
