#pragma once
// Hides the medium rectangle when its object is enabled.

#include "ads/AdTrigger.h"

class HideMrec final : public AdTrigger {
 protected:
  void Awake() override { FindManager(); }
  void OnEnable() override;
};
