#pragma once
// Shows the medium rectangle while its object is enabled; hides it when the object goes away.

#include "ads/AdTrigger.h"

class ShowMediumRectangle final : public AdTrigger {
 protected:
  void Awake() override { FindManager(); }
  void OnEnable() override;
  void OnDisable() override;
};
