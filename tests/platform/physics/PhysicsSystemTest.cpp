// Physics through the engine: components on objects in a World stepped with a fixed dt.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

// Writes down what its object hears.
class ContactLog final : public Component, public CollisionListener {
 public:
  // Collisions are stored as copies, so a test can read their velocities and contacts after the
  // frames that produced them.
  void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
  void OnTriggerEnter(Collider& other) override {
    // Only the other object's name is kept, so one vector comparison checks partner, order and
    // repeats together.
    triggers.push_back("enter " + other.GetGameObject().Name());
  }
  void OnTriggerExit(Collider& other) override {
    triggers.push_back("exit " + other.GetGameObject().Name());
  }
  std::vector<Collision> collisions;
  std::vector<std::string> triggers;
};

// Each test gets a fresh fixture and so its own World, while the layer names are shared static
// state that SetUp has to reset. The builders return inactive objects: a test adds listeners or
// changes fields, calls SetActive(true), and then runs Frames. Ground is the exception and comes
// back already active.
class PhysicsScene : public ::testing::Test {
 protected:
  void SetUp() override { Layers::ResetToDefaults(); }

  // Objects are built inactive so their fields are set before the colliders awake.
  GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0,
                  bool trigger = false) {
    GameObject& go = world.CreateObject(name, false);
    go.GetTransform().SetPosition(position);
    go.SetLayer(layer);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return go;
  }
  // Collider and body sit on the same object. A kinematic ball moves only through its transform;
  // otherwise gravity takes it.
  GameObject& Ball(const std::string& name, const Vec3& position, float radius,
                   bool kinematic = false) {
    GameObject& go = world.CreateObject(name, false);
    go.GetTransform().SetPosition(position);
    go.AddComponent<SphereCollider>().SetRadius(radius);
    go.AddComponent<Rigidbody>().SetKinematic(kinematic);
    return go;
  }
  GameObject& Ground() {
    // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and a ball resting
    // on it has its centre at y = radius.
    GameObject& ground = Box("Ground", {0, -0.5f, 0}, {60, 1, 60}, Layers::NameToLayer("Ground"));
    ground.SetActive(true);
    return ground;
  }
  // Both times passed to StepWith are the same here, meaning time runs unscaled. The time scale
  // test calls StepWith itself to make them differ.
  void Frames(int count, float dt = 0.02f) {
    for (int i = 0; i < count; ++i) world.StepWith(dt, dt);
  }

  World world;
};

TEST_F(PhysicsScene, FallingSphereLandsOnTheGroundAndHearsItOnce) {
  GameObject& ground = Ground();
  GameObject& ball = Ball("Ball", {2, 6, 0}, 0.5f);
  auto& log = ball.AddComponent<ContactLog>();
  // The ground is already active when its log is added, so this also covers a listener that joins
  // a live collider.
  auto& groundLog = ground.AddComponent<ContactLog>();
  ball.SetActive(true);

  // 30 frames of 0.02 s are 0.6 s. At 9.8 m/s² that is a fall of about 1.8 m, from 6 to roughly
  // 4.2, still well clear of the ground.
  Frames(30);
  EXPECT_LT(ball.GetTransform().Position().y, 4.5f);  // the transform follows the body
  Frames(120);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 0.01f);

  // The ball lies on the ground for many frames after landing, so a size of one also shows that
  // lasting contact is not reported as a new enter. The check is an ASSERT because the next line
  // indexes the vector.
  ASSERT_EQ(log.collisions.size(), 1u);
  const Collision& landing = log.collisions[0];
  EXPECT_EQ(landing.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(landing.gameObject, &ground);
  // The ground has a collider but no Rigidbody, so the ball is told of a null body; the mirrored
  // report below does carry the ball's.
  EXPECT_EQ(landing.rigidbody, nullptr);
  EXPECT_LT(landing.relativeVelocity.y, -9.0f);  // the ball's velocity, falling 5.5 m
  ASSERT_GE(landing.contactCount, 1);
  EXPECT_NEAR(landing.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground up to the ball
  EXPECT_EQ(landing.GetContact(0).thisCollider, ball.GetComponent<SphereCollider>());

  ASSERT_EQ(groundLog.collisions.size(), 1u);  // the other side hears it, mirrored
  EXPECT_EQ(groundLog.collisions[0].rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_GT(groundLog.collisions[0].relativeVelocity.y, 9.0f);
  EXPECT_NEAR(groundLog.collisions[0].GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsScene, TimeScaleZeroHoldsTheSimulation) {
  Ground();
  GameObject& ball = Ball("Ball", {0, 6, 0}, 0.5f);
  ball.SetActive(true);
  // Scaled time is 0 while 0.02 s of real time passes per frame. Were the real time used, 0.4 s of
  // falling would show as nearly 0.8 m.
  for (int i = 0; i < 20; ++i) world.StepWith(0.0f, 0.02f);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 6.0f);
}

TEST_F(PhysicsScene, TriggerHearsAnObjectPassingThroughIt) {
  // The gate spans x from -1 to 1, so a walker of radius 0.4 overlaps it while its centre is
  // within 1.4 m of the middle: it enters at about frame 14 and is out again by about frame 28.
  GameObject& gate = Box("Gate", {0, 1, 0}, {2, 2, 2}, 0, true);
  auto& gateLog = gate.AddComponent<ContactLog>();
  gate.SetActive(true);
  GameObject& walker = Ball("Walker", {-4, 1, 0}, 0.4f, true);
  auto& walkerLog = walker.AddComponent<ContactLog>();
  walker.SetActive(true);

  for (int i = 0; i <= 40; ++i) {  // 8 m at 0.2 m per frame, moved by the transform alone
    walker.GetTransform().SetPosition({-4 + 0.2f * float(i), 1, 0});
    Frames(1);
    // At i = 20 the walker is at x = 0, in the middle of the gate. It has been inside for several
    // frames, yet there must be one enter and no exit.
    if (i == 20) {
      EXPECT_EQ(gateLog.triggers, std::vector<std::string>{"enter Walker"});
    }
  }
  EXPECT_EQ(gateLog.triggers, (std::vector<std::string>{"enter Walker", "exit Walker"}));
  EXPECT_EQ(walkerLog.triggers, (std::vector<std::string>{"enter Gate", "exit Gate"}));
  EXPECT_TRUE(gateLog.collisions.empty() && walkerLog.collisions.empty());
}

TEST_F(PhysicsScene, RaycastReturnsTheColliderComponentAndHonoursLayersAndTriggers) {
  Ground();
  GameObject& tree = Box("Tree", {0, 1, 6}, {1, 2, 1}, Layers::NameToLayer("Tree"));
  // The mist fills z from 2.5 to 3.5, in front of the tree on the ray's path, so a query that
  // counted triggers would return it first.
  GameObject& mist = Box("Mist", {0, 1, 3}, {2, 2, 1}, 0, true);
  tree.SetActive(true);
  mist.SetActive(true);

  auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, Physics::GetMask({"Tree", "Carryable"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, tree.GetComponent<BoxCollider>());
  // The tree is centred at z = 6 and 1 m deep, which puts its near face at 5.5.
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  // The ray runs level at y = 1, above the slab's top at 0, so with the tree masked out there is
  // nothing to hit.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, Physics::GetMask({"Ground"})));
  hit = Physics::Raycast({0, 1, 0}, {0, 0, 1});  // all layers; the trigger is not seen
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->GetGameObject(), &tree);

  // The object's layer is the collider's: moving it out of the mask hides it.
  Physics::SetLayerRecursively(tree, Physics::NameToLayer("Structures"));
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, Physics::GetMask({"Tree"})));
  // Disabled or inactive colliders are out of every query.
  tree.GetComponent<BoxCollider>()->SetEnabled(false);
  // Unlike the layer change above, switching a collider or its object on or off is checked with no
  // SyncTransforms or frame in between: the next query must already see it.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, Physics::GetMask({"Structures"})));
  tree.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, Physics::GetMask({"Structures"})));
  tree.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, Physics::GetMask({"Structures"})));
}

TEST_F(PhysicsScene, QueriesSeeMovesAtTheNextFrameOrOnSync) {
  GameObject& crate = Box("Crate", {0, 1, 10}, {1, 1, 1}, 14);
  crate.SetActive(true);
  // Moved after activation, so the collider is still registered at z = 10 with its near face at
  // 9.5. Once the frame has run, the face is at 4 - 0.5 = 3.5.
  crate.GetTransform().SetPosition({0, 1, 4});
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}));
  EXPECT_NEAR(Physics::Raycast({0, 1, 0}, {0, 0, 1})->distance, 9.5f, 1e-3f);  // not yet
  Frames(1);
  EXPECT_NEAR(Physics::Raycast({0, 1, 0}, {0, 0, 1})->distance, 3.5f, 1e-3f);
  // Scaling z by 3 makes the half depth 1.5, which brings the near face to 4 - 1.5 = 2.5. Scale
  // reaches the collider through the same sync as position.
  crate.GetTransform().SetLocalScale({1, 1, 3});
  Physics::SyncTransforms();
  EXPECT_NEAR(Physics::Raycast({0, 1, 0}, {0, 0, 1})->distance, 2.5f, 1e-3f);
  world.Destroy(crate);
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}));
}

TEST_F(PhysicsScene, AllHitsAndOverlapsComeBackAsComponents) {
  Ground();
  std::vector<GameObject*> trees;
  for (int i = 0; i < 5; ++i) {
    trees.push_back(
        &Box("Tree" + std::to_string(i), {0, 1, 3.0f + 2.0f * float(i)}, {0.5f, 2, 0.5f}, 17));
    trees.back()->SetActive(true);
  }
  // Five trees stand on the ray but there is room for three hits. The result is capped at the
  // array's size, and the loop below expects the nearest three, in order.
  std::array<RaycastHit, 3> hits;
  ASSERT_EQ(Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 50, Physics::kAllLayers, hits), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(&hits[size_t(i)].collider->GetGameObject(), trees[size_t(i)]);

  std::array<Collider*, 32> overlap;
  // A house-sized volume over the first two trees, its floor just above the ground.
  const int count =
      Physics::OverlapBox({0, 1.45f, 4}, {1.5f, 1.3f, 1.5f}, math::Euler(0, 30, 0),
                          Physics::GetMask({"Structures", "Fire", "Tree", "Water"}), overlap);
  // Turned 30 degrees, the volume reaches at most z = 4 + 1.5 × (cos 30° + sin 30°), about 6.05,
  // short of the third tree, whose front face is at 6.75.
  ASSERT_EQ(count, 2);
  // Overlaps carry no distance order, so either of the two trees may come first.
  EXPECT_TRUE(&overlap[0]->GetGameObject() == trees[0] || &overlap[0]->GetGameObject() == trees[1]);
  std::array<Collider*, 1> one;
  // The sphere covers the ground and all five trees, but the count returned never exceeds the room
  // given.
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 6}, 10, Physics::kAllLayers, one), 1);
}

TEST_F(PhysicsScene, KinematicBodyTurnedDynamicFallsFromWhereItWasCarried) {
  Ground();
  GameObject& carrier = world.CreateObject("Carrier");
  carrier.GetTransform().SetPosition({0, 3, 0});
  GameObject& piece = Ball("Piece", {0, 3, 0}, 0.2f, true);
  // This form of SetParent keeps the world position: the piece stays at y = 3 instead of ending up
  // at 3 + 3 = 6. The Handle test passes false and sets a local position instead.
  piece.GetTransform().SetParent(&carrier.GetTransform());
  piece.SetActive(true);
  Frames(10);
  EXPECT_NEAR(piece.GetTransform().Position().y, 3.0f, 1e-5f);  // kinematic: stays put

  carrier.GetTransform().SetPosition({5, 4, 0});  // carried along by its parent
  // Only the parent was moved, so this frame has to carry the new world pose over to the body
  // before it is read.
  Frames(1);
  auto& body = *piece.GetComponent<Rigidbody>();
  EXPECT_NEAR(body.Position().x, 5.0f, 1e-4f);
  body.SetKinematic(false);
  // The velocity is given after the switch to dynamic, when the body is free to keep it; the drift
  // in x checked below comes from it.
  body.SetVelocity({2, 0, 0});
  Frames(100);
  EXPECT_NEAR(piece.GetTransform().Position().y, 0.2f, 0.03f);
  EXPECT_GT(piece.GetTransform().Position().x, 5.5f);

  // Moving the transform of a dynamic body teleports it.
  piece.GetTransform().SetPosition({-5, 2, 0});
  Frames(1);
  // The margins of 0.1 m leave room for the one step that has run: leftover speed of up to 2 m/s
  // moves the body 0.04 m, and gravity only a few millimetres.
  EXPECT_LT(body.Position().x, -4.9f);
  EXPECT_GT(body.Position().y, 1.9f);
}

TEST_F(PhysicsScene, IgnoredPairFallsThroughAndChildCollidersRideAlong) {
  GameObject& ground = Ground();
  GameObject& log = Ball("Log", {0, 2, 0}, 0.3f);
  GameObject& handle = world.CreateObject("Handle", false);
  handle.GetTransform().SetParent(&log.GetTransform(), false);
  // The handle spans x from 0.5 to 0.7 and the sphere ends at 0.3, so the two do not overlap.
  handle.GetTransform().SetLocalPosition({0.6f, 0, 0});
  handle.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
  log.SetActive(true);
  handle.SetActive(true);
  // Ignoring works on pairs of colliders, not on bodies, so the handle needs its own call or it
  // would catch on the ground and hold the log up.
  Physics::IgnoreCollision(*log.GetComponent<SphereCollider>(),
                           *ground.GetComponent<BoxCollider>());
  Physics::IgnoreCollision(*handle.GetComponent<BoxCollider>(),
                           *ground.GetComponent<BoxCollider>());
  Frames(50);
  // One second of free fall from y = 2 ends near -2.9, while a log that had landed would lie at
  // 0.3.
  EXPECT_LT(log.GetTransform().Position().y, -1.0f);
  // The child follows its body and never pushes it.
  EXPECT_NEAR(handle.GetTransform().Position().x, log.GetTransform().Position().x + 0.6f, 0.05f);
  EXPECT_NEAR(log.GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsScene, InterpolatedBodyIsRenderedBetweenItsLastTwoSteps) {
  GameObject& ball = Ball("Ball", {0, 10, 0}, 0.5f);
  ball.GetComponent<Rigidbody>()->SetInterpolate(true);
  ball.SetActive(true);
  // 20 frames of 0.01 s make ten steps of 0.02 s. The next frame only half fills a step, so the
  // transform shows the midpoint of steps 9 and 10, above the body's own pose at step 10.
  Frames(20, 0.01f);  // a step every other frame
  Frames(1, 0.01f);   // a frame without a step: half way between the last two
  const float shown = ball.GetTransform().Position().y;
  const float simulated = ball.GetComponent<Rigidbody>()->Position().y;
  EXPECT_GT(shown, simulated);
  // Step 11 runs and leaves no time over, so the transform shows step 10 exactly, which is lower
  // than the midpoint shown before.
  Frames(1, 0.01f);  // the step frame: the transform lags the new pose by a whole step
  EXPECT_LT(ball.GetTransform().Position().y, shown);
}

TEST_F(PhysicsScene, BoundsAndOwnColliderRayWorkBeforeAndAfterActivation) {
  GameObject& campfire = world.CreateObject("Campfire", false);
  campfire.GetTransform().SetPosition({4, 0, 4});
  campfire.GetTransform().SetLocalScale({2, 2, 2});
  auto& capsule = campfire.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(2);
  capsule.SetCenter({0, 0.5f, 0});
  // Before its object ever activated: from the fields and the transform.
  EXPECT_NEAR(capsule.Bounds().Extents().x, 1.0f, 1e-4f);
  // Scale 2 doubles everything: the centre rises to y = 1 and the height of 2 becomes 4, so the
  // top is at 1 + 2 = 3. The radius becomes 1.
  EXPECT_NEAR(capsule.Bounds().max.y, 3.0f, 1e-4f);
  // This ray would strike the capsule if it were active; bounds work before activation, rays do
  // not.
  EXPECT_FALSE(capsule.Raycast({4, 1, 0}, {0, 0, 1}, 10));
  campfire.SetActive(true);
  GameObject& wall = Box("Wall", {4, 1, 2}, {4, 4, 0.2f}, 14);
  wall.SetActive(true);
  const auto hit = capsule.Raycast({4, 1, 0}, {0, 0, 1}, 10);  // the wall does not block it
  ASSERT_TRUE(hit);
  // The ray passes at the height of the capsule's centre, whose axis is at z = 4 with radius 1, so
  // it meets the surface at 3. The wall at z = 2 would have given about 1.9.
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
  EXPECT_EQ(hit->collider, &capsule);
  EXPECT_NEAR(capsule.Bounds().Extents().z, 1.0f, 1e-4f);
}

TEST_F(PhysicsScene, HeightfieldGroundGivesOneSurfaceToCollisionQueriesAndTriangles) {
  GameObject& terrain = world.CreateObject("Terrain", false);
  terrain.GetTransform().SetPosition({10, 1, 0});
  terrain.SetLayer(Layers::NameToLayer("Ground"));
  auto& ground = terrain.AddComponent<HeightfieldGround>();
  // 2 m by 1.5 m cells; both hill centres sit on grid points.
  ground.SetDescription({40, 30}, 21, 0.5f,
                        {GroundHill{{4, 0}, 8, 3}, GroundHill{{-10, 4.5f}, 5, -1}});
  terrain.SetActive(true);

  // Heights add up as the object's y of 1, the base of 0.5 and the hill's 3. Hill centres are
  // local: x = 4 on an object at x = 10 is world x = 14.
  EXPECT_NEAR(ground.HeightAt(14, 0), 1 + 0.5f + 3, 1e-4f);    // hill top
  EXPECT_NEAR(ground.HeightAt(10 - 15, 0), 1.5f, 1e-4f);       // past the edge: the edge's
  EXPECT_NEAR(ground.HeightAt(0, 4.5f), 1 + 0.5f - 1, 1e-4f);  // hollow bottom
  // Two points near the hill, one near the hollow and one far from both. None lies on a grid
  // point, so the ray and HeightAt must agree on how heights run inside a cell. The second
  // component is world z.
  for (const Vec2 p : {Vec2(15.3f, 0.7f), Vec2(12.1f, -3.3f), Vec2(1.7f, 4.2f), Vec2(25, 13)}) {
    SCOPED_TRACE(p.x);
    const auto hit =
        Physics::Raycast({p.x, 50, p.y}, {0, -1, 0}, 100, Physics::GetMask({"Ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &ground);
    EXPECT_NEAR(hit->point.y, ground.HeightAt(p.x, p.y), 2e-3f);
  }

  std::vector<Vec3> vertices{Vec3(0.0f)};  // appends after what is there
  std::vector<uint32_t> indices;
  ground.AppendTriangles(vertices, indices);
  ASSERT_EQ(vertices.size(), 1u + 21u * 21u);
  // 21 samples a side give 20 cells, each of two triangles with three indices.
  ASSERT_EQ(indices.size(), 20u * 20u * 6u);
  // The indices must already allow for the vertex that was there before, since they are used on
  // the whole vector.
  for (size_t i = 0; i < indices.size(); i += 3) {
    const Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // An upward normal means a consistent winding seen from above, and a triangle without area
    // fails too.
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f);
    const Vec3 middle = (a + b + c) / 3.0f;
    // Triangle centres tell the two ways of splitting a cell apart: on uneven ground the other
    // diagonal gives a different height there.
    ASSERT_NEAR(ground.HeightAt(middle.x, middle.z), middle.y, 1e-3f);
  }
  // Vertex 0 is the one put in beforehand, so the grid starts at 1. Positions are in world space:
  // 10 - 20 = -10.
  EXPECT_NEAR(vertices[1].x, -10.0f, 1e-4f);  // first corner at (-20, -15) from the centre
  EXPECT_NEAR(vertices[1].z, -15.0f, 1e-4f);

  // Dropped 1 m beside the hill top, the ball lands on a slope and may roll, so its height is
  // compared with the ground wherever it ends up.
  GameObject& ball = Ball("Ball", {15, 8, 0}, 0.5f);
  ball.SetActive(true);
  Frames(150);
  const Vec3 rest = ball.GetTransform().Position();
  // On a slope the centre sits slightly more than a radius above the point straight below it,
  // which the wide tolerance allows for.
  EXPECT_NEAR(rest.y - 0.5f, ground.HeightAt(rest.x, rest.z), 0.1f);
}

}  // namespace
}  // namespace engine
