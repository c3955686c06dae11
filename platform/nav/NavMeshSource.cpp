/*
 * Registers the component and requests the world's NavSystem on Awake, discarding the result.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/nav/NavSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::NavMeshSource);

void NavMeshSource::Awake() {
  GetWorld().GetSystem<NavSystem>();
}

}  // namespace engine
