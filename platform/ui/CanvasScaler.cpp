/*
 * Turns a screen size into pixels per canvas unit, either from a fixed factor or by blending width
 * and height ratios as logarithms.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/Screen.h"

namespace engine::ui {

namespace {
constexpr float kMinScale = 1e-4f;
}

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(kMinScale, scaleFactor);
  // At least 1, which keeps the divisions and logarithms below finite.
  const float refW = std::max(1.0f, referenceResolution.x);
  const float refH = std::max(1.0f, referenceResolution.y);
  const float logW = std::log2(std::max(1, screenWidth) / refW);
  const float logH = std::log2(std::max(1, screenHeight) / refH);
  // A 1600x2400 screen against 800x600 gives logs 1 and 2; at match 0.5 that is 1.5, so about
  // 2.83.
  const float blended = math::LerpUnclamped(logW, logH, math::Clamp01(matchWidthOrHeight));
  return std::max(kMinScale, std::exp2(blended));
}

float CanvasScaler::CurrentScaleFactor() const {
  return ScaleFactorFor(Screen::Width(), Screen::Height());
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::CanvasScaler);
