/*
 * Sets up a chicken hunt in one constructor, then lets a test play it by hand: aim, press, step
 * frames and read the result. The world and its frame step belong to `fam`, and the pointers kept
 * here refer to objects living in that world. A test aims first, steps a frame so the interactors
 * see the new view, and then presses; HuntAndWait and PickUpMeat chain these steps, the hunt
 * before the pick-up. The F key and the easy-catch flag are static state, so the destructor puts
 * them back.
 */
#pragma once
// The family's small world (flat navigation mesh, the family and its pups) with chickens and the
// player: a camera, an axe view, the meat's hold socket, the tree interactor (to see it switched
// off and given back) and the chicken interactor with its HUD button and label. Chickens carry a
// meat piece with raw and cooked looks; they are spawned by hand at a spawn point. The view is
// aimed by hand.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actions/ChickenHuntInteractor.h"
#include "actions/ChickenRuntimeActor.h"
#include "actions/ChickenSpawnPool.h"
#include "actions/TreeChopInteractor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/input/InputFeed.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/family/FamilyTestScene.h"

namespace chickentest {

using namespace Quillmere::Recovered;
using engine::Vec3;
using familytest::kDt;

// A plain aggregate, so a test can name just the fields it changes, as in {.pups = 3, .chickens =
// 1}. Designators must follow declaration order, so moving a field breaks such callers.
struct ChickenOptions {
  int pups = 4;
  int chickens = 1;
  Vec3 playerPosition{0, 0, -3};
  Vec3 spawnPosition{0, 0, 0};
};

class ChickenTestScene {
 public:
  explicit ChickenTestScene(ChickenOptions options = {}) : fam({.poolSize = options.pups}) {
    ChickenRuntimeActor::SetEasyCatch(false);
    engine::World& world = fam.world;
    engine::GameObject& hud = world.CreateObject("HUD");
    hud.AddComponent<engine::ui::Canvas>();
    engine::GameObject& hunt = Child(hud, "HuntButton");
    button = &hunt.AddComponent<engine::ui::Button>();
    label = &Child(hunt, "Label").AddComponent<engine::ui::Text>();

    spawn = &world.CreateObject("Spawn").GetTransform();
    spawn->SetPosition(options.spawnPosition);
    for (int i = 0; i < options.chickens; ++i) chickens.push_back(&MakeChicken(i));

    // Stays inactive until the interactor's references are filled in below, so its components do
    // not go live half wired.
    player = &world.CreateObject("Player", false);
    player->SetLayer(engine::Physics::NameToLayer("Player"));
    player->GetTransform().SetPosition(options.playerPosition);
    engine::GameObject& cam = Child(*player, "Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition(Vec3(0, 1.6f, 0));
    camera = &cam.AddComponent<engine::Camera>();
    axe = &Child(cam, "VM_Axe").GetTransform();
    axe->SetLocalPosition(Vec3(0.3f, -0.3f, 0.5f));
    hold = &Child(cam, "MeatHold").GetTransform();
    input = &player->AddComponent<engine::FirstPersonInput>();
    tree = &player->AddComponent<TreeChopInteractor>();
    hunter = &player->AddComponent<ChickenHuntInteractor>();
    hunter->holdSocket = hold;
    hunter->axeViews.emplace_back(axe);
    hunter->actionButton = button;
    hunter->actionLabel = label;
    player->SetActive(true);
    fam.family->Initialize();
    // Spawning waits until the player is active and the family is initialized. All chickens share
    // the one spawn point.
    for (ChickenRuntimeActor* c : chickens) c->SpawnAt(spawn);
  }
  ~ChickenTestScene() {
    engine::InputFeed::SetKey(engine::KeyCode::F, false);
    ChickenRuntimeActor::SetEasyCatch(false);
  }
  // A copy's pointers would still refer to the objects in the source scene's world.
  ChickenTestScene(const ChickenTestScene&) = delete;
  ChickenTestScene& operator=(const ChickenTestScene&) = delete;

  // Builds and activates a chicken but neither spawns it nor adds it to `chickens`; the
  // constructor does both.
  ChickenRuntimeActor& MakeChicken(int index) {
    engine::GameObject& go = fam.world.CreateObject("Chicken_" + std::to_string(index), false);
    go.SetLayer(engine::Physics::NameToLayer("Animals"));
    engine::NavMeshAgent& agent = go.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.2f;
    agent.speed = 1.5f;
    engine::Rigidbody& body = go.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    engine::SphereCollider& collider = go.AddComponent<engine::SphereCollider>();
    // Radius and centre height are equal, so the sphere rests on the ground and reaches up to 0.5.
    // AimAt for a chicken looks at this centre.
    collider.SetRadius(0.25f);
    collider.SetCenter(Vec3(0, 0.25f, 0));
    engine::GameObject& visual = Child(go, "Visual");
    engine::GameObject& meat = Child(go, "Meat", false);
    meat.GetTransform().SetLocalPosition(Vec3(0, 0.15f, 0));
    meat.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.25f, 0.15f, 0.2f));
    engine::Rigidbody& meatBody = meat.AddComponent<engine::Rigidbody>();
    meatBody.SetKinematic(true);
    engine::GameObject& raw = Child(meat, "Raw");
    engine::GameObject& cooked = Child(meat, "Cooked");
    ChickenRuntimeActor& chicken = go.AddComponent<ChickenRuntimeActor>();
    chicken.aliveVisual = &visual;
    chicken.meat = &meat.GetTransform();
    chicken.rawVisual = &raw;
    chicken.cookedVisual = &cooked;
    go.SetActive(true);
    return chicken;
  }

  void Frame() { fam.Frame(); }
  void Run(float seconds) { fam.Step(seconds); }
  // Tests `done` before each frame, so a condition that already holds costs no frame. The last
  // call after the loop lets a condition met on the final allowed frame still count.
  template <class Done>
  bool RunUntil(Done done, float maxSeconds) {
    for (int i = 0; i < int(maxSeconds / kDt) && !done(); ++i) Frame();
    return done();
  }
  // Yaw turns the body and pitch tilts the camera, whose positive x angle looks down, hence the
  // minus sign. From the eye at (0, 1.6, -3) to (0, 0.25, 0), d is (0, -1.35, 3): yaw 0, pitch
  // about -24, camera angle +24.
  void AimAt(const Vec3& point) {
    const Vec3 d = point - camera->GetTransform().Position();
    const float yaw = std::atan2(d.x, d.z) * 180.0f / float(M_PI);
    const float pitch = std::atan2(d.y, std::hypot(d.x, d.z)) * 180.0f / float(M_PI);
    player->GetTransform().SetRotation(engine::math::Euler(0, yaw, 0));
    camera->GetTransform().SetLocalRotation(engine::math::Euler(-pitch, 0, 0));
  }
  void AimAt(const ChickenRuntimeActor& c) {
    AimAt(c.GetTransform().Position() + Vec3(0, 0.25f, 0));
  }
  // The key is released after the frame, and no frame runs with it up; step one before pressing
  // again.
  void Press() {
    engine::InputFeed::SetKey(engine::KeyCode::F, true);
    Frame();
    engine::InputFeed::SetKey(engine::KeyCode::F, false);
  }
  // Hunts `c` with a press and waits out the swing; true when its meat lies on the ground.
  bool HuntAndWait(ChickenRuntimeActor& c) {
    AimAt(c);
    Frame();
    Press();
    return RunUntil([&] { return !hunter->IsBusy(); }, 1) && c.CanPickUp();
  }
  // Picks up the meat of `c` (lying free) and waits out the flight.
  bool PickUpMeat(ChickenRuntimeActor& c) {
    Run(0.8f);  // the meat comes to rest
    AimAt(c.Meat()->Position());
    Frame();
    // A single wait, not a loop: it covers at most 0.35 s of remaining cooldown.
    if (engine::Time::Now() < hunter->NextActionTime()) Run(0.35f);
    Press();
    return RunUntil([&] { return !hunter->IsBusy(); }, 1) && hunter->IsCarryingMeat();
  }
  bool ButtonShown() const { return button->GetGameObject().ActiveSelf(); }

  // Declared first, so the world exists before the other members are set and outlives the
  // destructor's body.
  familytest::FamilyTestScene fam;
  engine::GameObject* player = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* axe = nullptr;
  engine::Transform* hold = nullptr;
  engine::FirstPersonInput* input = nullptr;
  TreeChopInteractor* tree = nullptr;
  ChickenHuntInteractor* hunter = nullptr;
  engine::ui::Button* button = nullptr;
  engine::ui::Text* label = nullptr;
  engine::Transform* spawn = nullptr;
  std::vector<ChickenRuntimeActor*> chickens;

 private:
  // Copies the parent's layer at the moment of the call, so a parent must get its layer before its
  // children are made. The object is activated last, already in its place in the hierarchy.
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name,
                            bool active = true) {
    engine::GameObject& go = fam.world.CreateObject(name, false);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    go.SetLayer(parent.Layer());
    go.SetActive(active);
    return go;
  }
};

}  // namespace chickentest
