#pragma once
// The house sleep slots the family may use before the campfire ring. The house manager implements
// this and hands itself to the family with FamilyRuntimeManager::SetHouses(this) when it is
// created; the family asks it whenever it needs a place or a pup's warmth, so houses placed later
// count at once (after RefreshSleepPlaces at bedtime).
//
// Slots are numbered 0 .. SleepCapacity() - 1, house by house in placement order.

#include "platform/math/Types.h"

namespace Quillmere::Recovered {

class IHouseSleepSlots {
 public:
  virtual int SleepCapacity() const = 0;
  // False (position untouched or zero) for an index out of range or a slot that has no place.
  virtual bool TryGetSleepSlot(int index, engine::Vec3& position) const = 0;
  // Whether that slot's house keeps pups warm; false for an index out of range.
  virtual bool SlotKeepsWarm(int index) const = 0;

 protected:
  ~IHouseSleepSlots() = default;
};

}  // namespace Quillmere::Recovered
