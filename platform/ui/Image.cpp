/*
 * Clamps the fill amount and works out which fraction of an image's rectangle is drawn.
 */
#include "platform/ui/Image.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
  fillAmount = math::Clamp01(amount);
}

void Image::FilledRegion(Vec2& min, Vec2& max) const {
  min = Vec2(0.0f);
  max = Vec2(1.0f);
  if (type != ImageType::Filled) return;
  const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  const float amount = math::Clamp01(fillAmount);
  // With amount 0.25 a left or bottom fill spans 0 to 0.25, a right or top fill 0.75 to 1.
  if (fillOrigin == FillOrigin::LeftOrBottom)
    max[axis] = amount;
  else
    min[axis] = 1.0f - amount;
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Image);
