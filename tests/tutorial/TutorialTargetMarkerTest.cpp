// The screen marker: a world target off screen puts the arrow on the padded edge turned towards
// it (the 1920 x 1080 example), behind the camera the point is mirrored, on screen it shows
// only when not edge-only, a HUD control gets the arrow below it, and the bounce runs paused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "tests/tutorial/TutorialWidgetScene.h"

namespace tutorialtest {
namespace {

namespace math = engine::math;

class MarkerTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    camera = &scene.MainCamera({0, 0, 0}, {0, 0, 1});
    marker = &scene.Marker(camera);
    marker->Configure(camera, 0, 0.55f, 90, 0);  // no bounce: exact places
    targetObject = &scene.world.CreateObject("Target");
  }
  // A world point that the camera shows at a screen point, `depth` metres in front.
  Vec3 AtScreen(Vec2 screen, float depth = 10) const {
    return camera->ScreenToWorldPoint(Vec3(screen, depth));
  }
  Vec2 ArrowAt() const { return marker->arrow->LocalPosition() + Vec2(960, 540); }
  float ArrowTurn() const { return marker->arrow->GetTransform().LocalEulerAngles().z; }
  bool ArrowShown() const { return marker->arrow->GetGameObject().ActiveSelf(); }
  bool RingShown() const { return marker->ring->GetGameObject().ActiveSelf(); }
  void ShowAt(const Vec3& world) {
    targetObject->GetTransform().SetPosition(world);
    marker->Show(&targetObject->GetTransform(), 0);
    scene.Step();
  }

  WidgetScene scene;
  Camera* camera = nullptr;
  TutorialTargetMarker* marker = nullptr;
  GameObject* targetObject = nullptr;
};

TEST_F(MarkerTest, OffScreenPutsTheArrowOnThePaddedEdgeTurnedTowardsTheTarget) {
  EXPECT_FALSE(ArrowShown()) << "hidden until shown";
  ShowAt(AtScreen({2500, 540}));
  EXPECT_TRUE(marker->IsShown());
  EXPECT_TRUE(ArrowShown());
  EXPECT_FALSE(RingShown());
  EXPECT_NEAR(ArrowAt().x, 1830, 0.05f);
  EXPECT_NEAR(ArrowAt().y, 540, 0.05f);
  EXPECT_NEAR(ArrowTurn(), 270, 0.01f) << "-90 degrees: pointing right";

  // Up and to the left: the direction decides which edge it sticks to.
  ShowAt(AtScreen({-300, 1500}));
  const Vec2 d(-300 - 960, 1500 - 540);
  const float k = std::min(870 / std::abs(d.x), 450 / std::abs(d.y));
  EXPECT_NEAR(ArrowAt().x, 960 + k * d.x, 0.05f);
  EXPECT_NEAR(ArrowAt().y, 990, 0.05f);
  EXPECT_NEAR(ArrowTurn(), std::atan2(d.y, d.x) * math::Rad2Deg - 90, 0.01f);
}

TEST_F(MarkerTest, BehindTheCameraTheScreenPointIsMirrored) {
  ShowAt({0, 0, -10});  // straight behind, at the centre: the arrow points straight up
  EXPECT_TRUE(ArrowShown());
  EXPECT_NEAR(ArrowAt().x, 960, 0.05f);
  EXPECT_NEAR(ArrowAt().y, 990, 0.05f);
  EXPECT_NEAR(std::fmod(ArrowTurn(), 360.0f), 0, 0.01f);

  ShowAt({-5, 0, -10});  // behind and to the left: the arrow on the left edge, pointing left
  EXPECT_NEAR(ArrowAt().x, 90, 0.05f);
  EXPECT_NEAR(ArrowAt().y, 540, 0.05f);
  EXPECT_NEAR(ArrowTurn(), 90, 0.01f);
}

TEST_F(MarkerTest, OnScreenShowsOnlyWhenNotEdgeOnlyAboveTheTargetPointingDown) {
  ShowAt(AtScreen({1200, 600}));
  EXPECT_TRUE(marker->EdgeOnly());
  EXPECT_TRUE(marker->IsShown());
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(RingShown());
  marker->SetEdgeOnly(false);
  scene.Step();
  EXPECT_TRUE(ArrowShown());
  EXPECT_TRUE(RingShown());
  EXPECT_NEAR(ArrowAt().x, 1200, 0.05f);
  EXPECT_NEAR(ArrowAt().y, 640, 0.05f);
  EXPECT_NEAR(ArrowTurn(), 180, 0.01f);
  EXPECT_NEAR(marker->ring->LocalPosition().x + 960, 1200, 0.05f);

  // The height offset lifts the pointed place above the target's origin.
  marker->heightOffset = 2;
  ShowAt(AtScreen({1200, 600}));
  EXPECT_GT(ArrowAt().y, 700);

  // Its target gone, the marker hides itself; without a camera likewise.
  scene.world.DestroyImmediate(*targetObject);
  scene.Step();
  EXPECT_FALSE(marker->IsShown());
  EXPECT_FALSE(ArrowShown());
}

TEST_F(MarkerTest, AHudControlGetsTheArrowBelowItAndTheRingAtItsBottomCentre) {
  RectTransform& control = scene.Element("Coins", nullptr, {200, 100}, {100, 60});
  marker->ShowUi(&control);
  scene.Step();
  EXPECT_TRUE(ArrowShown());
  EXPECT_TRUE(RingShown());
  EXPECT_NEAR(marker->ring->LocalPosition().x, 200, 0.05f);
  EXPECT_NEAR(marker->ring->LocalPosition().y, 70, 0.05f);
  EXPECT_NEAR(marker->arrow->LocalPosition().y, 20, 0.05f);
  EXPECT_NEAR(std::fmod(ArrowTurn(), 360.0f), 0, 0.01f) << "pointing up at it";

  marker->Hide();
  EXPECT_FALSE(marker->IsShown());
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(RingShown());
}

TEST_F(MarkerTest, BouncesBackTowardsTheCentreWhilePausedAndFadesIn) {
  marker->Configure(camera, 18, 0.55f, 90, 0);
  ShowAt(AtScreen({2500, 540}));
  EXPECT_LT(marker->group->alpha, 0.5f);
  scene.StepFor(0.27f, 0);
  EXPECT_NEAR(marker->Bob(), 0.5f, 0.05f);
  EXPECT_NEAR(ArrowAt().x, 1830 - 18 * marker->Bob(), 0.05f);
  EXPECT_FLOAT_EQ(marker->group->alpha, 1);
  scene.StepFor(0.28f, 0);
  EXPECT_NEAR(marker->Bob(), 1, 0.03f);
  scene.StepFor(0.55f, 0);
  EXPECT_NEAR(marker->Bob(), 0, 0.03f) << "and back";
}

}  // namespace
}  // namespace tutorialtest
