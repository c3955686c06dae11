#pragma once
// Shows the banners when its object is enabled.

#include "ads/AdTrigger.h"

class BannerAdz final : public AdTrigger {
 protected:
  void Awake() override { FindManager(); }
  void OnEnable() override;
};
