/*
 * Steps sequences frame by frame and checks both the values their tweens write and the frame on
 * which each callback runs. Step advances the frame counter and then the fixture's world, and Note
 * stamps that counter on an event, so an entry like "hit@12" fixes the timing exactly. Floats
 * often start at -1, a value outside the tween's range, which shows whether a step has begun to
 * write. The tests cover placement, looping, completing against killing, links, time scale and
 * nesting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/platform/tween/TweenFixture.h"

namespace engine::tween {
namespace {

// Records what happened on which frame (1 = the first frame stepped).
struct SequenceTest : TweenFixture {
  int frame = 0;
  std::vector<std::string> events;

  void Step(int count, float dt = 0.1f, float timeScale = 1.0f) {
    for (int i = 0; i < count; ++i) {
      // Counted before the frame runs, so that events recorded during it carry its number.
      ++frame;
      Frames(1, dt, timeScale);
    }
  }
  std::function<void()> Note(std::string what) {
    // The frame number is read when the callback runs, not when Note is called.
    return [this, what] { events.push_back(what + "@" + std::to_string(frame)); };
  }
  // The float is captured by reference and must stay alive for as long as the tween is stepped.
  static Tween Linear(float& value, float from, float to, float duration) {
    return FromTo([&value](float v) { value = v; }, from, to, duration).SetEase(Ease::Linear);
  }
};

using Strings = std::vector<std::string>;

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTheSteps) {
  float a = -1, b = -1, c = -1, d = -1;
  Sequence s = NewSequence();
  // Join starts together with the step placed last, not at the end of the sequence: d joins c at
  // 0.1, and its own delay moves it to 0.2. Append and its variants always go to the current end.
  s.Append(Linear(a, 0, 1, 0.2f))                              // 0.0 .. 0.2
      .Join(Linear(b, 0, 1, 0.1f).OnComplete(Note("b done")))  // 0.0 .. 0.1
      .AppendInterval(0.3f)                                    // 0.2 .. 0.5
      .AppendCallback(Note("callback"))                        // 0.5
      .Insert(0.1f, Linear(c, 0, 1, 0.3f))                     // 0.1 .. 0.4
      .Join(Linear(d, 0, 1, 0.2f).SetDelay(0.1f))              // 0.2 .. 0.4
      .OnComplete(Note("complete"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  Step(1, 0.05f);
  EXPECT_NEAR(a, 0.25f, 1e-5f);
  EXPECT_NEAR(b, 0.5f, 1e-5f);
  EXPECT_EQ(c, -1.0f);  // not reached: untouched
  Step(2, 0.05f);       // 0.15
  EXPECT_NEAR(a, 0.75f, 1e-5f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_NEAR(c, 0.05f / 0.3f, 1e-5f);
  EXPECT_EQ(d, -1.0f);
  Step(3, 0.05f);  // 0.3
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(c, 0.2f / 0.3f, 1e-5f);
  EXPECT_NEAR(d, 0.5f, 1e-5f);
  Step(2, 0.05f);  // 0.4
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(events, Strings{"b done@2"});
  Step(2, 0.05f);  // 0.5
  EXPECT_EQ(events, (Strings{"b done@2", "callback@10", "complete@10"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, StaggeredInsertsEndWithTheLastOne) {
  // Ten elements slide home, each 0.04 s after the one before, for 0.35 s each.
  std::vector<Vec2> positions(10, Vec2(0, -80));
  Sequence s = NewSequence();
  for (int i = 0; i < 10; ++i) {
    s.Insert(0.04f * static_cast<float>(i),
             To([&positions, i] { return positions[size_t(i)]; },
                [&positions, i](Vec2 p) { positions[size_t(i)] = p; }, Vec2(0, 0), 0.35f)
                 .SetEase(Ease::OutBack));
  }
  s.OnComplete(Note("complete"));
  // The last element starts at 9 * 0.04 = 0.36 and runs for 0.35, which gives 0.71.
  EXPECT_NEAR(s.Duration(), 0.71f, 1e-6f);
  Step(1, 0.01f);
  EXPECT_GT(positions[0].y, -80.0f);  // the first starts at once
  EXPECT_EQ(positions[1].y, -80.0f);
  Step(69, 0.01f);
  EXPECT_TRUE(events.empty());
  // At 0.70 s element 8 has been home since 0.32 + 0.35 = 0.67, while element 9 has 0.01 s left.
  EXPECT_EQ(positions[8], Vec2(0, 0));
  EXPECT_NE(positions[9], Vec2(0, 0));
  Step(1, 0.01f);
  EXPECT_EQ(events, Strings{"complete@71"});
  EXPECT_EQ(positions[9], Vec2(0, 0));
}

TEST_F(SequenceTest, AppendedStepsContinueFromWhereTheStepBeforeEnded) {
  Sequence s = NewSequence();
  s.Append(LocalMove(transform, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
      .Append(LocalMove(transform, {3, 0, 0}, 0.2f).SetEase(Ease::Linear));
  Step(3);
  // The second step picks up its start when it begins: half way from 1 to 3 is 2. Had it read the
  // position while being appended, it would go from 0 to 3 and stand at 1.5.
  EXPECT_NEAR(transform.LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(SequenceTest, CallbacksRunOnTheFrameThatReachesThemAfterTheStepsBefore) {
  // A swing: wind-up 0.11 s, strike 0.13 s, the hit, recovery 0.21 s, at 50 frames a second.
  Sequence s = NewSequence();
  s.Append(Scale(transform, 1.5f, 0.11f))
      .Append(Scale(transform, 2.0f, 0.13f))
      .AppendCallback([&] {
        EXPECT_EQ(transform.LocalScale(), Vec3(2));  // the strike has ended exactly
        Note("hit")();
      })
      .Append(Scale(transform, 1.0f, 0.21f))
      .InsertCallback(0.1f, Note("early"))
      .InsertCallback(0.1f, Note("early again"))
      .OnComplete(Note("complete"));
  Step(30, 0.02f);
  // With frames of 0.02 s the hit at 0.24 falls on frame 12, and the end at 0.45 is first reached
  // on frame 23 (0.46). The two callbacks at 0.1 share frame 5 and keep the order in which they
  // were inserted.
  EXPECT_EQ(events, (Strings{"early@5", "early again@5", "hit@12", "complete@23"}));
}

TEST_F(SequenceTest, RestartLoopsRepeatTheWholeSequenceFromItsStart) {
  float value = -1;
  int cycles = 0;
  Sequence s = NewSequence();
  s.AppendInterval(0.2f)
      .Append(Linear(value, 1, 2, 0.2f))
      .AppendInterval(0.1f)
      .InsertCallback(0, [&] { ++cycles; })
      .SetLoops(-1)
      .OnComplete(Note("complete"));
  Step(1);
  EXPECT_EQ(cycles, 1);
  EXPECT_EQ(value, -1.0f);
  Step(2);  // 0.3
  EXPECT_NEAR(value, 1.5f, 1e-5f);
  Step(1);  // 0.4
  EXPECT_EQ(value, 2.0f);
  Step(1);  // 0.5: the frame ends on the cycle's end and shows it
  EXPECT_EQ(cycles, 1);
  EXPECT_EQ(value, 2.0f);
  Step(1);  // 0.6: the next cycle has begun, back at the start
  EXPECT_EQ(cycles, 2);
  EXPECT_EQ(value, 1.0f);
  Step(1);  // 0.7: the start wait comes first in every cycle
  EXPECT_EQ(value, 1.0f);
  Step(1);  // 0.8
  EXPECT_NEAR(value, 1.5f, 1e-5f);
  Step(50);
  // 58 frames make 5.8 s. Cycles of 0.5 s begin at 0, 0.5 and so on up to 5.5, which is twelve.
  EXPECT_EQ(cycles, 12);
  EXPECT_TRUE(s.IsActive());
  EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, FiniteLoopsCompleteOnceAfterTheLastCycle) {
  struct Case {
    LoopType type;
    std::vector<float> expected;  // after each 0.5 s frame
  };
  const Case cases[] = {
      {LoopType::Restart, {0.5f, 1.0f, 0.5f, 1.0f}},
      {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    events.clear();
    float value = -1;
    Sequence s = NewSequence();
    s.Append(Linear(value, 0, 1, 1.0f)).SetLoops(2, c.type).OnComplete(Note("complete"));
    for (float expected : c.expected) {
      Step(1, 0.5f);
      // In the second cycle Restart climbs from 0 again, while Yoyo runs backwards and so finishes
      // at 0.
      EXPECT_NEAR(value, expected, 1e-5f);
    }
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnTheNextUpdateEvenWhilePaused) {
  Sequence s = NewSequence();
  s.OnComplete(Note("complete"));
  EXPECT_TRUE(s.IsActive());
  // The time scale is 0, so no scaled time passes; an empty sequence must complete without needing
  // any.
  Step(1, 0.1f, 0.0f);
  EXPECT_EQ(events, Strings{"complete@1"});
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingNeverCompletesAndCompletingSkipsTheCallbacksOnTheWay) {
  float killedA = -1, killedB = -1, doneA = -1, doneB = -1;
  Tween killedStep = Linear(killedA, 0, 1, 0.4f);
  Sequence killed = NewSequence();
  killed.Append(killedStep)
      .AppendCallback(Note("killed: middle"))
      .Append(Linear(killedB, 0, 1, 0.4f))
      .OnComplete(Note("killed: complete"));
  Sequence completed = NewSequence();
  completed.Append(Linear(doneA, 0, 1, 0.4f))
      .AppendCallback(Note("completed: middle"))
      .Append(Linear(doneB, 0, 1, 0.4f))
      .OnComplete(Note("completed: complete"));
  Step(2);
  killed.Kill();
  // Completing puts both steps at their end values and runs OnComplete, but skips the callback
  // between them. Killing leaves values where they stand, including the second step that never
  // began.
  completed.Complete();
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FALSE(killedStep.IsActive());
  EXPECT_NEAR(killedA, 0.5f, 1e-5f);
  EXPECT_EQ(killedB, -1.0f);
  EXPECT_EQ(doneA, 1.0f);
  EXPECT_EQ(doneB, 1.0f);
  Step(10);
  EXPECT_EQ(events, Strings{"completed: complete@2"});
}

TEST_F(SequenceTest, ALinkedSequenceDiesWithItsObject) {
  GameObject& panel = world.CreateObject("Panel");
  Tween step = Scale(transform, 2.0f, 1.0f);
  Sequence s = NewSequence();
  // The tween moves another object than the linked one, so it is the link that ends it and not the
  // loss of its target.
  s.Append(step).SetLink(panel).OnComplete(Note("complete"));
  Step(2);
  world.Destroy(panel);
  Step(1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(step.IsActive());
  Step(10);
  EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, KillTargetTakesANestedTweenOutAndKeepsTheTiming) {
  float value = -1;
  Sequence s = NewSequence();
  s.Append(Scale(transform, 2.0f, 0.2f).SetEase(Ease::Linear))
      .Append(Linear(value, 0, 1, 0.2f))
      .OnComplete(Note("complete"));
  Step(1);
  // Just the scale step has this transform as its target, hence the count of 1. Its 0.2 s slot
  // stays reserved, so the second step is half done at 0.3 s and the end still comes on frame 4.
  EXPECT_EQ(KillTarget(transform), 1);
  Step(2);
  EXPECT_NEAR(transform.LocalScale().x, 1.5f, 1e-5f);  // stopped where it stood
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  Step(1);
  EXPECT_EQ(events, Strings{"complete@4"});
}

TEST_F(SequenceTest, ASequenceRunsOnItsOwnTimeWhateverItsStepsAsk) {
  float real = -1, scaled = -1;
  NewSequence().Append(Linear(real, 0, 1, 0.5f)).SetIgnoreTimeScale();
  NewSequence().Append(Linear(scaled, 0, 1, 0.5f).SetIgnoreTimeScale());
  // Half a second of real time passes while scaled time stands still. The setting on the sequence
  // decides; the same setting on a nested step has no effect.
  Step(5, 0.1f, 0.0f);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(scaled, 0.0f);  // started, and standing at its start
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
  Sequence s = NewSequence();
  s.AppendInterval(0.1f)
      .AppendCallback([&] {
        Note("first")();
        s.Kill();
      })
      .AppendCallback(Note("second"))
      .AppendInterval(0.1f)
      .OnComplete(Note("complete"));
  Step(5);
  // "second" sits at the same 0.1 s mark and would run on this very frame, so the kill must take
  // effect in the middle of an update.
  EXPECT_EQ(events, Strings{"first@1"});
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirParentsLoops) {
  float value = -1;
  Sequence inner = NewSequence();
  inner.Append(Linear(value, 0, 1, 0.2f)).AppendCallback(Note("inner"));
  Sequence outer = NewSequence();
  outer.AppendInterval(0.1f).Append(inner).SetLoops(2).OnComplete(Note("outer"));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.3f);
  Step(2);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  Step(4);
  // Each outer cycle is 0.1 + 0.2 = 0.3 s, so the inner callback falls at the end of the cycle, on
  // frames 3 and 6. It runs before the outer completion on that last frame.
  EXPECT_EQ(events, (Strings{"inner@3", "inner@6", "outer@6"}));
}

TEST_F(SequenceTest, ARoutineWaitsForASequence) {
  struct Waiter : Component {
    bool resumed = false;
    Routine Await(Sequence s) {
      co_await s.WaitForCompletion();
      resumed = true;
    }
  };
  Waiter& waiter = object.AddComponent<Waiter>();
  Sequence s = NewSequence();
  s.AppendInterval(0.3f);
  waiter.StartRoutine(waiter.Await(s));
  // The 0.3 s are up on the third frame, and the routine resumes on the one after.
  Step(3);
  EXPECT_FALSE(waiter.resumed);
  Step(1);
  EXPECT_TRUE(waiter.resumed);
}

TEST_F(SequenceTest, AStartedSequenceTakesNoMoreSteps) {
  Log::Clear();
  float value = -1;
  Sequence s = NewSequence();
  s.AppendInterval(1.0f);
  // This first step is what starts the sequence and closes it to further steps.
  Step(1);
  Tween late = Linear(value, 0, 1, 0.1f);
  // The refused tween isn't taken over or killed, and the sequence keeps its duration of 1 s.
  s.Append(late);
  EXPECT_TRUE(Log::Contains("A sequence that has started takes no more steps"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Step(1);
  EXPECT_EQ(value, 1.0f);  // still runs on its own
}

}  // namespace
}  // namespace engine::tween
