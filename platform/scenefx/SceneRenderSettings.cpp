#include "platform/scenefx/SceneRenderSettings.h"

#include "platform/engine/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::SceneRenderSettings);

void SceneRenderSettings::Awake() {
  RenderEnvironment& env = RenderSettings::Get();
  env.sun = sun;
  env.ambientSkyColor = ambientSkyColor;
  env.ambientEquatorColor = ambientEquatorColor;
  env.ambientGroundColor = ambientGroundColor;
  env.fog = fog;
  env.fogColor = fogColor;
  env.fogStartDistance = fogStartDistance;
  env.fogEndDistance = fogEndDistance;
  // The shared asset is only read through this; whoever changes the sky makes a copy first.
  env.skybox = Ref<Material>(const_cast<Material*>(skybox.Get()));
}

}  // namespace engine
