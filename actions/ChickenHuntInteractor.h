#pragma once
// The player's chicken hunting: aiming at chickens, the hunt swing, carrying the meat and feeding
// pups. For now this holds only the current meat carrier; the interactor itself comes with the
// hunting work.

#include "platform/engine/Component.h"

namespace Quillmere::Recovered {

class ChickenHuntInteractor : public engine::Component {
 public:
  // The interactor that holds meat now, or none. Unfed pups near it come over and wait to be fed.
  // The reference lives with the family (MeatCarrierRef), so the pups need nothing from here.
  static ChickenHuntInteractor* MeatCarrier();
  static void SetMeatCarrier(ChickenHuntInteractor* carrier);
  // Clears the carrier only while it is `carrier`.
  static void ClearMeatCarrier(const ChickenHuntInteractor* carrier);
};

}  // namespace Quillmere::Recovered
