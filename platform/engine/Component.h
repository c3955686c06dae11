#pragma once
// Base of every component: lifecycle hooks, enable flag, timed routines and delayed calls.
//
// Lifecycle (driven by World):
//  - Awake when the object is first active in the hierarchy; OnEnable after it, whenever the
//    component becomes enabled on an active object (not if Awake disabled it).
//  - Start once, at the start of the next frame, before the component's first Update, and only
//    while it is enabled.
//  - Update / LateUpdate every frame while enabled and active.
//  - OnDisable when it stops being enabled-and-active; OnDestroy when destroyed (if it was awake).
//  - Deactivating the object stops the component's routines; disabling the component does not.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *owner; }
  bool HasGameObject() const { return owner != nullptr; }  // false until added to one
  Transform& GetTransform() const;
  World& GetWorld() const;
  std::string DebugName() const override;  // "ObjectName (TypeName)"
  const char* TypeName() const;            // registered name, or the C++ type name

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const { return live; }
  bool IsDestroyed() const { return destroyRequested; }

  // Timed routines (see Routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);  // resets the handle
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  // Delayed calls by name on scaled time: the same name can be pending several times.
  void Invoke(std::string_view name, float delaySeconds, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();  // all of this component's
  bool IsInvoking(std::string_view name) const;

  // Application events, sent to every component of every loaded scene.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults do nothing, and tell the world so, which then never calls them again for this
  // component: an override must not call them.
  virtual void Update() { ranInheritedPhase = true; }
  virtual void LateUpdate() { ranInheritedPhase = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;

  GameObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool live = false;  // OnEnable ran and OnDisable has not
  bool destroyRequested = false;
  bool startQueued = false;
  bool ranInheritedPhase = false;  // set by the default Update and LateUpdate
  int updateSlot = -1;             // index in the world's update list, -1 when not listed
};

}  // namespace engine
