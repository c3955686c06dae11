/*
 * Runs a world's frames and owns what lives in it: objects, components, scenes, systems, routines
 * and delayed calls. StepWith is the spine: queued starts feed the update list, the update passes
 * and timers run, and only then are objects freed and scenes swapped. Callbacks may create, switch
 * or destroy objects in the middle of a pass, so much of the code walks lists by index, or copies
 * handles first and resolves each one just before use. Removal during a pass is mostly a mark (a
 * blanked slot, a stopped or cancelled flag), with the erasing left to a fixed later point.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Log.h"

namespace engine {
namespace {
// Worlds nest like a stack: each keeps the one it displaced in previousCurrent, and StepWith puts
// the stepped world here for the length of its frame.
World* currentWorld = nullptr;
}

// The depth counter lets a system's hook start another loop over the systems. While it is above
// zero AddSystem does not touch the list, so neither loop sees it grow or get reordered.
template <class F>
void World::ForEachSystem(F&& f) {
  ++systemLoopDepth;
  for (size_t i = 0; i < systems.size(); ++i) f(systems[i].get());
  // Only the outermost loop merges the newcomers. An inner loop doing so would reorder the list
  // under the outer index, and a system could run twice or be passed over.
  if (--systemLoopDepth == 0 && !systemsAddedWhileRunning.empty()) {
    auto added = std::move(systemsAddedWhileRunning);
    systemsAddedWhileRunning.clear();
    for (auto& s : added) {
      systems.push_back(std::move(s));
    }
    // Stable, so systems with equal Order() keep the order in which they were added.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
  }
}

World::World(WorldOptions options) : previousCurrent(currentWorld) {
  if (options.orderSeed) {
    shuffle = true;
    orderRng.Seed(*options.orderSeed);
  }
  // Held apart from `scenes`, which is why a replacing load, which unloads everything in that
  // list, leaves these objects alone.
  persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent->loaded = true;
  currentWorld = this;
}

World::~World() {
  // Scene teardown still runs OnDisable and OnDestroy, newest scene first, persistent last.
  while (!scenes.empty()) UnloadScene(*scenes.back());
  // A copy, because DestroyNow erases each root from persistent->roots as it goes.
  std::vector<Transform*> roots = persistent->roots;
  for (Transform* t : roots) DestroyNow(t->GetGameObject());
  routines.clear();
  invokes.clear();
  // Systems go after the objects, since an OnDisable or OnDestroy above may still look one up.
  systems.clear();
  systemIndex.clear();
  // If another world is current by now, it stays current.
  if (currentWorld == this) currentWorld = previousCurrent;
}

World* World::Current() {
  return currentWorld;
}

// ---------------------------------------------------------------- frames

void World::Step(float realDt) {
  // With a time scale of 0.5, a realDt of 0.02 advances game time by 0.01 and unscaled time by
  // 0.02.
  StepWith(realDt * time.timeScale, realDt);
}

// The order of the calls below is the contract that components and systems rely on. inFrame stays
// true to the very end, so a LoadScene from any hook is queued; one made in EndFrame comes after
// ProcessPendingLoads and waits for the next frame.
void World::StepWith(float scaledDt, float realDt) {
  assert(!inFrame && "World::Step is not re-entrant");
  World* previous = currentWorld;
  currentWorld = this;
  inFrame = true;
  time.deltaTime = scaledDt;
  time.unscaledDeltaTime = realDt;
  time.time += scaledDt;
  time.unscaledTime += realDt;

  ForEachSystem([&](System* s) { s->EarlyUpdate(*this); });
  RunStarts();

  // Fixed steps accumulate scaled time; while paused none run.
  fixedAccumulator += scaledDt;
  int fixedSteps = 0;
  // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the
  // next frame.
  while (fixedAccumulator >= time.fixedDeltaTime && fixedSteps < kMaxFixedStepsPerFrame) {
    fixedAccumulator -= time.fixedDeltaTime;
    ++fixedSteps;
    ForEachSystem([&](System* s) { s->FixedUpdate(*this, time.fixedDeltaTime); });
  }
  // Without the cap, slow fixed steps would lengthen the next frame and call for still more of
  // them. At a step of 0.02, a stall of one second runs 8 steps (0.16) and drops the other 0.84.
  if (fixedSteps == kMaxFixedStepsPerFrame) fixedAccumulator = 0;  // drop a long stall

  RunUpdates(false);
  TickRoutines();
  TickInvokes();
  ForEachSystem([&](System* s) { s->Update(*this); });
  RunUpdates(true);
  ForEachSystem([&](System* s) { s->LateUpdate(*this); });

  // Objects destroyed this frame go before any load, so a new scene's Awake does not find them.
  FlushDestroyed();
  ProcessPendingLoads();
  ForEachSystem([&](System* s) { s->EndFrame(*this); });

  // Holes are closed only here, outside the component passes, because closing them changes slot
  // numbers that RunUpdates holds. Each component's updateSlot must then be renumbered, or a later
  // removal would blank someone else's entry.
  if (updateListHasHoles) {
    std::erase_if(updateList, [](const UpdateEntry& e) { return !e.component; });
    for (size_t i = 0; i < updateList.size(); ++i) updateList[i].component->updateSlot = int(i);
    updateListHasHoles = false;
  }
  ++time.frameCount;
  inFrame = false;
  currentWorld = previous ? previous : this;
}

// Fills `order` with 0 to count-1, and permutes it only when the world was given a seed.
void World::CollectOrder(size_t count) {
  order.resize(count);
  for (size_t i = 0; i < count; ++i) order[i] = uint32_t(i);
  if (shuffle) orderRng.Shuffle(std::span<uint32_t>(order));
}

void World::RunStarts() {
  // Starts queued by other Starts run in this same pass.
  size_t begin = 0;
  // Works in batches: [begin, end) is what was queued when the batch began, and starts added
  // meanwhile form the next batch. With 3 queued and 2 more added by them, the batches are [0, 3)
  // and [3, 5).
  while (begin < startQueue.size()) {
    const size_t end = startQueue.size();
    if (shuffle)
      orderRng.Shuffle(std::span<Handle>(startQueue).subspan(begin, end - begin));
    for (size_t i = begin; i < end; ++i) {
      auto* c = static_cast<Component*>(Object::Resolve(startQueue[i]));
      if (!c) continue;
      // Cleared even when the start is skipped below, so a component that was switched off before
      // its Start can be queued again when it is next enabled.
      c->startQueued = false;
      if (!c->live || c->started || c->destroyRequested) continue;
      c->started = true;
      c->Start();
      // Joining the list only after Start keeps Update from running first. The check is needed
      // because Start may have disabled the component.
      if (c->live) AddToUpdateList(*c);
    }
    begin = end;
  }
  startQueue.clear();
}

void World::RunUpdates(bool late) {
  const size_t count = updateList.size();  // components listed during the pass wait a frame
  CollectOrder(count);
  const uint8_t phase = late ? kInheritsLateUpdate : kInheritsUpdate;
  // Slots with nothing to run in this phase, ever, leave the order first, without a branch each
  // (most slots are such, in no pattern a branch could learn). Only a slot's own call marks it,
  // and each slot comes once, so the pass runs exactly what checking each in turn would.
  runnable.resize(count);
  size_t runs = 0;
  // The slot is written each time, but `runs` moves on only if it is to be kept, so a rejected
  // slot is overwritten by the next. With order 2, 0, 1 and slot 0 marked, runnable ends as 2, 1
  // and runs is 2.
  for (size_t k = 0; k < count; ++k) {
    const uint32_t slot = order[k];
    runnable[runs] = slot;
    runs += (updateList[slot].inherited & phase) == 0;
  }
  for (size_t k = 0; k < runs; ++k) {
    const uint32_t slot = runnable[k];
    Component* c = updateList[slot].component;
    // An earlier call in this pass may have disabled the component, which blanks its slot.
    if (!c || !c->live) continue;
    // Reset before the call and read after it, so the flag speaks for this call alone.
    c->ranInheritedPhase = false;
    if (late)
      c->LateUpdate();
    else
      c->Update();
    // By index: the call may have listed other components, moving the list.
    if (c->ranInheritedPhase) updateList[slot].inherited |= phase;
  }
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, bool active, Scene* scene) {
  // With no scene given and none active, an "Untitled" one is made and becomes the active scene.
  if (!scene) scene = activeScene ? activeScene : &CreateScene("Untitled");
  objects.push_back(std::make_unique<GameObject>(*this, *scene, std::move(name)));
  GameObject& go = *objects.back();
  // Lets DestroyNow find the owning entry in `objects` without a search; it must be kept right
  // whenever entries move.
  go.worldSlot = objects.size() - 1;
  go.activeSelf = active;
  scene->roots.push_back(&go.transform);
  go.built = true;
  RefreshActivation(go);
  return go;
}

// Brings activeInHierarchy in line with the object's own flag and its parent's state, and runs
// callbacks only if the result changed. An object with activeSelf true under an inactive parent
// stays inactive.
void World::RefreshActivation(GameObject& go) {
  if (go.destroyRequested && !go.built) return;
  const Transform* parent = go.transform.Parent();
  const bool parentActive = parent ? parent->GetGameObject().activeInHierarchy : true;
  const bool shouldBeActive = go.activeSelf && parentActive;
  if (shouldBeActive == go.activeInHierarchy) return;
  if (shouldBeActive)
    ActivateSubtree(go);
  else
    DeactivateSubtree(go);
}

// The scratch lists of one activation level, handed back when the level ends.
class World::ScratchLease {
 public:
  explicit ScratchLease(World& w) : world(w) {
    // Level 0 uses set 0, and a switch made from inside a callback takes set 1. The sets sit
    // behind unique_ptr, so adding one does not move the lists an outer level is still using.
    if (world.activationDepth == world.activationScratch.size())
      world.activationScratch.push_back(std::make_unique<ActivationScratch>());
    scratch = world.activationScratch[world.activationDepth++].get();
    // Clearing keeps the capacity, which is what makes the reuse free of allocation.
    scratch->stack.clear();
    scratch->components.clear();
  }
  ~ScratchLease() { --world.activationDepth; }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  ActivationScratch& operator*() const { return *scratch; }

 private:
  World& world;
  ActivationScratch* scratch;
};

// Three passes: flag the subtree active and gather its components, then run each due Awake, then
// each due OnEnable. So an OnEnable can count on its peers in the subtree having had their Awake.
void World::ActivateSubtree(GameObject& root) {
  const ScratchLease lease(*this);
  std::vector<Handle>& comps = (*lease).components;
  std::vector<GameObject*>& stack = (*lease).stack;
  stack.push_back(&root);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // An unbuilt object also hides its children from the walk, so loaders can link a hierarchy
    // without waking part of it.
    if (!go->built) continue;
    go->activeInHierarchy = true;
    for (const auto& c : go->components) comps.push_back(c->GetHandle());
    // Reverse push keeps pre-order for the children.
    const auto& kids = go->transform.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if ((*it)->GetGameObject().activeSelf) stack.push_back(&(*it)->GetGameObject());
  }
  if (shuffle) orderRng.Shuffle(std::span<Handle>(comps));
  for (Handle h : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    // Everything is checked again at its turn, since an earlier Awake may have destroyed this
    // component, switched its object off or already woken it through a nested activation.
    if (c && !c->awoken && c->owner->activeInHierarchy && !c->destroyRequested) AwakeComponent(*c);
  }
  for (Handle h : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (c && c->enabled && !c->live && c->awoken && c->owner->activeInHierarchy &&
        !c->destroyRequested)
      EnableComponent(*c);
  }
}

// Flags the whole subtree inactive before the first OnDisable, so callbacks see the final state.
void World::DeactivateSubtree(GameObject& root) {
  const ScratchLease lease(*this);
  std::vector<Handle>& handles = (*lease).components;
  std::vector<GameObject*>& stack = (*lease).stack;
  stack.push_back(&root);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // A branch that is already inactive has had its callbacks, so it is passed over whole.
    if (!go->activeInHierarchy) continue;
    go->activeInHierarchy = false;
    for (const auto& c : go->components) handles.push_back(c->GetHandle());
    for (Transform* t : go->transform.Children()) stack.push_back(&t->GetGameObject());
  }
  for (Handle h : handles) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c) continue;
    // Routines stop even for a component that was disabled on an active object. Delayed calls are
    // left pending here; the destroy paths cancel them.
    StopRoutinesOf(*c);
    if (c->live) DisableComponent(*c);
  }
}

void World::AwakeComponent(Component& c) {
  // Set before the call, so a nested activation from inside Awake does not run it a second time.
  c.awoken = true;
  c.Awake();
}

void World::EnableComponent(Component& c) {
  c.live = true;
  c.OnEnable();
  if (!c.live) return;  // OnEnable turned it off again
  // The first enabling goes through the start queue; later ones rejoin the update list directly,
  // so Start runs once.
  if (!c.started)
    QueueStart(c);
  else
    AddToUpdateList(c);
}

void World::DisableComponent(Component& c) {
  // Off the list and not live before the callback, so an OnDisable that switches things again
  // finds consistent state.
  c.live = false;
  RemoveFromUpdateList(c);
  c.OnDisable();
}

void World::QueueStart(Component& c) {
  // Switching off and on again before Start has run leaves a single entry in the queue.
  if (c.startQueued) return;
  c.startQueued = true;
  startQueue.push_back(c.GetHandle());
}

void World::AddToUpdateList(Component& c) {
  // A negative updateSlot means the component is not listed.
  if (c.updateSlot >= 0) return;
  c.updateSlot = int(updateList.size());
  updateList.push_back({&c, 0});
  // The phase's permutation grows with the list, not later when a frame first needs the room.
  if (order.capacity() < updateList.capacity()) {
    order.reserve(updateList.capacity());
    runnable.reserve(updateList.capacity());
  }
}

void World::RemoveFromUpdateList(Component& c) {
  if (c.updateSlot < 0) return;
  // Blanked rather than erased: erasing would shift later entries and make their updateSlot, and
  // the slots a running pass holds, wrong.
  updateList[size_t(c.updateSlot)] = {};
  c.updateSlot = -1;
  updateListHasHoles = true;
}

void World::Destroy(GameObject& go) {
  if (go.destroyRequested) return;
  go.destroyRequested = true;
  destroyQueue.push_back(go.GetHandle());
}

// From here on Awake, enabling and Start are refused, but a component that is live and listed
// keeps updating until FlushDestroyed reaches it.
void World::Destroy(Component& c) {
  if (c.destroyRequested) return;
  c.destroyRequested = true;
  destroyQueue.push_back(c.GetHandle());
}

// Does not return early for an object already queued. Its handle stays in destroyQueue, and the
// flush skips it once it no longer resolves.
void World::DestroyImmediate(GameObject& go) {
  go.destroyRequested = true;
  DestroyNow(go);
}

void World::FlushDestroyed() {
  // Destruction callbacks may destroy more; keep going until nothing is queued.
  while (!destroyQueue.empty()) {
    // Swapped out first, because callbacks append to destroyQueue while the batch is walked.
    std::vector<Handle> batch;
    batch.swap(destroyQueue);
    for (Handle h : batch) {
      Object* o = Object::Resolve(h);
      // A child queued along with its parent is already gone when its own turn comes.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
  }
}

// The order matters: the subtree is flagged, its live components get OnDisable, then those that
// awoke get OnDestroy, and only then is memory freed. Callbacks can therefore still reach the
// other objects of the subtree.
void World::DestroyNow(GameObject& root) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->destroyRequested = true;
    subtree.push_back(go);
    for (Transform* t : go->transform.Children()) stack.push_back(&t->GetGameObject());
  }
  std::vector<Handle> comps;
  for (GameObject* go : subtree)
    for (const auto& c : go->components) comps.push_back(c->GetHandle());
  for (Handle h : comps)
    if (auto* c = static_cast<Component*>(Object::Resolve(h))) {
      c->destroyRequested = true;
      StopRoutinesOf(*c);
      CancelInvokes(*c, std::nullopt);
      if (c->live) DisableComponent(*c);
    }
  // A component whose Awake has not run gets no OnDestroy, and clearing the flag before the call
  // keeps it from coming twice.
  for (Handle h : comps)
    if (auto* c = static_cast<Component*>(Object::Resolve(h)); c && c->awoken) {
      c->awoken = false;
      c->OnDestroy();
    }
  for (GameObject* go : subtree) go->activeInHierarchy = false;

  if (root.transform.Parent())
    root.transform.DetachFromParent();
  else
    std::erase(root.scene->roots, &root.transform);

  // Free children before parents so nothing points at freed memory while it goes.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    // A callback above may have put the component back on the list, which would leave a dangling
    // pointer there.
    for (const auto& c : go->components) RemoveFromUpdateList(*c);
    const size_t slot = go->worldSlot;
    assert(objects[slot].get() == go);
    // Swap and pop: with 5 objects and slot 1 to free, the object in slot 4 moves to slot 1, takes
    // worldSlot 1, and the last entry is dropped. The order of `objects` therefore means nothing.
    if (slot != objects.size() - 1) {
      std::swap(objects[slot], objects.back());
      objects[slot]->worldSlot = slot;
    }
    objects.pop_back();
  }
}

void World::DestroyComponentNow(Component& c) {
  c.destroyRequested = true;
  StopRoutinesOf(c);
  CancelInvokes(c, std::nullopt);
  if (c.live) DisableComponent(c);
  if (c.awoken) {
    c.awoken = false;
    c.OnDestroy();
  }
  RemoveFromUpdateList(c);
  auto& list = c.owner->components;
  // Searched for after the callbacks, since they may have changed the owner's list. The erase
  // frees the component, so `c` must not be used after it.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

// Moves the whole hierarchy that holds the object, not just the object, because a scene lists only
// roots. Each descendant's scene pointer has to follow.
void World::DontDestroyOnLoad(GameObject& go) {
  GameObject& root = go.transform.Root().GetGameObject();
  if (root.scene == persistent.get()) return;
  std::erase(root.scene->roots, &root.transform);
  persistent->roots.push_back(&root.transform);
  std::vector<Transform*> stack{&root.transform};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->GetGameObject().scene = persistent.get();
    for (Transform* c : t->Children()) stack.push_back(c);
  }
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
  scenes.push_back(std::make_unique<Scene>(std::move(name)));
  Scene& s = *scenes.back();
  s.loaded = true;
  if (!activeScene) activeScene = &s;
  return s;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes) out.push_back(s.get());
  out.push_back(persistent.get());
  return out;
}

void World::UnloadScene(Scene& scene) {
  std::vector<Transform*> roots = scene.roots;
  // Every OnDisable of the scene runs before any of its objects goes, so a component that saves
  // on disable still sees its peers under the other roots; OnDestroy follows root by root.
  std::vector<Handle> comps;
  // Filled in reverse so the first root is popped first, which gives hierarchy order.
  std::vector<Transform*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (const auto& c : t->GetGameObject().components) comps.push_back(c->GetHandle());
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  for (Handle h : comps)
    if (auto* c = static_cast<Component*>(Object::Resolve(h)); c && c->live) DisableComponent(*c);
  for (Transform* t : roots)
    if (Object::Resolve(t->GetHandle())) DestroyNow(t->GetGameObject());
  scene.loaded = false;
  if (activeScene == &scene) activeScene = nullptr;
  // Frees the scene, so `scene` must not be used after this line. The oldest scene left then
  // becomes active, if there is one.
  std::erase_if(scenes, [&](const auto& s) { return s.get() == &scene; });
  if (!activeScene && !scenes.empty()) activeScene = scenes.front().get();
}

bool World::LoadScene(std::string_view name) {
  // Unloading in mid-frame would free components the current pass still has to visit. True here
  // means queued, not loaded: a later failure shows only in the log and in LastSceneError.
  if (inFrame) {
    pendingLoads.push_back({std::string(name), false, nullptr});
    return true;
  }
  return DoLoadScene(std::string(name), false);
}

bool World::LoadSceneAdditive(std::string_view name) {
  if (inFrame) {
    pendingLoads.push_back({std::string(name), true, nullptr});
    return true;
  }
  return DoLoadScene(std::string(name), true);
}

std::shared_ptr<AsyncSceneLoad> World::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncSceneLoad>();
  op->sceneName = std::string(name);
  op->progress = 0.9f;
  // Queued even between frames, and as a replacing load. Nothing is built until
  // ProcessPendingLoads takes the entry, and progress stands at 0.9 until then.
  pendingLoads.push_back({op->sceneName, false, op});
  return op;
}

void World::ProcessPendingLoads() {
  if (pendingLoads.empty()) return;
  std::vector<PendingLoad> keep;
  std::vector<PendingLoad> run;
  for (auto& p : pendingLoads) {
    if (p.async && !p.async->allowSceneActivation)
      keep.push_back(std::move(p));
    else
      run.push_back(std::move(p));
  }
  // Put back before any load runs, so a load requested from a callback joins this list and waits
  // for the next frame.
  pendingLoads = std::move(keep);
  for (auto& p : run) {
    const bool ok = DoLoadScene(p.name, p.additive);
    if (p.async) {
      p.async->done = true;
      p.async->failed = !ok;
      // A failed load is done as well, with progress left at 0.9, so callers must check Failed()
      // and not progress alone.
      p.async->progress = ok ? 1.0f : p.async->progress;
    }
  }
}

void World::ActivateLoadedScene(Scene& scene, const std::vector<GameObject*>& built) {
  // All Awake/OnEnable of the scene first (Start waits for the next frame), then the signal.
  for (GameObject* go : built) go->built = true;
  // Handles rather than pointers, since an Awake under one root may destroy another root before
  // its turn.
  std::vector<Handle> roots;
  for (Transform* t : scene.roots) roots.push_back(t->GetHandle());
  for (Handle h : roots)
    if (auto* t = static_cast<Transform*>(Object::Resolve(h)))
      RefreshActivation(t->GetGameObject());
  ForEachSystem([&](System* s) { s->OnSceneLoaded(*this, scene); });
  sceneLoaded.Raise(scene.Name());
}

// ---------------------------------------------------------------- lookups

namespace {
// Depth first, each object before its children; false once `visit` asks to stop. Walked by
// recursion rather than with a stack of its own, so a lookup allocates nothing.
bool VisitSubtree(Transform& t, const std::function<bool(GameObject&)>& visit) {
  if (!visit(t.GetGameObject())) return false;
  const auto& kids = t.Children();
  for (size_t i = 0; i < kids.size(); ++i)
    if (!VisitSubtree(*kids[i], visit)) return false;
  return true;
}

bool VisitScene(const Scene& scene, const std::function<bool(GameObject&)>& visit) {
  for (size_t i = 0; i < scene.Roots().size(); ++i)
    if (!VisitSubtree(*scene.Roots()[i], visit)) return false;
  return true;
}
}  // namespace

void World::VisitObjects(const std::function<bool(GameObject&)>& visit) const {
  for (const auto& scene : scenes)
    if (!VisitScene(*scene, visit)) return;
  VisitScene(*persistent, visit);
}

// "/A/B/C" loses its slash, A is matched against the roots, then B and C are looked up as children
// in turn. If the path breaks off under one root, the next root of the same name is tried.
// Inactive objects are found too.
GameObject* World::FindObjectByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Scene* scene : LoadedScenes()) {
    for (Transform* root : scene->roots) {
      if (root->GetGameObject().Name() != rootName) continue;
      Transform* t = root;
      // With no slash, or with one at the very end, nothing is left to descend and the root itself
      // is the result.
      std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
      while (t && !rest.empty()) {
        const size_t next = rest.find('/');
        t = t->FindChild(rest.substr(0, next));
        rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
      }
      if (t) return &t->GetGameObject();
    }
  }
  return nullptr;
}

GameObject* World::FindObjectByName(std::string_view name) const {
  GameObject* found = nullptr;
  VisitObjects([&](GameObject& go) {
    if (go.Name() != name) return true;
    found = &go;
    return false;
  });
  return found;
}

// ---------------------------------------------------------------- application events

namespace {
// Handles are gathered before the first call, so components created by a callback are not visited,
// and ones it destroyed or disabled are skipped at their turn.
template <class F>
void ForEachComponent(World& world, F&& f) {
  std::vector<Handle> handles;
  world.VisitObjects([&](GameObject& go) {
    for (const auto& c : go.Components()) handles.push_back(c->GetHandle());
    return true;
  });
  for (Handle h : handles)
    if (auto* c = static_cast<Component*>(Object::Resolve(h)); c && c->IsActiveAndEnabled()) f(*c);
}
}  // namespace

void World::SendApplicationFocus(bool focused) {
  ForEachComponent(*this, [&](Component& c) { c.OnApplicationFocus(focused); });
}

void World::SendApplicationPause(bool paused) {
  ForEachComponent(*this, [&](Component& c) { c.OnApplicationPause(paused); });
}

void World::Quit() {
  if (quitRequested) return;
  // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once.
  quitRequested = true;
  ForEachComponent(*this, [&](Component& c) { c.OnApplicationQuit(); });
  quitting.Raise();
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  if (!owner.GetGameObject().ActiveInHierarchy() || owner.IsDestroyed()) {
    Log::Warning("A routine cannot start while its object is inactive.", &owner);
    return {};
  }
  const uint64_t id = nextRoutineId++;
  // Stored before its first run, so the routine can already be found and stopped by its own code.
  // The handle is taken out before resuming, because a routine that starts another may move the
  // list.
  routines.push_back(RoutineEntry{id, owner.GetHandle(), std::move(routine)});
  Routine::Handle top = routines.back().routine.Leaf();
  top.resume();  // runs synchronously to the first wait
  return RoutineHandle{id};
}

void World::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines)
    if (e.id == handle.id) e.stopped = true;
}

void World::StopRoutinesOf(const Component& owner) {
  const Handle h = owner.GetHandle();
  for (auto& e : routines)
    if (e.owner == h) e.stopped = true;
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
  for (const auto& e : routines)
    if (e.id == handle.id) return !e.stopped && !e.routine.Done();
  return false;
}

void World::TickRoutines() {
  // Routines started during this pass have already run to their first wait, so they are first
  // polled next frame.
  const size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    if (routines[i].stopped || routines[i].routine.Done()) continue;
    if (!Object::Resolve(routines[i].owner)) {
      routines[i].stopped = true;
      continue;
    }
    Routine::Handle leaf = routines[i].routine.Leaf();
    if (leaf && Routine::Ready(leaf.promise(), *this)) leaf.resume();
  }
  // Frames are freed here, when none of them is running.
  std::erase_if(routines, [](const RoutineEntry& e) { return e.stopped || e.routine.Done(); });
}

void World::AddInvoke(Component& owner, std::string_view name, float delay,
                      std::function<void()> call) {
  invokes.push_back(
      InvokeEntry{owner.GetHandle(), std::string(name), time.time + delay, std::move(call)});
}

// Without a name, everything pending for the owner is cancelled. Entries are only marked, so a
// delayed call may cancel others while TickInvokes walks the list.
void World::CancelInvokes(const Component& owner, std::optional<std::string_view> name) {
  for (auto& e : invokes)
    if (e.owner == owner.GetHandle() && (!name || e.name == *name)) e.cancelled = true;
}

bool World::IsInvoking(const Component& owner, std::string_view name) const {
  for (const auto& e : invokes)
    if (!e.cancelled && e.owner == owner.GetHandle() && e.name == name) return true;
  return false;
}

void World::TickInvokes() {
  // A call added by another call waits for the next frame, even with no delay. Due calls fire in
  // the order they were added, not by fireAt: at time 5, one due at 4.9 runs before one due at 4.5
  // that was added later.
  const size_t count = invokes.size();
  for (size_t i = 0; i < count; ++i) {
    if (invokes[i].cancelled || invokes[i].fireAt > time.time) continue;
    // Marked before it runs, so IsInvoking is already false inside the call, and a call that adds
    // itself again makes a fresh entry.
    invokes[i].cancelled = true;
    if (!Object::Resolve(invokes[i].owner)) continue;
    auto call = std::move(invokes[i].call);  // the list may grow during the call
    call();
  }
  std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- systems

void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
  // Indexed at once, even if it joins the list later, so a second GetSystem in the same hook
  // returns this one instead of making another.
  systemIndex[type] = system.get();
  // A system made from inside another system's hook joins once that loop is over.
  if (systemLoopDepth > 0) {
    systemsAddedWhileRunning.push_back(std::move(system));
    return;
  }
  systems.push_back(std::move(system));
  std::stable_sort(systems.begin(), systems.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

}  // namespace engine

// ---------------------------------------------------------------- data loading

#include "platform/engine/SceneBuilder.h"

namespace engine {

GameObject& World::CreateUnbuilt(Scene& scene, std::string name, Transform* parent) {
  objects.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
  GameObject& go = *objects.back();
  go.worldSlot = objects.size() - 1;
  go.built = false;
  if (parent) {
    // A parent's scene wins over the `scene` argument, so a hierarchy does not span two scenes.
    go.scene = &parent->GetGameObject().GetScene();
    go.transform.parent = parent;
    parent->children.push_back(&go.transform);
  } else {
    scene.roots.push_back(&go.transform);
  }
  return go;
}

// Destroys only the topmost objects of the list, as DestroyNow takes their descendants along. No
// component here has awoken or gone live, so the callbacks there are skipped.
void World::DiscardUnbuilt(const std::vector<GameObject*>& built) {
  std::vector<Handle> roots;
  for (GameObject* go : built) {
    const Transform* p = go->transform.Parent();
    const bool parentBuilt =
        p && std::find(built.begin(), built.end(), &p->GetGameObject()) != built.end();
    if (!parentBuilt) roots.push_back(go->GetHandle());
  }
  for (Handle h : roots)
    if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) DestroyNow(*go);
}

bool World::DoLoadScene(const std::string& name, bool additive) {
  auto scene = std::make_unique<Scene>(name);
  std::vector<GameObject*> built;
  std::string error;
  // The new scene is built before the old ones are unloaded, so a failed load leaves them in
  // place.
  if (!SceneBuilder::BuildScene(*this, *scene, name, built, error)) {
    lastSceneError = error;
    Log::Error("Scene '" + name + "' did not load: " + error);
    return false;
  }
  lastSceneError.clear();
  if (!additive)
    while (!scenes.empty()) UnloadScene(*scenes.back());
  scene->loaded = true;
  scenes.push_back(std::move(scene));
  Scene& loaded = *scenes.back();
  if (!additive || !activeScene) activeScene = &loaded;
  ActivateLoadedScene(loaded, built);
  return true;
}

GameObject* World::Instantiate(std::string_view prefabName, Transform* parent) {
  Scene* scene = parent ? &parent->GetGameObject().GetScene() : activeScene;
  if (!scene) scene = &CreateScene("Untitled");
  std::vector<GameObject*> built;
  std::string error;
  GameObject* root =
      SceneBuilder::BuildPrefab(*this, *scene, std::string(prefabName), parent, built, error);
  if (!root) {
    Log::Error("Prefab '" + std::string(prefabName) + "' did not load: " + error);
    return nullptr;
  }
  // Flagged as a whole before activation, which would otherwise stop at the first unbuilt child.
  // Awake and OnEnable then run inside this call if the root ends up active, while Start waits for
  // RunStarts.
  for (GameObject* go : built) go->built = true;
  RefreshActivation(*root);
  return root;
}

}  // namespace engine
