/*
 * Gives the chopping, falling and carrying tests a finished world and the calls that drive it. The
 * constructor builds the HUD, tree and campfire before the player, whose components are wired to
 * them. A test aims, steps a frame so that the components see the new view, then presses keys
 * through the shared InputFeed; time passes only through Frame, which the other helpers call. The
 * plain pointers refer to objects in the world and last no longer than those do, while pieces are
 * held through references that can be tested after a piece is destroyed. Keys and the config asset
 * exist outside the world, so the destructor resets them.
 */
#pragma once
// A small chopping world built in code: flat ground, one tree with a stump, a fallen log and a
// few wood pieces, the player with a camera, an axe view, the wood stack's slot templates, the
// tree interactor and the wood carrier, a HUD with the chop and burn buttons and the full toast,
// and a campfire with its capsule and its warmth on a fresh FireConfig. Frames step with a fixed
// dt; the player's view is aimed by hand (no look component turns it back).

#include <cmath>
#include <string>
#include <vector>

#include "actions/CampfireWarmthController.h"
#include "actions/TreeChopInteractor.h"
#include "actions/TreeCuttable.h"
#include "actions/WoodCarryController.h"
#include "actions/WoodPickupPiece.h"
#include "core/FireConfig.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/ActionButton.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/input/InputFeed.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace woodtest {

using namespace Quillmere::Recovered;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;

// Tests fill this with designated initialisers, which must follow the order of declaration:
// {.pieces = 2, .capacity = 1} works, the reverse does not compile. Keep that in mind when adding
// or moving fields.
struct WoodOptions {
  int pieces = 4;
  float treeHealth = 100;
  int capacity = 4;
  // When false the axe view is still created and wired up, only inactive.
  bool withAxe = true;
  // The tree stands at the origin, so a player on -z makes it fall towards +z, away from player
  // and campfire.
  Vec3 playerPosition{0, 0, -2.2f};
  Vec3 campfirePosition{3.5f, 0, -2.2f};
};

class WoodTestScene {
 public:
  explicit WoodTestScene(WoodOptions options = {}) {
    // A fixed seed makes each scene start from the same random sequence.
    engine::Random::Seed(3);
    engine::Log::Clear();
    // The running number keeps names apart, because a test may hold two scenes at once and each
    // needs its own config.
    configName = "test/WoodFireConfig" + std::to_string(counter++);
    fireConfig = &engine::Assets::Create<Quillmere::FireConfig>(configName);
    fireConfig->decayPerSecDay = 0;  // the level moves only by burned wood

    engine::GameObject& ground = world.CreateObject("Ground", false);
    ground.SetLayer(Layer("Ground"));
    // Half the box's height below zero, which puts the ground's top exactly at y = 0.
    ground.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(60, 1, 60));
    ground.SetActive(true);

    BuildHud();
    BuildTree(options.pieces, options.treeHealth);
    BuildCampfire(options.campfirePosition);
    // Must come last: it reads the campfire, its capsule, the buttons and the texts that the calls
    // above create.
    BuildPlayer(options);
  }
  ~WoodTestScene() {
    // Key states outlive the scene. A test that ends early with a key down would otherwise hand it
    // to the next one.
    for (engine::KeyCode k : {engine::KeyCode::F, engine::KeyCode::B})
      engine::InputFeed::SetKey(k, false);
    engine::Assets::Unload(configName);
  }
  // A copy would carry pointers into the other scene's world.
  WoodTestScene(const WoodTestScene&) = delete;
  WoodTestScene& operator=(const WoodTestScene&) = delete;

  static int Layer(const char* name) { return engine::Physics::NameToLayer(name); }

  void Frame() { world.StepWith(kDt, kDt); }
  void Run(float seconds) {
    // Rounds to the nearest frame: 0.1 s is 6 frames and 1.3 s is 78. Cutting off could lose a
    // frame when the division lands just below a whole number.
    const int frames = int(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) Frame();
  }
  template <class Predicate>
  bool RunUntil(Predicate done, float maxSeconds) {
    // The test comes before each step, so a condition that already holds costs no time, and it is
    // repeated once after the last frame.
    for (int i = 0; i < int(maxSeconds / kDt); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // Turns the player about the vertical and pitches the camera so the view's centre meets `point`.
  void AimAt(const Vec3& point) {
    // The camera sits straight above the player's origin, so turning the player does not move the
    // eye and one calculation is enough. For the tree, the eye (0, 1.6, -2.2) and the point (0,
    // 1.2, 0) give yaw 0 and pitch -10.3. The pitch is negated because a positive turn about x
    // looks down.
    const Vec3 eye = camera->GetTransform().Position();
    const Vec3 d = point - eye;
    const float yaw = std::atan2(d.x, d.z) * 180.0f / float(M_PI);
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0f / float(M_PI);
    player->GetTransform().SetRotation(engine::math::Euler(0, yaw, 0));
    camera->GetTransform().SetLocalRotation(engine::math::Euler(-pitch, 0, 0));
  }
  void AimAtTree() { AimAt(tree->GetTransform().Position() + Vec3(0, 1.2f, 0)); }
  void AimAtFire() { AimAt(campfire->GetTransform().Position() + Vec3(0, 0.5f, 0)); }
  // A point 10 m off at eye height on the side away from the tree, so the view is level and the
  // fire lies to its side.
  void AimAway() { AimAt(player->GetTransform().Position() + Vec3(0, 1.6f, -10)); }

  // Chops until the tree falls, holding the key; false when it did not fall in time.
  bool FellTree() {
    AimAtTree();
    engine::InputFeed::SetKey(engine::KeyCode::F, true);
    const bool fell = RunUntil([&] { return tree->IsFelled(); }, 5);
    // The key is let go before the second wait, so no further swing or pick-up starts while the
    // tree falls. The result is true only once the pieces are released as well, which means they
    // can be picked up.
    engine::InputFeed::SetKey(engine::KeyCode::F, false);
    return fell && RunUntil([&] { return tree->PiecesReleased(); }, 5);
  }
  // The second frame lets the release be seen, so that the next call counts as a new press. A
  // press therefore takes two frames, and a caller reading the time afterwards is one frame past
  // the key going down.
  void Press(engine::KeyCode key) {
    engine::InputFeed::SetKey(key, true);
    Frame();
    engine::InputFeed::SetKey(key, false);
    Frame();
  }
  // Aims at the piece and presses the key once the interactor offers it.
  bool PickUp(WoodPickupPiece& piece) {
    AimAt(piece.GetTransform().Position());
    Frame();
    // Also the way out when something nearer covers the piece, or when a flight or burn keeps it
    // from being offered.
    if (interactor->WoodTarget() != &piece) return false;
    // A press inside the interval is lost, so this waits it out with one frame to spare.
    const float wait = interactor->NextChopTime() - engine::Time::Now();
    if (wait > 0) Run(wait + kDt);
    Press(engine::KeyCode::F);
    // True means that the key was pressed, not that the piece was taken. A full stack still offers
    // the piece and then refuses it.
    return true;
  }

  // Destroyed pieces are left out, so later ones move up: with the second of four gone, index 1 is
  // the third piece. Tests that destroy pieces keep an earlier result instead.
  std::vector<WoodPickupPiece*> Pieces() const {
    std::vector<WoodPickupPiece*> out;
    for (const auto& p : pieceRefs)
      if (p) out.push_back(p.Get());
    return out;
  }

  engine::World world;
  Quillmere::FireConfig* fireConfig = nullptr;
  engine::GameObject* player = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* axe = nullptr;
  engine::Transform* woodRoot = nullptr;
  TreeChopInteractor* interactor = nullptr;
  WoodCarryController* carrier = nullptr;
  engine::FirstPersonInput* input = nullptr;
  TreeCuttable* tree = nullptr;
  engine::GameObject* stump = nullptr;
  engine::GameObject* fallenLog = nullptr;
  engine::Transform* standing = nullptr;
  engine::ui::Canvas* labelCanvas = nullptr;
  engine::ui::Text* label = nullptr;
  std::vector<engine::Ref<WoodPickupPiece>> pieceRefs;
  engine::GameObject* campfire = nullptr;
  CampfireWarmthController* warmth = nullptr;
  engine::CapsuleCollider* fireCapsule = nullptr;
  engine::ActionButton* chopButton = nullptr;
  engine::ui::Text* chopLabel = nullptr;
  engine::ui::Button* burnButton = nullptr;
  engine::ui::Text* toast = nullptr;

 private:
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name,
                            bool active = true) {
    engine::GameObject& go = world.CreateObject(name, false);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    // The layer is copied once, at creation. A parent's layer must be set before its children are
    // made, as a later change does not reach them.
    go.SetLayer(parent.Layer());
    go.SetActive(active);
    return go;
  }

  void BuildHud() {
    engine::GameObject& hud = world.CreateObject("HUD");
    hud.AddComponent<engine::ui::Canvas>();
    engine::GameObject& shot = Child(hud, "ShotButton");
    chopButton = &shot.AddComponent<engine::ActionButton>();
    chopLabel = &Child(shot, "Label").AddComponent<engine::ui::Text>();
    engine::GameObject& burn = Child(hud, "BurnButton");
    burnButton = &burn.AddComponent<engine::ui::Button>();
    toast = &Child(hud, "Toast").AddComponent<engine::ui::Text>();
  }

  void BuildTree(int pieceCount, float health) {
    engine::GameObject& root = world.CreateObject("Tree", false);
    root.SetLayer(Layer("Tree"));
    engine::GameObject& stand = Child(root, "Standing");
    standing = &stand.GetTransform();
    engine::CapsuleCollider& trunk = stand.AddComponent<engine::CapsuleCollider>();
    // Height 4 around y = 2 stands the trunk on the ground. Its 0.3 radius also enters the
    // expected landing distances, so changing it breaks the fan test.
    trunk.SetCenter(Vec3(0, 2, 0));
    trunk.SetRadius(0.3f);
    trunk.SetHeight(4);
    Child(stand, "Visual_Standing");
    // The stump and the log lie on the default layer, so they never hide a piece from the ray.
    stump = &Child(root, "Stump", false);
    stump->SetLayer(0);
    fallenLog = &Child(root, "FallenLog", false);
    fallenLog->SetLayer(0);
    fallenLog->AddComponent<engine::BoxCollider>().SetSize(Vec3(0.4f, 0.4f, 3));
    engine::GameObject& hit = Child(root, "HitPoint");
    // The same height that AimAtTree looks at.
    hit.GetTransform().SetLocalPosition(Vec3(0, 1.2f, 0));
    // Stays inactive until the fall, which hides the pieces and keeps them out of the physics.
    engine::GameObject& piecesRoot = Child(root, "Pieces", false);
    // Set before the loop so that each piece inherits the layer.
    piecesRoot.SetLayer(Layer("Carryable"));
    for (int i = 0; i < pieceCount; ++i) {
      engine::GameObject& piece = Child(piecesRoot, "Piece_" + std::to_string(i + 1));
      piece.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.5f, 0.2f, 0.2f));
      piece.AddComponent<engine::Rigidbody>();
      pieceRefs.emplace_back(&piece.AddComponent<WoodPickupPiece>());
      Child(piece, "Mesh").AddComponent<engine::MeshVisual>();
    }
    engine::GameObject& canvasObject = world.CreateObject("TreeLabel", false);
    labelCanvas = &canvasObject.AddComponent<engine::ui::Canvas>();
    labelCanvas->renderMode = engine::ui::RenderMode::WorldSpace;
    label = &Child(canvasObject, "Percent").AddComponent<engine::ui::Text>();
    canvasObject.GetTransform().SetParent(&root.GetTransform(), false);
    tree = &root.AddComponent<TreeCuttable>();
    tree->progressCanvas = labelCanvas;
    tree->progressText = label;
    // Set while the root is still inactive, so the tree component has its health, label and
    // children in place when it wakes.
    tree->maxHealth = health;
    root.SetActive(true);
  }

  void BuildCampfire(const Vec3& position) {
    campfire = &world.CreateObject("Campfire", false);
    campfire->SetLayer(Layer("Fire"));
    campfire->GetTransform().SetPosition(position);
    warmth = &campfire->AddComponent<CampfireWarmthController>();
    warmth->config = fireConfig;
    engine::GameObject& target = Child(*campfire, "BurnTarget");
    fireCapsule = &target.AddComponent<engine::CapsuleCollider>();
    // As a trigger it can be met by a ray but does not push bodies away.
    fireCapsule->SetTrigger(true);
    fireCapsule->SetCenter(Vec3(0, 0.5f, 0));
    fireCapsule->SetRadius(0.8f);
    // Twice the radius, so the capsule is really a sphere, reaching from y = -0.3 to 1.3.
    // AimAtFire looks at its centre.
    fireCapsule->SetHeight(1.6f);
    campfire->SetActive(true);
  }

  void BuildPlayer(const WoodOptions& options) {
    player = &world.CreateObject("Player", false);
    player->SetLayer(Layer("Player"));
    player->GetTransform().SetPosition(options.playerPosition);
    engine::GameObject& cam = Child(*player, "Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition(Vec3(0, 1.6f, 0));
    camera = &cam.AddComponent<engine::Camera>();
    engine::GameObject& axeView = Child(cam, "VM_Axe", options.withAxe);
    axe = &axeView.GetTransform();
    // The axe's rest position; the test of a cancelled swing expects exactly these numbers again.
    axe->SetLocalPosition(Vec3(0.3f, -0.3f, 0.5f));
    engine::GameObject& stack = Child(cam, "WoodRoot");
    woodRoot = &stack.GetTransform();
    woodRoot->SetLocalPosition(Vec3(0, -0.4f, 0.6f));
    // The templates for the left and right slot. The carry test's expected x positions come from
    // these two.
    Child(stack, "FirstPose").GetTransform().SetLocalPosition(Vec3(-0.12f, 0, 0));
    Child(stack, "SecondPose").GetTransform().SetLocalPosition(Vec3(0.12f, 0, 0));

    input = &player->AddComponent<engine::FirstPersonInput>();
    input->SetMobileInput(false);
    carrier = &player->AddComponent<WoodCarryController>();
    carrier->woodRoot = woodRoot;
    carrier->firstPose = woodRoot->FindChild("FirstPose");
    carrier->secondPose = woodRoot->FindChild("SecondPose");
    carrier->aimCamera = camera;
    carrier->axeViews.emplace_back(axe);
    carrier->campfire = &campfire->GetTransform();
    carrier->campfireCollider = fireCapsule;
    carrier->burnButton = burnButton;
    carrier->fullMessage = toast;
    carrier->capacity = options.capacity;
    interactor = &player->AddComponent<TreeChopInteractor>();
    interactor->chopButton = chopButton;
    interactor->actionLabel = chopLabel;
    player->SetActive(true);
  }

  std::string configName;
  // Shared by all scenes in the program and never reset, so no config name is used twice.
  static inline int counter = 0;
};

}  // namespace woodtest
