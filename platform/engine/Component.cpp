/*
 * Passes enable changes, routines and delayed calls on to the World of the component's object;
 * calls that go through GetWorld dereference the owner, so the component must be attached first.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner->GetTransform(); }
World& Component::GetWorld() const { return owner->GetWorld(); }

const char* Component::TypeName() const { return TypeRegistry::NameOf(*this); }

std::string Component::DebugName() const {
  return (owner ? owner->Name() : std::string("?")) + " (" + TypeName() + ")";
}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // In these states just the flag changes. For an inactive object, it is stored for later:
  // GameObject::Attach, for example, reads it after Awake.
  if (!owner || !owner->built || !owner->ActiveInHierarchy() || !awoken || destroyRequested) return;
  World& world = owner->GetWorld();
  // Comparing with live avoids enabling a component that is already running, or disabling one that
  // is not.
  if (value && !live) world.EnableComponent(*this);
  else if (!value && live) world.DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (!handle.IsNull()) GetWorld().StopRoutine(handle);
  // Cleared even if the routine had already ended, so the caller's handle reads as null
  // afterwards.
  handle = {};
}

void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }

bool Component::IsRunning(RoutineHandle handle) const {
  return !handle.IsNull() && GetWorld().IsRoutineRunning(handle);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
  GetWorld().AddInvoke(*this, name, delay, std::move(call));
}
void Component::CancelInvoke(std::string_view name) { GetWorld().CancelInvokes(*this, name); }
// No name given means the calls of every name.
void Component::CancelInvoke() { GetWorld().CancelInvokes(*this, std::nullopt); }
bool Component::IsInvoking(std::string_view name) const { return GetWorld().IsInvoking(*this, name); }

}  // namespace engine
