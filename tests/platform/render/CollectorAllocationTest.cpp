// Gathering a warmed-up frame allocates nothing: the collector and the frame keep their storage,
// even with animated bones, outlines, shadows, sprites, labels and particles in the scene.
// Counted through the global allocation functions.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scenefx/Light.h"
#include "platform/scenefx/Outline.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/scenefx/Sprite.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/scenefx/TextLabel.h"
#include "tests/platform/render/CollectorTestScene.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
void* Counted(size_t size) {
  if (counting) ++allocations;
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(size_t size) {
  return Counted(size);
}
void* operator new[](size_t size) {
  return Counted(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace rendertest {
namespace {

TEST(CollectorAllocation, SteadyFramesAllocateNothing) {
  CollectorScene s;
  s.MainCamera({0, 2, -10}, {0, 0, 0});
  auto sprite = Sprite::FromPixels(1, 1, std::vector<uint8_t>(4, 255));
  for (int i = 0; i < 20; ++i) {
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
  for (int i = 0; i < 30; ++i) s.world.StepWith(0.02f, 0.02f);
  s.Collect();
  s.Collect();

  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 10; ++frame) {
    for (Transform* t : s.world.ActiveScene()->Roots())
      if (t->GetGameObject().Name() == "Animal")
        t->GetChild(0)->SetLocalRotation(math::AngleAxis(float(frame) * 5, Vec3Right));
    s.Collect();
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(s.frame.InstanceCount(), 39u);
  EXPECT_FALSE(s.frame.shadows.empty());
  EXPECT_FALSE(s.frame.labels.empty());
}

}  // namespace
}  // namespace rendertest
