// Gathering a warmed-up frame allocates nothing: the collector and the frame keep their storage,
// even with animated bones, outlines, shadows, sprites, labels and particles in the scene.

#include <gtest/gtest.h>

#include "platform/scenefx/Light.h"
#include "platform/scenefx/Outline.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/scenefx/Sprite.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/scenefx/TextLabel.h"
#include "tests/platform/render/CollectorTestScene.h"
#include "tests/support/AllocationCounter.h"

namespace rendertest {
namespace {

// The counter covers just the loop that turns the legs and collects. Building the scene, stepping
// the world and the two warm-up collects may allocate, since the storage grows to its working size
// there.
TEST(CollectorAllocation, SteadyFramesAllocateNothing) {
  if (!testsupport::kAllocationCounting) GTEST_SKIP() << "the sanitizer owns the allocator";
  CollectorScene s;
  s.MainCamera({0, 2, -10}, {0, 0, 0});
  auto sprite = Sprite::FromPixels(1, 1, std::vector<uint8_t>(4, 255));
  for (int i = 0; i < 20; ++i) {
    // Five columns and four rows: i = 7 stands at x = 0, z = 2, because i / 5 is an integer
    // division.
    GameObject& animal = s.Object("Animal", {float(i % 5) - 2, 0, float(i / 5) * 2});
    s.Visual(animal).blobShadow = true;
    GameObject& leg = s.Object("Leg", {0, -0.3f, 0}, &animal);
    s.Visual(leg, PrimitiveShape::Capsule, {0.1f, 0.4f, 0.1f});
    if (i % 3 == 0) animal.AddComponent<Outline>();
    if (i % 4 == 0) {
      auto& icon = s.Object("Icon", {0, 1, 0}, &animal).AddComponent<SpriteRenderer>();
      icon.sprite = sprite.get();
      s.Object("Name", {0, 1.5f, 0}, &animal).AddComponent<TextLabel>().text = "Pup";
    }
  }
  auto& lamp = s.Object("Fire").AddComponent<Light>();
  lamp.type = LightType::Point;
  s.Object("Smoke").AddComponent<ParticleSystem>();
  // Thirty steps of 0.02 s let the smoke run for 0.6 s before the first collect.
  for (int i = 0; i < 30; ++i) s.world.StepWith(0.02f, 0.02f);
  s.Collect();
  s.Collect();

  testsupport::BeginCountingAllocations();
  for (int frame = 0; frame < 10; ++frame) {
    // The leg is child 0 because it is created before the icon and the label. Its angle goes from
    // 0 to 45 degrees over the ten frames, so its matrix has to be worked out anew.
    for (Transform* t : s.world.ActiveScene()->Roots())
      if (t->GetGameObject().Name() == "Animal")
        t->GetChild(0)->SetLocalRotation(math::AngleAxis(float(frame) * 5, Vec3Right));
    s.Collect();
  }
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
  // Twenty bodies and twenty legs make 40 visuals; with the two checks below, an empty frame
  // cannot pass as one that allocates nothing.
  EXPECT_GT(s.frame.InstanceCount(), 39u);
  EXPECT_FALSE(s.frame.shadows.empty());
  EXPECT_FALSE(s.frame.labels.empty());
}

}  // namespace
}  // namespace rendertest
