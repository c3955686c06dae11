#pragma once
// Who is carrying meat right now: the chicken hunt interactor on the player sets itself here when
// it picks meat up and clears itself when the meat is gone or it is disabled. Every pup reads it
// to come over and wait to be fed. It lives with the family so the pups need nothing from the
// player's interactors; ChickenHuntInteractor::MeatCarrier() reads the same holder.
//
// The reference is weak: a carrier destroyed with its scene reads as none.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Quillmere::Recovered {

class MeatCarrierRef {
 public:
  MeatCarrierRef() = delete;

  static engine::Component* Get() { return current.Get(); }
  static void Set(engine::Component* carrier) { current = carrier; }
  // Clears the holder only while it names `carrier` (a later carrier keeps its claim).
  static void ClearIf(const engine::Component* carrier) {
    if (current.Get() == carrier) current.Reset();
  }

 private:
  static inline engine::Ref<engine::Component> current;
};

}  // namespace Quillmere::Recovered
