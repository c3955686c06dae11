// The guided look: the spring it turns with (reference values), 1.8 s of scaled time towards the
// target, an end at the player's first look gesture, a stand-still while paused, no turn towards
// a point straight overhead, and invalid numbers reset before they are used.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/engine/Time.h"
#include "tests/platform/fps/FpsTestRig.h"
#include "tutorial/GuidedCameraLook.h"

namespace fpstest {
namespace {

using Orvanta::Tutorial::GuidedCameraLook;

// Values of the critically damped spring as written out by hand (double precision).
TEST(SmoothDampReference, MatchesTheSpringAsGiven) {
  struct Case {
    float current, goal, velocity, smoothTime, maxSpeed, dt;
    float out, outVelocity;
  } cases[] = {
      {0, 10, 0, 0.35f, 180, 0.02f, 0.05906093f, 5.826191f},
      {0, 90, 0, 0.35f, 180, 0.02f, 0.3720839f, 36.70501f},  // the change capped at 63
      {30, 0, -50, 0.35f, 180, 1.0f / 60, 29.11798f, -55.97828f},
      {0, 10, 200, 0.35f, 180, 0.1f, 10, 0},  // would overshoot: stops at the goal
      {5, 5, 3, 0.35f, 180, 0.02f, 5.053528f, 2.370532f},
      {0, -200, 0, 0.05f, 1, 0.5f, -0.04949833f, -0.01911132f},
  };
  for (const Case& c : cases) {
    float velocity = c.velocity;
    EXPECT_NEAR(math::SmoothDamp(c.current, c.goal, velocity, c.smoothTime, c.maxSpeed, c.dt),
                c.out, 1e-4f)
        << c.current << " -> " << c.goal;
    EXPECT_NEAR(velocity, c.outVelocity, 1e-3f) << c.current << " -> " << c.goal;
  }
  struct AngleCase {
    float current, goal, out, outVelocity;
  } angles[] = {
      {350, 10, 350.1181f, 11.65238f},  // the short way, up through 360
      {10, 350, 9.881878f, -11.65238f},
      {180, -170, 180.3357f, 12.27209f},
  };
  for (const AngleCase& c : angles) {
    float velocity = 0;
    const float dt = c.current == 180 ? 0.05f : 0.02f;
    EXPECT_NEAR(math::SmoothDampAngle(c.current, c.goal, velocity, 0.35f, 180, dt), c.out, 1e-3f)
        << c.current << " -> " << c.goal;
    EXPECT_NEAR(velocity, c.outVelocity, 1e-3f) << c.current << " -> " << c.goal;
  }
}

class GuidedLook : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Ground();
    p = rig.MakePlayer({0, 0, 0});
    guide = &p.object->AddComponent<GuidedCameraLook>();
    target = &rig.world.CreateObject("Target").GetTransform();
    target->SetPosition({10, 1.6f + 10 * std::tan(20 * math::Deg2Rad), 0});  // right, 20 up
    rig.Frames(1);
  }
  void TearDown() override { Time::SetScale(1); }
  void Start() { guide->GuideLookAt(target, 1.8f, 0.35f, 180); }

  Rig rig;
  Player p;
  GuidedCameraLook* guide = nullptr;
  Transform* target = nullptr;
};

TEST_F(GuidedLook, TurnsTowardsTheTargetForOnePointEightSecondsOfScaledTime) {
  EXPECT_EQ(p.look->Guide(), guide) << "joins the kit's look step";
  Time::SetScale(0.5f);
  Start();
  rig.Seconds(3.5f);  // 1.75 s of scaled time
  EXPECT_TRUE(guide->IsGuiding());
  EXPECT_NEAR(p.look->BodyYaw(), 90, 0.5f);
  EXPECT_NEAR(p.look->Pitch(), 20, 0.5f);
  EXPECT_NEAR(p.object->GetTransform().Up().y, 1, 1e-5f) << "yaw only on the body";
  rig.Seconds(0.15f);
  EXPECT_FALSE(guide->IsGuiding());

  // While paused it neither turns nor runs out.
  Time::SetScale(1);
  target->SetPosition({-10, 1.6f, 0});
  Start();
  rig.Frames(3);
  const float yaw = p.look->BodyYaw();
  Time::SetScale(0);
  rig.Seconds(5);
  EXPECT_TRUE(guide->IsGuiding());
  EXPECT_FLOAT_EQ(p.look->BodyYaw(), yaw);
  Time::SetScale(1);
  rig.Seconds(1.8f);
  EXPECT_FALSE(guide->IsGuiding());
  EXPECT_NEAR(p.look->BodyYaw(), 270, 1);
}

TEST_F(GuidedLook, EndsAtTheFirstLookGestureAndTheSmoothedInputStartsFromRest) {
  p.look->SetSmoothedLookInput({40, 0});
  Start();
  EXPECT_EQ(p.look->SmoothedLookInput(), Vec2(0.0f)) << "no leftover swipe fights the turn";
  rig.Frames(10);
  EXPECT_TRUE(guide->IsGuiding());
  const float yaw = p.look->BodyYaw();
  InputFeed::AddMouseDelta({-20, 0});
  rig.Frames(1);
  EXPECT_FALSE(guide->IsGuiding());
  EXPECT_LT(p.look->BodyYaw(), yaw) << "the player's own look takes over at once";

  Start();
  guide->StopGuidedLook();
  EXPECT_FALSE(guide->IsGuiding());
  EXPECT_EQ(guide->YawVelocity(), 0);
}

TEST_F(GuidedLook, ATargetStraightOverheadTurnsNothingButTheLookGoesOn) {
  target->SetPosition({0, 12, 0});
  Start();
  rig.Seconds(1);
  EXPECT_TRUE(guide->IsGuiding());
  EXPECT_NEAR(p.look->BodyYaw(), 0, 1e-4f);
  EXPECT_NEAR(p.look->Pitch(), 0, 1e-4f);
}

// Writes a value into one named float field, as data or a broken frame might leave it.
struct Poke {
  std::string name;
  float value;
  void operator()(std::string_view field, float& f) const {
    if (field == name) f = value;
  }
  template <class T>
  void operator()(std::string_view, T&) const {}
};

TEST_F(GuidedLook, InvalidNumbersAreResetBeforeTheyAreUsed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Start();
  rig.Frames(2);
  Poke spoilYaw{"guidedYawVelocity", nan};
  guide->Fields(spoilYaw);
  Poke spoilPitch{"pitch", std::numeric_limits<float>::infinity()};
  p.look->Fields(spoilPitch);
  ASSERT_TRUE(std::isnan(guide->YawVelocity()));
  rig.Frames(1);
  EXPECT_FALSE(std::isnan(guide->YawVelocity()));
  EXPECT_FALSE(std::isnan(guide->PitchVelocity()));
  EXPECT_TRUE(std::isfinite(p.look->Pitch()));
  rig.Seconds(1.5f);
  EXPECT_NEAR(p.look->BodyYaw(), 90, 1) << "the turn goes on from the reset";

  p.object->GetTransform().SetRotation(Quat(nan, 0, 0, 1));
  guide->RecoverFromInvalidRotation();
  EXPECT_FALSE(GuidedCameraLook::IsInvalid(p.object->GetTransform().Rotation()));
  EXPECT_TRUE(GuidedCameraLook::IsInvalid(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(GuidedCameraLook::IsInvalid(1.0f));
}

}  // namespace
}  // namespace fpstest
