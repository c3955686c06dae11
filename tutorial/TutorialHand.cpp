#include "tutorial/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "core/Sfx.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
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
constexpr float kHiddenTargetFadePerSecond = 4;  // alpha per real second
constexpr float kTapVolume = 0.6f;
constexpr float kArcRadius = 48;         // canvas units at the middle of a drag
constexpr float kRippleSeconds = 0.45f;  // real time
constexpr float kRippleFrom = 0.3f;      // scale at the press
constexpr float kRippleTo = 1.3f;
constexpr float kRippleAlpha = 0.7f;

}  // namespace

void TutorialHand::Awake() {
  if (!hand) hand = GetGameObject().GetComponent<ui::RectTransform>();
  if (!group && hand) {
    engine::GameObject& handObject = hand->GetGameObject();
    ui::CanvasGroup* own = handObject.GetComponent<ui::CanvasGroup>();
    group = own ? own : &handObject.AddComponent<ui::CanvasGroup>();
  }
  if (ui::CanvasGroup* g = group.Get()) {
    g->blocksRaycasts = false;  // the hand never stands between a finger and the control
    g->interactable = false;
  }
  space = TutorialCanvasSpace::Above(GetGameObject());
  if (ripple) SetShown(ripple->GetGameObject(), false);
  if (hand) SetShown(hand->GetGameObject(), false);
}

void TutorialHand::Configure(float tap, float drag, float swipe, TutorialEase handEase,
                             const AudioEvent* sound) {
  tapInterval = tap;
  dragSeconds = drag;
  swipeDistance = swipe;
  ease = ToTweenEase(handEase);
  tapSound = sound;
}

bool TutorialHand::IsShown() const {
  const ui::RectTransform* h = hand.Get();
  return h && h->GetGameObject().ActiveInHierarchy();
}

void TutorialHand::Tap(ui::RectTransform* target) {
  followTarget = target;
  gesture = HandGesture::TapButton;
  Begin();
}

void TutorialHand::DragJoystick(ui::RectTransform* joystick) {
  followTarget = joystick;
  gesture = HandGesture::DragJoystick;
  Begin();
}

void TutorialHand::Swipe(Vec2 screenCenter, bool inspect) {
  followTarget = nullptr;
  gesture = inspect ? HandGesture::SwipeInspect : HandGesture::SwipeLook;
  const Vec2 c = hand ? space.ToParentLocal(*hand, screenCenter) : screenCenter;
  fromLocal = Vec2(c.x - swipeDistance / 2, c.y);
  toLocal = Vec2(fromLocal.x + swipeDistance, c.y);
  Begin();
}

void TutorialHand::SwipeAcrossScreenCentre(bool inspect) {
  Swipe(Vec2(float(ui::Screen::Width()), float(ui::Screen::Height())) * 0.5f, inspect);
}

void TutorialHand::Hide() {
  loop.Kill();
  rippleAge = -1;
  followTarget = nullptr;
  gesture = HandGesture::None;
  if (ripple) SetShown(ripple->GetGameObject(), false);
  if (hand) SetShown(hand->GetGameObject(), false);
}

void TutorialHand::OnDisable() {
  Hide();
}

Vec2 TutorialHand::TargetLocal() const {
  const ui::RectTransform* h = hand.Get();
  if (!h) return Vec2(0.0f);
  const ui::RectTransform* target = followTarget.Get();
  if (!target) return h->LocalPosition();
  const engine::Vec3 centre = target->TransformPoint(target->LocalRect().Center());
  return space.ToParentLocal(*h, space.ToScreen(centre)) - tipOffset;
}

void TutorialHand::Begin() {
  loop.Kill();
  ui::RectTransform* h = hand.Get();
  if (!h) return;
  engine::GameObject& handObject = h->GetGameObject();
  SetShown(handObject, true);
  h->GetTransform().SetLocalScale(engine::Vec3(1.0f));
  if (group) {
    group->alpha = 0;
    FadeGroup(group, 1, kFadeInSeconds).SetIgnoreTimeScale().SetLink(handObject);
  }
  BuildLoop();
}

void TutorialHand::BuildLoop() {
  ui::RectTransform* h = hand.Get();
  if (!h || gesture == HandGesture::None) return;
  engine::Transform& t = h->GetTransform();
  tween::Sequence s = tween::NewSequence(GetWorld());
  // The loop dies with this component (Hide on disable kills it), so its steps may use `this`.
  switch (gesture) {
    case HandGesture::TapButton:
      s.AppendCallback([this] {
        if (hand) hand->SetLocalPosition(TargetLocal());
      });
      s.Append(tween::Scale(t, 0.82f, 0.13f).SetEase(tween::Ease::OutQuad));
      s.AppendCallback([this] { Pulse(); });
      s.Append(tween::Scale(t, 1.0f, 0.22f).SetEase(tween::Ease::OutBack));
      s.AppendInterval(std::max(0.1f, tapInterval - 0.35f));
      break;
    case HandGesture::SwipeLook:
    case HandGesture::SwipeInspect: {
      const engine::Ref<ui::RectTransform> handRef = hand;
      s.AppendCallback([this] {
        if (!hand) return;
        hand->SetLocalPosition(fromLocal);
        hand->GetTransform().SetLocalScale(engine::Vec3(1.0f));
        if (group) group->alpha = 1;
      });
      s.Append(tween::Scale(t, 0.85f, 0.12f));
      s.AppendCallback([this] { Pulse(); });
      s.Append(tween::To([handRef] { return handRef ? handRef->LocalPosition() : Vec2(0.0f); },
                         [handRef](Vec2 p) {
                           if (ui::RectTransform* r = handRef.Get()) r->SetLocalPosition(p);
                         },
                         toLocal, 0.75f * dragSeconds)
                   .SetEase(ease));
      s.Append(tween::Scale(t, 1.0f, 0.15f)).Join(FadeGroup(group, 0, 0.2f));
      s.AppendInterval(0.25f);
      s.Append(FadeGroup(group, 1, 0.15f));
      break;
    }
    case HandGesture::DragJoystick:
      s.AppendCallback([this] {
        if (!hand) return;
        hand->SetLocalPosition(TargetLocal());
        hand->GetTransform().SetLocalScale(engine::Vec3(1.0f));
      });
      s.Append(tween::Scale(t, 0.85f, 0.15f));
      s.AppendCallback([this] { Pulse(); });
      s.Append(
          tween::FromTo([this](float u) { PlaceOnArc(u); }, 0.0f, 1.0f, dragSeconds).SetEase(ease));
      s.Append(tween::Scale(t, 1.0f, 0.2f));
      s.AppendInterval(0.3f);
      break;
    case HandGesture::None:
      break;
  }
  s.SetLoops(-1, tween::LoopType::Restart).SetIgnoreTimeScale().SetLink(GetGameObject());
  loop = s;
}

// Out from the joystick's centre, round its right-hand side from 40 degrees below the horizontal
// to 60 above, slightly lifted, and back to the centre; the centre is taken afresh each time, so
// the arc follows a moving joystick.
void TutorialHand::PlaceOnArc(float t) {
  ui::RectTransform* h = hand.Get();
  if (!h) return;
  const float r = kArcRadius * std::sin(engine::math::Pi * t);
  const float a = (100 * engine::math::Clamp01(t) - 40) * engine::math::Deg2Rad;
  h->SetLocalPosition(TargetLocal() + Vec2(r * std::cos(a), r * std::sin(a) + 0.4f * r));
}

void TutorialHand::Pulse() {
  ui::RectTransform* ring = ripple.Get();
  const ui::RectTransform* h = hand.Get();
  if (gesture == HandGesture::TapButton) Sfx::PlayUI(tapSound, kTapVolume);
  if (!ring || !h) return;
  SetShown(ring->GetGameObject(), true);
  ring->SetLocalPosition(h->LocalPosition() + tipOffset);
  rippleAge = 0;
  rippleStarted = true;
  ShowRipple(0);
}

// The ripple's wave, stepped here on real time rather than by new tweens at every press, so a
// looping hand allocates nothing: the ring grows from 0.3 to 1.3 times its size with an out-quad
// ease while its image fades from 0.7 to nothing (the tween library's default ease), then hides.
void TutorialHand::ShowRipple(float progress) {
  ui::RectTransform* ring = ripple.Get();
  if (!ring) return;
  const float grow = tween::Evaluate(tween::Ease::OutQuad, progress);
  ring->GetTransform().SetLocalScale(engine::Vec3(kRippleFrom + (kRippleTo - kRippleFrom) * grow));
  if (ui::Image* image = rippleImage.Get())
    image->color =
        engine::Color{1, 1, 1, kRippleAlpha * (1 - tween::Evaluate(tween::kDefaultEase, progress))};
}

void TutorialHand::StepRipple() {
  if (rippleAge < 0) return;
  if (rippleStarted) {  // like a tween, the wave first moves on the frame after the press
    rippleStarted = false;
    return;
  }
  rippleAge += engine::Time::UnscaledDelta();
  const float progress = std::min(1.0f, rippleAge / kRippleSeconds);
  ShowRipple(progress);
  if (progress >= 1) {
    rippleAge = -1;
    if (ripple) SetShown(ripple->GetGameObject(), false);
  }
}

void TutorialHand::LateUpdate() {
  StepRipple();
  // After every other component has moved things: a tapped control hidden this frame fades the
  // hand out until the tutorial picks another target.
  const ui::RectTransform* target = followTarget.Get();
  ui::CanvasGroup* g = group.Get();
  if (!target || !g || !IsShown() || !loop.IsActive()) return;
  const float step = kHiddenTargetFadePerSecond * engine::Time::UnscaledDelta();
  if (!target->GetGameObject().ActiveInHierarchy())
    g->alpha = engine::math::MoveTowards(g->alpha, 0, step);
  else if (gesture == HandGesture::TapButton && g->alpha < 1)
    g->alpha = engine::math::MoveTowards(g->alpha, 1, step);
}

}  // namespace Quillmere::Tutorial

ENGINE_REGISTER_COMPONENT(Quillmere::Tutorial::TutorialHand);
