/*
 * Finds and edits a material's properties by linear search through two separate lists, where
 * setters overwrite the first match and append only when there is none, so names stay unique
 * within a list if changes go through them.
 */
#include "platform/scenefx/Material.h"

namespace engine {

ENGINE_REGISTER_ASSET(engine::Material);

bool Material::HasProperty(std::string_view n) const {
  for (const auto& f : floats)
    if (f.name == n) return true;
  for (const auto& c : colors)
    if (c.name == n) return true;
  return false;
}

float Material::GetFloat(std::string_view n) const {
  for (const auto& f : floats)
    if (f.name == n) return f.value;
  return 0;
}

Color Material::GetColor(std::string_view n) const {
  for (const auto& c : colors)
    if (c.name == n) return c.value;
  return {1, 1, 1, 1};
}

void Material::SetFloat(std::string_view n, float value) {
  for (auto& f : floats)
    if (f.name == n) {
      f.value = value;
      return;
    }
  floats.push_back({std::string(n), value});
}

void Material::SetColor(std::string_view n, const Color& value) {
  for (auto& c : colors)
    if (c.name == n) {
      c.value = value;
      return;
    }
  colors.push_back({std::string(n), value});
}

std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>();
  copy->shader = shader;
  copy->floats = floats;
  copy->colors = colors;
  // Name() falls back to the asset name, which the copy is not given here, so the resolved name is
  // stored as the copy's own.
  copy->name = Name();
  return copy;
}

}  // namespace engine
