#pragma once
// A light. The scene's sun is a directional light; its direction is the object's forward.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
  }
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LightType, {"Directional", 0}, {"Point", 1}, {"Spot", 2});
ENGINE_ENUM_NAMES(engine::LightShadows, {"None", 0}, {"Hard", 1}, {"Soft", 2});
