#include "platform/render/VegetationSway.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/scenefx/RenderSettings.h"

namespace engine::render {
namespace {

int WindId() {
  static const int id = Shader::PropertyToID("_QuillmereWind");
  return id;
}
int WindDirId() {
  static const int id = Shader::PropertyToID("_QuillmereWindDir");
  return id;
}

}  // namespace

void VegetationSway::Begin(const World& world) {
  const Vec4 wind = Shader::GetGlobalVector(WindId());
  const Vec4 dir = Shader::GetGlobalVector(WindDirId());
  strength = wind.x;
  speed = wind.y;
  variation = std::clamp(wind.z, 0.0f, 1.0f);
  direction = Vec3(dir.x, 0, dir.z);
  height = std::max(1.0f, dir.y);
  time = float(world.GetTime().time);
  active = strength > 0 && glm::dot(direction, direction) > 1e-6f;
}

void VegetationSway::Apply(Mat4& model, const Vec3& base) const {
  // A slow main wave with a faster gust on top; the base's position shifts the phase so the
  // trees do not move in step.
  const float phase = base.x * 0.37f + base.z * 0.23f;
  const float t = time * (0.6f + speed);
  const float wave = (1 - variation) * std::sin(t + phase) +
                     variation * std::sin(2.7f * t + 1.9f * phase) * std::sin(0.5f * t + phase);
  const float lean = strength * kSwayMetres * (0.6f + 0.4f * wave) / height;
  // p' = p + direction * lean * (p.y - base.y): a shear along the wind, zero at the base.
  Mat4 shear(1.0f);
  shear[1] = Vec4(direction * lean, 0) + shear[1];
  shear[3] = Vec4(-direction * lean * base.y, 1);
  model = shear * model;
}

}  // namespace engine::render
