/*
 * Gives a house its look, its size and its sleep slots. Prepare runs once: it fills in missing
 * references, collects the slots and ghost renderers from them and measures the footprint. The
 * methods that need those results call it first, so they work whether or not Bind has run. The
 * looks switch child objects on and off but leave the house's state alone; the caller sets that
 * through SetState.
 */
#include "economy/HouseInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/HousePool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::HouseInstance);

namespace Quillmere::Recovered {
namespace {

template <class T>
void FindChildIfMissing(engine::Ref<T>& ref, const engine::Transform& root, const char* name) {
  if (ref) return;
  engine::Transform* child = root.FindChild(name);
  if (!child) return;
  if constexpr (std::is_same_v<T, engine::Transform>)
    ref = child;
  else
    ref = &child->GetGameObject();
}

}  // namespace

HousePool* HouseInstance::Pool() const {
  return pool.Get();
}

void HouseInstance::Prepare() {
  if (prepared) return;
  prepared = true;
  const engine::Transform& root = GetTransform();
  FindChildIfMissing(ghostVisual, root, "Visual_Ghost");
  FindChildIfMissing(builtVisual, root, "Visual_Built");
  FindChildIfMissing(solidColliders, root, "SolidColliders");
  FindChildIfMissing(entrance, root, "Entrance");
  FindChildIfMissing(sleepSlotsRoot, root, "SleepSlots");

  slots.clear();
  // Child order becomes the slot index, so reordering the points in the scene changes which place
  // an index means.
  if (const engine::Transform* slotRoot = sleepSlotsRoot.Get())
    for (engine::Transform* child : slotRoot->Children()) slots.emplace_back(child);

  ghostRenderers.clear();
  if (const engine::GameObject* ghost = ghostVisual.Get()) {
    std::vector<engine::MeshVisual*> found;
    ghost->GetComponentsInChildren(found, true);
    for (engine::MeshVisual* visual : found) ghostRenderers.emplace_back(visual);
  }
  MeasureFootprint();
}

void HouseInstance::MeasureFootprint() {
  std::vector<engine::BoxCollider*> boxes;
  // Inactive boxes count too, since the colliders may be switched off when the house is measured.
  if (const engine::GameObject* solids = solidColliders.Get())
    solids->GetComponentsInChildren(boxes, true);
  if (boxes.empty()) {
    halfExtents = data ? data->footprint * 0.5f : kDefaultHalfExtents;
    return;
  }
  const engine::Transform& house = GetTransform();
  // The bounds start inside out, so the first corner sets all four.
  float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
  float minZ = minX, maxZ = -minX;
  for (const engine::BoxCollider* box : boxes) {
    const engine::Transform& space = box->GetTransform();
    const engine::Vec3 half = box->Size() * 0.5f;
    // The three bits of the number choose the signs of x, y and z, so 5 is (+, -, +). All eight
    // corners are needed because a box turned within the house can reach furthest with any of
    // them.
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                              (corner & 4) ? 1.0f : -1.0f);
      // Goes through world space into the house's own axes, so the result does not depend on where
      // the house stands or how it is turned.
      const engine::Vec3 local =
          house.InverseTransformPoint(space.TransformPoint(box->Center() + half * sign));
      minX = std::min(minX, local.x);
      maxX = std::max(maxX, local.x);
      minZ = std::min(minZ, local.z);
      maxZ = std::max(maxZ, local.z);
    }
  }
  // The longer reach counts for both sides: walls from x = -1 to x = 3 give a half width of 3, a
  // rectangle wider than the walls but still centred on the origin.
  halfExtents = {std::max(std::abs(minX), std::abs(maxX)),
                 std::max(std::abs(minZ), std::abs(maxZ))};
}

void HouseInstance::Bind(HousePool* owner, int32_t index,
                         const engine::AssetRef<HouseData>& poolData) {
  pool = owner;
  poolIndex = index;
  if (!data) data = poolData;
  Prepare();
}

engine::Vec2 HouseInstance::HalfExtents() {
  Prepare();
  return halfExtents;
}

int32_t HouseInstance::Capacity() {
  Prepare();
  const auto points = int32_t(slots.size());
  // With 4 points, a type capacity of 6 gives 4 and a negative one gives 0.
  return std::clamp(data ? data->capacity : points, 0, points);
}

bool HouseInstance::TryGetSlot(int32_t index, engine::Vec3& position) {
  if (index >= 0 && index < Capacity())
    if (const engine::Transform* point = slots[size_t(index)].Get()) {
      position = point->Position();
      return true;
    }
  // A slot whose point no longer exists ends here too, not just an index out of range.
  position = GetTransform().Position();
  return false;
}

bool HouseInstance::Owns(const engine::Collider& collider) const {
  return collider.GetTransform().IsChildOf(GetTransform());
}

float HouseInstance::Yaw() const {
  return engine::math::EulerAngles(GetTransform().Rotation()).y;
}

void HouseInstance::SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void HouseInstance::ShowGhost(const engine::Color& color) {
  Prepare();
  GetGameObject().SetActive(true);
  SetActiveIfSet(builtVisual, false);
  // With its colliders off, the ghost neither blocks the player nor stands as a wall when the
  // navigation is rebuilt.
  SetActiveIfSet(solidColliders, false);
  if (engine::Transform* door = entrance.Get()) door->GetGameObject().SetActive(false);
  SetActiveIfSet(ghostVisual, true);
  SetGhostColor(color);
}

void HouseInstance::SetGhostColor(const engine::Color& color) {
  // Each visual carries its own colour, so tinting one ghost never changes another house.
  for (const auto& visual : ghostRenderers)
    if (engine::MeshVisual* v = visual.Get()) v->color = color;
}

void HouseInstance::ShowBuilt() {
  Prepare();
  GetGameObject().SetActive(true);
  SetActiveIfSet(ghostVisual, false);
  SetActiveIfSet(builtVisual, true);
  SetActiveIfSet(solidColliders, true);
  if (engine::Transform* door = entrance.Get()) door->GetGameObject().SetActive(true);
}

void HouseInstance::Hide() {
  // The built model and the entrance keep their own flags and vanish with the root; ShowGhost and
  // ShowBuilt set these parts afresh.
  SetActiveIfSet(ghostVisual, false);
  SetActiveIfSet(solidColliders, false);
  GetGameObject().SetActive(false);
}

}  // namespace Quillmere::Recovered
