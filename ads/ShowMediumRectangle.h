#pragma once
// Shows the medium rectangle while its object is enabled; hides it when the object goes away.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"

class Ads_Manager;

class ShowMediumRectangle final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("mediation", mediation);
  }

  engine::Ref<Ads_Manager> mediation;  // found at run time

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
