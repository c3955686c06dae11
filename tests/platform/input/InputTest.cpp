/*
 * Feeds raw key, mouse and touch events in through static InputFeed calls, steps a World, and
 * reads the outcome back through static Input calls. Events are fed before a step and become
 * visible during it, so the order feed, step, read matters in each test. When several events for
 * one key, button or finger arrive between two frames, the tests pin down how they are queued or
 * merged so that a quick tap is not lost. A watcher component in the world records key state from
 * inside Update, while other checks read it after the step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"

namespace {

using engine::Input;
using engine::InputAxis;
using engine::InputFeed;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

constexpr float kDt = 1.0f / 60;

// Records what a component saw in its Update, to prove edges are there before game code runs.
class KeyWatcher final : public engine::Component {
 public:
  // One entry is added per Update, an empty string when nothing is going on, so the index into
  // this list is the frame number.
  std::vector<std::string> seen;

 private:
  void Update() override {
    std::string s;
    if (Input::GetKeyDown(KeyCode::Space)) s += "down ";
    if (Input::GetKey(KeyCode::Space)) s += "held ";
    if (Input::GetKeyUp(KeyCode::Space)) s += "up ";
    seen.push_back(s);
  }
};

class InputTest : public ::testing::Test {
 protected:
  engine::World world;
  // Must stay below world: members initialise in declaration order, and this initialiser creates
  // an object in that world.
  KeyWatcher& watcher = world.CreateObject("Watcher").AddComponent<KeyWatcher>();
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
};

TEST_F(InputTest, NothingFedReadsAsNothingPressed) {
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::GetAxis(InputAxis::Horizontal), 0);
  // Index 0 is out of range with no touches; the read yields a touch with finger id -1 instead of
  // failing.
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

TEST_F(InputTest, KeyGoesDownIsHeldAndGoesUpOnSuccessiveFrames) {
  InputFeed::SetKey(KeyCode::Space, true);
  Step(3);
  InputFeed::SetKey(KeyCode::Space, false);
  Step(2);
  // The press frame reports down and held together, while the release frame reports up without
  // held.
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down held ", "held ", "held ", "up ", ""}));
}

TEST_F(InputTest, RepeatedDownWhileHeldIsNoNewEdge) {
  InputFeed::SetKey(KeyCode::Space, true);
  Step();
  InputFeed::SetKey(KeyCode::Space, true);
  Step();
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down held ", "held "}));
}

TEST_F(InputTest, TapsBetweenTwoFramesAreSpreadOverFramesNotLost) {
  // pressed and released, then pressed again, all before one frame
  InputFeed::SetKey(KeyCode::Space, true);
  InputFeed::SetKey(KeyCode::Space, false);
  InputFeed::SetKey(KeyCode::Space, true);
  Step();
  InputFeed::SetKey(KeyCode::Space, false);  // fed later: must come after the carried ones
  Step(4);
  // Each frame takes one change of the key. The queue after the first frame still holds up and
  // down, the late release joins behind them, and the fifth frame finds it empty.
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down held ", "up ", "down held ", "up ", ""}));
}

TEST_F(InputTest, OneKeysBacklogDoesNotDelayOtherKeys) {
  InputFeed::SetKey(KeyCode::Space, true);
  InputFeed::SetKey(KeyCode::Space, false);
  InputFeed::SetKey(KeyCode::W, true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  // Both keys go down in the same frame; just Space's release is left over for the next one.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
}

TEST_F(InputTest, MouseButtonsPositionDeltaAndScroll) {
  InputFeed::SetMousePosition({100, 50});
  InputFeed::SetMouseButton(0, true);
  InputFeed::SetMouseButton(0, false);  // a click between frames
  InputFeed::AddScroll({0, 1});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(100, 50));
  EXPECT_EQ(Input::MouseDelta(), Vec2(0, 0));  // a jump is not movement
  EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 1));
  InputFeed::AddMouseDelta({3, -2});
  InputFeed::AddMouseDelta({1, 0});
  Step();
  // The release was fed along with the press, but it waits a frame so that the press can be seen
  // first.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MouseDelta(), Vec2(4, -2));
  // Relative movement also shifts the position: 100 + 3 + 1 = 104 and 50 - 2 + 0 = 48.
  EXPECT_EQ(Input::MousePosition(), Vec2(104, 48));
  EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 0));
  // The mouse axes are the frame's delta times 0.1, so 4 gives 0.4 and -2 gives -0.2, with no
  // easing.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.4f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.2f);
  Step();
  EXPECT_EQ(Input::MouseDelta(), Vec2(0, 0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(3));  // out of range reads up
}

TEST_F(InputTest, TouchPhasesOverFrames) {
  InputFeed::TouchBegin(7, {10, 10});
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  InputFeed::TouchMove(7, {12, 10});
  InputFeed::TouchMove(7, {15, 14});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Two moves in one frame merge into a single step from the last reported position: (15, 14) -
  // (10, 10) = (5, 4).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 4));
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(15, 14));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  InputFeed::TouchEnd(7, {16, 14});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The lift brings a position of its own, so the Ended frame still reports the last bit of
  // movement, 16 - 15 = 1. The touch stays listed for that frame and is gone in the next.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(1, 0));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapBetweenFramesShowsBeganThenEndedAndOtherFingersKeepTheirOrder) {
  InputFeed::TouchBegin(1, {0, 0});
  Step();
  InputFeed::TouchBegin(2, {50, 50});
  InputFeed::TouchMove(2, {52, 50});
  InputFeed::TouchEnd(2, {52, 50});
  InputFeed::TouchCancel(1);
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  // Finger 1 had already shown Began in an earlier frame, so its cancel applies at once. It keeps
  // index 0 for this last frame, and the new finger follows at index 1.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(50, 50));
  Step();  // the move that waited behind the begin merges into the lift, as a real one would
  // With finger 1 gone, finger 2 moves up to index 0; code that follows a touch across frames has
  // to go by fingerId, not by index.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(52, 50));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(2, 0));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MovesAndLiftsOfUnknownFingersAreDropped) {
  InputFeed::TouchMove(3, {1, 1});
  InputFeed::TouchEnd(4, {1, 1});
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeyboardAxesEaseOnRealTimeAndSnapWhenReversed) {
  InputFeed::SetKey(KeyCode::D, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw(InputAxis::Horizontal), 1);
  // The eased value climbs 3 units per second, which is 0.05 after one frame, while the raw value
  // is 1 straight away.
  EXPECT_NEAR(Input::GetAxis(InputAxis::Horizontal), 3 * kDt, 1e-5);
  // At 0.05 a frame, full deflection takes about 20 frames; the other ten show that the value
  // stops at exactly 1.
  Step(30);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  // reversing goes through zero at once rather than drifting back
  InputFeed::SetKey(KeyCode::D, false);
  InputFeed::SetKey(KeyCode::LeftArrow, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  // Without the snap to zero the value would still be near 0.95 here. Instead it starts from 0 and
  // takes one step of 0.05 the other way.
  EXPECT_NEAR(Input::GetAxis(InputAxis::Horizontal), -3 * kDt, 1e-5);
  InputFeed::SetKey(KeyCode::LeftArrow, false);
  Step(30);
  EXPECT_EQ(Input::GetAxis(InputAxis::Horizontal), 0);
  // opposite keys cancel; paused scaled time does not stop the easing
  world.GetTime().timeScale = 0;
  InputFeed::SetKey(KeyCode::W, true);
  InputFeed::SetKey(KeyCode::UpArrow, true);
  InputFeed::SetKey(KeyCode::S, true);
  Step();
  // W and UpArrow together count as one positive key. If they added up, the single S could not
  // bring the sum to 0.
  EXPECT_EQ(Input::GetAxisRaw(InputAxis::Vertical), 0);
  InputFeed::SetKey(KeyCode::S, false);
  Step(30);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
}

TEST_F(InputTest, UnknownAxisNameReadsZeroAndWarnsOnce) {
  // The log is shared, so warnings left by earlier code would spoil the count below.
  engine::Log::Clear();
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  // Both calls use the same unknown name, and the second one stays silent even though it goes
  // through the other function.
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
