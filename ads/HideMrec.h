#pragma once
// Hides the medium rectangle when its object is enabled (online or not).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"

class Ads_Manager;

class HideMrec final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("mediation", mediation);
  }

  engine::Ref<Ads_Manager> mediation;  // found at run time

 protected:
  void Awake() override;
  void OnEnable() override;
};
