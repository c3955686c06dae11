#pragma once
// Scales a root overlay canvas with the screen, so a layout made for one resolution fits any.
// With ScaleWithScreenSize the scale factor blends the width ratio and the height ratio to the
// reference resolution geometrically: matchWidthOrHeight 0 follows the width, 1 the height,
// 0.5 lies halfway in log space (a screen twice as wide and equally high scales by sqrt 2).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("uiScaleMode", uiScaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0;  // 0 width .. 1 height

  // Pixels per canvas unit for a screen of this size; always above 0.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  float CurrentScaleFactor() const;  // for the current screen size
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1});
