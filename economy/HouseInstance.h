#pragma once
// One placeable house: a ready-made object of the gameplay scene under its pool, inactive until
// it is bought. It has a see-through ghost model for build mode, a built model with solid
// colliders and an entrance, and sleep-slot points for the pups. References the editor leaves
// empty are found among the house's direct children by name at preparation.
//
// The footprint is measured from the solid box colliders and kept symmetric about the house's
// origin, so the placement rules can treat it as a rectangle centred there.

#include <cstdint>
#include <vector>

#include "core/HouseData.h"
#include "economy/HouseState.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Types.h"
#include "platform/scenefx/MeshVisual.h"

namespace engine {
class Collider;
}

namespace Quillmere::Recovered {

class HousePool;

class HouseInstance final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("data", data);
    v("ghostVisual", ghostVisual);
    v("builtVisual", builtVisual);
    v("solidColliders", solidColliders);
    v("entrance", entrance);
    v("sleepSlotsRoot", sleepSlotsRoot);
    // Run-time state, shown by state dumps.
    v("halfExtents", halfExtents);
    v("prepared", prepared);
    v("state", state);
    v("poolIndex", poolIndex);
  }

  static constexpr engine::Vec2 kDefaultHalfExtents{1.5f, 1.5f};

  void Prepare();  // idempotent: references, slots, ghost renderers, footprint
  // Called by its pool: the pool's type is taken only when the house has none.
  void Bind(HousePool* owner, int32_t index, const engine::AssetRef<HouseData>& poolData);

  const HouseData* Data() const { return data.Get(); }
  engine::Vec2 HalfExtents();  // half width (x) and half depth (y), in the house's own axes
  engine::Transform* Entrance() const { return entrance.Get(); }
  // The type's capacity (the slot count without a type), never more than the slot points.
  int32_t Capacity();
  bool KeepsPupsWarm() const { return !data || data->keepsPupsWarm; }
  // The slot point's world position for 0 <= index < Capacity; else the house's own, false.
  bool TryGetSlot(int32_t index, engine::Vec3& position);
  // The collider's transform is the house's own or lies under it.
  bool Owns(const engine::Collider& collider) const;

  // ---- The three looks
  void ShowGhost(const engine::Color& color);  // ghost on; built look, colliders, entrance off
  void SetGhostColor(const engine::Color& color);
  void ShowBuilt();  // built look, colliders and entrance on; ghost off
  void Hide();       // the whole house object off

  HousePool* Pool() const;
  int32_t PoolIndex() const { return poolIndex; }
  HouseState State() const { return state; }
  void SetState(HouseState value) { state = value; }
  float Yaw() const;  // degrees about the vertical axis, 0..360

  // ---- Editor references (optional; see the header comment)
  engine::AssetRef<HouseData> data;
  engine::Ref<engine::GameObject> ghostVisual;     // child "Visual_Ghost"
  engine::Ref<engine::GameObject> builtVisual;     // child "Visual_Built"
  engine::Ref<engine::GameObject> solidColliders;  // child "SolidColliders"
  engine::Ref<engine::Transform> entrance;         // child "Entrance"; its local z is the door
  engine::Ref<engine::Transform> sleepSlotsRoot;   // child "SleepSlots"

 private:
  void MeasureFootprint();
  static void SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool active);

  std::vector<engine::Ref<engine::Transform>> slots;            // sleep-slot points, child order
  std::vector<engine::Ref<engine::MeshVisual>> ghostRenderers;  // inactive ones included
  engine::Vec2 halfExtents = kDefaultHalfExtents;
  bool prepared = false;
  engine::Ref<HousePool> pool;  // set by the pool that owns the house
  int32_t poolIndex = 0;
  HouseState state = HouseState::Free;
};

}  // namespace Quillmere::Recovered
