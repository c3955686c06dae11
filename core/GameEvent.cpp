/*
 * Forwards a raise to the asset's signal and registers the channel as an asset type.
 */
#include "core/GameEvent.h"

namespace Quillmere {

void GameEvent::Raise() const {
  if (Raised.HasHandlers()) Raised.Raise();
}

}  // namespace Quillmere

ENGINE_REGISTER_ASSET(Quillmere::GameEvent);
