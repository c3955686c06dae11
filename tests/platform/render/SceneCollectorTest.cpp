// Gathering a frame from the world: world matrices through hierarchies, what is left out,
// outlines over subtrees, blob shadows on the ground, the lighting environment, the camera and
// the billboards.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>

#include "platform/physics/HeightfieldGround.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/Material.h"
#include "platform/scenefx/Outline.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/scenefx/Sprite.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "tests/platform/render/CollectorTestScene.h"

namespace rendertest {
namespace {

// The tolerance applies to each axis by itself, not to the distance between the points.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The w of 1 makes the translation count. The result's w is dropped, which suits model matrices
// but not a projection; the camera test divides by w itself.
Vec3 Apply(const Mat4& m, const Vec3& p) {
  return Vec3(m * Vec4(p, 1));
}

TEST(SceneCollector, BonesFollowTheirParentsAndTheirVisualsOwnPlacement) {
  CollectorScene s;
  GameObject& body = s.Object("Body", {10, 0, 0});
  body.GetTransform().SetLocalRotation(math::AngleAxis(90, Vec3Up));
  // The body's turn and scale must both reach the leg: its local {1, 0, 0} ends up 2 away from the
  // body, along the body's turned x axis.
  body.GetTransform().SetLocalScale(Vec3(2.0f));
  GameObject& leg = s.Object("Leg", {1, 0, 0}, &body);
  leg.GetTransform().SetLocalRotation(math::AngleAxis(30, Vec3Right));
  MeshVisual& visual = s.Visual(leg, PrimitiveShape::Box, {0.2f, 0.6f, 0.3f});
  visual.offset = {0, -0.3f, 0};
  visual.rotation = {0, 45, 0};
  s.Collect();
  ASSERT_EQ(s.Opaque(), 1u);
  const MeshInstance& i = s.OnlyOpaque();
  // The unit box's bottom centre and a side point land where the bone's own transform puts the
  // visual's (its offset, then its turn, then its size).
  const Transform& t = leg.GetTransform();
  // The unit box's {0, -0.5, 0} becomes {0, -0.3, 0} by the height of 0.6. The turn about y leaves
  // it there, and the offset brings it to {0, -0.6, 0} in the bone's space.
  ExpectNear(Apply(i.model, {0, -0.5f, 0}), t.TransformPoint({0, -0.6f, 0}));
  // The side point {0.5, 0, 0} scales to 0.1 by the width of 0.2. Unlike the bottom centre it is
  // moved by the visual's own turn of 45 degrees, so it would reveal a missing or misplaced
  // rotation.
  const Vec3 side = math::Euler(visual.rotation) * Vec3(0.1f, 0, 0) + visual.offset;
  ExpectNear(Apply(i.model, {0.5f, 0, 0}), t.TransformPoint(side));
  // Normals turn with the bone.
  ExpectNear(glm::normalize(i.normalMatrix * Vec3(0, 1, 0)), t.TransformDirection(Vec3Up));
  EXPECT_EQ(i.color, Vec4(0.5f, 0.4f, 0.3f, 1));

  // Moving a bone moves its visual in the next frame.
  leg.GetTransform().SetLocalRotation(math::AngleAxis(-30, Vec3Right));
  s.Collect();
  // The instance is fetched again rather than read through `i`, which refers to the lists that
  // Collect has just refilled.
  ExpectNear(Apply(s.OnlyOpaque().model, {0, -0.5f, 0}), t.TransformPoint({0, -0.6f, 0}));
}

// One object is drawn as opaque and one as see-through; the others are dropped for an inactive
// object or parent, a disabled component, a height of zero or an alpha of zero.
TEST(SceneCollector, LeavesOutWhatIsNotShownAndSortsOutSeeThroughVisuals) {
  CollectorScene s;
  s.Visual(s.Object("Shown"));
  GameObject& hidden = s.Object("Hidden");
  s.Visual(hidden);
  // The child is active itself and is left out because of its parent.
  s.Visual(s.Object("ChildOfHidden", {}, &hidden));
  hidden.SetActive(false);
  s.Visual(s.Object("Disabled")).SetEnabled(false);
  s.Visual(s.Object("Flat"), PrimitiveShape::Box, {1, 0, 1});
  s.Visual(s.Object("Invisible"), PrimitiveShape::Box, Vec3(1.0f), {1, 1, 1, 0});
  // An alpha of 0.9 is already below opaque, so this goes to the transparent lists, under the
  // cylinder's mesh id.
  s.Visual(s.Object("Water"), PrimitiveShape::Cylinder, Vec3(1.0f), {0.2f, 0.4f, 0.8f, 0.9f});
  s.Collect();
  EXPECT_EQ(s.Opaque(), 1u);
  EXPECT_EQ(s.Transparent(), 1u);
  EXPECT_EQ(s.frame.transparent[size_t(PrimitiveShape::Cylinder)].size(), 1u);

  hidden.SetActive(true);
  s.Collect();
  // Shown, Hidden and ChildOfHidden: waking the parent brings back the child as well.
  EXPECT_EQ(s.Opaque(), 3u);
}

TEST(SceneCollector, AnOutlineDrawsEveryVisualBelowIt) {
  CollectorScene s;
  GameObject& pup = s.Object("Pup");
  s.Visual(pup);
  s.Visual(s.Object("Head", {0, 1, 0}, &pup), PrimitiveShape::Sphere);
  s.Visual(s.Object("Elsewhere"));
  auto& outline = pup.AddComponent<Outline>();
  outline.color = {1, 0.8f, 0, 1};
  outline.width = 25;
  outline.mode = OutlineMode::OutlineVisible;
  s.Collect();
  // The pup's own visual and its head's make two; the object outside its hierarchy gets none.
  ASSERT_EQ(s.frame.outlines.size(), 2u);
  for (const OutlineInstance& o : s.frame.outlines) {
    EXPECT_EQ(o.color, Vec4(1, 0.8f, 0, 1));
    // The component asks for 25, and the collector cuts it to 10.
    EXPECT_FLOAT_EQ(o.width, 10) << "at most 10 pixels";
    EXPECT_EQ(o.mode, int(OutlineMode::OutlineVisible));
  }
  outline.SetEnabled(false);
  s.Collect();
  EXPECT_TRUE(s.frame.outlines.empty());
}

TEST(SceneCollector, BlobShadowsLieOnTheGroundUnderTheirObjects) {
  CollectorScene s;
  GameObject& groundObject = s.world.CreateObject("Ground", false);
  auto& ground = groundObject.AddComponent<HeightfieldGround>();
  ground.SetDescription({40, 40}, 41, 0.5f, {GroundHill{{5, 5}, 8, 2}});
  groundObject.SetActive(true);

  struct Case {
    Vec3 feet;
    bool shadow;
  };
  // The y of `feet` is the height above the ground at that spot, not a world height. The first two
  // pups stand on the ground, one of them on the hill's centre, and the third is 6 up in the air,
  // too high for a shadow.
  for (const Case& c : {Case{{5, 0, 5}, true}, Case{{-10, 0, 3}, true}, Case{{0, 6, 0}, false}}) {
    GameObject& pup = s.Object("Pup");
    const float floor = ground.HeightAt(c.feet.x, c.feet.z);
    pup.GetTransform().SetPosition({c.feet.x, floor + c.feet.y, c.feet.z});
    // The capsule is 0.4 high and raised by 0.2, so its lower end is at the object's origin, the
    // feet.
    s.Visual(pup, PrimitiveShape::Capsule, {0.2f, 0.4f, 0.2f}).offset = {0, 0.2f, 0};
    pup.GetComponent<MeshVisual>()->blobShadow = true;
    s.Collect();
    ASSERT_EQ(s.frame.shadows.size(), c.shadow ? 1u : 0u) << c.feet.x;
    if (c.shadow) {
      const BlobShadow& b = s.frame.shadows.front();
      ExpectNear(b.groundPoint, {c.feet.x, floor, c.feet.z}, 1e-3f);
      // The radius is half the capsule's width of 0.2, enlarged by 1.15, which gives 0.115.
      EXPECT_NEAR(b.radius, 0.1f * 1.15f, 1e-3f);
      EXPECT_GT(b.opacity, 0.3f);
    }
    // Without this the next case would find the previous pup's shadow in the frame too.
    s.world.DestroyImmediate(pup);
  }
}

TEST(SceneCollector, LightingComesFromTheRenderSettings) {
  CollectorScene s;
  GameObject& sunObject = s.Object("Sun");
  sunObject.GetTransform().SetLocalEulerAngles({50, -30, 0});
  auto& sun = sunObject.AddComponent<Light>();
  sun.color = {1, 0.5f, 0.25f, 1};
  sun.intensity = 2;
  GameObject& moonObject = s.Object("Moon");
  moonObject.GetTransform().SetLocalEulerAngles({90, 0, 0});
  moonObject.AddComponent<Light>().intensity = 0.1f;

  // No sun named: the first directional light stands in.
  s.Collect();
  // The lighting stores the direction towards the sun, the opposite of the way the light shines.
  ExpectNear(s.frame.lighting.sunDirection, -sunObject.GetTransform().Forward());
  // Colour and intensity are multiplied into one value: {1, 0.5, 0.25} at intensity 2.
  ExpectNear(s.frame.lighting.sunColor, {2, 1, 0.5f});

  RenderEnvironment& env = s.world.GetSystem<RenderSettings>().environment;
  // The named sun wins although the other light was created first and is brighter.
  env.sun = moonObject.GetComponent<Light>();
  env.ambientSkyColor = {0.1f, 0.2f, 0.3f, 1};
  env.fog = true;
  env.fogStartDistance = 40;
  env.fogEndDistance = 10;  // below the start: fog ends just past it
  auto sky = std::make_unique<Material>();
  sky->SetColor("_Tint", {0.2f, 0.3f, 0.6f, 1});
  sky->SetFloat("_Exposure", 0.25f);
  env.skybox = sky.get();
  s.Collect();
  const Lighting& l = s.frame.lighting;
  // A pitch of 90 degrees points the moon straight down, so the direction towards it is straight
  // up.
  ExpectNear(l.sunDirection, {0, 1, 0});
  ExpectNear(l.sunColor, Vec3(0.1f));
  ExpectNear(l.ambientSky, {0.1f, 0.2f, 0.3f});
  EXPECT_TRUE(l.fog);
  EXPECT_GT(l.fogEnd, l.fogStart);
  ExpectNear(l.skyTint, {0.2f, 0.3f, 0.6f});
  EXPECT_FLOAT_EQ(l.skyExposure, 0.25f);

  // A sky without the properties keeps the plain sky.
  sky->floats.clear();
  sky->colors.clear();
  s.Collect();
  // The material is still set but empty, so tint and exposure go back to 1 instead of keeping the
  // values from the collect before.
  ExpectNear(s.frame.lighting.skyTint, Vec3(1.0f));
  EXPECT_FLOAT_EQ(s.frame.lighting.skyExposure, 1);
}

TEST(SceneCollector, KeepsTheFourPointLightsNearestTheCamera) {
  CollectorScene s;
  s.MainCamera({0, 0, 0}, {0, 0, 1});
  // The lamps are created out of order, and the result must come sorted from near to far. They
  // stand along x while the camera looks along z, so the choice goes by distance and not by what
  // is in view.
  for (float distance : {30.0f, 5.0f, 50.0f, 1.0f, 12.0f, 8.0f}) {
    auto& light = s.Object("Lamp", {distance, 0, 0}).AddComponent<Light>();
    light.type = LightType::Point;
    light.range = 6;
  }
  s.Collect();
  ASSERT_EQ(s.frame.pointLights.size(), 4u);
  const float expected[4] = {1, 5, 8, 12};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(s.frame.pointLights[size_t(i)].distance, expected[i], 1e-4f);
}

TEST(SceneCollector, DrawsThroughTheMainCameraAtTheTargetsAspect) {
  CollectorScene s;
  // This untagged camera is created first, so taking the first camera found would fail the
  // position check.
  s.Object("Other Camera", {50, 50, 50}).AddComponent<Camera>();
  Camera& main = s.MainCamera({0, 2, -10}, {0, 2, 0});
  main.fieldOfView = 60;
  s.Collect(2.0f);
  const CameraView& v = s.frame.camera;
  ASSERT_TRUE(v.valid);
  ExpectNear(v.position, {0, 2, -10});
  ExpectNear(v.forward, {0, 0, 1});
  // A point on the right edge of the view at 10 m lands on the right edge of the target.
  const float halfHeight = std::tan(glm::radians(30.0f)) * 10;
  // Half of 60 degrees gives a half height of about 5.77 at 10 m, and the aspect of 2 doubles it
  // to a half width of about 11.55. The point is at the camera's own height of 2.
  const Vec4 clip = v.viewProjection * Vec4(2 * halfHeight, 2, 0, 1);
  EXPECT_NEAR(clip.x / clip.w, 1, 1e-4f);
  // For a perspective projection w is the depth along the view: from z = -10 to z = 0.
  EXPECT_NEAR(clip.w, 10, 1e-4f);
}

TEST(SceneCollector, LeavesOutPrimitivesWhollyOutsideTheView) {
  CollectorScene s;
  s.MainCamera({0, 1, 0}, {0, 1, 10});
  struct Case {
    const char* name;
    Vec3 position;
    bool drawn;
  };
  // The straddling box spans x = -11.1 to -10.1, so a check of its centre alone could drop it
  // although part of it shows.
  const Case cases[] = {{"ahead", {0, 1, 10}, true},
                        {"behind", {0, 1, -5}, false},
                        {"far left", {-30, 1, 10}, false},
                        {"straddling the left edge", {-10.6f, 1, 10}, true},
                        {"beyond the far plane", {0, 1, 2000}, false}};
  for (const Case& c : cases)
    s.Visual(s.Object(c.name, c.position)).GetGameObject().AddComponent<Outline>();
  s.Collect(16.0f / 9);
  std::vector<Vec3> drawn;
  // Column 3 of the matrix is its translation. The visuals have no offset here, so it is the
  // object's position.
  for (const MeshInstance& i : s.frame.opaque[size_t(PrimitiveShape::Box)])
    drawn.push_back(Vec3(i.model[3]));
  for (const Case& c : cases) {
    // Exact comparison works because the objects are unparented and unrotated, so their positions
    // reach the matrix unchanged.
    const bool found = std::find(drawn.begin(), drawn.end(), c.position) != drawn.end();
    EXPECT_EQ(found, c.drawn) << c.name;
  }
  // All five objects carry an outline; the two that are drawn keep theirs.
  EXPECT_EQ(s.frame.outlines.size(), 2u) << "outlines of what is left out are left out too";
}

// A pup's parts far across the clearing take the coarse mesh; up close they keep the full one,
// and boxes have only the one.
TEST(SceneCollector, RoundPrimitivesSmallOnScreenTakeTheCoarseMesh) {
  const Vec3 paw(0.1f), body(0.2f, 0.42f, 0.2f);
  const int sphere = MeshIdFor(PrimitiveShape::Sphere, paw);
  const int capsule = MeshIdFor(PrimitiveShape::Capsule, body);
  const int box = MeshIdFor(PrimitiveShape::Box, paw);
  struct Case {
    const char* name;
    PrimitiveShape shape;
    Vec3 size;
    float distance;
    int meshId;
  };
  // Size over distance decides: the paw at 2 m (0.05) and the body at 3 m (0.14) keep the full
  // mesh, while the paw at 20 m (0.005) and the body at 40 m (about 0.01) take the coarse one.
  const Case cases[] = {
      {"paw up close", PrimitiveShape::Sphere, paw, 2, sphere},
      {"paw across the clearing", PrimitiveShape::Sphere, paw, 20, CoarseMeshId(sphere)},
      {"body at arm's length", PrimitiveShape::Capsule, body, 3, capsule},
      {"body far off", PrimitiveShape::Capsule, body, 40, CoarseMeshId(capsule)},
      {"box far off", PrimitiveShape::Box, paw, 20, box},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, so the counts below belong to one pair of visuals.
    CollectorScene one;
    one.MainCamera({0, 1, 0}, {0, 1, 10});
    one.Visual(one.Object(c.name, {0, 1, c.distance}), c.shape, c.size);
    one.Visual(one.Object("see-through", {0.5f, 1, c.distance}), c.shape, c.size, {1, 1, 1, 0.5f});
    one.Collect();
    // The lists are indexed by mesh id, so this shows which detail was chosen. The total of one
    // further down shows that the visual was not added at a second detail as well.
    EXPECT_EQ(one.frame.opaque[size_t(c.meshId)].size(), 1u);
    EXPECT_EQ(one.frame.transparent[size_t(c.meshId)].size(), 1u);
    EXPECT_EQ(one.Opaque(), 1u);
  }
  // A box maps to itself, so callers can ask for the coarse mesh of any id without checking the
  // shape.
  EXPECT_EQ(CoarseMeshId(box), box);
  EXPECT_NE(CoarseMeshId(sphere), sphere);
}

TEST(SceneCollector, SpritesFaceTheCameraUnlessTheyAreFixed) {
  CollectorScene s;
  s.MainCamera({3, 1, -5}, {0, 1, 0});
  auto sprite = Sprite::FromPixels(2, 1, std::vector<uint8_t>(8, 255));
  GameObject& icon = s.Object("Icon", {0, 1, 0});
  // The object's own turn must have no effect while it faces the camera, and must show once
  // billboard is off.
  icon.GetTransform().SetLocalRotation(math::AngleAxis(90, Vec3Up));
  auto& renderer = icon.AddComponent<SpriteRenderer>();
  renderer.sprite = sprite.get();
  renderer.size = 0.5f;
  s.Collect();
  ASSERT_EQ(s.frame.sprites.size(), 1u);
  const SpriteBillboard& b = s.frame.sprites.front();
  ExpectNear(glm::normalize(b.right), s.frame.camera.right);
  // The sprite is 2 by 1 pixels and `size` sets its width, so a width of 0.5 gives a height of
  // 0.25.
  EXPECT_NEAR(glm::length(b.up), 0.25f, 1e-5f);
  EXPECT_NEAR(glm::length(b.right), 0.5f, 1e-5f);  // twice as wide as high

  renderer.billboard = false;
  renderer.flipX = true;
  s.Collect();
  // Flipping mirrors the picture by reversing the right vector, which now follows the object and
  // not the camera.
  ExpectNear(glm::normalize(s.frame.sprites.front().right), -icon.GetTransform().Right());
}

// The game's wind bends what stands on the Tree layer: the crown's drawn position moves between
// two moments of the wave, the foot of the trunk stays put, and other objects never sway.
TEST(SceneCollector, TreesSwayWithTheWindGlobalsByHeight) {
  CollectorScene s;
  s.MainCamera({0, 3, -12}, {0, 3, 0});
  GameObject& tree = s.Object("Tree", {2, 0, 4});
  tree.SetLayer(VegetationSway::kTreeLayer);
  MeshVisual& crown = s.Visual(tree, PrimitiveShape::Sphere, Vec3(3.0f));
  crown.offset = {0, 4, 0};
  s.Visual(s.Object("Rock", {-2, 0, 4}), PrimitiveShape::Box, Vec3(1.0f));
  // Sets the clock directly instead of stepping, so each frame is drawn at an exact moment. The
  // matrices are copied out because the next collect refills the frame.
  auto drawn = [&](double time) {
    s.world.GetTime().time = time;
    s.Collect();
    std::vector<Mat4> models;
    for (const auto& list : s.frame.opaque)
      for (const MeshInstance& i : list) models.push_back(i.model);
    return models;
  };

  // The globals live outside the scene, so they are cleared first for a windless reference and
  // again after the last frame, to keep the wind from other tests. The ASSERT comes before the
  // wind is set, so its early return leaves none behind.
  Shader::ResetGlobalsForTests();
  const std::vector<Mat4> still = drawn(0);
  ASSERT_EQ(still.size(), 2u);
  Shader::SetGlobalVector("_QuillmereWind", {1, 1, 0.35f, 1});
  Shader::SetGlobalVector("_QuillmereWindDir", {std::sin(0.9f), 12, std::cos(0.9f), 0});
  const std::vector<Mat4> early = drawn(0.4), late = drawn(1.9);
  Shader::ResetGlobalsForTests();

  // The order in the list follows the mesh ids, so the crown is told from the rock by height: its
  // centre is at y = 4, the rock's at 0. The same index then serves the three lists.
  const size_t crownAt = Apply(still[0], {0, 0, 0}).y > 1 ? 0 : 1;
  const Vec3 centreStill = Apply(still[crownAt], {0, 0, 0});
  const Vec3 centreEarly = Apply(early[crownAt], {0, 0, 0});
  const Vec3 centreLate = Apply(late[crownAt], {0, 0, 0});
  EXPECT_GT(glm::distance(centreEarly, centreLate), 0.01f) << "the crown sways";
  EXPECT_GT(glm::distance(centreEarly, centreStill), 0.01f);
  EXPECT_NEAR(centreEarly.y, centreStill.y, 1e-4f) << "along the wind, not up or down";
  // A point at the tree's foot (its origin) does not move.
  const Vec3 foot(glm::inverse(still[crownAt]) * Vec4(2, 0, 4, 1));
  ExpectNear(Apply(early[crownAt], foot), {2, 0, 4});
  // The rock stands off the tree layer, so its matrix is the same with and without wind.
  ExpectNear(Apply(early[1 - crownAt], {0, 0, 0}), Apply(still[1 - crownAt], {0, 0, 0}));
}

}  // namespace
}  // namespace rendertest
