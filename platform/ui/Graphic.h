#pragma once
// Base of the drawable UI elements (Image, Text): a colour and whether the pointer can hit it.
// A graphic needs a RectTransform on its object; one is added when it wakes without one.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;  // hit by the pointer (alpha does not matter)

  void SetAlpha(float alpha) { color.a = alpha; }
  RectTransform* GetRectTransform() const;

 protected:
  template <class V>
  void GraphicFields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
  void Awake() override;
};

// Gives `object` a RectTransform when it has none (UI components cannot do without one).
RectTransform& RequireRectTransform(GameObject& object);

}  // namespace engine::ui
