#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace engine {
namespace {

using test::AddBox;
using test::AddGround;
using test::AddSphere;

constexpr LayerMask kAll{~0u};

// Along +z from the origin at y = 1: a trigger at z 3, a wall (layer 14) at z 5, a tree
// (layer 17) at z 8, and the ground (layer 8) below the ray.
class RayScene : public ::testing::Test {
 public:
  void SetUp() override {
    ground = AddGround(world);
    trigger = AddBox(world, {0, 1, 3}, {2, 2, 0.2f}, 14, true);
    wall = AddBox(world, {0, 1, 5}, {2, 2, 1}, 14);
    tree = AddSphere(world, {0, 1, 8}, 0.5f, 17);
  }

  // The case tables below name colliders by member pointer.
  PhysicsWorld world;
  ColliderId ground, trigger, wall, tree;
  ColliderId far;  // off the ray, for the cases that need it
};

TEST_F(RayScene, NearestHitHonoursTheMaskAndSkipsTriggers) {
  struct Case {
    LayerMask mask;
    ColliderId RayScene::*expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {kAll, &RayScene::wall, 4.5f},
      {LayerMask::Of({17}), &RayScene::tree, 7.5f},
      {LayerMask::Of({8, 17}), &RayScene::tree, 7.5f},
      {LayerMask::Of({8}), nullptr, 0},  // the ground lies below a level ray
      {LayerMask{}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask.bits);
    const auto hit = world.Raycast({0, 1, 0}, {0, 0, 1}, 100, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, this->*c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  }
}

TEST_F(RayScene, MaxDistanceDisabledCollidersAndZeroDirectionFindNothing) {
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 1}, 4.4f, kAll));
  EXPECT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 3}, 4.6f, kAll));  // direction need not be unit
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}, 100, kAll));
  world.SetEnabled(wall, false);
  const auto hit = world.Raycast({0, 1, 0}, {0, 0, 1}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, tree);
}

TEST_F(RayScene, DownwardRayFindsTheGroundWithAnUpNormal) {
  const auto hit = world.Raycast({10, 60, -10}, {0, -1, 0}, 200, LayerMask::Of({8}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ground);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit->distance, 60.0f, 1e-2f);
}

TEST_F(RayScene, ARayStartingInsideAColliderDoesNotSeeIt) {
  // From inside the wall: the wall is skipped, the tree behind it is found.
  const auto hit = world.Raycast({0, 1, 5}, {0, 0, 1}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, tree);
  std::array<PhysicsRayHit, 4> hits;
  EXPECT_EQ(world.RaycastAll({0, 1, 8}, {0, 0, -1}, 100, kAll, hits), 1);  // from inside the tree
  EXPECT_EQ(hits[0].collider, wall);
}

TEST_F(RayScene, AllHitsAreSortedNearestFirstAndAFullBufferKeepsTheNearest) {
  const ColliderId farWall = AddBox(world, {0, 1, 12}, {2, 2, 1}, 14);
  std::array<PhysicsRayHit, 8> hits;
  ASSERT_EQ(world.RaycastAll({0, 1, 0}, {0, 0, 1}, 100, kAll, hits), 3);
  EXPECT_EQ(hits[0].collider, wall);
  EXPECT_EQ(hits[1].collider, tree);
  EXPECT_EQ(hits[2].collider, farWall);
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);

  std::array<PhysicsRayHit, 2> two;
  ASSERT_EQ(world.RaycastAll({0, 1, 0}, {0, 0, 1}, 100, kAll, two), 2);
  EXPECT_EQ(two[0].collider, wall);
  EXPECT_EQ(two[1].collider, tree);

  EXPECT_EQ(world.RaycastAll({0, 1, 0}, {0, 0, 1}, 100, LayerMask::Of({14}), hits), 2);
  EXPECT_EQ(world.RaycastAll({0, 1, 0}, {0, 0, 1}, 100, kAll, std::span<PhysicsRayHit>()), 0);
}

// The same ray cast again finds what the world holds now: each change between two casts shows in
// the second, and changes elsewhere leave it as it was, exactly as a cast the world has not seen
// before finds it.
TEST_F(RayScene, RepeatedRaysSeeEveryChangeBetweenThem) {
  struct Case {
    const char* change;
    void (*apply)(RayScene&);
    bool matters = true;  // to what the ray meets
  };
  const Case cases[] = {
      {"moved",
       [](RayScene& s) {
         s.world.SetPose(s.wall, {0, 1, 2}, Quat(1, 0, 0, 0));
       }},
      {"scaled",
       [](RayScene& s) {
         s.world.SetScale(s.wall, {1, 1, 3});
       }},
      {"disabled", [](RayScene& s) { s.world.SetEnabled(s.wall, false); }},
      {"other layer", [](RayScene& s) { s.world.SetLayer(s.wall, 5); }},
      {"trigger", [](RayScene& s) { s.world.SetTrigger(s.wall, true); }},
      {"destroyed", [](RayScene& s) { s.world.DestroyCollider(s.tree); }},
      {"added",
       [](RayScene& s) {
         AddBox(s.world, {0, 1, 6.5f}, {2, 2, 0.5f}, 14);
       }},
      {"fell in",
       [](RayScene& s) {  // above the ray until the steps bring it down
         test::AddFallingSphere(s.world, {0, 3, 6.5f}, 0.6f);
         test::Simulate(s.world, 1.5f);
       }},
      {"carried by the steps", [](RayScene& s) { test::Simulate(s.world, 0.1f); }},
      {"moved elsewhere",
       [](RayScene& s) {
         s.world.SetPose(s.far, {20, 1, -20}, Quat(1, 0, 0, 0));
       },
       false},
      {"stepped elsewhere", [](RayScene& s) { test::Simulate(s.world, 0.5f); }, false},
  };
  const LayerMask notGround = LayerMask::Of({0, 14, 17});
  struct FreshScene : RayScene {
    void TestBody() override {}
  };
  const Vec3 from(0, 1, 0);
  const Vec3 along(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    FreshScene scene;
    scene.SetUp();
    PhysicsWorld& world = scene.world;
    scene.far = AddBox(world, {20, 1, 20}, {1, 1, 1}, 14);
    // Falling through the ray's height from above, beside it, and beside that.
    if (std::string_view(c.change) == "carried by the steps") {
      test::AddFallingSphere(world, {0, 1.2f, 6.5f}, 0.6f);
    } else {
      test::AddFallingSphere(world, {20, 3, 0}, 0.6f);
    }
    std::array<PhysicsRayHit, 4> before{}, after{};
    std::array<PhysicsRayHit, 5> fresh{};  // another capacity: a cast never made before
    const int counted = world.RaycastAll(from, along, 100, notGround, before);
    const auto nearestBefore = world.Raycast(from, along, 100, notGround);
    EXPECT_EQ(world.RaycastAll(from, along, 100, notGround, after), counted);
    c.apply(scene);
    const int now = world.RaycastAll(from, along, 100, notGround, after);
    const auto nearest = world.Raycast(from, along, 100, notGround);
    ASSERT_EQ(world.RaycastAll(from, along, 100, notGround, fresh), now);
    // Another mask with nothing more on it: a cast never made before.
    const auto freshNearest = world.Raycast(from, along, 100, LayerMask::Of({0, 14, 17, 30}));
    bool changed = now != counted;
    for (int i = 0; i < now; ++i) {
      EXPECT_EQ(after[size_t(i)].collider, fresh[size_t(i)].collider);
      EXPECT_EQ(after[size_t(i)].distance, fresh[size_t(i)].distance);
      EXPECT_EQ(after[size_t(i)].point, fresh[size_t(i)].point);
      changed = changed || i >= counted ||
                after[size_t(i)].collider != before[size_t(i)].collider ||
                after[size_t(i)].distance != before[size_t(i)].distance;
    }
    EXPECT_EQ(changed, c.matters) << "whether the change matters to the ray";
    ASSERT_EQ(nearest.has_value(), freshNearest.has_value());
    if (nearest) {
      EXPECT_EQ(nearest->collider, freshNearest->collider);
      EXPECT_EQ(nearest->distance, freshNearest->distance);
      EXPECT_EQ(nearest->normal, freshNearest->normal);
    }
    if (!c.matters) {
      ASSERT_EQ(nearest.has_value(), nearestBefore.has_value());
      if (nearest) {
        EXPECT_EQ(nearest->distance, nearestBefore->distance);
      }
    }
  }
}

TEST_F(RayScene, RayAgainstOneColliderIgnoresEverythingElse) {
  // The wall stands between the origin and the tree; the tree is still hit.
  const auto hit = world.RaycastCollider(tree, {0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, tree);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
  EXPECT_TRUE(world.RaycastCollider(trigger, {0, 1, 0}, {0, 0, 1}, 100));  // triggers too
  EXPECT_FALSE(world.RaycastCollider(tree, {0, 1, 0}, {0, 0, 1}, 7.4f));
  EXPECT_FALSE(world.RaycastCollider(tree, {0, 1, 0}, {0, 0, -1}, 100));
  world.SetEnabled(tree, false);
  EXPECT_FALSE(world.RaycastCollider(tree, {0, 1, 0}, {0, 0, 1}, 100));
}

TEST_F(RayScene, MovedAndScaledCollidersAreQueriedWhereTheyAreNow) {
  world.SetPose(wall, {0, 1, 2}, Quat(1, 0, 0, 0));
  auto hit = world.Raycast({0, 1, 0}, {0, 0, 1}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
  world.SetScale(wall, {1, 1, 3});  // 3 m thick now
  hit = world.Raycast({0, 1, 0}, {0, 0, 1}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
  world.SetLayer(wall, 3);
  hit = world.Raycast({0, 1, 0}, {0, 0, 1}, 100, LayerMask::Of({14, 17}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, tree);
  // A box centred off its position: its centre moves out with the scale, the rotation the same.
  ColliderDesc offCentre;
  offCentre.shape = BoxShape{Vec3(0, 0, 1), Vec3(2, 2, 0.5f)};
  offCentre.layer = 20;
  const ColliderId box = world.CreateCollider(offCentre);
  world.SetPose(box, {0, 1, 2}, Quat(1, 0, 0, 0));
  world.SetScale(box, {1, 1, 2});  // centre at z 4, half a metre thick each way
  hit = world.Raycast({0, 1, 0}, {0, 0, 1}, 100, LayerMask::Of({20}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

TEST(PhysicsQueriesTest, OverlapBoxHonoursMaskTriggersAndRotation) {
  PhysicsWorld world;
  const ColliderId ground = AddGround(world);
  const ColliderId trunk = AddBox(world, {2, 1, 0}, {0.4f, 2, 0.4f}, 17);
  const ColliderId fire = AddSphere(world, {-2, 0.5f, 0}, 0.5f, 16);
  AddBox(world, {0, 1, 2}, {1, 1, 1}, 14, true);  // a trigger inside the volume
  const LayerMask blocking = LayerMask::Of({14, 16, 17, 19});

  std::array<ColliderId, 32> out;
  // 5 x 2.6 x 5 m, its bottom just above the ground: trunk and fire, not ground nor trigger.
  int count = world.OverlapBox({0, 1.45f, 0}, {2.5f, 1.3f, 2.5f}, Quat(1, 0, 0, 0), blocking, out);
  ASSERT_EQ(count, 2);
  EXPECT_TRUE((out[0] == trunk && out[1] == fire) || (out[0] == fire && out[1] == trunk));

  EXPECT_EQ(world.OverlapBox({0, 1.45f, 0}, {2.5f, 1.3f, 2.5f}, Quat(1, 0, 0, 0),
                             LayerMask::Of({8}), out),
            0);
  count =
      world.OverlapBox({0, 0.5f, 0}, {2.5f, 1.3f, 2.5f}, Quat(1, 0, 0, 0), LayerMask::Of({8}), out);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(out[0], ground);

  // A thin box along x reaches the trunk; turned 90 degrees it lies along z and misses it.
  EXPECT_EQ(
      world.OverlapBox({0, 1, 0}, {2.5f, 0.5f, 0.1f}, Quat(1, 0, 0, 0), LayerMask::Of({17}), out),
      1);
  EXPECT_EQ(world.OverlapBox({0, 1, 0}, {2.5f, 0.5f, 0.1f}, math::Euler(0, 90, 0),
                             LayerMask::Of({17}), out),
            0);

  world.SetEnabled(trunk, false);
  EXPECT_EQ(
      world.OverlapBox({0, 1, 0}, {2.5f, 0.5f, 0.1f}, Quat(1, 0, 0, 0), LayerMask::Of({17}), out),
      0);
}

TEST(PhysicsQueriesTest, OverlapSphereTouchesByShapeNotByBounds) {
  PhysicsWorld world;
  // A box turned 45 degrees: its bounding box reaches the query sphere, its corner does not.
  const ColliderId box = AddBox(world, {0, 0, 0}, {2, 2, 2}, 0, false, math::Euler(0, 45, 0));
  std::array<ColliderId, 4> out;
  EXPECT_EQ(world.OverlapSphere({1.3f, 0, 1.3f}, 0.35f, LayerMask{~0u}, out), 0);
  ASSERT_EQ(world.OverlapSphere({0.8f, 0, 0.8f}, 0.35f, LayerMask{~0u}, out), 1);
  EXPECT_EQ(out[0], box);
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.1f, LayerMask{~0u}, out), 1);  // fully inside
}

TEST(PhysicsQueriesTest, OverlapIntoAFullBufferStopsAtItsCapacity) {
  PhysicsWorld world;
  for (int i = 0; i < 10; ++i) AddSphere(world, {float(i) * 0.5f, 0, 0}, 0.3f, 17);
  std::array<ColliderId, 4> small;
  EXPECT_EQ(world.OverlapBox({2.5f, 0, 0}, {5, 1, 1}, Quat(1, 0, 0, 0), LayerMask::Of({17}), small),
            4);
  for (ColliderId id : small) EXPECT_TRUE(world.IsValid(id));
  EXPECT_NE(small[0], small[1]);
  std::array<ColliderId, 32> large;
  EXPECT_EQ(world.OverlapSphere({2.5f, 0, 0}, 5, LayerMask::Of({17}), large), 10);
  EXPECT_EQ(world.OverlapSphere({2.5f, 0, 0}, 5, LayerMask::Of({17}), std::span<ColliderId>()), 0);
}

TEST(PhysicsQueriesTest, HeightfieldIsHitOnItsSurfaceOnce) {
  PhysicsWorld world;
  ColliderDesc desc;
  HeightfieldShape field;
  field.size = {20, 20};
  field.samplesX = 3;
  field.samplesZ = 3;
  // A ridge along z at x = 0, 2 m high, falling to 0 at both sides.
  field.heights = {0, 2, 0, 0, 2, 0, 0, 2, 0};
  desc.shape = field;
  desc.position = {100, 5, 0};
  desc.layer = 8;
  const ColliderId ground = world.CreateCollider(desc);

  struct Case {
    float x;
    float height;
  };
  for (const Case c : {Case{100, 7}, Case{105, 6}, Case{95, 6}, Case{109, 5.2f}}) {
    SCOPED_TRACE(c.x);
    const auto hit = world.Raycast({c.x, 50, 3}, {0, -1, 0}, 100, LayerMask::Of({8}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->point.y, c.height, 1e-3f);
    EXPECT_GT(hit->normal.y, 0.9f);
  }
  EXPECT_FALSE(world.Raycast({111, 50, 3}, {0, -1, 0}, 100, LayerMask::Of({8})));

  std::array<PhysicsRayHit, 4> hits;
  EXPECT_EQ(world.RaycastAll({80, 6.5f, 3}, {1, 0, 0}, 40, LayerMask::Of({8}), hits), 1);
  EXPECT_NEAR(hits[0].point.x, 97.5f, 1e-2f);  // the near slope, not the far one

  const Aabb bounds = world.GetBounds(ground);
  EXPECT_NEAR(bounds.min.x, 90, 1e-3f);
  EXPECT_NEAR(bounds.max.z, 10, 1e-3f);
  EXPECT_NEAR(bounds.min.y, 5, 1e-3f);
  EXPECT_NEAR(bounds.max.y, 7, 1e-3f);
}

TEST(PhysicsQueriesTest, BoundsFollowCentreScaleAndRotation) {
  PhysicsWorld world;
  ColliderDesc desc;
  desc.shape = BoxShape{{0, 1, 0}, {2, 2, 4}};
  desc.position = {10, 0, 0};
  desc.rotation = math::Euler(0, 90, 0);
  desc.scale = {1, 2, 1};
  const Aabb bounds = world.GetBounds(world.CreateCollider(desc));
  // Size (2, 4, 4) after scale, turned so its long z side lies along x; centre 2 m up.
  EXPECT_NEAR(bounds.Center().x, 10, 1e-3f);
  EXPECT_NEAR(bounds.Center().y, 2, 1e-3f);
  EXPECT_NEAR(bounds.Extents().x, 2, 1e-3f);
  EXPECT_NEAR(bounds.Extents().y, 2, 1e-3f);
  EXPECT_NEAR(bounds.Extents().z, 1, 1e-3f);

  ColliderDesc capsule;
  capsule.shape = CapsuleShape{{0, 0, 0}, 0.5f, 3, 2};
  const Aabb c = world.GetBounds(world.CreateCollider(capsule));
  EXPECT_NEAR(c.Extents().z, 1.5f, 1e-3f);
  EXPECT_NEAR(c.Extents().x, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
