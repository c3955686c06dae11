/*
 * Stores agents in slots that are reused: destroying one advances its slot's generation, which
 * makes older ids miss, and puts the slot on a free list that creation draws from before growing.
 */
#include "platform/nav/NavCrowd.h"

namespace engine {

NavCrowd::NavCrowd(const NavMeshSet& meshes, int capacity) : meshes(meshes) {
  slots.reserve(capacity > 0 ? capacity : 0);
  freeSlots.reserve(capacity > 0 ? capacity : 0);
}

NavAgentId NavCrowd::Create() {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
    slots[index].agent = NavAgent(meshes);
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({1, false, NavAgent(meshes)});
  }
  Slot& slot = slots[index];
  slot.used = true;
  ++live;
  return {index, slot.generation};
}

void NavCrowd::Destroy(NavAgentId id) {
  // Also stops a second Destroy with the same id from listing the slot as free twice.
  if (!Get(id)) return;
  Slot& slot = slots[id.index];
  slot.agent.Disable();
  slot.used = false;
  if (++slot.generation == 0) slot.generation = 1;  // 0 means "no agent"
  freeSlots.push_back(id.index);
  --live;
}

void NavCrowd::Step(float dt) {
  for (Slot& slot : slots)
    if (slot.used && slot.agent.IsEnabled()) slot.agent.Step(dt);
}

}  // namespace engine
