/*
 * Keeps the agent types in one function-local static vector, created on first use with a single
 * default-constructed entry and searched linearly by id.
 */
#include "platform/nav/NavAgentTypes.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

std::vector<NavMeshBuildSettings>& Types() {
  static std::vector<NavMeshBuildSettings> types{NavMeshBuildSettings{}};
  return types;
}

}  // namespace

int NavAgentTypes::Count() {
  return static_cast<int>(Types().size());
}

const NavMeshBuildSettings& NavAgentTypes::At(int index) {
  assert(index >= 0 && index < Count());
  return Types()[index];
}

const NavMeshBuildSettings* NavAgentTypes::Find(int agentTypeID) {
  for (const NavMeshBuildSettings& s : Types())
    if (s.agentTypeID == agentTypeID) return &s;
  return nullptr;
}

bool NavAgentTypes::Add(const NavMeshBuildSettings& settings) {
  if (Find(settings.agentTypeID)) return false;
  // Growth may move the elements, so pointers from Find, like references from At, must not be kept
  // across this call.
  Types().push_back(settings);
  return true;
}

void NavAgentTypes::ResetToDefaults() {
  Types() = {NavMeshBuildSettings{}};
}

}  // namespace engine
