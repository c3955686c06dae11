#pragma once
// The navigation service of one world: bakes a mesh per agent type from the objects marked
// with NavMeshSource when a scene has loaded (and on Rebuild()), and after the components'
// Update steps every enabled NavMeshAgent on scaled time and moves its transform.

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/System.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavMeshSet.h"

namespace engine {

class NavMeshAgent;

class NavSystem final : public System {
 public:
  explicit NavSystem(World& world);
  ~NavSystem() override;

  // Bakes every agent type from the loaded scenes' active NavMeshSource objects and binds the
  // agents again. False (and a logged warning) when some type could not be baked; that type
  // then has no mesh.
  bool Rebuild();
  // The geometry the last Rebuild() baked from.
  const NavMeshBuildInput& LastInput() const { return input; }

  const NavMeshSet& Meshes() const { return meshes; }
  const NavMeshData* MeshFor(int agentTypeID) const { return meshes.Find(agentTypeID); }
  // The first agent type, in NavAgentTypes order, that has a mesh; null without any.
  const NavMeshData* DefaultMesh() const;
  NavCrowd& Crowd() { return crowd; }
  const NavCrowd& Crowd() const { return crowd; }

  void OnSceneLoaded(World& world, Scene& scene) override;
  void Update(World& world) override;

 private:
  friend class NavMeshAgent;
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void CollectSources(World& world);

  World& world;
  NavMeshSet meshes;
  NavCrowd crowd{meshes};
  NavMeshBuildInput input;
  std::vector<Handle> bakedSources;   // the NavMeshSource components of the last bake
  std::vector<NavMeshAgent*> agents;  // enabled agents; each leaves in its OnDisable
};

}  // namespace engine
