#pragma once
// The agents of one world, stepped together. Agents are reached through ids with a generation,
// so an id kept after its agent was destroyed finds nothing instead of another agent.

#include <cstdint>
#include <vector>

#include "platform/nav/NavAgent.h"

namespace engine {

class NavMeshSet;

struct NavAgentId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no agent
  explicit operator bool() const { return generation != 0; }
  bool operator==(const NavAgentId&) const = default;
};

class NavCrowd {
 public:
  // `meshes` must outlive the crowd. Room for `capacity` agents is made up front.
  explicit NavCrowd(const NavMeshSet& meshes, int capacity = 128);
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  NavAgentId Create();  // a disabled agent with default tuning
  void Destroy(NavAgentId id);
  // Null for a destroyed or empty id. Inline: every agent accessor of a component asks.
  NavAgent* Get(NavAgentId id) {
    if (id.index >= slots.size()) return nullptr;
    Slot& slot = slots[id.index];
    return slot.used && slot.generation == id.generation ? &slot.agent : nullptr;
  }
  const NavAgent* Get(NavAgentId id) const { return const_cast<NavCrowd*>(this)->Get(id); }
  int Count() const { return live; }

  void Step(float dt);  // every enabled agent, in creation-slot order

 private:
  struct Slot {
    // Ahead of the agent: a look-up then reads the agent's first fields from the same line.
    uint32_t generation = 1;
    bool used = false;
    NavAgent agent;
  };
  const NavMeshSet& meshes;
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  int live = 0;
};

}  // namespace engine
