/*
 * Drives a VegetationWind component in a test world and reads back the two global shader vectors
 * it publishes. The tests write its public fields directly, then let activation, disabling or a
 * world step carry the values to the shader globals. Those globals are reached through static
 * calls, not through a world, so each test resets them before it builds its own.
 */
#include <gtest/gtest.h>

#include "core/VegetationWind.h"
#include "platform/engine/GameObject.h"
#include "platform/scenefx/RenderSettings.h"
#include "tests/core/EffectsTestWorld.h"

namespace {

using Quillmere::Vegetation::VegetationWind;

engine::Vec4 Wind() {
  return engine::Shader::GetGlobalVector("_QuillmereWind");
}
engine::Vec4 Direction() {
  return engine::Shader::GetGlobalVector("_QuillmereWindDir");
}

void ExpectNear(const engine::Vec4& actual, const engine::Vec4& expected, const char* what) {
  EXPECT_LT(glm::distance(actual, expected), 1e-5f) << what << ": (" << actual.x << ", " << actual.y
                                                    << ", " << actual.z << ", " << actual.w << ")";
}

TEST(VegetationWind, PublishesItsValuesClampedAndStillsTheWindWhenDisabled) {
  struct Case {
    const char* what;
    float strength, speed, variation, direction, height;
    engine::Vec4 wind, dir;
  };
  const float s53 = std::sin(glm::radians(53.0f)), c53 = std::cos(glm::radians(53.0f));
  // Direction is (sin, height, cos, 0): 90 degrees gives x 1 and z 0, and a height of 0.5 is
  // raised to 1. In the last row strength 3, speed 2 and height 20 pass unchanged, while variation
  // 1.5 comes down to 1.
  const Case cases[] = {
      {"defaults", 1, 1, 0.35f, 53, 12, {1, 1, 0.35f, 1}, {s53, 12, c53, 0}},
      {"below the ranges", -1, -2, -0.5f, 90, 0.5f, {0, 0, 0, 1}, {1, 1, 0, 0}},
      {"above the ranges", 3, 2, 1.5f, 180, 20, {3, 2, 1, 1}, {0, 20, -1, 0}},
  };
  for (const Case& c : cases) {
    engine::Shader::ResetGlobalsForTests();
    coretest::EffectsTestWorld t;
    // Created inactive so that the fields are filled in before SetActive(true) enables the
    // component; no step is needed before the check.
    engine::GameObject& object = t.World().CreateObject("Wind", false);
    auto& wind = object.AddComponent<VegetationWind>();
    wind.strength = c.strength;
    wind.speed = c.speed;
    wind.variation = c.variation;
    wind.directionDegrees = c.direction;
    wind.treeHeight = c.height;
    object.SetActive(true);
    ExpectNear(Wind(), c.wind, c.what);
    ExpectNear(Direction(), c.dir, c.what);

    wind.SetEnabled(false);
    ExpectNear(Wind(), engine::Vec4(0.0f), c.what);
    ExpectNear(Direction(), c.dir, "the direction stays");
  }
}

TEST(VegetationWind, AnEditedValueIsPublishedOnTheNextFrame) {
  engine::Shader::ResetGlobalsForTests();
  coretest::EffectsTestWorld t;
  engine::GameObject& object = t.World().CreateObject("Wind");
  auto& wind = object.AddComponent<VegetationWind>();
  t.Step();
  wind.strength = 2;
  wind.directionDegrees = 0;
  t.Step();
  ExpectNear(Wind(), {2, 1, 0.35f, 1}, "strength");
  ExpectNear(Direction(), {0, 12, 1, 0}, "direction");
  wind.SetEnabled(false);
  // The edit is made while disabled and a frame follows, so a component that still published would
  // show 3 here.
  wind.strength = 3;
  t.Step();
  ExpectNear(Wind(), engine::Vec4(0.0f), "nothing while disabled");
}

}  // namespace
