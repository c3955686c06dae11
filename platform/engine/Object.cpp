#include "platform/engine/Object.h"

#include <cassert>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

// Main-thread only, like everything that touches engine objects.
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so {0,0} and {0,n} stay null
  uint32_t firstFree = UINT32_MAX;

  Handle Add(Object* object) {
    uint32_t index;
    if (firstFree != UINT32_MAX) {
      index = firstFree;
      firstFree = slots[index].nextFree;
    } else {
      index = uint32_t(slots.size());
      slots.push_back(Slot{});
      detail::objectSlots = slots.data();
      detail::objectSlotCount = slots.size();
    }
    slots[index].object = object;
    return Handle{index, slots[index].generation};
  }

  void Remove(Handle h) {
    Slot& slot = slots[h.index];
    assert(slot.generation == h.generation);
    slot.object = nullptr;
    // Generation 0 means null, so skip it if the counter ever wraps.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = firstFree;
    firstFree = h.index;
  }
};

// Never destroyed: assets held by static registries die after every other static, and their
// destructors still remove themselves from this table.
ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}

}  // namespace

Object::Object() : handle(Table().Add(this)) {}

Object::~Object() { Table().Remove(handle); }

std::string Object::DebugName() const { return typeid(*this).name(); }

}  // namespace engine
