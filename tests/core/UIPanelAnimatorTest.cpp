// The panel animator end to end on the tween layer: intro and outro timing, what killing one
// with the other leaves, idle loops and flare sweeps, all on real time while the game is paused.

#include <gtest/gtest.h>

#include "core/UIPanelAnimator.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "tests/core/HudTestScene.h"

namespace hudtest {
namespace {

// A panel with a canvas group and `count` elements laid out at (0, 100 i), inactive until shown.
struct PanelScene : HudScene {
  explicit PanelScene(int count = 10, bool withGroup = true) {
    panel = &world.CreateObject("ShopPanel", false);
    panel->GetTransform().SetParent(&canvasObject->GetTransform(), false);
    panel->AddComponent<RectTransform>();
    if (withGroup) group = &panel->AddComponent<CanvasGroup>();
    animator = &panel->AddComponent<UIPanelAnimator>();
    // With the direction fixed, each element starts from the same offset, so the tests can compare
    // exact start and end positions.
    animator->randomDirection = false;
    for (int i = 0; i < count; ++i) {
      RectTransform& e = Element("Item" + std::to_string(i), panel, {0, 100.0f * i});
      animator->animatedItems.emplace_back(&e);
    }
  }
  // Dereferences the entry unchecked, so i must be below the count the scene was built with; a
  // scene built with 0 elements has no valid index.
  RectTransform& Item(size_t i) const { return *animator->animatedItems[i].Get(); }
  float ScaleOf(const RectTransform& r) const { return r.GetTransform().LocalScale().x; }
  // A loop entry on a fresh element, with no waits unless the test adds them.
  UILoopAnimationData& Loop(UILoopAnimationType type, RectTransform& target) {
    // The returned reference is to the entry in the animator's own list, so what a test sets
    // through it before playing is what the animator reads.
    UILoopAnimationData& e = animator->loopAnimations.emplace_back();
    e.animationType = type;
    e.target = &target;
    e.startDelay = 0;
    e.waitBetweenLoops = 0;
    return e;
  }
  // Counts the tweens of the whole world, not just this panel's, so 0 means that no sequence is
  // left running anywhere in the scene.
  size_t ActiveTweens() { return world.GetSystem<tween::TweenSystem>().ActiveCount(); }

  GameObject* panel = nullptr;
  CanvasGroup* group = nullptr;
  UIPanelAnimator* animator = nullptr;
};

// Element 9 starts after 9 x 0.04 = 0.36 s, and its own 0.35 s move ends at 0.71 s. The checks
// below sit on either side of these times: 0.35 s, 0.70 s and 0.72 s after the start.
TEST(UIPanelAnimator, TenElementsFinishTheirIntro071SecondsAfterItStarts) {
  struct Case {
    const char* name;
    bool ignoreTimeScale;
    float timeScale;
    bool runs;
  };
  const Case cases[] = {
      {"real time while paused", true, 0, true},
      {"scaled time while playing", false, 1, true},
      {"scaled time while paused", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelScene s;
    s.animator->ignoreTimeScale = c.ignoreTimeScale;
    s.animator->PlayIntro();
    // The start pose is applied inside PlayIntro itself, before any step. Otherwise the panel
    // would show for one frame fully laid out and open to input.
    EXPECT_TRUE(s.panel->ActiveSelf());
    EXPECT_EQ(s.group->alpha, 0);
    EXPECT_FALSE(s.group->interactable);
    EXPECT_FALSE(s.group->blocksRaycasts);
    EXPECT_EQ(s.Item(9).anchoredPosition, Vec2(0, 900 - 80)) << "80 units below its place";
    EXPECT_FLOAT_EQ(s.ScaleOf(s.Item(9)), 0.92f);

    s.StepFor(0.01f, c.timeScale);
    EXPECT_EQ(s.Item(0).anchoredPosition != Vec2(0, -80), c.runs) << "element 0 starts at once";
    s.StepFor(0.34f, c.timeScale);
    EXPECT_EQ(s.Item(9).anchoredPosition, Vec2(0, 820)) << "element 9 waits 9 x 0.04 s";
    s.StepFor(0.35f, c.timeScale);
    EXPECT_EQ(s.group->interactable, false) << "0.70 s: not yet";
    EXPECT_NE(s.Item(9).anchoredPosition, Vec2(0, 900));
    // 0.72 s in total, one frame past the end. Input opens only here, when the last element has
    // arrived, and not when the first ones have.
    s.StepFor(0.02f, c.timeScale);
    EXPECT_EQ(s.group->interactable, c.runs);
    EXPECT_EQ(s.group->blocksRaycasts, c.runs);
    // The paused case is still in its start pose, so the checks of the finished layout don't apply
    // to it.
    if (!c.runs) continue;
    EXPECT_FLOAT_EQ(s.group->alpha, 1);
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(s.Item(i).anchoredPosition, Vec2(0, 100.0f * i));
      EXPECT_FLOAT_EQ(s.ScaleOf(s.Item(i)), 1.0f);
    }
    EXPECT_FALSE(s.animator->IsPlaying());
  }
}

TEST(UIPanelAnimator, EachElementComesFromOneOfFourDirectionsWhenTheyAreRandom) {
  PanelScene s;
  s.animator->randomDirection = true;
  s.animator->introMoveX = -30;
  s.animator->introMoveY = -80;
  s.animator->PlayIntro();
  int sideways = 0;
  for (size_t i = 0; i < 10; ++i) {
    const Vec2 offset = s.Item(i).anchoredPosition - Vec2(0, 100.0f * i);
    // The sign of introMoveX and introMoveY does not limit the choice: -30 and -80 must still
    // allow both +30 and +80. An offset is on one axis at a time, never diagonal.
    const bool known = offset == Vec2(-30, 0) || offset == Vec2(30, 0) || offset == Vec2(0, -80) ||
                       offset == Vec2(0, 80);
    EXPECT_TRUE(known) << "element " << i << " offset " << offset.x << ", " << offset.y;
    sideways += offset.y == 0;
  }
  // Between 1 and 9 sideways elements means both axes were used and the direction is chosen per
  // element, not once for the panel.
  EXPECT_GT(sideways, 0);
  EXPECT_LT(sideways, 10);
}

TEST(UIPanelAnimator, TheOutroEndsByDeactivatingThePanelThenCallingBack) {
  PanelScene s;
  s.animator->PlayIntro();
  s.StepFor(0.8f, 0);
  int called = 0;
  // Starts as true so that the false expected below can only have been written by the callback.
  bool activeWhenCalled = true;
  s.animator->PlayOutro([&] {
    ++called;
    activeWhenCalled = s.panel->ActiveSelf();
  });
  // Input closes in the PlayOutro call itself, before any frame runs, so a panel that is leaving
  // can't be pressed.
  EXPECT_FALSE(s.group->interactable);
  EXPECT_FALSE(s.group->blocksRaycasts);
  EXPECT_FLOAT_EQ(s.group->alpha, 1) << "the alpha fades from where it stands";

  s.StepFor(0.39f, 0);  // 9 x 0.02 + 0.22 = 0.40 s
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(s.panel->ActiveSelf());
  s.StepFor(0.02f, 0);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(activeWhenCalled);
  EXPECT_EQ(s.group->alpha, 0);
  // The outro leaves the elements in their end pose and does not put them back. The next intro has
  // to place them from the stored layout, not from where they stand.
  EXPECT_EQ(s.Item(9).anchoredPosition, Vec2(0, 900 - 40)) << "leaves 40 units down";
  EXPECT_FLOAT_EQ(s.ScaleOf(s.Item(9)), 0.92f);
  // Half a second more shows that the callback is not repeated and that no tween outlives the
  // outro.
  s.StepFor(0.5f, 0);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(s.ActiveTweens(), 0u);
}

TEST(UIPanelAnimator, AnIntroCutsOffARunningOutroWithoutItsCallbackAndTheReverse) {
  PanelScene s;
  s.animator->PlayIntro();
  s.StepFor(0.8f, 0);
  int called = 0;
  s.animator->PlayOutro([&] { ++called; });
  s.StepFor(0.1f, 0);
  s.animator->PlayIntro();
  // Long enough for the outro's remaining 0.30 s and the whole 0.71 s intro, so a callback that
  // had survived would have run by now.
  s.StepFor(1.0f, 0);
  EXPECT_EQ(called, 0) << "killing is never completing";
  EXPECT_TRUE(s.panel->ActiveSelf());
  EXPECT_TRUE(s.group->interactable);
  // Element 3 was partly moved by the outro when the second intro began, yet ends at 3 x 100 =
  // 300: the layout is not captured again on a replay.
  EXPECT_EQ(s.Item(3).anchoredPosition, Vec2(0, 300));

  s.animator->PlayIntro();
  s.StepFor(0.1f, 0);
  s.animator->PlayOutro(nullptr);
  // Fifty frames of 0.01 s cover the 0.40 s outro. The check runs after each frame, since looking
  // only at the end would miss a brief opening.
  for (int frame = 0; frame < 50; ++frame) {
    s.Step(HudScene::kDt, 0);
    ASSERT_FALSE(s.group->interactable) << "the cut-off intro never opens the panel";
  }
  EXPECT_FALSE(s.panel->ActiveSelf());
}

TEST(UIPanelAnimator, AnEmptyPanelCompletesItsIntroOnTheNextUpdateAndStartsItsLoops) {
  PanelScene s(/*count=*/0, /*withGroup=*/false);
  RectTransform& badge = s.Element("Badge", s.panel);
  s.Loop(UILoopAnimationType::Pulse, badge);
  s.animator->PlayIntro();
  EXPECT_TRUE(s.panel->ActiveSelf());
  EXPECT_EQ(s.panel->GetComponent<CanvasGroup>(), nullptr) << "nothing to fade";
  // Completion comes with an update, not inside PlayIntro, even when there is nothing to animate.
  // Loops start at that completion, so the loop tests below take this one step before they begin
  // timing.
  s.Step(HudScene::kDt, 0);
  EXPECT_FALSE(s.animator->IsPlaying());
  EXPECT_TRUE(s.animator->loopAnimations[0].loopSequence.IsActive());
  s.StepFor(0.1f, 0);
  EXPECT_GT(s.ScaleOf(badge), 1.0f) << "pulsing while paused";
}

// One cycle of each kind, with d = 1 s, amounts s = 0.1, m = 10, r = 20, no waits: a mark
// where the kind is at its characteristic value, and the element back at its base at d.
TEST(UIPanelAnimator, EachLoopKindReachesItsMarkAndEndsItsCycleAtTheBase) {
  // The mark's time is in seconds into the cycle. The scale is a factor on the base scale, the
  // position is an offset from the base position, and z is in degrees.
  struct Case {
    UILoopAnimationType type;
    float at;
    float scale;
    Vec2 position;
    float z;
  };
  const Case cases[] = {
      {UILoopAnimationType::Pulse, 0.5f, 1.1f, {0, 0}, 0},
      {UILoopAnimationType::Heartbeat, 0.18f, 1.1f, {0, 0}, 0},
      {UILoopAnimationType::FloatY, 0.5f, 1, {0, 10}, 0},
      {UILoopAnimationType::FloatX, 0.5f, 1, {10, 0}, 0},
      {UILoopAnimationType::Bounce, 0.35f, 1, {0, 10}, 0},
      {UILoopAnimationType::Wiggle, 0.2f, 1, {0, 0}, 20},
      {UILoopAnimationType::AttentionPop, 0.25f, 1.135f, {0, 0}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    PanelScene s(0, false);
    RectTransform& target = s.Element("Icon", s.panel, {50, 60});
    // A base scale of 2 and a base position of (50, 60) reveal a loop that writes absolute values.
    // A Pulse must peak at 2 x 1.1 = 2.2, and a FloatY at 60 + 10 = 70.
    target.GetTransform().SetLocalScale(Vec3(2));
    UILoopAnimationData& e = s.Loop(c.type, target);
    e.duration = 1;
    e.scaleAmount = 0.1f;
    e.moveDistance = 10;
    e.rotationAngle = 20;
    s.animator->PlayIntro();
    s.Step(HudScene::kDt, 0);  // the empty intro completes; the loop starts

    // Folds an angle read as 0 to 360 into -180 to 180, so that a tiny negative rest angle such as
    // 359.9995 compares as -0.0005, close to 0.
    auto z = [&] {
      const float deg = target.GetTransform().LocalEulerAngles().z;
      return deg > 180 ? deg - 360 : deg;
    };
    // One large step lands on the mark exactly, without the rounding of many small frames. The
    // second step completes the 1 s cycle: for the Heartbeat, 0.18 + 0.82.
    s.Step(c.at, 0);
    EXPECT_NEAR(s.ScaleOf(target), 2 * c.scale, 1e-4);
    EXPECT_NEAR(target.anchoredPosition.x, 50 + c.position.x, 1e-3);
    EXPECT_NEAR(target.anchoredPosition.y, 60 + c.position.y, 1e-3);
    EXPECT_NEAR(z(), c.z, 1e-3);
    s.Step(1 - c.at, 0);
    EXPECT_NEAR(s.ScaleOf(target), 2, 1e-4);
    EXPECT_NEAR(target.anchoredPosition.x, 50, 1e-3);
    EXPECT_NEAR(target.anchoredPosition.y, 60, 1e-3);
    EXPECT_NEAR(z(), 0, 1e-3);
  }
}

TEST(UIPanelAnimator, TooShortLoopsRunAsTheShortestAndTooSmallGrowthAsTheSmallest) {
  PanelScene s(0, false);
  RectTransform& target = s.Element("Icon", s.panel);
  UILoopAnimationData& e = s.Loop(UILoopAnimationType::Pulse, target);
  e.duration = 0.01f;  // runs as 0.05
  e.scaleAmount = 0;   // runs as 0.01
  s.animator->PlayIntro();
  s.Step(HudScene::kDt, 0);
  // Half of the raised 0.05 s duration, where a Pulse peaks at 1 + 0.01. The next 0.025 s brings
  // it back to its base.
  s.Step(0.025f, 0);
  EXPECT_NEAR(s.ScaleOf(target), 1.01f, 1e-5);
  s.Step(0.025f, 0);
  EXPECT_NEAR(s.ScaleOf(target), 1.0f, 1e-5);
}

TEST(UIPanelAnimator, TheStartWaitAndStaggerComeBeforeEveryCycle) {
  // Defaults: Heartbeat, 0.12 s start, 0.76 s animated, 0.72 s between; the second entry waits
  // 0.22 s more at the start of every cycle, so its cycle is 1.82 s against the first's 1.6 s.
  PanelScene s(0, false);
  RectTransform& first = s.Element("First", s.panel);
  RectTransform& second = s.Element("Second", s.panel);
  // Resizing keeps the entries' default waits, which the Loop helper would set to 0.
  s.animator->loopAnimations.resize(2);
  s.animator->loopAnimations[0].target = &first;
  s.animator->loopAnimations[1].target = &second;
  s.animator->PlayIntro();
  s.Step(HudScene::kDt, 0);

  s.StepFor(0.31f, 0);
  EXPECT_GT(s.ScaleOf(first), 1.0f);
  EXPECT_EQ(s.ScaleOf(second), 1.0f) << "0.31 s: still in its 0.34 s start wait";
  // 0.36 s in total, just past the second entry's wait of 0.12 + 0.22 = 0.34 s.
  s.StepFor(0.05f, 0);
  EXPECT_GT(s.ScaleOf(second), 1.0f);

  // The second entry's cycle is 0.34 + 0.76 + 0.72 = 1.82 s. This stops at 2.12 s, before its next
  // growth at 1.82 + 0.34 = 2.16 s; the step after it reaches 2.18 s.
  s.StepFor(1.82f - 0.36f + 0.30f, 0);  // 0.30 s into its second cycle
  EXPECT_FLOAT_EQ(s.ScaleOf(second), 1.0f) << "waits again, stagger included";
  s.StepFor(0.06f, 0);
  EXPECT_GT(s.ScaleOf(second), 1.0f);
}

TEST(UIPanelAnimator, StoppingLoopsPutsTargetsBackExactlyAndLeavesOthersAlone) {
  PanelScene s(0, false);
  RectTransform& floating = s.Element("Floating", s.panel, {12, 34});
  floating.GetTransform().SetLocalScale(Vec3(1.5f));
  floating.GetTransform().SetLocalEulerAngles({0, 0, 30});
  RectTransform& idle = s.Element("Idle", s.panel, {1, 2});
  s.Loop(UILoopAnimationType::AttentionPop, floating);
  s.Loop(UILoopAnimationType::FloatY, idle).enabled = false;
  s.animator->PlayIntro();
  s.Step(HudScene::kDt, 0);
  s.StepFor(0.37f, 0);
  // Restoring must skip an entry that never ran, or it would undo a move made by other code.
  idle.anchoredPosition = {7, 7};  // moved by someone else; never looped
  ASSERT_NE(s.ScaleOf(floating), 1.5f);

  s.animator->StopLoopAnimations(true);
  EXPECT_EQ(floating.anchoredPosition, Vec2(12, 34));
  EXPECT_EQ(floating.GetTransform().LocalScale(), Vec3(1.5f));
  EXPECT_NEAR(floating.GetTransform().LocalEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(idle.anchoredPosition, Vec2(7, 7));
  // A tween that was still alive would write the scale again during these frames.
  s.StepFor(0.2f, 0);
  EXPECT_EQ(floating.GetTransform().LocalScale(), Vec3(1.5f)) << "the loop is gone";
}

TEST(UIPanelAnimator, FlaresFillHoldEmptyAndWaitStaggeredAndStopWithTheOutro) {
  PanelScene s(0, false);
  auto filled = [&](const char* name) -> Image& {
    Image& image = s.Element(name, s.panel).GetGameObject().AddComponent<Image>();
    image.type = ImageType::Filled;
    return image;
  };
  Image& shine = filled("Shine");
  Image& glow = filled("Glow");
  s.animator->flareFillAnimations.resize(2);
  s.animator->flareFillAnimations[0].flareImage = &shine;
  s.animator->flareFillAnimations[1].flareImage = &glow;
  s.animator->flareFillAnimations[1].pingPong = true;
  s.animator->PlayIntro();
  s.Step(HudScene::kDt, 0);
  EXPECT_EQ(shine.fillAmount, 0);

  // At 0.22 s the glow's stagger has only just run out, so it is still empty while the shine is
  // already filling.
  s.StepFor(0.22f, 0);
  EXPECT_GT(shine.fillAmount, 0);
  EXPECT_EQ(glow.fillAmount, 0) << "staggered by 0.22 s";
  s.StepFor(0.43f, 0);  // 0.65 s
  EXPECT_FLOAT_EQ(shine.fillAmount, 1);
  s.StepFor(0.05f, 0);  // held 0.04 s, then emptied at once
  EXPECT_EQ(shine.fillAmount, 0);
  // 1.00 s in total. The glow began at 0.22 s and drains from 0.91 s to 1.365 s, so it must be
  // partly filled here.
  s.StepFor(0.30f, 0);  // the glow: full at 0.87 s, held 0.04 s, draining over 0.455 s
  EXPECT_GT(glow.fillAmount, 0);
  EXPECT_LT(glow.fillAmount, 1);

  // The outro empties a half-drained flare at once, and the 0.3 s after it shows that no sweep
  // refills it.
  s.animator->PlayOutro(nullptr);
  EXPECT_EQ(glow.fillAmount, 0);
  s.StepFor(0.3f, 0);
  EXPECT_EQ(shine.fillAmount, 0);
  EXPECT_EQ(glow.fillAmount, 0);
}

TEST(UIPanelAnimator, APanelDestroyedMidIntroTakesItsSequencesWithIt) {
  PanelScene s;
  s.Loop(UILoopAnimationType::Pulse, s.Item(0));
  s.animator->PlayIntro();
  s.StepFor(0.1f, 0);
  EXPECT_GT(s.ActiveTweens(), 0u);
  // Neither an outro nor a stop is called first: destruction alone has to end the tweens, whose
  // targets go away with the panel.
  s.world.Destroy(*s.panel);
  s.StepFor(0.1f, 0);
  EXPECT_EQ(s.ActiveTweens(), 0u);
}

TEST(UIPanelAnimator, APanelUnderAnInactiveParentTakesItsLayoutOnItsFirstPlay) {
  PanelScene s(3);
  GameObject& parent = s.Object("Hidden");
  parent.SetActive(false);
  s.panel->GetTransform().SetParent(&parent.GetTransform(), false);
  s.animator->PlayIntro();  // the animator has not woken: nothing was captured yet
  EXPECT_EQ(s.animator->OriginalPositions().size(), 3u);
  // 200 and not 120 shows that the layout is captured before the intro moves the elements 80 units
  // down.
  EXPECT_EQ(s.animator->OriginalPositions()[2], Vec2(0, 200));
  // Three elements need 2 x 0.04 + 0.35 = 0.43 s. The intro runs to its end although the parent
  // keeps the panel hidden.
  s.StepFor(0.5f, 0);
  EXPECT_EQ(s.Item(2).anchoredPosition, Vec2(0, 200));
}

TEST(UIPanelAnimator, PreviewsNeedAnActivePanelAndStartOneEntryWithoutStagger) {
  PanelScene s(0, false);
  RectTransform& a = s.Element("A", s.panel);
  RectTransform& b = s.Element("B", s.panel);
  s.Loop(UILoopAnimationType::Pulse, a);
  s.Loop(UILoopAnimationType::Pulse, b);
  // Empties the log so that the single entry expected below is the preview's own warning.
  Log::Clear();
  s.animator->PreviewLoopAnimation(1);
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_EQ(Log::Entries()[0].level, LogLevel::Warning);

  s.panel->SetActive(true);
  s.animator->PreviewLoopAnimation(5);  // out of range: nothing
  // Activating the panel without PlayIntro starts no loops, and neither does an index past the
  // end.
  EXPECT_FALSE(s.animator->loopAnimations[0].loopSequence.IsActive());
  s.animator->PreviewLoopAnimation(1);
  s.StepFor(0.1f, 0);
  EXPECT_EQ(s.ScaleOf(a), 1.0f);
  EXPECT_GT(s.ScaleOf(b), 1.0f) << "no 0.22 s stagger for a preview";

  // Stopping a preview also restores the base scale, so a preview leaves no trace in the layout.
  s.animator->StopAllLoopAnimationsPreview();
  EXPECT_EQ(s.ScaleOf(b), 1.0f);
  s.animator->RestartAllLoopAnimations();
  EXPECT_TRUE(s.animator->loopAnimations[0].loopSequence.IsActive());
  EXPECT_TRUE(s.animator->loopAnimations[1].loopSequence.IsActive());
}

}  // namespace
}  // namespace hudtest
