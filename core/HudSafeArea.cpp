/*
 * Turns the screen's safe-area insets from pixels into canvas units and writes them into a
 * stretched container's offsets, then shifts the edge elements by the side and bottom insets.
 * OnEnable records where those elements rest and fits once. Update compares the screen and the ad
 * bar with the values stored by the last Apply and refits on a difference. Each refit starts from
 * the recorded rest positions, not from the previous result.
 */
#include "core/HudSafeArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace Quillmere::UI {
namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::Screen;

// Equal up to rounding: a relative millionth, or a few of the smallest floats near zero.
bool Approximately(float a, float b) {
  // The denormal term matters when both heights are 0: a purely relative tolerance would be 0, and
  // the strict comparison below would call 0 and 0 different, refitting every frame.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                   8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

}  // namespace

void HudSafeArea::OnEnable() {
  if (!rect) rect = &engine::ui::RequireRectTransform(GetGameObject());
  if (!canvas) canvas = GetGameObject().GetComponentInParent<engine::ui::Canvas>();
  edgeRest.assign(edgeElements.size(), Vec2(0.0f));
  for (size_t i = 0; i < edgeElements.size(); ++i)
    if (const RectTransform* e = edgeElements[i].Get()) edgeRest[i] = e->anchoredPosition;
  lastAdHeight = -1;
  Apply();
}

void HudSafeArea::Update() {
  const engine::ui::Rect safe = Screen::SafeArea();
  if (safe == lastSafe && Screen::Width() == lastScreenWidth &&
      Screen::Height() == lastScreenHeight && Approximately(AdBarHeight(), lastAdHeight))
    return;
  Apply();
}

// A missing or inactive bar counts as 0, which is how Update notices a banner going away.
float HudSafeArea::AdBarHeight() const {
  const RectTransform* bar = adBar.Get();
  return bar && bar->GetGameObject().ActiveInHierarchy() ? bar->LocalRect().height : 0.0f;
}

float HudSafeArea::TopClearance() const {
  return AdBarHeight() + std::max(0.0f, adGap);
}

void HudSafeArea::Apply() {
  if (!rect) rect = &engine::ui::RequireRectTransform(GetGameObject());
  RectTransform& container = *rect;
  const engine::ui::Rect safe = Screen::SafeArea();
  const int width = Screen::Width();
  const int height = Screen::Height();
  lastSafe = safe;
  lastScreenWidth = width;
  lastScreenHeight = height;
  const float adHeight = AdBarHeight();
  lastAdHeight = adHeight;

  const engine::ui::Canvas* c = canvas.Get();
  // The floor keeps the divisions below finite. With a scale of 2, a 120 pixel notch becomes a top
  // inset of 60 canvas units.
  const float scale = c ? std::max(0.0001f, c->ScaleFactor()) : 1.0f;

  float left = 0, bottom = 0, top = 0, right = 0;
  if (width > 0 && height > 0) {
    left = safe.XMin() / scale;
    bottom = safe.YMin() / scale;
    top = (float(height) - safe.YMax()) / scale;
    right = (float(width) - safe.XMax()) / scale;
  }

  // The notch and the banner overlap at the top edge, so the larger of them is kept clear, not
  // their sum.
  container.anchorMin = Vec2(0.0f);
  container.anchorMax = Vec2(1.0f);
  container.pivot = Vec2(0.5f);
  container.SetOffsetMin({left, bottom});
  // With a 50 unit bar, a 60 unit notch and a gap of 12, the top offset is -72. The gap is kept
  // even without a bar.
  container.SetOffsetMax({-right, -(std::max(adHeight, top) + std::max(0.0f, adGap))});

  // Apply can run before OnEnable, or after the list has changed size; without a matching rest
  // position for each element, none is moved.
  if (edgeRest.size() != edgeElements.size()) return;
  for (size_t i = 0; i < edgeElements.size(); ++i) {
    RectTransform* e = edgeElements[i].Get();
    if (!e) continue;
    Vec2 shift(0.0f);
    // An element stretched across both halves, such as anchors 0 to 1, matches neither side and
    // gets no sideways shift.
    if (e->anchorMax.x <= 0.5f)
      shift.x = left;
    else if (e->anchorMin.x >= 0.5f)
      shift.x = -right;
    // Top-anchored controls stay where they are: the container already clears the top.
    if (e->anchorMax.y <= 0.5f) shift.y = bottom;
    e->anchoredPosition = edgeRest[i] + shift;
  }
}

}  // namespace Quillmere::UI

ENGINE_REGISTER_COMPONENT(Quillmere::UI::HudSafeArea);
