#pragma once
// Places the scene's chickens around their spawn points on the first frame: dealt to the points
// in turn, the first on each point and the next ones on rings around it.

#include <cstdint>
#include <vector>

#include "actions/ChickenRuntimeActor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace engine {
class Transform;
}

namespace Quillmere::Recovered {

class ChickenSpawnPool final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("spawnPoints", spawnPoints);
    v("chickens", chickens);
    v("chickensPerSpawnPoint", chickensPerSpawnPoint);
    v("spawnSpacing", spawnSpacing);
  }

  // Slot 0 is the point itself; then four to a ring, towards +x, +z, -x, -z, each ring one
  // spacing further out.
  static engine::Vec3 OffsetForSlot(int slot, float spacing);

  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  std::vector<engine::Ref<ChickenRuntimeActor>> chickens;
  int32_t chickensPerSpawnPoint = 5;  // 1..10
  float spawnSpacing = 2.25f;         // metres, at least 0.5

 protected:
  void Start() override;
};

}  // namespace Quillmere::Recovered
