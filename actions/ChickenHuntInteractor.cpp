#include "actions/ChickenHuntInteractor.h"

#include "family/MeatCarrierRef.h"

namespace Quillmere::Recovered {

ChickenHuntInteractor* ChickenHuntInteractor::MeatCarrier() {
  return dynamic_cast<ChickenHuntInteractor*>(MeatCarrierRef::Get());
}

void ChickenHuntInteractor::SetMeatCarrier(ChickenHuntInteractor* carrier) {
  MeatCarrierRef::Set(carrier);
}

void ChickenHuntInteractor::ClearMeatCarrier(const ChickenHuntInteractor* carrier) {
  MeatCarrierRef::ClearIf(carrier);
}

}  // namespace Quillmere::Recovered
