/*
 * Steps tweens by hand through their life, from creation over delay, start, loops and callbacks to
 * their end, and checks values and handles after known amounts of time. The fixture passes scaled
 * and real time separately and defaults to 0.1 s a frame, so an expected value is the elapsed time
 * over the duration, put through the ease. Tweens advance inside a frame's update, while Kill and
 * Complete act at once, so the order of calls and frames decides the results. Setters and
 * callbacks capture test locals by reference, so a tween must not be stepped after those locals
 * are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/math/MathUtil.h"
#include "tests/platform/tween/TweenFixture.h"

namespace engine::tween {
namespace {

class Fader : public Component {
 public:
  float alpha = 1;
};

class Waiter : public Component {
 public:
  std::vector<std::string> log;
  // The handle is taken by value: a coroutine keeps its parameters in its own frame, so the copy
  // is still there when the routine resumes in a later frame. The two log entries show on which
  // side of the wait it stands.
  Routine AwaitTween(Tween tween) {
    log.push_back("waiting");
    co_await tween.WaitForCompletion();
    log.push_back("resumed");
  }
};

using TweenTest = TweenFixture;

// Compares each component on its own, so a failure names the axis that is off, though it reports
// this helper's line and not the caller's.
void ExpectVec3Near(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(TweenTest, GetterTweenStartsFromTheValueAtItsStartAndCompletesOnce) {
  float value = 2;
  int completions = 0;
  Tween t = To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completions; });
  value = 3;  // read when the tween starts, not when it is made
  Frames(5);
  // Half of the way from 3 to 4. A start value read when the tween was made would give 3.0 here,
  // half of the way from 2 to 4.
  EXPECT_NEAR(value, 3.5f, 1e-5f);
  EXPECT_TRUE(t.IsActive());
  Frames(5);
  // Compared exactly: the last update has to land on the end value itself, whatever rounding ten
  // steps of 0.1 s add up to.
  EXPECT_EQ(value, 4.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  Frames(3);
  EXPECT_EQ(completions, 1);
  // A stale handle is harmless.
  t.Kill();
  t.Complete();
  EXPECT_EQ(t.Duration(), 0.0f);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroAndRealOnesRun) {
  float scaled = 0, real = 0;
  FromTo([&](float v) { scaled = v; }, 0.0f, 1.0f, 0.5f).SetEase(Ease::Linear);
  FromTo([&](float v) { real = v; }, 0.0f, 1.0f, 0.5f).SetEase(Ease::Linear).SetIgnoreTimeScale();
  // Five frames give 0.5 s of real time and none of scaled time, which is the full length of the
  // one tween and nothing for the other.
  Frames(5, 0.1f, 0.0f);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(real, 1.0f);
  // Adds 2 * 0.1 * 0.5 = 0.1 s of scaled time, a fifth of the 0.5 s duration.
  Frames(2, 0.1f, 0.5f);  // half speed
  EXPECT_NEAR(scaled, 0.2f, 1e-5f);
}

TEST_F(TweenTest, DelayRunsOnTheTweensOwnTime) {
  float value = 0;
  FromTo([&](float v) { value = v; }, 1.0f, 2.0f, 0.2f)
      .SetEase(Ease::Linear)
      .SetDelay(0.3f)
      .SetIgnoreTimeScale();
  // Scaled time stays at zero throughout, so the delay can only run down in real time. At 0.2 s it
  // still holds, at 0.3 s the start value 1 is written, at 0.4 s the tween is half way and at 0.5
  // s it is done.
  Frames(2, 0.1f, 0.0f);
  EXPECT_EQ(value, 0.0f);  // not even the start value is written during the delay
  Frames(1, 0.1f, 0.0f);
  EXPECT_NEAR(value, 1.0f, 1e-5f);
  Frames(1, 0.1f, 0.0f);
  EXPECT_NEAR(value, 1.5f, 1e-5f);
  Frames(1, 0.1f, 0.0f);
  EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, KillStopsWhereItStandsAndCompleteJumpsToTheEnd) {
  float killed = 0, completed = 0;
  int killedCalls = 0, completedCalls = 0;
  Tween a =
      FromTo([&](float v) { killed = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++killedCalls;
      });
  Tween b = FromTo([&](float v) { completed = v; }, 0.0f, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completedCalls; });
  Frames(3);
  // Both tweens stand at 0.3 here. Kill leaves the value there and skips OnComplete; Complete
  // writes the end value and calls it before returning.
  a.Kill();
  b.Complete();
  EXPECT_NEAR(killed, 0.3f, 1e-5f);
  EXPECT_EQ(completed, 1.0f);
  EXPECT_EQ(completedCalls, 1);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  // Another second would carry the killed tween to its end if it were still being updated, and
  // would show a second completion call on the other.
  Frames(10);
  EXPECT_NEAR(killed, 0.3f, 1e-5f);
  EXPECT_EQ(killedCalls, 0);
  EXPECT_EQ(completedCalls, 1);
}

TEST_F(TweenTest, CompletingBeforeTheFirstUpdateStillTakesTheStartValue) {
  transform.SetLocalPosition({1, 0, 0});
  // A punch ends on its start value, so completing it before any frame has to read the position
  // first. Without that the object would not be left at {1, 0, 0}.
  PunchPosition(transform, {0, 1, 0}, 0.5f).Complete();
  ExpectVec3Near(transform.LocalPosition(), {1, 0, 0});
  LocalMove(transform, {5, 0, 0}, 1.0f).Complete();
  ExpectVec3Near(transform.LocalPosition(), {5, 0, 0});
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> expected;  // after each 0.25 s frame
  };
  const Case cases[] = {
      {LoopType::Restart, 2, {0.5f, 1.0f, 0.5f, 1.0f, 1.0f}},
      {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
      {LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    // Lies outside the 0 to 1 range of the tween, so a setter that was not called cannot pass for
    // a right value.
    float value = -1;
    int completions = 0;
    Tween t = FromTo([&](float v) { value = v; }, 0.0f, 1.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { ++completions; });
    // A cycle is two frames long. The second frame shows the end of the first cycle, 1, and not
    // the start of the next. The two-loop cases are finished after four frames, so their fifth
    // value is the one they stopped on: 1 for Restart, 0 for Yoyo.
    for (float expected : c.expected) {
      Frames(1, 0.25f);
      EXPECT_NEAR(value, expected, 1e-5f);
    }
    EXPECT_EQ(completions, c.loops > 0 ? 1 : 0);
    EXPECT_EQ(t.IsActive(), c.loops < 0);
    // The setter refers to `value`, which ends with this pass of the loop. The endless case would
    // otherwise keep writing through that reference when the next case steps the world.
    t.Kill();
  }
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentCycle) {
  float value = -1;
  Tween t = FromTo([&](float v) { value = v; }, 0.0f, 1.0f, 0.5f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
  // At 0.75 s the second cycle is half done and runs from 1 down to 0, so completing it gives 0
  // and not the tween's written end value 1.
  Frames(3, 0.25f);  // on the way back
  t.Complete();
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, AZeroLengthTweenCompletesOnTheNextUpdateEvenWhilePaused) {
  float value = 0;
  bool done = false;
  FromTo([&](float v) { value = v; }, 0.0f, 3.0f, 0.0f).OnComplete([&] { done = true; });
  EXPECT_FALSE(done);
  // The frame carries no scaled time at all, so completion cannot depend on time having passed. It
  // still waits for an update and does not happen inside the call that makes the tween.
  Frames(1, 0.1f, 0.0f);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, LinkedObjectGoingAwayKillsWithoutCompleting) {
  GameObject& panel = world.CreateObject("Panel");
  GameObject& hidden = world.CreateObject("Hidden");
  int completions = 0;
  // The link is separate from the target: this tween scales the fixture's card but lives only as
  // long as the panel.
  Tween onDestroy = Scale(transform, 2.0f, 1.0f).SetLink(panel).OnComplete([&] { ++completions; });
  Tween onDisable = FromTo([](float) {}, 0.0f, 1.0f, 1.0f)
                        .SetLink(hidden, LinkBehaviour::KillOnDisable)
                        .OnComplete([&] { ++completions; });
  // Linked to the same object as the tween above but without KillOnDisable, so deactivating the
  // object leaves it running.
  Tween survives = FromTo([](float) {}, 0.0f, 1.0f, 1.0f).SetLink(hidden);
  Frames(2);
  world.Destroy(panel);
  hidden.SetActive(false);
  // The links have to be checked before the values move: one more step of the scale would take it
  // to 0.3 s, which is 1.51 instead of 1.36.
  Frames(1);
  EXPECT_FALSE(onDestroy.IsActive());
  EXPECT_FALSE(onDisable.IsActive());
  EXPECT_TRUE(survives.IsActive());
  EXPECT_NEAR(transform.LocalScale().x, 1.0f + 0.36f, 1e-5f);  // OutQuad at 0.2 s, then still
  Frames(10);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ATweenDiesWithItsTransformOrTarget) {
  GameObject& other = world.CreateObject("Other");
  Fader& fader = other.AddComponent<Fader>();
  Tween moving = LocalMove(other.GetTransform(), {1, 0, 0}, 1.0f);
  // The getter and setter hold a reference to the component, so they must not run once it is
  // destroyed. SetTarget ties the tween to it; LocalMove above needs no such call because its
  // transform is already its target.
  Tween fading = To([&] { return fader.alpha; }, [&](float a) { fader.alpha = a; }, 0.0f, 1.0f)
                     .SetTarget(fader);
  Frames(1);
  world.Destroy(other);
  Frames(1);
  EXPECT_FALSE(moving.IsActive());
  EXPECT_FALSE(fading.IsActive());
}

TEST_F(TweenTest, KillTargetFindsTheTweensOfAnObject) {
  Fader& fader = object.AddComponent<Fader>();
  GameObject& other = world.CreateObject("Other");
  Tween scale = Scale(transform, 2.0f, 1.0f);
  Tween fade = To([&] { return fader.alpha; }, [&](float a) { fader.alpha = a; }, 0.0f, 1.0f)
                   .SetTarget(fader);
  Tween elsewhere = Scale(other.GetTransform(), 2.0f, 1.0f);
  Frames(1);
  EXPECT_EQ(KillTarget(transform), 1);  // only the tweens aimed at the transform itself
  EXPECT_FALSE(scale.IsActive());
  EXPECT_TRUE(fade.IsActive());
  // Replaces the scale tween killed above, so the object again has two: this one on its transform
  // and the fade on its component.
  Scale(transform, 3.0f, 1.0f);
  EXPECT_EQ(KillTarget(object), 2);  // the object stands for its transform and components
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
}

TEST_F(TweenTest, CompleteTargetLetsEachTweenJumpToItsEnd) {
  int completions = 0;
  Scale(transform, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  // Endless, but still in its first cycle at 0.3 s, so completing it ends at the far point {0, 1,
  // 0}. It counts in the result of CompleteTarget, while only the scale has a completion callback.
  LocalMove(transform, {0, 1, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
  Frames(3);
  EXPECT_EQ(CompleteTarget(object), 2);
  EXPECT_EQ(transform.LocalScale(), Vec3(2));
  EXPECT_EQ(transform.LocalPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, TransformTargetsMoveTheirProperty) {
  GameObject& parent = world.CreateObject("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  transform.SetParent(&parent.GetTransform(), false);
  const Quat turned = math::AngleAxis(90, Vec3Up);
  LocalMove(transform, {0, 2, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(5);
  ExpectVec3Near(transform.LocalPosition(), {0, 1, 0});
  Frames(5);
  // The parent sits at x = 10, so reaching the world origin takes a local position of {-10, 0, 0}.
  // A tween that wrote its target as a local value would end at 10.
  Move(transform, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(5);
  ExpectVec3Near(transform.Position(), {0, 0, 0});  // world position, whatever the parent
  Scale(transform, 3.0f, 0.4f).SetEase(Ease::Linear);
  LocalRotate(transform, turned, 0.4f).SetEase(Ease::Linear);
  // Half of 0.4 s: the scale is midway between 1 and 3 and the rotation midway to 90 degrees. The
  // two tweens share a transform without disturbing each other.
  Frames(2);
  ExpectVec3Near(transform.LocalScale(), Vec3(2));
  EXPECT_NEAR(math::Angle(transform.LocalRotation(), math::AngleAxis(45, Vec3Up)), 0.0f, 0.05f);
  Frames(2);
  EXPECT_NEAR(math::Angle(transform.LocalRotation(), turned), 0.0f, 0.05f);
  Rotate(transform, Quat(1, 0, 0, 0), 0.2f);
  // Turned after the tween is made and before its first update. The end is a world rotation, so it
  // has to hold under the turned parent.
  parent.GetTransform().SetLocalRotation(math::AngleAxis(30, Vec3Right));
  Frames(2);
  EXPECT_NEAR(math::Angle(transform.Rotation(), Quat(1, 0, 0, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, LocalEulerZTurnsTheShorterWayAndKeepsXAndY) {
  transform.SetLocalEulerAngles({20, 30, 350});
  // The shorter way from 350 to 10 is +20 degrees, so the half-way angle is 360. DeltaAngle is
  // used below because that may be read back as 0 or 360.
  LocalRotateZ(transform, 10, 1.0f).SetEase(Ease::Linear);
  Frames(5);
  Vec3 e = transform.LocalEulerAngles();
  EXPECT_NEAR(e.x, 20, 1e-3f);
  EXPECT_NEAR(e.y, 30, 1e-3f);
  EXPECT_NEAR(math::DeltaAngle(e.z, 0), 0, 1e-3f);  // through 0, not back through 180
  Frames(5);
  EXPECT_NEAR(math::DeltaAngle(transform.LocalEulerAngles().z, 10), 0, 1e-3f);
}

TEST_F(TweenTest, BackEaseOvershootsQuaternionTweens) {
  LocalRotate(transform, math::AngleAxis(90, Vec3Up), 1.0f).SetEase(Ease::OutBack);
  Frames(5);
  // OutBack at half time gives 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975, about 97.9
  // degrees. An interpolation that clamped its factor to 1 would stop at 90.
  EXPECT_NEAR(math::Angle(transform.LocalRotation(), Quat(1, 0, 0, 0)), 90 * 1.0876975f, 0.05f);
}

TEST_F(TweenTest, PunchesSwingAroundTheStartAndEndOnIt) {
  transform.SetLocalPosition({1, 2, 3});
  transform.SetLocalEulerAngles({0, 40, 0});
  const Vec3 punch{0.08f, 0, 0.06f};
  PunchPosition(transform, punch, 0.28f, 12, 0.45f);
  PunchRotation(transform, {0, 0, 4}, 0.3f, 12, 0.5f);
  PunchScale(transform, Vec3(0.12f), 0.35f, 6, 0.5f);
  float furthestOut = 0, furthestBack = 0;
  // Twenty frames of 0.02 s make 0.4 s, more than the longest punch (0.35 s), so all three have
  // ended when the loop does.
  for (int i = 0; i < 20; ++i) {
    Frames(1, 0.02f);
    // Projects the offset onto the punch and divides by its squared length: 1 is the full punch, 0
    // the start and a negative value the swing to the other side.
    const float along =
        glm::dot(transform.LocalPosition() - Vec3(1, 2, 3), punch) / glm::dot(punch, punch);
    furthestOut = std::max(furthestOut, along);
    furthestBack = std::min(furthestBack, along);
  }
  EXPECT_GT(furthestOut, 0.7f);
  EXPECT_LT(furthestBack, -0.1f);
  EXPECT_GT(furthestBack, -0.45f);  // the way back is shortened by the elasticity
  EXPECT_EQ(Active(), 0u);
  EXPECT_EQ(transform.LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(transform.LocalScale(), Vec3(1));
  EXPECT_NEAR(math::Angle(transform.LocalRotation(), math::Euler(0, 40, 0)), 0, 1e-3f);
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
  transform.SetLocalPosition({5, 0, 0});
  ShakePosition(transform, 0.5f, {1, 2, 0}, 20, 90);
  float furthest = 0;
  // Exactly the 0.5 s of the shake, so the last pass also checks the frame that puts the position
  // back.
  for (int i = 0; i < 25; ++i) {
    Frames(1, 0.02f);
    const Vec3 offset = transform.LocalPosition() - Vec3(5, 0, 0);
    // The small margin covers rounding, since the offset comes from adding to 5 and subtracting it
    // again.
    EXPECT_LE(std::abs(offset.x), 1.0f + 1e-5f);
    EXPECT_LE(std::abs(offset.y), 2.0f + 1e-5f);
    EXPECT_EQ(offset.z, 0.0f);  // no strength on z
    furthest = std::max(furthest, glm::length(offset));
  }
  // Without a lower bound, a shake that never moved the object would pass the limits above.
  EXPECT_GT(furthest, 0.3f);
  EXPECT_EQ(transform.LocalPosition(), Vec3(5, 0, 0));
}

TEST_F(TweenTest, ARoutineWaitingForATweenResumesOnceItEnds) {
  Waiter& waiter = object.AddComponent<Waiter>();
  Tween t = Scale(transform, 2.0f, 0.3f);
  waiter.StartRoutine(waiter.AwaitTween(t));
  Frames(2);
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"waiting"}));
  Frames(1);  // completes in this frame's tween update, after the routines ran
  EXPECT_EQ(waiter.log.size(), 1u);
  Frames(1);
  EXPECT_EQ(waiter.log.back(), "resumed");

  // A killed tween releases its waiter too.
  Tween killed = Scale(transform, 3.0f, 5.0f);
  waiter.StartRoutine(waiter.AwaitTween(killed));
  Frames(1);
  // The tween lasts 5 s, so in these few frames only the kill can release the routine. It resumes
  // in the next frame and not inside Kill.
  killed.Kill();
  Frames(1);
  EXPECT_EQ(waiter.log.back(), "resumed");
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
  float a = 0, b = 0, made = 0;
  // Declared before the first tween so that its callback can capture the variable; the handle is
  // assigned further down, before any frame runs.
  Tween second;
  Tween first =
      FromTo([&](float v) { a = v; }, 0.0f, 1.0f, 0.2f).SetEase(Ease::Linear).OnUpdate([&] {
        // Runs on each update of the first tween, so the second frame kills a handle that is
        // already dead, which has to do nothing.
        second.Kill();
        // Only the second frame reaches 1, so a single new tween is made, from within the update
        // that is walking the tweens.
        if (a >= 1) FromTo([&](float v) { made = v; }, 0.0f, 1.0f, 0.2f).SetEase(Ease::Linear);
      });
  second = FromTo([&](float v) { b = v; }, 0.0f, 1.0f, 0.2f);
  Frames(2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);     // killed before it first moved
  EXPECT_EQ(made, 0.0f);  // made inside the update: first moves in the next frame
  Frames(1);
  EXPECT_NEAR(made, 0.5f, 1e-5f);
  EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenTest, TimingIsFixedOnceATweenStarts) {
  Log::Clear();
  Tween t = Scale(transform, 2.0f, 1.0f);
  Frames(1);
  // The first frame has started the tween, so each of the two calls is refused with a warning of
  // its own.
  t.SetDelay(5).SetLoops(3);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);
  // Ten frames in all make 1 s, the original length. With the delay or the three loops applied the
  // tween would still be running.
  Frames(9);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace engine::tween
