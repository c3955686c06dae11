#pragma once
// Looks up the ad manager when enabled and asks for nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"

class Ads_Manager;

class ShowBannerAds final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("mediation", mediation);
  }

  engine::Ref<Ads_Manager> mediation;  // found at run time

 protected:
  void OnEnable() override;
};
