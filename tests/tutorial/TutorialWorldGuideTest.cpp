// The world guide: the pooled arrows laid along the path (5 m shows three, one spacing apart,
// the first one spacing from the player), on the ground over hills, the straight line without a
// mesh, the pointer's height over a model, the travelling bob that stops while paused, and the
// guided look that each new target (but not the same one again) starts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Time.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/scenefx/MeshVisual.h"
#include "tests/platform/fps/FpsTestRig.h"
#include "tutorial/TutorialWorldGuide.h"

namespace fpstest {
namespace {

using Orvanta::Tutorial::GuidedCameraLook;
using Orvanta::Tutorial::TutorialWorldGuide;

// Serves both as the base of the fixture below and as a plain local object, for the test that
// needs a new scene for each case. The time scale is global and one test sets it to 0, so it is
// put back to 1 on the way in and on the way out.
struct GuideScene {
  GuideScene() { Time::SetScale(1); }
  ~GuideScene() { Time::SetScale(1); }

  // The ground (walkable for the mesh when `baked`), the player, the guide with its marker.
  void Build(std::vector<GroundHill> hills = {}, bool baked = true,
             std::string prefab = "tutorial/PathArrow") {
    ground = &rig.Ground(std::move(hills), {80, 80});
    if (baked) {
      ground->GetGameObject().AddComponent<NavMeshSource>();
      // The mesh is rebuilt only after the ground is registered as a source. Without a bake the
      // guide has to fall back to a straight line.
      rig.world.GetSystem<NavSystem>().Rebuild();
    }
    p = rig.MakePlayer({0, 0, 0});
    look = &p.object->AddComponent<GuidedCameraLook>();
    // Kept inactive until every field is set, because the arrow pool is made from arrowPrefab once
    // the guide is running.
    GameObject& go = rig.world.CreateObject("Guide", false);
    GameObject& marker = rig.world.CreateObject("Marker");
    marker.GetTransform().SetParent(&go.GetTransform(), false);
    marker.AddComponent<MeshVisual>();
    guide = &go.AddComponent<TutorialWorldGuide>();
    guide->player = &p.object->GetTransform();
    guide->arrowPrefab = std::move(prefab);
    guide->targetMarker = &marker.GetTransform();
    guide->playerLook = look;
    // Stops the guide from choosing trees or wood by itself, so targets come only from the test.
    guide->autoWoodFlow = false;
    go.SetActive(true);
    rig.Frames(1);
  }
  Transform& Target(const Vec3& at, const std::string& name = "Target") {
    Transform& t = rig.world.CreateObject(name).GetTransform();
    t.SetPosition(at);
    return t;
  }
  GameObject& Marker() const { return guide->targetMarker->GetGameObject(); }

  Rig rig;
  HeightfieldGround* ground = nullptr;
  Player p;
  GuidedCameraLook* look = nullptr;
  TutorialWorldGuide* guide = nullptr;
};

class WorldGuideTest : public ::testing::Test, protected GuideScene {};

// The pool holds 16 arrows; their names count from 1 while the index counts from 0.
TEST_F(WorldGuideTest, MakesItsPoolOnceNamedInOrderAndHidden) {
  Build();
  ASSERT_EQ(guide->ArrowCount(), 16);
  for (int i = 0; i < 16; ++i) {
    const GameObject& arrow = guide->Arrow(i)->GetGameObject();
    EXPECT_EQ(arrow.Name(), "Tutorial Path Arrow " + std::to_string(i + 1));
    EXPECT_FALSE(arrow.ActiveSelf());
    EXPECT_EQ(arrow.GetTransform().Parent(), &guide->GetTransform());
  }
  EXPECT_FALSE(Marker().ActiveSelf()) << "no target yet";
  EXPECT_EQ(guide->Target(), nullptr);
}

TEST(WorldGuideLayout, LaysOneArrowPerSpacingAlongThePathUpToThePool) {
  // Arrows stand 1.4 m apart, and only whole spacings count: 5 / 1.4 = 3.57 gives 3, 1.3 is
  // shorter than one spacing and gives 0, and 30 / 1.4 = 21.4 would give 21 but stops at the
  // pool's 16.
  struct Case {
    float length;
    int arrows;
  } cases[] = {{5, 3}, {1.3f, 0}, {30, 16}};
  // On flat ground the mesh path and the straight line must give the same layout, so both go
  // through the same checks.
  for (bool baked : {true, false}) {
    for (const Case& c : cases) {
      GuideScene fixture;
      fixture.Build({}, baked);
      Transform& target = fixture.Target({0, 0, c.length});
      fixture.guide->Show(&target);
      ASSERT_EQ(fixture.guide->ActiveArrowCount(), c.arrows) << c.length << " baked " << baked;
      for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fixture.guide->Arrow(i)->GetGameObject().ActiveSelf(), i < c.arrows) << i;
      for (int i = 0; i < c.arrows; ++i) {
        const Vec3 rest = fixture.guide->ArrowRestingPosition(i);
        // The first arrow lies one full spacing from the player, not at their feet: 1.4, 2.8 and
        // 4.2 for the 5 m path.
        EXPECT_NEAR(rest.z, 1.4f * float(i + 1), 0.05f) << i << " baked " << baked;
        EXPECT_NEAR(rest.x, 0, 0.05f);
        EXPECT_NEAR(rest.y, 0.16f, 1e-3f) << "on the ground, 0.16 m up";
        EXPECT_NEAR(fixture.guide->Arrow(i)->Forward().z, 1, 1e-3f) << "along the path";
      }
      if (c.arrows == 16) {
        // 16 x 1.4 = 22.4, so when the pool runs out it is the far end of a 30 m path that stays
        // bare.
        EXPECT_NEAR(fixture.guide->ArrowRestingPosition(15).z, 22.4f, 0.05f);
      }
    }
  }
}

TEST_F(WorldGuideTest, ArrowsLieOnTheGroundOverAHill) {
  Build({GroundHill{Vec2(0, 6), 5, 1.5f}}, false);  // no mesh: the straight line cuts the hill
  Transform& target = Target({0, 0, 12});
  guide->Show(&target);
  // 12 / 1.4 = 8.57, so eight arrows fit.
  ASSERT_EQ(guide->ActiveArrowCount(), 8);
  for (int i = 0; i < 8; ++i) {
    const Vec3 rest = guide->ArrowRestingPosition(i);
    EXPECT_NEAR(rest.y, ground->HeightAt(rest.x, rest.z) + 0.16f, 0.01f) << i;
  }
  // Arrow 3 lies at about z = 4 x 1.4 = 5.6, close to the hill's centre at z = 6.
  EXPECT_GT(guide->ArrowRestingPosition(3).y, 1) << "over the top of the hill";
}

TEST_F(WorldGuideTest, BobsInATravellingWaveOnScaledTimeAndTheMarkerSpins) {
  Build();
  Transform& target = Target({0, 0, 6});
  guide->Show(&target);
  rig.Frames(7);
  // Read after the frames have run, so it is the same time the guide used for its last pose.
  const float t = Time::Now();
  for (int i = 0; i < guide->ActiveArrowCount(); ++i) {
    // Each arrow lags its neighbour by a fixed 0.65 in phase, which makes the bob travel along the
    // row. The offset is added to the resting position, so it does not build up over frames.
    const float wave = 0.08f * std::sin(0.65f * float(i) + t * 4);
    EXPECT_NEAR(guide->Arrow(i)->Position().y, guide->ArrowRestingPosition(i).y + wave, 1e-4f);
  }
  // In path mode the marker floats 2.4 m above a target without a model; pointer mode, tested
  // below, uses 1 m.
  EXPECT_NEAR(guide->targetMarker->Position().y, 2.4f + 0.16f * std::sin(t * 4), 1e-4f);
  const float spin = guide->targetMarker->EulerAngles().y;
  rig.Frames(6);
  // Six frames make 0.1 s, hence 10 degrees. DeltaAngle keeps the result right when the spin
  // passes 360.
  EXPECT_NEAR(math::DeltaAngle(spin, guide->targetMarker->EulerAngles().y), 10, 0.05f)
      << "100 degrees a second";

  // Paused: nothing moves.
  const Vec3 arrow = guide->Arrow(1)->Position();
  const Vec3 marker = guide->targetMarker->Position();
  Time::SetScale(0);
  rig.Frames(20);
  EXPECT_EQ(guide->Arrow(1)->Position(), arrow);
  EXPECT_EQ(guide->targetMarker->Position(), marker);
}

TEST_F(WorldGuideTest, PointsJustAboveTheVisibleModelOrAboveAPointWithout) {
  Build();
  Transform& pup = Target({3, 0, 4}, "Pup");
  GameObject& body = rig.world.CreateObject("Body");
  body.GetTransform().SetParent(&pup, false);
  MeshVisual& visual = body.AddComponent<MeshVisual>();
  visual.size = Vec3(0.6f, 0.5f, 0.9f);
  // The box is 0.5 high and centred at 0.25, so it stands on the ground with its top at 0.5. The
  // anchor then sits 0.35 above that top, at 0.85.
  visual.offset = Vec3(0, 0.25f, 0);
  guide->Point(&pup, false);
  EXPECT_TRUE(guide->PointerOnly());
  EXPECT_EQ(guide->ActiveArrowCount(), 0) << "no arrows in pointer mode";
  const Vec3 anchor = guide->MarkerAnchor();
  EXPECT_NEAR(anchor.x, 3, 1e-4f);
  EXPECT_NEAR(anchor.y, 0.5f + 0.35f, 1e-4f);
  EXPECT_NEAR(anchor.z, 4, 1e-4f);
  rig.Frames(3);
  EXPECT_LE(std::abs(guide->targetMarker->Position().y - anchor.y), 0.16f + 1e-4f);
  EXPECT_FALSE(look->IsGuiding()) << "pointed without a look";

  visual.SetEnabled(false);  // no visible model: 1 m above the point
  EXPECT_NEAR(guide->MarkerAnchor().y, 1, 1e-4f);

  // Back to a path: the arrows come back at the next rebuild.
  guide->Show(&pup);
  EXPECT_FALSE(guide->PointerOnly());
  rig.Frames(1);
  // The pup at (3, 0, 4) is 5 m away, which gives three arrows as in the layout test.
  EXPECT_EQ(guide->ActiveArrowCount(), 3);
}

TEST_F(WorldGuideTest, EachNewTargetStartsTheGuidedLookTowardsTheMarker) {
  Build();
  Transform& campfire = Target({8, 0, 0});
  guide->Show(&campfire);
  EXPECT_TRUE(look->IsGuiding());
  EXPECT_EQ(look->GuidedTarget(), guide->targetMarker.Get());
  rig.Seconds(1.0f);
  guide->Show(&campfire);  // the same target: the running look is not restarted
  // 1.85 s have passed since the look began. Had the second Show restarted it, only 0.85 s of it
  // would have run by now.
  rig.Seconds(0.85f);
  EXPECT_FALSE(look->IsGuiding());
  // The target lies along +x, a quarter turn from the starting direction of +z.
  EXPECT_NEAR(p.look->BodyYaw(), 90, 2);

  Transform& other = Target({-8, 0, 0});
  guide->Point(&other, true);
  EXPECT_TRUE(look->IsGuiding());
  guide->Hide();
  EXPECT_FALSE(look->IsGuiding());
  EXPECT_FALSE(Marker().ActiveSelf());
  EXPECT_EQ(guide->ActiveArrowCount(), 0);
  guide->lookAtNewTarget = false;
  // Hide has cleared the target, so this one counts as new again, and only the switched-off option
  // keeps the look from starting.
  guide->Show(&other);
  EXPECT_FALSE(look->IsGuiding());
}

TEST_F(WorldGuideTest, TheMarkerFollowsTheTargetsVisibilityAndAGoneTargetIsDropped) {
  Build();
  Transform& piece = Target({0, 0, 5});
  guide->Show(&piece);
  EXPECT_TRUE(Marker().ActiveSelf());
  piece.GetGameObject().SetActive(false);
  rig.Frames(1);
  EXPECT_FALSE(Marker().ActiveSelf());
  EXPECT_EQ(guide->Target(), &piece) << "a hidden target stays the target";
  piece.GetGameObject().SetActive(true);
  rig.Frames(1);
  EXPECT_TRUE(Marker().ActiveSelf());

  rig.world.Destroy(piece.GetGameObject());
  // Destroy takes effect at the end of a frame, so the guide needs a further frame to notice that
  // its target is gone.
  rig.Frames(2);
  EXPECT_EQ(guide->Target(), nullptr);
  EXPECT_FALSE(Marker().ActiveSelf());
  EXPECT_EQ(guide->ActiveArrowCount(), 0);
}

TEST_F(WorldGuideTest, MissingPartsSkipOnlyWhatNeedsThem) {
  Build({}, true, "");
  EXPECT_EQ(guide->ArrowCount(), 0) << "no arrow template: no arrows";
  Transform& target = Target({0, 0, 5});
  guide->Show(&target);
  rig.Frames(1);
  EXPECT_EQ(guide->ActiveArrowCount(), 0);
  EXPECT_TRUE(Marker().ActiveSelf()) << "the marker still works";

  // Without a marker the guided look aims at the target itself.
  Marker().SetActive(false);
  guide->targetMarker = nullptr;
  Transform& other = Target({6, 0, 0});
  guide->Show(&other);
  EXPECT_EQ(look->GuidedTarget(), &other);

  // Without a player: no path, no bob, and the wood flow chooses nothing.
  guide->player = nullptr;
  guide->arrowPrefab = "tutorial/PathArrow";
  guide->Show(&target);
  rig.Frames(3);
  EXPECT_EQ(guide->ActiveArrowCount(), 0);
  // This fixture leaves woodCarry unset, so the flow has neither a player nor a carrier to choose
  // from and must leave the current target alone instead of clearing it.
  guide->FollowWoodFlow(nullptr, 2, false);
  EXPECT_EQ(guide->Target(), &target) << "no carrier either: the target stays as it was";
}

}  // namespace
}  // namespace fpstest
