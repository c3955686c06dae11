// The pointing hand: each gesture's loop and timing (the tap cycle of 0.90 s), where the
// fingertip lands, the ripple at each press, the fade when its control is hidden, and all of it
// on real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/tween/Tweens.h"
#include "tests/core/HudTestSounds.h"
#include "tests/tutorial/TutorialWidgetScene.h"

namespace tutorialtest {
namespace {

using Quillmere::Tutorial::HandGesture;
using Quillmere::Tutorial::TutorialEase;
namespace tween = engine::tween;

// The centre of a control in the hand's parent space (full screen, centred).
Vec2 Centre(const RectTransform& control) {
  // Brings the control's centre to an origin at mid-screen by taking off half the screen size: on
  // 1280 x 720 the point (700, 400) becomes (60, 40). Expected positions need this because the
  // hand's LocalPosition is measured from there.
  return Vec2(control.TransformPoint(control.LocalRect().Center())) -
         Vec2(Screen::Width(), Screen::Height()) * 0.5f;
}

TEST(TutorialHandConfigure, MapsTheRecordsEasesAndStartsHidden) {
  WidgetScene scene;
  TutorialHand& hand = scene.Hand();
  EXPECT_FALSE(hand.IsShown());
  EXPECT_FALSE(hand.ripple->GetGameObject().ActiveSelf());
  ASSERT_TRUE(hand.group);
  EXPECT_FALSE(hand.group->blocksRaycasts) << "never in a finger's way";
  // The last row casts a number that none of the rows above uses and expects the InOutSine
  // fallback, so a record with an unknown ease still gets a working curve.
  struct Case {
    TutorialEase from;
    tween::Ease to;
  } cases[] = {{TutorialEase::Linear, tween::Ease::Linear},
               {TutorialEase::InOutSine, tween::Ease::InOutSine},
               {TutorialEase::OutQuad, tween::Ease::OutQuad},
               {TutorialEase::OutBack, tween::Ease::OutBack},
               {TutorialEase(99), tween::Ease::InOutSine}};
  for (const Case& c : cases) {
    hand.Configure(0.5f, 0.8f, 300, c.from, nullptr);
    EXPECT_EQ(hand.ease, c.to) << int(c.from);
  }
  EXPECT_FLOAT_EQ(hand.tapInterval, 0.5f);
  EXPECT_FLOAT_EQ(hand.dragSeconds, 0.8f);
  EXPECT_FLOAT_EQ(hand.swipeDistance, 300);
}

TEST(TutorialHandTap, CyclesEveryNinetyHundredthsWithTheFingertipOnTheControlAndARipple) {
  WidgetScene scene;
  hudtest::HudSounds sounds(scene.world);
  TutorialHand& hand = scene.Hand();
  hand.tapSound = &sounds.Sound("tap");
  RectTransform& button = scene.Element("Button", nullptr, {300, -200}, {140, 140});
  hand.Tap(&button);
  EXPECT_TRUE(hand.IsShown());
  EXPECT_EQ(hand.Target(), &button);
  EXPECT_EQ(hand.Gesture(), HandGesture::TapButton);
  // The last 0.55 is the wait: what the 0.90 s interval leaves after the two moves, 0.90 - 0.13 -
  // 0.22.
  EXPECT_NEAR(hand.Loop().Duration(), 0.13f + 0.22f + 0.55f, 1e-5f);

  // Paused: the fingertip lands on the control's centre, and each press sends out a ripple.
  int ripples = 0;
  bool rippleWasShown = false;
  for (int frame = 0; frame < 270; ++frame) {  // 2.7 s: three cycles
    scene.Step(hudtest::HudScene::kDt, 0);
    const bool shown = hand.ripple->GetGameObject().ActiveSelf();
    // Counts only the change from hidden to shown, so a ripple that stays up for many frames adds
    // one.
    ripples += shown && !rippleWasShown;
    rippleWasShown = shown;
  }
  EXPECT_EQ(ripples, 3);
  // The hand is placed so that its fingertip, not its own origin, meets the control; tipOffset has
  // to be added back before comparing.
  const Vec2 tip = hand.hand->LocalPosition() + hand.tipOffset;
  EXPECT_NEAR(tip.x, Centre(button).x, 1e-3f);
  EXPECT_NEAR(tip.y, Centre(button).y, 1e-3f);
  scene.Step();
  const auto played = sounds.Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "tap"), 3);

  // The wait never drops below 0.1 s.
  hand.tapInterval = 0.1f;
  // Subtracting the moves from this interval would leave 0.1 - 0.35 = -0.25 s, so the floor
  // applies and the whole loop lasts 0.45 s, longer than the interval asked for.
  hand.Tap(&button);
  EXPECT_NEAR(hand.Loop().Duration(), 0.13f + 0.22f + 0.1f, 1e-5f);
}

TEST(TutorialHandTap, FadesOutWhileItsControlIsHiddenAndBackWhenItShows) {
  WidgetScene scene;
  TutorialHand& hand = scene.Hand();
  RectTransform& button = scene.Element("Button", nullptr, {0, 0}, {100, 100});
  hand.Tap(&button);
  scene.StepFor(0.5f);
  EXPECT_FLOAT_EQ(hand.group->alpha, 1);
  // Only the control is switched off and the hand is not told, so it has to look at its target's
  // state every frame.
  button.GetGameObject().SetActive(false);
  scene.StepFor(0.1f, 0);
  EXPECT_NEAR(hand.group->alpha, 0.6f, 0.02f) << "4 per real second";
  // A further 0.2 s is worth 0.8 of alpha with only 0.6 left, so this also checks the stop at 0;
  // the 0.3 s on the way back does the same at 1.
  scene.StepFor(0.2f, 0);
  EXPECT_FLOAT_EQ(hand.group->alpha, 0);
  button.GetGameObject().SetActive(true);
  scene.StepFor(0.3f, 0);
  EXPECT_FLOAT_EQ(hand.group->alpha, 1);
  hand.Hide();
  EXPECT_FALSE(hand.IsShown());
  EXPECT_EQ(hand.Target(), nullptr);
  EXPECT_EQ(hand.Gesture(), HandGesture::None);
  EXPECT_FALSE(hand.Loop().IsActive());
}

TEST(TutorialHandSwipe, SwipesLeftToRightAcrossThePointAndFadesBetweenStrokes) {
  WidgetScene scene;
  TutorialHand& hand = scene.Hand();
  // A distance of 200 centred on x = 60 runs from -40 to 160. No tipOffset enters the swipe
  // checks, unlike those for a tap.
  hand.Configure(0.9f, 1.0f, 200, TutorialEase::Linear, nullptr);
  hand.Swipe(Vec2(700, 400), true);  // the screen is 1280 x 720: 60, 40 right and up of centre
  EXPECT_EQ(hand.Gesture(), HandGesture::SwipeInspect);
  EXPECT_EQ(hand.Target(), nullptr);
  scene.Step(hudtest::HudScene::kDt, 0);
  EXPECT_NEAR(hand.hand->LocalPosition().x, -40, 1e-3f);
  EXPECT_NEAR(hand.hand->LocalPosition().y, 40, 1e-3f);
  scene.StepFor(0.12f + 0.75f, 0);  // pressed, then moved over 0.75 of a drag
  EXPECT_NEAR(hand.hand->LocalPosition().x, 160, 1e-3f);
  EXPECT_NEAR(hand.hand->LocalPosition().y, 40, 1e-3f);
  // Now 1.08 s into the loop, just past the end of the fade at 0.12 + 0.75 + 0.2 = 1.07 s. The
  // remaining 0.4 s of the 1.47 s loop separates the strokes.
  scene.StepFor(0.2f, 0);
  EXPECT_NEAR(hand.group->alpha, 0, 1e-4f);
  EXPECT_NEAR(hand.Loop().Duration(), 0.12f + 0.75f + 0.2f + 0.25f + 0.15f, 1e-5f);
  hand.Swipe(Vec2(640, 360), false);
  EXPECT_EQ(hand.Gesture(), HandGesture::SwipeLook);
}

TEST(TutorialHandDrag, SweepsTheArcRoundAMovingJoystick) {
  WidgetScene scene;
  TutorialHand& hand = scene.Hand();
  hand.Configure(0.9f, 1.0f, 220, TutorialEase::Linear, nullptr);
  RectTransform& joystick = scene.Element("Joystick", nullptr, {-400, -150}, {300, 300});
  hand.DragJoystick(&joystick);
  EXPECT_EQ(hand.Gesture(), HandGesture::DragJoystick);
  EXPECT_NEAR(hand.Loop().Duration(), 0.15f + 1.0f + 0.2f + 0.3f, 1e-5f);
  scene.StepFor(0.15f + 0.5f, 0);  // half way round: t = 0.5, r = 48, 10 degrees up
  // Moved in the middle of the drag: a hand that had stored the centre when the gesture began
  // would now be off by (30, 20).
  joystick.anchoredPosition += Vec2(30, 20);
  scene.Step(hudtest::HudScene::kDt, 0);  // t = 0.51
  const float t = 0.51f;
  // The radius is 0 at t = 0 and t = 1, so the path leaves the centre and returns to it while the
  // angle goes from -40 to 60 degrees. At t = 0.51 the radius is about 47.98 and the angle 11
  // degrees, which gives an offset of about (47.1, 28.3), the 0.4 r lift included.
  const float r = 48 * std::sin(math::Pi * t), a = (100 * t - 40) * math::Deg2Rad;
  const Vec2 expected =
      Centre(joystick) - hand.tipOffset + Vec2(r * std::cos(a), r * std::sin(a) + 0.4f * r);
  // The tolerance is tight enough to notice a late frame: from t = 0.50 to 0.51 the y offset alone
  // grows by about 0.8.
  EXPECT_NEAR(hand.hand->LocalPosition().x, expected.x, 0.5f);
  EXPECT_NEAR(hand.hand->LocalPosition().y, expected.y, 0.5f);
  scene.StepFor(0.5f, 0);
  const Vec2 home = Centre(joystick) - hand.tipOffset;
  EXPECT_NEAR(glm::distance(hand.hand->LocalPosition(), home), 0, 0.5f) << "back at the centre";
}

}  // namespace
}  // namespace tutorialtest
