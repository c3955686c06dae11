#pragma once
// A small world for the houses, built in code: flat ground 80 x 80 m on the ground layer with a
// navigation mesh, the home anchor at the origin, a campfire, the player with its camera looking
// along +z, a coin wallet, and pools of ready-made houses (ghost and built looks, a solid box on
// the structures layer, an entrance and sleep-slot points). Records are fresh per scene.

#include <memory>
#include <string>
#include <vector>

#include "actions/PupCarryState.h"
#include "actions/WoodCarryController.h"
#include "core/EconomyConfig.h"
#include "core/HouseConfig.h"
#include "core/HouseData.h"
#include "economy/CoinWallet.h"
#include "economy/HouseInstance.h"
#include "economy/HouseManager.h"
#include "economy/HousePool.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"

namespace housetest {

using namespace Quillmere;
using namespace Quillmere::Recovered;
using engine::Vec3;

constexpr float kDt = 1.0f / 60;
constexpr int kGroundLayer = 8;
constexpr int kStructuresLayer = 14;

// The pup interactor as the shop sees it.
class PupHands final : public engine::Component, public PupCarryState {
 public:
  template <class V>
  void Fields(V&) {}
  bool IsCarryingPup() const override { return carrying; }
  bool carrying = false;
};

struct HouseSceneOptions {
  bool withConfig = true;
  int hutStock = 3;
  int hutSlotPoints = 8;
  int64_t coins = 100;
};

class HouseTestScene {
 public:
  explicit HouseTestScene(HouseSceneOptions o = {}) : options(o) {
    engine::Log::Clear();
    const std::string tag = std::to_string(counter++);
    hut = &engine::Assets::Create<HouseData>("test/Hut" + tag);  // the code defaults: 50 coins, 8
    cabin = &engine::Assets::Create<HouseData>("test/Cabin" + tag);
    cabin->id = cabin->displayName = "Cabin";
    cabin->price = 150;
    cabin->capacity = 16;
    config = &engine::Assets::Create<HouseConfig>("test/HouseConfig" + tag);
    config->houses = {hut, cabin};
    economy = &engine::Assets::Create<EconomyConfig>("test/HouseEconomy" + tag);
    economy->startingCoins = o.coins;

    AddGround(Vec3(0, -0.5f, 0), Vec3(80, 1, 80), engine::Quat(1, 0, 0, 0), true);
    world.GetSystem<engine::NavSystem>().Rebuild();

    home = &world.CreateObject("Home").GetTransform();
    fire = &world.CreateObject("Campfire").GetTransform();
    fire->SetPosition(Vec3(0, 0, -6));
    engine::GameObject& p = world.CreateObject("Player");
    player = &p.GetTransform();
    engine::GameObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetParent(player, false);
    eye.GetTransform().SetLocalPosition(Vec3(0, 1.6f, 0));
    camera = &eye.AddComponent<engine::Camera>();
    hands = &p.AddComponent<PupHands>();
    // Read for its carried and burning state only, so it never needs to wake.
    wood = &world.CreateObject("WoodHands", false).AddComponent<WoodCarryController>();

    engine::GameObject& w = world.CreateObject("Wallet", false);
    wallet = &w.AddComponent<CoinWallet>();
    wallet->economy = economy;
    w.SetActive(true);

    hutPool = &MakePool("HousePool_Hut", hut, o.hutStock, o.hutSlotPoints);
    cabinPool = &MakePool("HousePool_Cabin", cabin, 1, 16);

    engine::GameObject& m = world.CreateObject("Houses", false);
    manager = &m.AddComponent<HouseManager>();
    if (o.withConfig) manager->config = config;
    manager->pools = {hutPool, cabinPool};
    manager->homeAnchor = home;
    manager->campfire = fire;
    manager->wallet = wallet;
    manager->player = player;
    manager->aimCamera = camera;
    manager->pupInteractor = hands;
    manager->woodCarry = wood;
  }

  // Wakes the manager and runs its first frame (the load).
  void Start() {
    manager->GetGameObject().SetActive(true);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.StepWith(kDt, kDt);
  }

  engine::GameObject& AddGround(const Vec3& at, const Vec3& size, const engine::Quat& rotation,
                                bool walkable) {
    engine::GameObject& g = world.CreateObject("Ground", false);
    g.SetLayer(kGroundLayer);
    g.GetTransform().SetPositionAndRotation(at, rotation);
    g.AddComponent<engine::BoxCollider>().SetSize(size);
    if (walkable) g.AddComponent<engine::NavMeshSource>();
    g.SetActive(true);
    return g;
  }

  HousePool& MakePool(const std::string& name, HouseData* type, int stock, int slotPoints) {
    engine::GameObject& poolObject = world.CreateObject(name);
    for (int i = 0; i < stock; ++i)
      MakeHouse(poolObject, name + "_" + std::to_string(i), slotPoints);
    HousePool& pool = poolObject.AddComponent<HousePool>();
    pool.data = type;
    return pool;
  }

  // A 3 x 3 m house: one solid box, the door 0.8 m in front of its front wall.
  static HouseInstance& MakeHouse(engine::GameObject& pool, const std::string& name,
                                  int slotPoints) {
    engine::World& w = *engine::World::Current();
    engine::GameObject& h = w.CreateObject(name, false);
    h.GetTransform().SetParent(&pool.GetTransform(), false);
    const auto child = [&](const char* childName,
                           engine::Transform& parent) -> engine::GameObject& {
      engine::GameObject& c = w.CreateObject(childName);
      c.GetTransform().SetParent(&parent, false);
      return c;
    };
    child("Visual_Ghost", h.GetTransform()).AddComponent<engine::MeshVisual>();
    child("Visual_Built", h.GetTransform()).AddComponent<engine::MeshVisual>();
    engine::GameObject& solids = child("SolidColliders", h.GetTransform());
    engine::GameObject& wall = child("Walls", solids.GetTransform());
    wall.SetLayer(kStructuresLayer);
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.SetSize(Vec3(3, 2.6f, 3));
    box.SetCenter(Vec3(0, 1.3f, 0));
    child("Entrance", h.GetTransform()).GetTransform().SetLocalPosition(Vec3(0, 0, 2.3f));
    engine::GameObject& slotRoot = child("SleepSlots", h.GetTransform());
    for (int i = 0; i < slotPoints; ++i)
      child(("Slot_" + std::to_string(i)).c_str(), slotRoot.GetTransform())
          .GetTransform()
          .SetLocalPosition(Vec3(-1 + 0.25f * float(i), 0, 0));
    return h.AddComponent<HouseInstance>();
  }

  // What the driver's "set" does: the wood carrier's burn running or not.
  void SetBurning(bool burning) {
    engine::ReadFieldsFromJson(burning ? R"({"burning": true})" : R"({"burning": false})",
                               [this](engine::FieldVisitor& v) { wood->Fields(v); });
  }

  // Faces the player (and so the camera) towards the yaw, degrees.
  void Look(float yawDegrees) {
    player->SetRotation(engine::math::AngleAxis(yawDegrees, engine::Vec3Up));
  }

  static inline int counter = 0;
  HouseSceneOptions options;
  engine::World world;
  HouseData* hut = nullptr;
  HouseData* cabin = nullptr;
  HouseConfig* config = nullptr;
  EconomyConfig* economy = nullptr;
  engine::Transform* home = nullptr;
  engine::Transform* fire = nullptr;
  engine::Transform* player = nullptr;
  engine::Camera* camera = nullptr;
  PupHands* hands = nullptr;
  WoodCarryController* wood = nullptr;
  CoinWallet* wallet = nullptr;
  HousePool* hutPool = nullptr;
  HousePool* cabinPool = nullptr;
  HouseManager* manager = nullptr;
};

}  // namespace housetest
