/*
 * Assembles the family in a fixed order in one constructor: records and navigation mesh, then home
 * and Mama, then the manager with its pool on an inactive object, which is activated once its
 * references and pool entries are set. Tests change the records or components through the public
 * pointers and then step the world. The pointers don't own what they point to and are of use only
 * while the scene lives.
 */
#pragma once
// A small family world built in code: a flat 80 x 80 m navigation mesh, Mama as a bare object
// (or a stand-in that records bedtime calls), the family manager, its pool of pups and the
// tuning records, each a fresh record the test may edit. Frames step with a fixed dt.

#include <memory>
#include <string>
#include <vector>

#include "core/FamilyConfig.h"
#include "core/FoodConfig.h"
#include "core/GameConfig.h"
#include "family/FamilyMamaLink.h"
#include "family/FamilyRuntimeManager.h"
#include "family/IHouseSleepSlots.h"
#include "family/MeatCarrierRef.h"
#include "family/PupRuntimeActor.h"
#include "family/PupRuntimePool.h"
#include "family/SleepSlotRegistry.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Camera.h"

namespace familytest {

using namespace Quillmere;
using namespace Quillmere::Recovered;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;

// Mama as the family sees her: an object to follow and the two bedtime calls.
class MamaStandIn final : public engine::Component, public FamilyMamaLink {
 public:
  template <class V>
  void Fields(V&) {}
  void GoToBed() override { ++bedCalls; }
  void WakeUp() override { ++wakeCalls; }
  int bedCalls = 0;
  int wakeCalls = 0;
};

// The house manager as the family sees it: a flat list of slots with positions and warmth.
class HouseSlotsStandIn final : public engine::Component, public IHouseSleepSlots {
 public:
  template <class V>
  void Fields(V&) {}
  struct Slot {
    // When false, the slot still counts towards the capacity but has no position to give, which
    // lets a test separate the two answers.
    bool hasPlace = true;
    Vec3 position{0.0f};
    bool keepsWarm = true;
  };
  int SleepCapacity() const override { return int(slots.size()); }
  bool TryGetSleepSlot(int index, Vec3& position) const override {
    // The range tests come first because they guard the index into slots. A failed lookup sets the
    // position to zero, so no old value is left in the caller's variable.
    if (index < 0 || index >= SleepCapacity() || !slots[size_t(index)].hasPlace) {
      position = Vec3(0.0f);
      return false;
    }
    position = slots[size_t(index)].position;
    return true;
  }
  bool SlotKeepsWarm(int index) const override {
    // Doesn't look at hasPlace: a slot without a position can still be reported as warm.
    return index >= 0 && index < SleepCapacity() && slots[size_t(index)].keepsWarm;
  }
  std::vector<Slot> slots;
};

// Tests fill this with designated initializers, which must follow the order of declaration, so
// moving a field can stop them from compiling.
struct SceneOptions {
  int poolSize = 8;
  bool navMesh = true;
  bool withGameConfig = true;
  bool withFamilyConfig = true;
  bool withMama = true;
  // With zero no SleepSlotRegistry is added and the family's slots reference stays unset.
  int fireSlots = 0;
  Vec3 home{0.0f, 0.0f, 0.0f};
};

class FamilyTestScene {
 public:
  explicit FamilyTestScene(SceneOptions options = {}, engine::WorldOptions worldOptions = {})
      : world(worldOptions), options(options) {
    // A fixed seed makes random choices repeat from scene to scene. A test that wants another seed
    // has to set it after building the scene.
    engine::Random::Seed(7);
    engine::Log::Clear();
    // The carrier is shared by the whole process, so it is cleared here and again in the
    // destructor to keep one test's carrier out of the next.
    MeatCarrierRef::Set(nullptr);
    // The running number gives each scene its own record names, such as "test/GameConfig0", so
    // scenes don't collide in the asset store.
    const std::string tag = std::to_string(counter++);
    names = {"test/GameConfig" + tag, "test/FamilyConfig" + tag, "test/FoodConfig" + tag};
    gameConfig = &engine::Assets::Create<GameConfig>(names[0]);
    familyConfig = &engine::Assets::Create<FamilyConfig>(names[1]);
    foodConfig = &engine::Assets::Create<FoodConfig>(names[2]);

    if (options.navMesh) {
      engine::GameObject& ground = world.CreateObject("Ground", false);
      // The box is 1 m thick, so its centre at -0.5 puts the walkable top at height 0.
      ground.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
      ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(80, 1, 80));
      ground.AddComponent<engine::NavMeshSource>();
      ground.SetActive(true);
      // Built before Mama, the family and the pups are made, so that their agents find a mesh from
      // the start.
      world.GetSystem<engine::NavSystem>().Rebuild();
    }

    engine::GameObject& home = world.CreateObject("Home");
    home.GetTransform().SetPosition(options.home);
    if (options.withMama) {
      engine::GameObject& m = world.CreateObject("Mama");
      mamaStandIn = &m.AddComponent<MamaStandIn>();
      mama = &m.GetTransform();
    }

    // Kept inactive until the end of the constructor, so that the manager and the pool don't start
    // before they are wired up.
    engine::GameObject& familyObject = world.CreateObject("Family", false);
    family = &familyObject.AddComponent<FamilyRuntimeManager>();
    pool = &familyObject.AddComponent<PupRuntimePool>();
    family->pool = pool;
    family->mama = mama;
    family->homeAnchor = &home.GetTransform();
    // The record exists even when it isn't handed over, so the scene's gameConfig pointer stays
    // usable while the family runs without one.
    if (options.withGameConfig) family->gameConfig = gameConfig;
    if (options.withFamilyConfig) family->config = familyConfig;
    family->foodConfig = foodConfig;
    if (options.fireSlots > 0) {
      registry = &familyObject.AddComponent<SleepSlotRegistry>();
      for (int i = 0; i < options.fireSlots; ++i) {
        engine::GameObject& place = world.CreateObject("FireSlot" + std::to_string(i));
        // The places form a row from (10, 0, 10) with 1 m between them: place 2 lies at (12, 0,
        // 10).
        place.GetTransform().SetPosition(Vec3(10.0f + i, 0, 10.0f));
        registry->fireSlots.push_back(&place.GetTransform());
      }
      family->slots = registry;
    }
    // Pups come after the manager because MakePup stores the family pointer in each of them.
    for (int i = 0; i < options.poolSize; ++i) pups.push_back(&MakePup(i));
    for (PupRuntimeActor* p : pups) pool->entries.push_back(p);
    familyObject.SetActive(true);
  }

  ~FamilyTestScene() {
    MeatCarrierRef::Set(nullptr);
    for (const std::string& n : names) engine::Assets::Unload(n);
  }

  // A pool entry as the scene data makes one: inactive, with agent, body, collider and a visual.
  PupRuntimeActor& MakePup(int index) {
    engine::GameObject& go = world.CreateObject("Pup_" + std::to_string(index), false);
    go.GetTransform().SetPosition(Vec3(0.5f * index, 0, -20));
    engine::NavMeshAgent& agent = go.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.2f;
    engine::Rigidbody& body = go.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so that physics doesn't pull against the agent that moves the
    // pup.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    go.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    PupRuntimeActor& pup = go.AddComponent<PupRuntimeActor>();
    pup.family = family;
    engine::GameObject& visual = world.CreateObject("VisualSlot");
    visual.GetTransform().SetParent(&go.GetTransform(), false);
    visual.GetTransform().SetLocalPosition(Vec3(0, 0.1f, 0));
    engine::GameObject& icon = world.CreateObject("HeadIcon");
    icon.GetTransform().SetParent(&go.GetTransform(), false);
    pup.needIcon = &icon;
    return pup;
  }

  // A player camera tagged as the main one.
  engine::Transform& AddPlayerCamera(const Vec3& at) {
    engine::GameObject& go = world.CreateObject("PlayerCamera", false);
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::Camera>();
    go.SetActive(true);
    return go.GetTransform();
  }

  HouseSlotsStandIn& AddHouses(int count, bool keepsWarm, Vec3 first = Vec3(-10, 0, 5)) {
    engine::GameObject& go = world.CreateObject("Houses");
    HouseSlotsStandIn& h = go.AddComponent<HouseSlotsStandIn>();
    for (int i = 0; i < count; ++i)
      h.slots.push_back({true, first + Vec3(0.5f * i, 0, 0), keepsWarm});
    // Registered once the slots are filled, so the family meets the full capacity. Three houses
    // from the default start lie at x = -10, -9.5 and -9.
    family->SetHouses(&h);
    return h;
  }

  void Step(float seconds, float dt = kDt) {
    // Adding a half rounds to the nearest frame count, so Step(10) runs 600 frames even if the
    // float division lands just below 600.
    const int frames = int(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) world.StepWith(dt, dt);
  }
  void Frame() { world.StepWith(kDt, kDt); }

  std::vector<int> ActiveIndices() const {
    std::vector<int> out;
    // A reference that has become empty shows as -1, so a test sees the gap and doesn't
    // dereference null.
    for (const auto& ref : pool->Active()) out.push_back(ref ? ref->PoolIndex() : -1);
    return out;
  }

  engine::World world;
  SceneOptions options;
  GameConfig* gameConfig = nullptr;
  FamilyConfig* familyConfig = nullptr;
  FoodConfig* foodConfig = nullptr;
  FamilyRuntimeManager* family = nullptr;
  PupRuntimePool* pool = nullptr;
  SleepSlotRegistry* registry = nullptr;
  engine::Transform* mama = nullptr;
  MamaStandIn* mamaStandIn = nullptr;
  // Holds the whole pool in index order, including entries that are still inactive.
  std::vector<PupRuntimeActor*> pups;

 private:
  std::vector<std::string> names;
  static inline int counter = 0;
};

}  // namespace familytest
