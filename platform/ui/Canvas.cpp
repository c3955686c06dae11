/*
 * Finds the canvases that govern this one by walking up the Transform parents on every call, so
 * reparenting or disabling a canvas shows at once. Render mode, scale and event camera are read
 * from the root canvas, draw order from the sorting canvas. Enabling registers the canvas with
 * UISystem and keeps the serial it returns; disabling removes it.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/detail/Layout.h"

namespace engine::ui {

bool Canvas::IsRootCanvas() const {
  return detail::IsRootCanvasObject(GetGameObject(), *this);
}

// The walk goes on to the top and overwrites its result, so the outermost enabled canvas wins, not
// the nearest. Disabled ancestors are skipped.
const Canvas* Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled()) root = c;
  return root;
}

Canvas* Canvas::RootCanvas() {
  return const_cast<Canvas*>(static_cast<const Canvas*>(this)->RootCanvas());
}

// Unlike RootCanvas, this stops at the first match, starting with this canvas. If no enabled
// canvas qualifies, it falls back to this one, so the result is not null.
const Canvas* Canvas::SortingCanvas() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    const Canvas* c = t->GetGameObject().GetComponent<Canvas>();
    if (!c || !c->Enabled()) continue;
    if (c->overrideSorting || c->IsRootCanvas()) return c;
  }
  return this;
}

RenderMode Canvas::EffectiveRenderMode() const {
  return RootCanvas()->renderMode;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1;
  const CanvasScaler* scaler = root->GetGameObject().GetComponent<CanvasScaler>();
  return scaler && scaler->Enabled() ? scaler->CurrentScaleFactor() : 1.0f;
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = RootCanvas();
  if (root->renderMode != RenderMode::WorldSpace) return nullptr;
  if (Camera* camera = root->worldCamera.Get()) return camera;
  return Camera::Main(GetWorld());
}

RectTransform* Canvas::GetRectTransform() const {
  return GetGameObject().GetComponent<RectTransform>();
}

void Canvas::Awake() {
  RequireRectTransform(GetGameObject());
}

void Canvas::OnEnable() {
  enableSerial = GetWorld().GetSystem<UISystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UISystem* ui = GetWorld().FindSystem<UISystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Canvas);
