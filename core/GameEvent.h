#pragma once
// An event channel made in the editor: whoever holds the asset can raise it or listen.

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"

namespace Quillmere {

class GameEvent final : public engine::Record<GameEvent> {
 public:
  template <class V>
  void Fields(V&) {}

  void Raise() const;  // calls every subscriber of Raised; nothing when there is none

  // Mutable: assets are handed out read-only, yet listeners subscribe through them and the
  // signal's handler list is run-time state, not tuning.
  mutable engine::Signal<> Raised;
};

}  // namespace Quillmere
