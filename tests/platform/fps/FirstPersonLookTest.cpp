// The camera look: mouse or look pad turn the body (yaw) and pitch the head within limits,
// never with control off, and a guide joins the step at its place.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/fps/LookGuide.h"
#include "platform/fps/LookPad.h"
#include "tests/platform/fps/FpsTestRig.h"

namespace fpstest {
namespace {

float HeadPitch(const Player& p) {
  // The head's forward, in the body's frame: its climb is the pitch.
  const Vec3 f = p.camera->LocalRotation() * Vec3Forward;
  return std::asin(math::Clamp(f.y, -1.0f, 1.0f)) * math::Rad2Deg;
}

class Looking : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Ground();
    p = rig.MakePlayer({0, 0, 0});
    rig.Frames(1);
  }
  void Mouse(Vec2 pixels) {
    InputFeed::AddMouseDelta(pixels);
    rig.Frames(1);
  }
  Rig rig;
  Player p;
};

TEST_F(Looking, MouseTurnsTheBodyAndPitchesTheHeadWithinTheLimits) {
  Mouse({100, 0});  // 100 px at 0.15 degrees a pixel
  EXPECT_NEAR(p.look->BodyYaw(), 15.0f, 1e-3f);
  EXPECT_NEAR(p.look->Pitch(), 0.0f, 1e-5f);
  // The body turns about the vertical only; the head carries the pitch.
  Mouse({0, 200});
  EXPECT_NEAR(p.look->Pitch(), 30.0f, 1e-3f);
  EXPECT_NEAR(HeadPitch(p), 30.0f, 1e-2f);
  EXPECT_NEAR(p.object->GetTransform().Up().y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.camera->Forward().y, std::sin(30 * math::Deg2Rad), 1e-4f);

  Mouse({-300, 0});  // through zero: yaw wraps
  EXPECT_NEAR(p.look->BodyYaw(), 330.0f, 1e-3f);

  struct Case {
    float pixelsUp;
    float pitch;
  };
  for (const Case c : {Case{5000, 80}, Case{-20000, -80}, Case{400, -20}}) {
    Mouse({0, c.pixelsUp});
    EXPECT_NEAR(p.look->Pitch(), c.pitch, 1e-3f) << c.pixelsUp;
    EXPECT_NEAR(HeadPitch(p), c.pitch, 1e-2f) << c.pixelsUp;
  }
}

TEST_F(Looking, WalkingFollowsTheTurnedBody) {
  Mouse({600, 0});  // 90 degrees right
  InputFeed::SetKey(KeyCode::W, true);
  rig.Seconds(1);
  InputFeed::SetKey(KeyCode::W, false);
  EXPECT_NEAR(p.Feet().x, 4.0f, 0.1f);
  EXPECT_NEAR(p.Feet().z, 0.0f, 0.01f);
}

TEST_F(Looking, SmoothingSpreadsTheTurnButKeepsItsSize) {
  p.look->lookSmoothTime = 0.1f;
  Mouse({200, 0});
  const float first = p.look->BodyYaw();
  EXPECT_GT(first, 0.5f);
  EXPECT_LT(first, 30.0f * 0.5f);
  rig.Seconds(2);
  EXPECT_NEAR(p.look->BodyYaw(), 30.0f, 0.05f);
  EXPECT_EQ(p.look->SmoothedLookInput(), Vec2(0.0f));  // settles to rest, no creeping
}

TEST_F(Looking, MouseLooksOnlyWithMobileInputOffAndLookPadsOnlyWithItOn) {
  GameObject& padObject = rig.world.CreateObject("LookArea");
  auto& pad = padObject.AddComponent<LookPad>();
  p.input->lookPads = {Ref<LookPad>(pad)};

  pad.AddDrag({100, 0});  // mobile input is off: the pad is not read
  rig.Frames(1);
  EXPECT_NEAR(p.look->BodyYaw(), 0.0f, 1e-4f);

  p.input->SetMobileInput(true);
  Mouse({100, 100});
  EXPECT_NEAR(p.look->BodyYaw(), 0.0f, 1e-4f);
  EXPECT_NEAR(p.look->Pitch(), 0.0f, 1e-4f);

  pad.AddDrag({60, 0});
  pad.AddDrag({40, -100});  // movement within one frame adds up
  rig.Frames(1);
  EXPECT_NEAR(p.look->BodyYaw(), 15.0f, 1e-3f);
  EXPECT_NEAR(p.look->Pitch(), -15.0f, 1e-3f);
  EXPECT_EQ(p.look->RawLookInput(), Vec2(100, -100));

  rig.Frames(1);  // a resting finger turns nothing
  EXPECT_EQ(p.look->RawLookInput(), Vec2(0.0f));
  EXPECT_NEAR(p.look->BodyYaw(), 15.0f, 1e-3f);

  pad.SetEnabled(false);  // hidden by the HUD: no more input
  pad.AddDrag({100, 0});
  rig.Frames(1);
  EXPECT_NEAR(p.look->BodyYaw(), 15.0f, 1e-3f);
}

TEST_F(Looking, NeitherMouseNorPadTurnsWithControlOffOrWhilePaused) {
  p.controller->SetCanControl(false);
  Mouse({300, 300});
  EXPECT_NEAR(p.look->BodyYaw(), 0.0f, 1e-4f);
  EXPECT_NEAR(p.look->Pitch(), 0.0f, 1e-4f);
  EXPECT_FALSE(p.look->LookAllowed());

  p.controller->SetCanControl(true);
  rig.world.GetTime().timeScale = 0;
  Mouse({300, 300});
  EXPECT_NEAR(p.look->BodyYaw(), 0.0f, 1e-4f);

  rig.world.GetTime().timeScale = 1;
  Mouse({300, 0});
  EXPECT_NEAR(p.look->BodyYaw(), 45.0f, 1e-3f);
}

TEST_F(Looking, InvalidLookStateIsResetBeforeUse) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(FirstPersonLook::IsInvalid(nan));
  EXPECT_TRUE(FirstPersonLook::IsInvalid(-inf));
  EXPECT_FALSE(FirstPersonLook::IsInvalid(1e30f));
  EXPECT_TRUE(FirstPersonLook::IsInvalid(Quat(1, 0, nan, 0)));

  p.object->GetTransform().SetRotation(Quat(nan, 0, 0, 0));
  p.camera->SetLocalRotation(Quat(1, inf, 0, 0));
  p.look->SetSmoothedLookInput({nan, 3});
  p.look->SetPitch(nan);  // refused: the pitch stays a number
  EXPECT_NEAR(p.look->Pitch(), 0.0f, 1e-6f);
  Mouse({60, 0});
  EXPECT_NEAR(p.look->BodyYaw(), 9.0f, 1e-3f);
  EXPECT_FALSE(FirstPersonLook::IsInvalid(p.camera->LocalRotation()));
  EXPECT_NEAR(HeadPitch(p), 0.0f, 1e-3f);
}

// Writes down when it is called and what the look had done by then; may turn the view.
class RecordingGuide final : public Component, public LookGuide {
 public:
  void RecoverFromInvalid() override { calls.push_back("recover"); }
  void GuideLook(FirstPersonLook& look, float dt) override {
    calls.push_back("guide");
    seenRaw = look.RawLookInput();
    seenYaw = look.BodyYaw();
    seenDt = dt;
    if (setPitch) look.SetPitch(*setPitch);
  }
  std::vector<std::string> calls;
  Vec2 seenRaw{0.0f};
  float seenYaw = 0, seenDt = 0;
  std::optional<float> setPitch;
};

TEST_F(Looking, AGuideRunsAfterThePlayersLookAndBeforeTheHead) {
  auto& guide = p.object->AddComponent<RecordingGuide>();
  p.look->SetGuide(&guide);
  guide.setPitch = 25.0f;
  Mouse({100, 0});
  EXPECT_EQ(guide.calls, (std::vector<std::string>{"recover", "guide"}));
  EXPECT_EQ(guide.seenRaw, Vec2(100, 0));  // the player's gesture, for ending a guided turn
  EXPECT_NEAR(guide.seenYaw, 15.0f, 1e-3f);  // the player's own turn came first
  EXPECT_NEAR(guide.seenDt, kDt, 1e-6f);
  EXPECT_NEAR(HeadPitch(p), 25.0f, 1e-2f);  // the head took the guide's pitch the same frame

  // No guiding while control is off.
  p.controller->SetCanControl(false);
  rig.Frames(3);
  EXPECT_EQ(guide.calls.size(), 2u);

  // A guide that is gone is never called again.
  p.controller->SetCanControl(true);
  rig.world.Destroy(guide);
  rig.Frames(2);
  EXPECT_EQ(p.look->Guide(), nullptr);
}

}  // namespace
}  // namespace fpstest
