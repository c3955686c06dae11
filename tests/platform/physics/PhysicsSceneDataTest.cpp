// Physics components as the editor writes them: a scene file and the layer table from data.

#include <gtest/gtest.h>

#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayerSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/engine/TestData.h"

namespace engine {
namespace {

// Loads physics components from JSON the way a scene file supplies them, then checks both the
// loaded fields and how the objects behave. Each fixture test writes its data into a temporary
// directory first, and only then loads the scene or asks for the physics system that depends on
// it. Layer names are shared static state, so the tests put them back to the defaults around their
// work. The last test reads the shipped layer table instead of a temporary one and compares it
// with the names built into the code.
const char* kScene = R"({"objects": [
  {"name": "Ground", "layer": "Ground", "components": [
    {"type": "HeightfieldGround", "fields": {"size": [40, 40], "resolution": 41, "baseHeight": 0,
      "hills": [{"centre": [10, 0], "radius": 6, "height": 2}]}}]},
  {"name": "Campfire", "layer": "Fire", "position": [0, 0, 5], "components": [
    {"type": "CapsuleCollider", "fields": {"center": [0, 0.5, 0], "radius": 0.6, "height": 1.2}},
    {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 2}}]},
  {"name": "Crate", "layer": "Carryable", "position": [-5, 3, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
    {"type": "Rigidbody", "fields": {"mass": 4, "useGravity": true, "interpolate": true}}]},
  {"name": "Ghost", "layer": "Structures", "position": [0, 1, -5], "components": [
    {"type": "BoxCollider", "enabled": false, "fields": {"size": [3, 2, 3]}}]},
  {"name": "Pup", "position": [5, 0.3, 5], "components": [
    {"type": "SphereCollider", "fields": {"radius": 0.3}},
    {"type": "Rigidbody", "fields": {"isKinematic": true, "detectCollisions": false}}]}
]})";

class PhysicsSceneData : public ::testing::Test {
 protected:
  // Resetting on both sides keeps names loaded by one test, such as Bridges, from reaching the
  // next.
  void SetUp() override { Layers::ResetToDefaults(); }
  void TearDown() override { Layers::ResetToDefaults(); }
  enginetest::TempData data;
  World world;
};

TEST_F(PhysicsSceneData, ComponentsLoadWithTheirFieldsAndSimulate) {
  data.Write("scenes/Yard.json", kScene);
  ASSERT_TRUE(world.LoadScene("Yard")) << world.LastSceneError();

  auto* crate = world.FindObjectByPath("/Crate")->GetComponent<Rigidbody>();
  ASSERT_NE(crate, nullptr);
  EXPECT_FLOAT_EQ(crate->Mass(), 4.0f);
  EXPECT_TRUE(crate->Interpolate());
  EXPECT_EQ(crate->SimulatedCollider(),
            world.FindObjectByPath("/Crate")->GetComponent<BoxCollider>());
  auto* pup = world.FindObjectByPath("/Pup")->GetComponent<Rigidbody>();
  EXPECT_TRUE(pup->IsKinematic());
  EXPECT_FALSE(pup->DetectCollisions());
  auto* ghost = world.FindObjectByPath("/Ghost")->GetComponent<BoxCollider>();
  EXPECT_FALSE(ghost->Enabled());
  EXPECT_EQ(ghost->Size(), Vec3(3, 2, 3));

  // Two simulated seconds: the crate needs about 0.75 s to fall 2.75 m, and the rest lets it
  // settle.
  for (int i = 0; i < 100; ++i) world.StepWith(0.02f, 0.02f);
  const auto* ground = world.FindObjectByPath("/Ground")->GetComponent<HeightfieldGround>();
  // The hill spans x 4 to 16, so the ground at x -5 is flat; 0.25 is half the crate's height.
  EXPECT_NEAR(crate->Position().y, ground->HeightAt(-5, 0) + 0.25f, 0.03f);

  // The campfire's trigger sphere is not seen; its capsule is, on the fire layer.
  const auto hit = Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NE(dynamic_cast<CapsuleCollider*>(hit->collider), nullptr);
  // The capsule's centre is at z 5 and its radius is 0.6, hence 4.4. The trigger sphere would have
  // been met earlier, near 3.06.
  EXPECT_NEAR(hit->distance, 4.4f, 1e-3f);
  // This ray would cross Ghost's box, which spans z -6.5 to -3.5, if the collider were enabled.
  EXPECT_FALSE(Physics::Raycast({0, 1, -10}, {0, 0, 1}, 20, Physics::GetMask({"Structures"})));
}

TEST_F(PhysicsSceneData, UnknownColliderFieldIsASceneError) {
  data.Write("scenes/Bad.json", R"({"objects": [{"name": "Box", "components": [
    {"type": "BoxCollider", "fields": {"extents": [1, 1, 1]}}]}]})");
  EXPECT_FALSE(world.LoadScene("Bad"));
  // The message has to name the offending field so that the data's writer can find it.
  EXPECT_NE(world.LastSceneError().find("extents"), std::string::npos);
}

TEST_F(PhysicsSceneData, LayerNamesComeFromTheDataTable) {
  data.Write("assets/PhysicsLayers.json", R"({"type": "PhysicsLayerSettings", "fields": {
    "layers": [{"layer": 13, "name": "Bridges"}, {"layer": 40, "name": "Nowhere"}]}})");
  // Called for its effect on the layer names; the table must already be written, and the lookups
  // below come after.
  world.GetSystem<PhysicsSystem>();
  EXPECT_EQ(Physics::NameToLayer("Bridges"), 13);
  // Layer 40 lies beyond a 32-bit mask, so that entry is dropped while the valid one beside it
  // still applies.
  EXPECT_EQ(Physics::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(Physics::NameToLayer("Ground"), 8);  // unlisted layers keep their names
  EXPECT_EQ(Physics::LayerToName(13), "Bridges");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(PhysicsLayerData, TheShippedTableParsesAndAgreesWithTheCodeDefaults) {
  // This test has no fixture, so it clears names left by earlier tests before comparing against
  // the defaults.
  Layers::ResetToDefaults();
  const auto* settings = Assets::Load<PhysicsLayerSettings>("PhysicsLayers");
  ASSERT_NE(settings, nullptr);
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(settings->layers.empty());
  for (const PhysicsLayerName& entry : settings->layers) {
    EXPECT_EQ(Layers::LayerToName(entry.layer), entry.name) << entry.layer;
  }
  for (const char* name : {"Ground", "Structures", "Fire", "Tree", "Water", "Carryable", "Items"}) {
    EXPECT_GE(Layers::NameToLayer(name), 0) << name;
  }
  // Unloading comes last because the loop above still reads the entries through settings.
  Assets::UnloadAll();
}

}  // namespace
}  // namespace engine
