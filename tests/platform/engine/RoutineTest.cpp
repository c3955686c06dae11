/*
 * Starts coroutines on a component, steps a world by hand and reads their progress from a log or
 * from counters. A routine runs at once to its first wait and goes on during later steps, so the
 * checks depend on exactly how many frames were stepped before them. The time scale is set through
 * static calls, so a test that sets it to 0 puts it back to 1.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"

namespace {

using Strings = std::vector<std::string>;

class Runner : public engine::Component {
 public:
  Strings log;
  bool flag = false;

  engine::Routine Timeline() {
    log.push_back("begin");
    co_await engine::WaitSeconds{1.0f};
    log.push_back("after 1s scaled");
    co_await engine::WaitRealSeconds{0.5f};
    log.push_back("after 0.5s real");
    co_await engine::NextFrame{};
    log.push_back("next frame");
    co_await engine::WaitUntil{[this] { return flag; }};
    log.push_back("flag");
    // The awaited routine starts in the same frame as "flag", and "end" follows in the frame in
    // which it finishes.
    co_await Inner();
    log.push_back("end");
  }
  engine::Routine Inner() {
    log.push_back("inner begin");
    co_await engine::NextFrame{};
    log.push_back("inner end");
  }
  engine::Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await engine::NextFrame{};
    }
  }
};

struct RoutineFixture : ::testing::Test {
  engine::World world;
  // The runner is created in the world, so it must stay declared after it.
  Runner& runner = world.CreateObject("R").AddComponent<Runner>();
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
};

TEST_F(RoutineFixture, RunsSynchronouslyToFirstWaitThenFollowsItsTimeline) {
  runner.StartRoutine(runner.Timeline());
  EXPECT_EQ(runner.log, Strings{"begin"});
  Frames(9);  // 0.9 s
  EXPECT_EQ(runner.log.size(), 1u);
  Frames(1);  // 1.0 s
  EXPECT_EQ(runner.log.back(), "after 1s scaled");
  // Five frames of 0.1 s make up the 0.5 s, which real waits count from the step's own length.
  Frames(5);
  EXPECT_EQ(runner.log.back(), "after 0.5s real");
  Frames(1);
  EXPECT_EQ(runner.log.back(), "next frame");
  // The routine now stands at WaitUntil, and frames alone do not move it while the flag is false.
  Frames(3);
  EXPECT_EQ(runner.log.back(), "next frame");
  runner.flag = true;
  Frames(1);
  EXPECT_EQ(runner.log.back(), "inner begin");
  Frames(1);
  EXPECT_EQ(runner.log, (Strings{"begin", "after 1s scaled", "after 0.5s real", "next frame",
                                 "flag", "inner begin", "inner end", "end"}));
}

TEST_F(RoutineFixture, ScaledWaitStandsStillWhilePausedRealWaitDoesNot) {
  struct Waiter : engine::Component {
    int scaled = 0, real = 0;
    engine::Routine S() { co_await engine::WaitSeconds{0.2f}; ++scaled; }
    engine::Routine R() { co_await engine::WaitRealSeconds{0.2f}; ++real; }
  };
  auto& w = world.CreateObject("W").AddComponent<Waiter>();
  w.StartRoutine(w.S());
  w.StartRoutine(w.R());
  engine::Time::SetScale(0);
  Frames(5);
  EXPECT_EQ(w.scaled, 0);
  EXPECT_EQ(w.real, 1);
  engine::Time::SetScale(1);
  // The scaled wait gained nothing from the five paused frames, so it needs its full 0.2 s now;
  // three frames give 0.3 s.
  Frames(3);
  EXPECT_EQ(w.scaled, 1);
}

TEST_F(RoutineFixture, StoppedByHandleByStopAllAndByDeactivation) {
  auto h = runner.StartRoutine(runner.Forever());
  Frames(2);
  EXPECT_TRUE(runner.IsRunning(h));
  runner.StopRoutine(h);
  EXPECT_TRUE(h.IsNull());
  const size_t ticks = runner.log.size();
  Frames(3);
  EXPECT_EQ(runner.log.size(), ticks);

  runner.StartRoutine(runner.Forever());
  runner.StopAllRoutines();
  Frames(2);
  // The one extra tick was logged by StartRoutine itself, before the stop.
  EXPECT_EQ(runner.log.size(), ticks + 1);

  auto h2 = runner.StartRoutine(runner.Forever());
  runner.GetGameObject().SetActive(false);
  // Deactivating ends the routine for good; activating again does not resume it. The two ticks
  // beyond the old count come from the two starts.
  runner.GetGameObject().SetActive(true);
  Frames(2);
  EXPECT_FALSE(runner.IsRunning(h2));
  EXPECT_EQ(runner.log.size(), ticks + 2);
}

TEST_F(RoutineFixture, CannotStartOnAnInactiveObject) {
  runner.GetGameObject().SetActive(false);
  auto h = runner.StartRoutine(runner.Forever());
  // The body does not run at all, not even up to its first wait.
  EXPECT_TRUE(h.IsNull());
  EXPECT_TRUE(runner.log.empty());
}

TEST_F(RoutineFixture, DestroyingTheOwnerStopsItsRoutinesWithoutResumingThem) {
  runner.StartRoutine(runner.Timeline());
  world.Destroy(runner.GetGameObject());
  Frames(20);  // must not touch the freed component
  SUCCEED();
}

TEST_F(RoutineFixture, InvokeByNameFiresOnScaledTimeAndCancels) {
  int a = 0, b = 0;
  runner.Invoke("A", 0.25f, [&] { ++a; });
  runner.Invoke("B", 0.25f, [&] { ++b; });
  EXPECT_TRUE(runner.IsInvoking("A"));
  runner.CancelInvoke("B");
  engine::Time::SetScale(0);
  Frames(5);
  EXPECT_EQ(a, 0);
  engine::Time::SetScale(1);
  // The paused frames did not count, so 0.3 s of scaled time now passes the 0.25 s delay.
  Frames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(runner.IsInvoking("A"));
  runner.Invoke("A", 0.1f, [&] { ++a; });
  // Without a name, every pending call is cancelled.
  runner.CancelInvoke();
  Frames(3);
  EXPECT_EQ(a, 1);
}

}  // namespace
