/*
 * Each late update turns the current target into a screen point and passes it to Place, which
 * positions arrow and ring. Show and ShowUi each set one target and clear the other, then Begin
 * starts the fade and the endless bounce, which reaches Place only through bob. Hide resets all of
 * this, and also runs from Awake, on disable and once the target is gone.
 */
#include "tutorial/TutorialTargetMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Screen.h"
#include "tutorial/TutorialWidgets.h"

namespace Quillmere::Tutorial {
namespace {

namespace tween = engine::tween;
namespace ui = engine::ui;
using engine::Vec2;

constexpr float kFadeInSeconds = 0.25f;
constexpr float kGapAbove = 40;  // canvas units between a pointed place and the arrow above it
constexpr float kGapBelow = 50;  // ... and the arrow below a HUD control

}  // namespace

void TutorialTargetMarker::Awake() {
  if (!group) {
    ui::CanvasGroup* own = GetGameObject().GetComponent<ui::CanvasGroup>();
    group = own ? own : &GetGameObject().AddComponent<ui::CanvasGroup>();
  }
  if (ui::CanvasGroup* g = group.Get()) g->blocksRaycasts = false;  // never in a finger's way
  space = TutorialCanvasSpace::Above(GetGameObject());
  Hide();
}

void TutorialTargetMarker::OnDisable() {
  Hide();
}

void TutorialTargetMarker::Configure(engine::Camera* camera, float bounceAmount, float seconds,
                                     float padding, float height) {
  cam = camera;
  bounce = bounceAmount;
  bounceSeconds = seconds;
  edgePadding = padding;
  heightOffset = height;
}

void TutorialTargetMarker::Show(engine::Transform* worldTarget, float extraHeight) {
  target = worldTarget;
  uiTarget = nullptr;
  // Summed once here, so a later Configure changes the height only from the next Show on. With
  // heightOffset 2.2 and extraHeight 0.5 the aim is 2.7 above the origin.
  worldOffset = engine::Vec3Up * (heightOffset + extraHeight);
  Begin();
}

void TutorialTargetMarker::ShowUi(ui::RectTransform* element) {
  uiTarget = element;
  target = nullptr;
  Begin();
}

void TutorialTargetMarker::Hide() {
  bounceTween.Kill();
  showing = false;
  target = nullptr;
  uiTarget = nullptr;
  SetArrowShown(false);
  SetRingShown(false);
}

void TutorialTargetMarker::Begin() {
  if (!arrow) return;
  showing = true;
  SetArrowShown(true);
  SetRingShown(true);
  if (group) {
    group->alpha = 0;
    FadeGroup(group, 1, kFadeInSeconds).SetIgnoreTimeScale().SetLink(GetGameObject());
  }
  // Show can follow Show without a Hide between, and two live tweens would both write bob.
  bounceTween.Kill();
  bob = 0;
  // Killed by Hide, which disabling runs, so the setter may use `this`.
  bounceTween = tween::FromTo([this](float b) { bob = b; }, 0.0f, 1.0f, bounceSeconds)
                    .SetEase(tween::Ease::InOutSine)
                    .SetLoops(-1, tween::LoopType::Yoyo)
                    .SetIgnoreTimeScale()
                    .SetLink(GetGameObject());
}

void TutorialTargetMarker::LateUpdate() {
  if (!showing || !space.HasCanvas()) return;
  // A destroyed element reads as null here, and since ShowUi cleared target, the null check
  // further down then hides the marker.
  if (const ui::RectTransform* element = uiTarget.Get()) {
    // Below the control's bottom edge, pointing up at it.
    const engine::ui::Rect r = element->LocalRect();
    const Vec2 bottomCentre(r.Center().x, r.YMin());
    Place(space.ToScreen(element->TransformPoint(bottomCentre)), 0, true, -1);
    return;
  }
  const engine::Transform* t = target.Get();
  const engine::Camera* camera = cam.Get();
  if (!t || !camera) {
    Hide();
    return;
  }
  const float width = float(ui::Screen::Width());
  const float height = float(ui::Screen::Height());
  const engine::Vec3 projected = camera->WorldToScreenPoint(t->Position() + worldOffset);
  Vec2 p(projected.x, projected.y);
  const bool behind = projected.z < 0;
  // Behind the camera the projection comes out point-mirrored through the centre.
  if (behind) p = Vec2(width - p.x, height - p.y);

  const float pad = edgePadding;
  const bool offScreen =
      behind || p.x < pad || p.x > width - pad || p.y < pad || p.y > height - pad;
  if (offScreen) {
    SetArrowShown(true);
    SetRingShown(false);
    const Vec2 centre(width / 2, height / 2);
    Vec2 d = p - centre;
    // Under a pixel from the centre there is no usable heading, so the arrow goes to the top edge.
    if (glm::dot(d, d) < 1) d = Vec2(0, 1);
    const float angle = std::atan2(d.y, d.x) * engine::math::Rad2Deg;
    // Scales d until it meets the nearer padded edge. On a 1920x1080 screen with pad 90 the half
    // extents are 870 and 450, so d = (1740, 300) gives min(0.5, 1.5) = 0.5 and the point lands at
    // centre + (870, 150). The 0.001 floor avoids dividing by zero.
    const float k = std::min((width / 2 - pad) / std::max(std::abs(d.x), 0.001f),
                             (height / 2 - pad) / std::max(std::abs(d.y), 0.001f));
    Place(centre + k * d, angle - 90, false, 0);
  } else if (edgeOnly) {
    // Only the visuals go: showing stays true, so the arrow returns as soon as the target leaves
    // the padded area.
    SetArrowShown(false);
    SetRingShown(false);
  } else {
    SetArrowShown(true);
    SetRingShown(true);
    Place(p, 180, true, 1);  // above the target, pointing down at it
  }
}

void TutorialTargetMarker::Place(Vec2 screen, float angle, bool bounceVertical, float bounceSign) {
  ui::RectTransform* a = arrow.Get();
  if (!a) return;
  // With bounce 18 and bob 0.5 the swing is 9, putting an arrow above its point at 49.
  const float swing = bounce * bob;
  Vec2 offset;
  if (bounceVertical)
    offset = bounceSign > 0 ? Vec2(0, kGapAbove + swing) : Vec2(0, -kGapBelow - swing);
  else {
    // Adding 90 recovers the heading from the rotation: a target to the right has angle -90,
    // heading 0, and so an offset of (-swing, 0), away from the edge.
    const float towards = (angle + 90) * engine::math::Deg2Rad;
    offset = -Vec2(std::cos(towards), std::sin(towards)) * swing;
  }
  // The offset is added after the conversion, so gap and swing are in the parent's units, not
  // screen pixels.
  a->SetLocalPosition(space.ToParentLocal(*a, screen) + offset);
  a->GetTransform().SetLocalEulerAngles(engine::Vec3(0, 0, angle));
  // The ring takes no offset and stays still while the arrow bounces. It is converted through its
  // own parent, which may differ from the arrow's.
  if (ui::RectTransform* r = ring.Get()) r->SetLocalPosition(space.ToParentLocal(*r, screen));
}

void TutorialTargetMarker::SetArrowShown(bool shown) {
  if (arrow) SetShown(arrow->GetGameObject(), shown);
}

void TutorialTargetMarker::SetRingShown(bool shown) {
  if (ring) SetShown(ring->GetGameObject(), shown);
}

}  // namespace Quillmere::Tutorial

ENGINE_REGISTER_COMPONENT(Quillmere::Tutorial::TutorialTargetMarker);
