/*
 * Turns the wind settings into two global shader vectors and sends them again only when they
 * differ from the pair last sent. Enabling sends them at once, each frame compares, and disabling
 * zeroes the first vector alone.
 */
#include "core/VegetationWind.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/scenefx/RenderSettings.h"

namespace Quillmere::Vegetation {
namespace {

engine::Vec4 WindDirection(float directionDegrees, float treeHeight) {
  const float radians = glm::radians(directionDegrees);
  // A direction of 90 gives about (1, height, 0, 0), so the wind blows towards +X; a height below
  // 1 counts as 1.
  return {std::sin(radians), std::max(1.0f, treeHeight), std::cos(radians), 0.0f};
}

}  // namespace

int VegetationWind::WindId() {
  static const int id = engine::Shader::PropertyToID("_QuillmereWind");
  return id;
}

int VegetationWind::WindDirId() {
  static const int id = engine::Shader::PropertyToID("_QuillmereWindDir");
  return id;
}

engine::Vec4 VegetationWind::Published() const {
  return {std::max(0.0f, strength), std::max(0.0f, speed), std::clamp(variation, 0.0f, 1.0f), 1.0f};
}

void VegetationWind::Apply() {
  if (!IsActiveAndEnabled()) return;
  appliedWind = Published();
  appliedDirection = WindDirection(directionDegrees, treeHeight);
  engine::Shader::SetGlobalVector(WindId(), appliedWind);
  engine::Shader::SetGlobalVector(WindDirId(), appliedDirection);
}

void VegetationWind::OnEnable() {
  Apply();
}

void VegetationWind::Update() {
  // Compares the limited values, so raising variation from 1 to 2 sends nothing.
  if (Published() != appliedWind || WindDirection(directionDegrees, treeHeight) != appliedDirection)
    Apply();
}

void VegetationWind::OnDisable() {
  engine::Shader::SetGlobalVector(WindId(), engine::Vec4(0.0f));
}

}  // namespace Quillmere::Vegetation

ENGINE_REGISTER_COMPONENT(Quillmere::Vegetation::VegetationWind);
