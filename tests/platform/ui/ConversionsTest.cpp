// World, screen and element conversions; the main camera.

#include <gtest/gtest.h>

#include "platform/ui/RectTransformUtility.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

// A scene with one tagged camera that is moved off the origin and turned about two axes, so a
// conversion that drops the translation or the rotation does not round-trip.
struct CameraScene : UIScene {
  CameraScene() {
    GameObject& go = world.CreateObject("Player Camera");
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition({2, 1.6f, -8});
    go.GetTransform().SetEulerAngles({10, 25, 0});  // looking a little down and to the right
    camera = &go.AddComponent<Camera>();
  }
  Camera* camera = nullptr;
};

TEST(UIConversions, WorldToScreenAndBackRoundTrips) {
  CameraScene s;
  const Vec3 points[] = {{2.5f, 1, 0}, {-3, 0, 4}, {6, 2.5f, 12}, {2, 1.6f, 30}};
  for (const Vec3& p : points) {
    const Vec3 screen = s.camera->WorldToScreenPoint(p);
    EXPECT_GT(screen.z, 0);
    // The z of the screen point is its depth and has to be handed back with it; x and y alone
    // describe a whole line of world points.
    const Vec3 back = s.camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
    // The ray gets only the pixel, so the depth is made up for by going along it as far as the
    // point is from its origin.
    const Ray ray = s.camera->ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(glm::distance(ray.GetPoint(glm::distance(ray.origin, p)), p), 0, 1e-3f);
  }
  // Straight ahead lands in the middle of the screen at its distance.
  const Vec3 ahead =
      s.camera->GetTransform().Position() + s.camera->GetTransform().Forward() * 7.0f;
  const Vec3 centre = s.camera->WorldToScreenPoint(ahead);
  // 640 and 360 are half of the width and height of the test screen. The depth equals the distance
  // only because this point lies on the camera's axis.
  EXPECT_NEAR(centre.x, 640, 1e-2f);
  EXPECT_NEAR(centre.y, 360, 1e-2f);
  EXPECT_NEAR(centre.z, 7, 1e-4f);
  // Behind the camera the depth is negative.
  const Vec3 behind =
      s.camera->GetTransform().Position() - s.camera->GetTransform().Forward() * 3.0f;
  EXPECT_NEAR(s.camera->WorldToScreenPoint(behind).z, -3, 1e-4f);
}

TEST(UIConversions, ScreenPointToLocalPointOnAnOverlayElement) {
  UIScene s;
  // The pivot is the lower left corner and sits at (400, 300), so the turn and the scale below act
  // around that pixel.
  RectTransform& card = s.Element("Card", nullptr, {0, 0}, {0, 0}, {400, 300}, {200, 100}, {0, 0});
  card.GetTransform().SetLocalScale({2, 2, 1});
  card.GetTransform().SetLocalEulerAngles({0, 0, 90});
  Vec2 local;
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(card, {380, 310}, nullptr, local));
  EXPECT_NEAR(local.x, 5, 1e-3f);   // 10 px up is 5 units along the turned, doubled x
  EXPECT_NEAR(local.y, 10, 1e-3f);  // 20 px left is 10 units along y
  const Vec3 world = card.TransformPoint(local);
  EXPECT_NEAR(world.x, 380, 1e-3f);
  EXPECT_NEAR(world.y, 310, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(card, {380, 310}, nullptr));
  // Turned by 90 degrees and doubled, the card covers x from 200 to 400 and y from 300 to 700, so
  // 420 lies just past its right edge.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(card, {420, 310}, nullptr));
  // Without a camera world x and y already are pixels, and z is dropped.
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, Vec3(12, 34, 0)), Vec2(12, 34));
}

TEST(UIConversions, ALabelPutOnAConvertedScreenPointSitsUnderIt) {
  UIScene s;
  // Stretched anchors, an offset and an off-centre pivot together: the local point is measured
  // from this pivot and not from a corner or the middle.
  RectTransform& parent =
      s.Element("Tags", nullptr, {0.1f, 0.2f}, {0.9f, 0.7f}, {15, -5}, {0, 0}, {0.25f, 0.75f});
  RectTransform& tag = s.Element("Tag", &parent.GetGameObject(), {1, 0}, {1, 0}, {0, 0}, {80, 20});
  const Vec2 screen{700, 410};
  Vec2 local;
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen, nullptr, local));
  // The tag is anchored to the parent's lower right corner, while the converted point is relative
  // to the parent's pivot. Setting the local position has to make up for that difference; the same
  // numbers used as an anchored position would land elsewhere.
  tag.SetLocalPosition(local);
  EXPECT_NEAR(glm::distance(tag.LocalPosition(), local), 0, 1e-3f);
  const Vec3 pivot = tag.TransformPoint({0, 0});
  EXPECT_NEAR(pivot.x, screen.x, 1e-3f);
  EXPECT_NEAR(pivot.y, screen.y, 1e-3f);
}

TEST(UIConversions, WorldSpaceElementRoundTripsThroughTheCamera) {
  CameraScene s;
  GameObject& canvasObject = s.world.CreateObject("Label Canvas");
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvas.renderMode = RenderMode::WorldSpace;
  // 300 by 100 units at a scale of 0.01 make a canvas of 3 by 1 in the world. The RectTransform is
  // there because adding the Canvas brought it along.
  canvasObject.GetComponent<RectTransform>()->sizeDelta = {300, 100};
  canvasObject.GetTransform().SetPosition({3, 2, 4});
  canvasObject.GetTransform().SetEulerAngles({0, 25, 0});
  canvasObject.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  RectTransform& label = s.Element("Label", &canvasObject, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
  // Raycasts hit graphics, so the bare element needs an image before the loop below can find it.
  label.GetGameObject().AddComponent<Image>();

  // No camera was assigned to the canvas, so it falls back to the main one.
  EXPECT_EQ(canvas.EventCamera(), s.camera);
  // The label fills the canvas less 20 units each way, 280 by 80, and so reaches 140 and 40 from
  // its middle. The last point is just inside a corner, where an error in perspective would show
  // most.
  const Vec2 localPoints[] = {{0, 0}, {100, -30}, {-135, 35}};
  for (const Vec2& p : localPoints) {
    const Vec2 screen = RectTransformUtility::WorldToScreenPoint(s.camera, label.TransformPoint(p));
    Vec2 back;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(label, screen, s.camera, back));
    EXPECT_NEAR(back.x, p.x, 1e-2f);
    EXPECT_NEAR(back.y, p.y, 1e-2f);
    EXPECT_EQ(s.ui.Raycast(screen), &label.GetGameObject());
  }
  const Vec2 centre = RectTransformUtility::ScreenCenter(label);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(label, centre, s.camera));
}

TEST(UIConversions, MainCameraIsTheFirstEnabledOneTaggedSo) {
  UIScene s;
  EXPECT_EQ(Camera::Main(s.world), nullptr);
  GameObject& untagged = s.world.CreateObject("Minimap");
  untagged.AddComponent<Camera>();
  GameObject& first = s.world.CreateObject("First");
  first.SetTag("MainCamera");
  auto& firstCamera = first.AddComponent<Camera>();
  GameObject& second = s.world.CreateObject("Second");
  second.SetTag("MainCamera");
  auto& secondCamera = second.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(s.world), &firstCamera);
  firstCamera.SetEnabled(false);
  EXPECT_EQ(Camera::Main(s.world), &secondCamera);
  EXPECT_EQ(Camera::Main(), &secondCamera);  // the current world
  // The first camera is still disabled and the minimap's has no tag, so nothing is left to fall
  // back on.
  second.SetActive(false);
  EXPECT_EQ(Camera::Main(s.world), nullptr);
}

}  // namespace
}  // namespace uitest
