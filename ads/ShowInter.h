#pragma once
// Shows one MAX interstitial the first time its object is enabled (when `inter` is set), and
// brings a panel back the first time it is disabled.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class Ads_Manager;

class ShowInter final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("mediation", mediation);
    v("Panel", Panel);
    v("inter", inter);
  }

  engine::Ref<Ads_Manager> mediation;  // found when enabled
  engine::Ref<engine::GameObject> Panel;  // activated once, at the first disabling
  bool inter = false;                     // one interstitial still to show

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
