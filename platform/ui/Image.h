#pragma once
// A coloured rectangle, optionally showing a sprite, optionally filled only in part (a bar).

#include <string>

#include "platform/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
// Where a partial fill starts: Left/Bottom (0) or Right/Top (1).
enum class FillOrigin { LeftOrBottom, RightOrTop };

class Image final : public Graphic {
 public:
  template <class V>
  void Fields(V& v) {
    GraphicFields(v);
    v("sprite", sprite);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("preserveAspect", preserveAspect);
  }

  std::string sprite;  // sprite asset name ("icons/food"); empty draws the plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::LeftOrBottom;
  float fillAmount = 1;         // 0..1, clamped where it is used; Filled only
  bool preserveAspect = false;  // the renderer fits the sprite inside the rectangle

  void SetFillAmount(float amount);  // clamps to 0..1
  // The drawn part of the rectangle as fractions of it (min, max): the whole of it unless
  // filled. Pointer hits use the whole rectangle, filled or not.
  void FilledRegion(Vec2& min, Vec2& max) const;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::ImageType, {"Simple", 0}, {"Filled", 1});
ENGINE_ENUM_NAMES(engine::ui::FillMethod, {"Horizontal", 0}, {"Vertical", 1});
ENGINE_ENUM_NAMES(engine::ui::FillOrigin, {"Left", 0}, {"Bottom", 0}, {"Right", 1}, {"Top", 1},
                  {"LeftOrBottom", 0}, {"RightOrTop", 1});
