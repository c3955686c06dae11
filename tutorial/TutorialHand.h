#pragma once
// The tutorial's pointing hand: loops one gesture (tap a HUD control, swipe to look, drag the
// joystick, swipe to spin a pup) and sends a ripple out from the fingertip at each press. All of
// it runs on real time, so it keeps moving while the game is paused. Positions are in the local
// space of the hand's parent rectangle (the ripple shares that parent).

#include "core/AudioEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/HandGesture.h"
#include "tutorial/TutorialCanvasSpace.h"
#include "tutorial/TutorialEase.h"

namespace Quillmere::Tutorial {

class TutorialHand final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("hand", hand);
    v("group", group);
    v("ripple", ripple);
    v("rippleImage", rippleImage);
    v("tipOffset", tipOffset);
    v("gesture", gesture);
    v("fromLocal", fromLocal);
    v("toLocal", toLocal);
    v("tapInterval", tapInterval);
    v("dragSeconds", dragSeconds);
    v("swipeDistance", swipeDistance);
    v("ease", ease);
    v("tapSound", tapSound);
  }
  template <class O>
  void Operations(O& o) {
    o("Tap", [this](engine::ui::RectTransform* target) { Tap(target); });
    o("DragJoystick", [this](engine::ui::RectTransform* joystick) { DragJoystick(joystick); });
    o("Swipe", [this](float x, float y, bool inspect) { Swipe(engine::Vec2(x, y), inspect); });
    o("SwipeLook", [this] { SwipeAcrossScreenCentre(false); });  // across the screen's centre
    o("Hide", [this] { Hide(); });
  }

  void Configure(float tap, float drag, float swipe, TutorialEase handEase,
                 const AudioEvent* sound);
  void Tap(engine::ui::RectTransform* target);
  void DragJoystick(engine::ui::RectTransform* joystick);
  // A left-to-right swipe of swipeDistance centred on a screen point (pixels).
  void Swipe(engine::Vec2 screenCenter, bool inspect);
  void Hide();

  bool IsShown() const;
  engine::ui::RectTransform* Target() const { return followTarget.Get(); }
  HandGesture Gesture() const { return gesture; }
  engine::tween::Sequence Loop() const { return loop; }
  // Where the hand's pivot goes so that its fingertip lands on the target's centre.
  engine::Vec2 TargetLocal() const;

  engine::Ref<engine::ui::RectTransform> hand;  // empty: this object's rectangle
  engine::Ref<engine::ui::CanvasGroup> group;   // empty: the hand's, or one added
  engine::Ref<engine::ui::RectTransform> ripple;
  engine::Ref<engine::ui::Image> rippleImage;
  engine::Vec2 tipOffset{-22.0f, 70.0f};  // fingertip from the hand's pivot, canvas units
  float tapInterval = 0.9f;               // seconds per tap cycle
  float dragSeconds = 1.1f;               // seconds per drag or swipe
  float swipeDistance = 220;              // canvas units
  engine::tween::Ease ease = engine::tween::Ease::InOutSine;  // of drags and swipes
  engine::AssetRef<AudioEvent> tapSound;

 private:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  void SwipeAcrossScreenCentre(bool inspect);
  void Begin();
  void BuildLoop();
  void PlaceOnArc(float t);
  void Pulse();
  void StepRipple();
  void ShowRipple(float progress);  // 0..1 through the wave

  TutorialCanvasSpace space;
  engine::tween::Sequence loop;
  engine::Ref<engine::ui::RectTransform> followTarget;
  HandGesture gesture = HandGesture::None;
  engine::Vec2 fromLocal{0.0f};
  engine::Vec2 toLocal{0.0f};
  float rippleAge = -1;  // real seconds into the ripple's wave; negative: no wave
  bool rippleStarted = false;
};

}  // namespace Quillmere::Tutorial
