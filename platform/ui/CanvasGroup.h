#pragma once
// Fades and gates a whole UI subtree. Groups nest: the alphas of the enabled groups above an
// element multiply, and interactable and blocksRaycasts hold only when every one of them allows
// it. A group with ignoreParentGroups starts the chain afresh. alpha never affects hit testing:
// a transparent element still takes pointer events unless blocksRaycasts is off.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine::ui {

class CanvasGroup final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

  float alpha = 1;             // 0..1, clamped where it is used
  bool interactable = true;    // buttons and input fields below take input
  bool blocksRaycasts = true;  // graphics below can be hit by the pointer
  bool ignoreParentGroups = false;

  // The combined effect of the groups on `object` and above it (a disabled group counts for
  // nothing); all ones and trues without any group.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& object);
  // This group folded into the effect of the groups above it.
  Effect Apply(const Effect& above) const;
};

}  // namespace engine::ui
