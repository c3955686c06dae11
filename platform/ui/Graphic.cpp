/*
 * Gives a graphic its RectTransform when it wakes, looking for one first so that an existing
 * rectangle keeps its settings.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"

namespace engine::ui {

RectTransform& RequireRectTransform(GameObject& object) {
  if (RectTransform* rect = object.GetComponent<RectTransform>()) return *rect;
  return object.AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const {
  return GetGameObject().GetComponent<RectTransform>();
}

void Graphic::Awake() {
  RequireRectTransform(GetGameObject());
}

}  // namespace engine::ui
