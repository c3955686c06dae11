#pragma once
// Marks its object as input of the navigation bake. The shapes of the object's own colliders
// (not its children's) are used: a heightfield ground or the top faces of box colliders
// become walkable ground of `area`, or, with `obstacle`, the footprints of its colliders are
// cut out of the mesh. A source that is neither walkable nor an obstacle voxelises its ground
// as "Not Walkable", so it still blocks whatever lies under it.

#include "platform/engine/Component.h"
#include "platform/nav/NavAreas.h"

namespace engine {

class NavMeshSource final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("walkable", walkable);
    v("area", area);
    v("obstacle", obstacle);
  }

  bool walkable = true;
  int area = NavAreas::kWalkable;  // a NavAreas index
  bool obstacle = false;           // wins over walkable

 private:
  void Awake() override;  // makes sure the world has a navigation system to bake it
};

}  // namespace engine
