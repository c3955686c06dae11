/*
 * Carries one scene's lighting values and copies them into the current world's environment in
 * Awake, so later changes to these fields do not reach the renderer by themselves.
 */
#pragma once
// Scene data for the lighting environment: applied to RenderSettings when the scene creates it.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/scenefx/RenderSettings.h"

namespace engine {

class SceneRenderSettings final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("sun", sun);
    v("ambientSkyColor", ambientSkyColor);
    v("ambientEquatorColor", ambientEquatorColor);
    v("ambientGroundColor", ambientGroundColor);
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogStartDistance", fogStartDistance);
    v("fogEndDistance", fogEndDistance);
    v("skybox", skybox);
  }
  Ref<Light> sun;
  // These defaults match those of RenderEnvironment, so an untouched component sets the same
  // ambient and fog a new world starts with.
  Color ambientSkyColor{0.5f, 0.5f, 0.5f, 1};
  Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1};
  Color ambientGroundColor{0.3f, 0.3f, 0.3f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  AssetRef<Material> skybox;

 protected:
  void Awake() override;
};

}  // namespace engine
