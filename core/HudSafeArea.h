#pragma once
// Fits the HUD container into the screen's safe area (notches, rounded corners) and keeps the
// banner-ad bar at the top of the screen clear. Controls that live outside the container (the
// joystick, the action buttons) can be listed as edge elements: they are moved by the side and
// bottom insets from where they stood when the component was enabled.
//
// It refits whenever the safe area, the screen size or the ad bar's height changes, so a banner
// that appears or goes pushes the HUD down or lets it back up on the next frame.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/Rect.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace Quillmere::UI {

class HudSafeArea final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("adBar", adBar);
    v("adGap", adGap);
    v("edgeElements", edgeElements);
    v("rect", rect);
    v("canvas", canvas);
  }
  template <class O>
  void Operations(O& o) {
    o("Apply", [this] { Apply(); });
  }

  void Apply();                // refits now
  float TopClearance() const;  // the active ad bar's height (else 0) plus adGap, canvas units

  // The top advertisement bar. Its height is kept clear.
  engine::Ref<engine::ui::RectTransform> adBar;
  float adGap = 12;  // space between the ad bar and the HUD (canvas units), at least 0
  std::vector<engine::Ref<engine::ui::RectTransform>> edgeElements;
  engine::Ref<engine::ui::RectTransform> rect;  // the container; empty: this object's
  engine::Ref<engine::ui::Canvas> canvas;       // empty: the canvas above

 private:
  void OnEnable() override;
  void Update() override;
  float AdBarHeight() const;

  engine::ui::Rect lastSafe;
  int32_t lastScreenWidth = 0;
  int32_t lastScreenHeight = 0;
  float lastAdHeight = -1;
  std::vector<engine::Vec2> edgeRest;  // rest anchored position of each edge element
};

}  // namespace Quillmere::UI
