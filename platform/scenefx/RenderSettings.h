#pragma once
// The scene's lighting environment: the sun, the three-colour ambient, linear fog and the sky
// material, plus global shader vectors. Held per world; the renderer reads it every frame.

#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/System.h"
#include "platform/math/Types.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/Material.h"

namespace engine {

class World;

struct RenderEnvironment {
  Ref<Light> sun;
  Color ambientSkyColor{0.5f, 0.5f, 0.5f, 1};
  Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1};
  Color ambientGroundColor{0.3f, 0.3f, 0.3f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Ref<Material> skybox;  // may point at a shared asset or at a component's own copy
};

class RenderSettings final : public System {
 public:
  explicit RenderSettings(World&) {}
  static RenderEnvironment& Get();  // the current world's
  RenderEnvironment environment;
};

// Global shader properties by id: PropertyToID resolves a name once; hot paths use the id.
class Shader {
 public:
  static int PropertyToID(std::string_view name);
  static void SetGlobalVector(int id, const Vec4& value);
  static Vec4 GetGlobalVector(int id);  // zero when never set
  static void SetGlobalVector(std::string_view name, const Vec4& value) {
    SetGlobalVector(PropertyToID(name), value);
  }
  static Vec4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
  static void ResetGlobalsForTests();
};

}  // namespace engine
