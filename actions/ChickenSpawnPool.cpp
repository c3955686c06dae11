/*
 * Deals the listed chickens to the spawn points in Start. Chickens beyond what the points may hold
 * are switched off; the others are switched on and then spawned at their point, with an offset
 * worked out from their slot. Without points or chickens nothing is touched.
 */
#include "actions/ChickenSpawnPool.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::ChickenSpawnPool);

namespace Quillmere::Recovered {

engine::Vec3 ChickenSpawnPool::OffsetForSlot(int slot, float spacing) {
  if (slot <= 0) return engine::Vec3(0.0f);
  // Slots 1 to 4 make ring 1, 5 to 8 ring 2. Slot 6 at spacing 2.25 has radius 4.5 and quarter 1,
  // so it lies at (0, 0, 4.5).
  const int ring = (slot - 1) / 4 + 1;
  const float radius = std::max(0.5f, spacing) * float(ring);
  // (slot - 1) quarter turns from +x, taken exactly so the places lie on the axes.
  const int quarter = (slot - 1) % 4;
  const float c = quarter == 0 ? 1.0f : quarter == 2 ? -1.0f : 0.0f;
  const float s = quarter == 1 ? 1.0f : quarter == 3 ? -1.0f : 0.0f;
  return engine::Vec3(c * radius, 0, s * radius);
}

void ChickenSpawnPool::Start() {
  const int points = int(spawnPoints.size());
  if (points == 0 || chickens.empty()) return;
  const int count =
      std::min(points * std::max(1, int(chickensPerSpawnPoint)), int(chickens.size()));
  for (size_t i = size_t(count); i < chickens.size(); ++i)
    if (ChickenRuntimeActor* c = chickens[i].Get()) c->GetGameObject().SetActive(false);
  for (int i = 0; i < count; ++i) {
    ChickenRuntimeActor* chicken = chickens[size_t(i)].Get();
    // With 3 points, chicken 7 goes to point 1 in slot 2.
    engine::Transform* point = spawnPoints[size_t(i % points)].Get();
    if (!chicken || !point) continue;
    chicken->GetGameObject().SetActive(true);
    chicken->SpawnAt(point, OffsetForSlot(i / points, spawnSpacing));
  }
}

}  // namespace Quillmere::Recovered
