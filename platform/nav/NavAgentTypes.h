#pragma once
// The project's agent types in a stable order, each with the settings its mesh is baked with.
// Built in: "Humanoid" (id 0). Shared by every world, like project settings.

#include "platform/nav/NavTypes.h"

namespace engine {

class NavAgentTypes {
 public:
  NavAgentTypes() = delete;

  static int Count();
  // index in 0..Count()-1. The reference stays valid until the next Add or ResetToDefaults.
  static const NavMeshBuildSettings& At(int index);
  static const NavMeshBuildSettings* Find(int agentTypeID);  // null for an unknown id
  // Appends a type; false when its id is taken.
  static bool Add(const NavMeshBuildSettings& settings);
  static void ResetToDefaults();  // "Humanoid" alone
};

}  // namespace engine
