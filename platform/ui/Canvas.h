#pragma once
// A surface UI elements are laid out and drawn on. A root canvas (no canvas above it) is either
// drawn over the screen (ScreenSpaceOverlay: its rectangle is the screen divided by its scaler's
// scale factor) or placed in the world by its Transform (WorldSpace: its rectangle is its own
// size delta). A nested canvas is laid out like any element of its parent; with
// overrideSorting it is drawn, and hit first, by its own sorting layer and order instead of in
// its parent's hierarchy order.
//
// Draw order: world-space canvases first (with the 3-D scene), then overlay canvases by
// (sortingLayer, sortingOrder), ties in the order they were enabled; inside a canvas, hierarchy
// order (parents before children, siblings in order). Later means on top.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/Camera.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("renderMode", renderMode);
    v("overrideSorting", overrideSorting);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("worldCamera", worldCamera);
  }

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // read on root canvases only
  bool overrideSorting = false;                            // nested canvases only
  int sortingLayer = 0;
  int sortingOrder = 0;
  Ref<Camera> worldCamera;  // world-space: the camera pointer events come through; none = main

  bool IsRootCanvas() const;
  Canvas* RootCanvas();  // this canvas when it is a root
  const Canvas* RootCanvas() const;
  // The canvas whose sorting decides where this one is drawn: itself when it is a root or
  // overrides sorting, else the one above it that does.
  const Canvas* SortingCanvas() const;
  RenderMode EffectiveRenderMode() const;  // the root's
  float ScaleFactor() const;               // canvas units -> pixels; from the root's scaler, else 1
  // The camera of a world-space root (its worldCamera, else Camera::Main); none for overlay.
  Camera* EventCamera() const;
  RectTransform* GetRectTransform() const;
  uint64_t EnableSerial() const { return enableSerial; }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  uint64_t enableSerial = 0;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::RenderMode, {"ScreenSpaceOverlay", 0}, {"WorldSpace", 1});
