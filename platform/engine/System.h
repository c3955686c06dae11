#pragma once
// A per-world engine service (physics, navigation, tweens, audio, UI, ...) with hooks into the
// frame. Systems are created on first use through World::GetSystem<T>().

namespace engine {

class World;
class Scene;

class System {
 public:
  virtual ~System() = default;
  // Lower runs first within each hook.
  virtual int Order() const { return 0; }
  virtual void EarlyUpdate(World&) {}              // before Start and Update (input edges)
  virtual void FixedUpdate(World&, float /*fixedDt*/) {}  // zero or more times per frame, scaled time
  virtual void Update(World&) {}                   // after components' Update and routines
  virtual void LateUpdate(World&) {}               // after components' LateUpdate
  virtual void EndFrame(World&) {}                 // after destruction (rendering reads here)
  virtual void OnSceneLoaded(World&, Scene&) {}    // after the scene's Awake/OnEnable
};

}  // namespace engine
