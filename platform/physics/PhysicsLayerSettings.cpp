/*
 * Passes the listed names to Layers one by one in list order, without checking the layer numbers
 * itself.
 */
#include "platform/physics/PhysicsLayerSettings.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Layers.h"

ENGINE_REGISTER_ASSET(engine::PhysicsLayerSettings);

namespace engine {

void PhysicsLayerSettings::Apply() const {
  for (const PhysicsLayerName& entry : layers) Layers::SetName(entry.layer, entry.name);
}

}  // namespace engine
