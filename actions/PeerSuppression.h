#pragma once

#include "platform/engine/Component.h"

namespace Quillmere::Recovered {

// The player's interactors switch each other off while one of them has the hands. Each owner
// gives back only what it switched off itself (`held` is its record of that), so one owner's
// release never re-enables a peer that another owner still holds off.
inline void SuppressPeer(engine::Component* peer, bool on, bool& held) {
  if (!peer) return;
  if (on) {
    if (peer->Enabled()) {
      peer->SetEnabled(false);
      held = true;
    }
  } else if (held) {
    peer->SetEnabled(true);
    held = false;
  }
}

}  // namespace Quillmere::Recovered
