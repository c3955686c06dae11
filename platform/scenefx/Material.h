#pragma once
// A material: a shader name and named float and colour properties ("_Exposure", "_Tint").
// Shared materials are assets; Clone makes an owned copy the caller may change freely.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace engine {

struct MaterialFloat {
  std::string name;
  float value = 0;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("value", value);
  }
};
struct MaterialColor {
  std::string name;
  Color value{1, 1, 1, 1};
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

class Material final : public Record<Material> {
 public:
  template <class V>
  void Fields(V& v) {
    v("shader", shader);
    v("floats", floats);
    v("colors", colors);
  }

  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name) const;   // 0 when absent
  Color GetColor(std::string_view name) const;   // white when absent
  void SetFloat(std::string_view name, float value);  // adds the property when absent
  void SetColor(std::string_view name, const Color& value);
  const std::string& Name() const { return name.empty() ? AssetName() : name; }
  void SetName(std::string value) { name = std::move(value); }
  std::unique_ptr<Material> Clone() const;

  std::string shader = "Skybox/Procedural";
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;

 private:
  std::string name;  // a copy's own name; assets use their asset name
};

}  // namespace engine
