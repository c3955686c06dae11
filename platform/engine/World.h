#pragma once
// The running game: scenes and their objects, the frame loop, time, routines and systems.
//
// Frame order (Step):
//   1. time advances; systems' EarlyUpdate (input)
//   2. Start of components enabled since the last frame
//   3. systems' FixedUpdate at the fixed step on scaled time (physics)
//   4. components' Update; then routines and delayed calls; then systems' Update
//   5. components' LateUpdate; systems' LateUpdate
//   6. deferred destruction; pending scene loads; systems' EndFrame
// Within each component phase nothing fixes the order; a seed shuffles it to prove that.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/OrderShuffle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Signal.h"
#include "platform/engine/System.h"
#include "platform/engine/Time.h"

namespace engine {

struct WorldOptions {
  std::optional<uint32_t> orderSeed;  // shuffles component order within each phase
};

// Progress of an asynchronous scene load. The scene is read and built at once, but it is
// activated only on a frame where allowSceneActivation is true.
class AsyncSceneLoad {
 public:
  float Progress() const { return progress; }  // 0.9 while held, 1 when done
  bool IsDone() const { return done; }
  bool Failed() const { return failed; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  std::string sceneName;
  float progress = 0;
  bool done = false;
  bool failed = false;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code runs in: the most recently created one still alive.
  static World* Current();

  // ---- Frames
  void Step(float realDt);                      // scaled dt = realDt * time scale
  void StepWith(float scaledDt, float realDt);  // explicit (tests)
  TimeState& GetTime() { return time; }
  const TimeState& GetTime() const { return time; }
  bool InFrame() const { return inFrame; }

  // ---- Objects
  // New objects join the active scene (or `scene`). active=false builds it inactive, so a test can
  // add components and set fields before SetActive(true) runs their Awake.
  GameObject& CreateObject(std::string name, bool active = true, Scene* scene = nullptr);
  // Deferred to the end of the frame (immediate when called between frames and `immediate`).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  void FlushDestroyed();                       // runs deferred destruction now
  void DontDestroyOnLoad(GameObject& object);  // moves its root to the persistent scene

  // ---- Scenes
  Scene& CreateScene(std::string name);  // empty, loaded, becomes active if none is
  Scene* ActiveScene() const { return activeScene; }
  Scene& PersistentScene() { return *persistent; }
  std::vector<Scene*> LoadedScenes() const;  // in load order, persistent scene last
  // Loads data/scenes/NAME.json, replacing every scene but the persistent one. Called inside a
  // frame it happens at the end of that frame. Returns false (and logs) on a scene error.
  bool LoadScene(std::string_view name);
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
  bool LoadSceneAdditive(std::string_view name);
  void UnloadScene(Scene& scene);
  // Last scene error (file, object, field), for the headless driver and tests.
  const std::string& LastSceneError() const { return lastSceneError; }
  Signal<const std::string&> sceneLoaded;  // after its Awake/OnEnable, before any Start

  // Builds data/prefabs/NAME.json under `parent` (or at the active scene's root).
  GameObject* Instantiate(std::string_view prefabName, Transform* parent = nullptr);

  // ---- For data loaders: objects that run no lifecycle step until their scene activates.
  GameObject& CreateUnbuilt(Scene& scene, std::string name, Transform* parent);
  void DiscardUnbuilt(const std::vector<GameObject*>& built);  // runs no lifecycle step

  // ---- Lookups
  // First enabled-and-active component of T in the loaded scenes, in scene order.
  template <class T>
  T* FindFirstObjectByType() const {
    T* found = nullptr;
    VisitObjects([&](GameObject& go) {
      if (!go.ActiveInHierarchy()) return true;
      for (const auto& c : go.Components())
        if (auto* t = ComponentCast<T>(c.get()); t && c->IsActiveAndEnabled()) {
          found = t;
          return false;
        }
      return true;
    });
    return found;
  }
  // All components of T in stable scene order (hierarchy depth-first, scene load order).
  template <class T>
  std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitObjects([&](GameObject& go) {
      if (!includeInactive && !go.ActiveInHierarchy()) return true;
      for (const auto& c : go.Components())
        if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
      return true;
    });
    return out;
  }
  // "/Root/Child/Grandchild" in the loaded scenes (the leading slash is optional).
  GameObject* FindObjectByPath(std::string_view path) const;
  GameObject* FindObjectByName(std::string_view name) const;  // first in scene order
  // Visits every object depth-first in scene order until `visit` returns false.
  void VisitObjects(const std::function<bool(GameObject&)>& visit) const;
  size_t ObjectCount() const { return objects.size(); }

  // ---- Application events
  void SendApplicationFocus(bool focused);
  void SendApplicationPause(bool paused);
  void Quit();  // OnApplicationQuit everywhere, then quit handlers (flush the preference store)
  bool QuitRequested() const { return quitRequested; }
  Signal<> quitting;

  // ---- Systems
  template <class T>
  T& GetSystem() {
    auto it = systemIndex.find(std::type_index(typeid(T)));
    if (it != systemIndex.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddSystem(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systemIndex.find(std::type_index(typeid(T)));
    return it == systemIndex.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- Routines (used by Component)
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineHandle handle) const;
  void AddInvoke(Component& owner, std::string_view name, float delay, std::function<void()> call);
  void CancelInvokes(const Component& owner, std::optional<std::string_view> name);
  bool IsInvoking(const Component& owner, std::string_view name) const;

 private:
  friend class GameObject;
  friend class Component;

  struct RoutineEntry {
    uint64_t id;
    Handle owner;
    Routine routine;
    bool stopped = false;
  };
  struct InvokeEntry {
    Handle owner;
    std::string name;
    double fireAt;
    std::function<void()> call;
    bool cancelled = false;
  };
  struct PendingLoad {
    std::string name;
    bool additive = false;
    std::shared_ptr<AsyncSceneLoad> async;
  };

  // Lifecycle plumbing
  void OnObjectCreated(GameObject& go);
  void RefreshActivation(GameObject& root);
  void ActivateSubtree(GameObject& root);
  void DeactivateSubtree(GameObject& root);
  // Lists reused by (de)activation, one set per nesting level (an OnEnable may switch another
  // object), so switching objects on and off allocates nothing once warm.
  struct ActivationScratch {
    std::vector<GameObject*> stack;
    std::vector<Handle> components;
  };
  class ScratchLease;
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AwakeComponent(Component& c);
  void QueueStart(Component& c);
  void AddToUpdateList(Component& c);
  void RemoveFromUpdateList(Component& c);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void RunStarts();
  void RunUpdates(bool late);
  void TickRoutines();
  void TickInvokes();
  void ProcessPendingLoads();
  bool DoLoadScene(const std::string& name, bool additive);
  void ActivateLoadedScene(Scene& scene, const std::vector<GameObject*>& roots);
  void AddSystem(std::type_index type, std::unique_ptr<System> system);
  template <class F>
  void ForEachSystem(F&& f);
  void CollectOrder(size_t count);

  static constexpr int kMaxFixedStepsPerFrame = 8;

  TimeState time;
  double fixedAccumulator = 0;
  bool inFrame = false;
  bool quitRequested = false;
  OrderShuffle orderRng;
  bool shuffle = false;
  std::vector<std::unique_ptr<ActivationScratch>> activationScratch;
  size_t activationDepth = 0;

  std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes in load order
  std::unique_ptr<Scene> persistent;
  Scene* activeScene = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<Handle> destroyQueue;  // objects and components
  std::vector<Handle> startQueue;
  // A listed component, and the phases it was found to leave to Component's empty default:
  // the list is walked every phase, and those are passed over without touching the component.
  struct UpdateEntry {
    Component* component = nullptr;
    uint8_t inherited = 0;  // kInheritsUpdate | kInheritsLateUpdate
  };
  static constexpr uint8_t kInheritsUpdate = 1;
  static constexpr uint8_t kInheritsLateUpdate = 2;
  std::vector<UpdateEntry> updateList;
  std::vector<uint32_t> order;     // scratch permutation, reused every phase
  std::vector<uint32_t> runnable;  // the slots of the permutation that run in the phase
  bool updateListHasHoles = false;
  std::vector<RoutineEntry> routines;
  uint64_t nextRoutineId = 1;
  std::vector<InvokeEntry> invokes;
  std::vector<PendingLoad> pendingLoads;
  std::string lastSceneError;

  std::vector<std::unique_ptr<System>> systems;  // sorted by Order()
  std::vector<std::unique_ptr<System>> systemsAddedWhileRunning;
  int systemLoopDepth = 0;
  std::unordered_map<std::type_index, System*> systemIndex;

  World* previousCurrent = nullptr;
};

}  // namespace engine
