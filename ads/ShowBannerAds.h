#pragma once
// Looks up the ad manager when enabled and asks for nothing.

#include "ads/AdTrigger.h"

class ShowBannerAds final : public AdTrigger {
 protected:
  void OnEnable() override;
};
