#pragma once
// Shows one MAX interstitial the first time its object is enabled (when `inter` is set), and
// brings a panel back the first time it is disabled.

#include "ads/AdTrigger.h"
#include "platform/engine/GameObject.h"

class ShowInter final : public AdTrigger {
 public:
  template <class V>
  void Fields(V& v) {
    AdTrigger::Fields(v);
    v("Panel", Panel);
    v("inter", inter);
  }

  engine::Ref<engine::GameObject> Panel;  // activated once, at the first disabling
  bool inter = false;                     // one interstitial still to show

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
