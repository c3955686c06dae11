/*
 * Extends a finished chicken scene with what is needed to pick up, hold, inspect, rename and drop
 * a pup, and leaves one pup parked and in view when the constructor ends. The inner scene `s` owns
 * the world and steps it; this class adds objects to that world and keeps pointers to them. PickUp
 * relies on the parked pup being in view, and Inspect goes through PickUp, since a pup must be in
 * hand before it can be looked at. HUD visibility and key states are static, so they are reset
 * around each scene.
 */
#pragma once
// The chickens' small world with the pup interactor on the player beside the wood carrier, the
// tree and the chicken interactors: hold and inspect sockets on the camera, the three context
// buttons, the inspect panel (View, Card, Hint, status lines, close and rename buttons), the
// rename pop-up with its field, a HUD object to hide and the name tag. Every pup gets a box
// mesh under its visual root. One pup is parked in front of the player and aimed at by hand.

#include <string>

#include "actions/PupInspectDragSurface.h"
#include "actions/PupInspectInteractor.h"
#include "actions/WoodCarryController.h"
#include "app/headless/ObjectInspector.h"
#include "core/HudVisibility.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "tests/actions/ChickenTestScene.h"

namespace puptest {

using namespace Quillmere::Recovered;
using chickentest::ChickenTestScene;
using engine::Vec3;
using familytest::kDt;

class PupHandlingTestScene {
 public:
  // Puts the chicken at (3, 0, -1), off to the side of the line from the player at (0, 0, -3) to
  // the pup at the origin.
  PupHandlingTestScene() : s({.pups = 3, .chickens = 1, .spawnPosition = Vec3(3, 0, -1)}) {
    Quillmere::UI::HudVisibility::ResetStatics();
    engine::World& world = s.fam.world;
    // The HUD that `s` has already built, found by its path; renaming it there would leave nothing
    // to dereference here.
    engine::GameObject& hud = *world.FindObjectByPath("/HUD");
    if (!hud.GetComponent<engine::ui::RectTransform>())
      hud.AddComponent<engine::ui::RectTransform>();
    pickButton = &Button(hud, "PickButton");
    inspectButton = &Button(hud, "InspectButton");
    dropButton = &Button(hud, "DropButton");
    joystick = &Ui(hud, "Joystick");
    panel = &Ui(hud, "Panel");
    engine::GameObject& view = Ui(*panel, "View");
    engine::GameObject& card = Ui(view, "Card");
    card.GetComponent<engine::ui::RectTransform>()->sizeDelta = engine::Vec2(400, 500);
    card.GetComponent<engine::ui::RectTransform>()->anchoredPosition = engine::Vec2(-250, 0);
    hint = &Ui(view, "Hint").AddComponent<engine::ui::Text>();
    nameText = &Ui(card, "Name").AddComponent<engine::ui::Text>();
    fedText = &Ui(card, "Fed").AddComponent<engine::ui::Text>();
    warmText = &Ui(card, "Warm").AddComponent<engine::ui::Text>();
    closeButton = &Button(card, "Close");
    renameButton = &Button(card, "Rename");
    popup = &Ui(*panel, "Popup");
    field = &Ui(*popup, "Field").AddComponent<engine::ui::InputField>();
    okButton = &Button(*popup, "Ok");
    cancelButton = &Button(*popup, "Cancel");
    tag = &Ui(hud, "NameTag").AddComponent<engine::ui::Text>();

    engine::GameObject& player = *s.player;
    engine::Transform& cam = s.camera->GetTransform();
    hold = &Node(cam, "PupHold", Vec3(0, -0.4f, 0.8f));
    inspect = &Node(cam, "PupInspect", Vec3(0, 0, 0.6f));
    // `s` has already activated the player. Switching it off again lets the new components get
    // their references before they go live.
    player.SetActive(false);
    // The walking body stands apart: its gravity would pull the hand-aimed player down here.
    controller = &s.fam.world.CreateObject("Body").AddComponent<engine::FirstPersonController>();
    // Switched off so it does not walk on its own; the tests use it for its control flag.
    controller->SetEnabled(false);
    wood = &player.AddComponent<WoodCarryController>();
    pups = &player.AddComponent<PupInspectInteractor>();
    pups->playerController = controller;
    pups->holdSocket = hold;
    pups->inspectSocket = inspect;
    pups->pickupButton = pickButton;
    pups->inspectButton = inspectButton;
    pups->dropButton = dropButton;
    pups->closeButton = closeButton;
    pups->renameButton = renameButton;
    pups->inspectPanel = panel;
    pups->inspectedName = nameText;
    pups->inspectedFed = fedText;
    pups->inspectedWarm = warmText;
    pups->renamePopup = popup;
    pups->renameInput = field;
    pups->renameOkButton = okButton;
    pups->renameCancelButton = cancelButton;
    pups->hudHiddenWhileInspecting.emplace_back(joystick);
    // The same axe view is also listed with the chicken interactor, so both act on one object.
    pups->axeViews.emplace_back(s.axe);
    pups->nameTag = tag;
    player.SetActive(true);
    surface = &view.AddComponent<PupInspectDragSurface>();
    surface->interactor = pups;

    // Pups without a pose root carry the mesh on their own transform.
    for (PupRuntimeActor* p : s.fam.pups) {
      engine::Transform* root = p->PoseRoot() ? p->PoseRoot() : &p->GetTransform();
      engine::MeshVisual& mesh =
          Node(*root, "Body", Vec3(0.0f)).GetGameObject().AddComponent<engine::MeshVisual>();
      // With the offset of 0.15 the box stands on the ground and is 0.3 high, so its middle is the
      // point Park aims at.
      mesh.size = Vec3(0.3f, 0.3f, 0.4f);
      mesh.offset = Vec3(0, 0.15f, 0);
    }
    s.Frame();
    // Dereferenced on the next line, so at least one pup must have spawned by the end of the frame
    // above.
    pup = FirstSpawned();
    Park(*pup, Vec3(0, 0, 0));
  }
  // Releases the keys this scene's tests press. F is left to the destructor of `s`, which runs
  // after this one.
  ~PupHandlingTestScene() {
    for (engine::KeyCode k :
         {engine::KeyCode::E, engine::KeyCode::I, engine::KeyCode::G, engine::KeyCode::Escape})
      engine::InputFeed::SetKey(k, false);
    Quillmere::UI::HudVisibility::ResetStatics();
  }

  // Returns the first spawned pup in the family's order, or null when none is out.
  PupRuntimeActor* FirstSpawned() const {
    for (PupRuntimeActor* p : s.fam.pups)
      if (p->Spawned()) return p;
    return nullptr;
  }
  // Puts the pup at `at`, keeps it there (cowering) and aims the view at it.
  void Park(PupRuntimeActor& p, const Vec3& at) {
    p.GetTransform().SetPosition(at);
    // The agent is moved along with the transform, so that both hold the same position.
    if (engine::NavMeshAgent* agent = p.Agent()) agent->Warp(at);
    p.Cower(600);
    s.AimAt(at + Vec3(0, 0.15f, 0));
    s.Frame();
  }
  // Runs one frame with the key down and one with it up, so two calls in a row are two separate
  // presses. The chicken scene's Press leaves out the second frame.
  void Press(engine::KeyCode key) {
    engine::InputFeed::SetKey(key, true);
    s.Frame();
    engine::InputFeed::SetKey(key, false);
    s.Frame();
  }
  // Picks the parked pup up with the pick-up key and lets the socket move finish.
  void PickUp() {
    Press(engine::KeyCode::E);
    s.Run(0.5f);
  }
  void Inspect() {
    PickUp();
    Press(engine::KeyCode::I);
    // Lets the move from the hold socket to the inspect socket finish, so tests start from a pup
    // at rest.
    s.Run(0.5f);
  }
  bool Shown(const engine::ui::Button* b) const { return b->GetGameObject().ActiveSelf(); }
  // Sets a component's field by name from JSON text, so a bool is written as "true". The error
  // text is dropped and only the result tells of a failure: check it, or a misspelt field would go
  // unnoticed.
  bool Write(engine::Component& c, std::string_view field, std::string_view json) const {
    std::string error;
    return headless::ObjectInspector(s.fam.world)
        .WriteField({&c.GetGameObject(), &c}, field, json, error);
  }

  // Declared first: it is built before anything here needs the world, and destroyed after the
  // pointers below are gone.
  ChickenTestScene s;
  engine::ui::Button* pickButton = nullptr;
  engine::ui::Button* inspectButton = nullptr;
  engine::ui::Button* dropButton = nullptr;
  engine::ui::Button* closeButton = nullptr;
  engine::ui::Button* renameButton = nullptr;
  engine::ui::Button* okButton = nullptr;
  engine::ui::Button* cancelButton = nullptr;
  engine::GameObject* joystick = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* popup = nullptr;
  engine::ui::Text* hint = nullptr;
  engine::ui::Text* nameText = nullptr;
  engine::ui::Text* fedText = nullptr;
  engine::ui::Text* warmText = nullptr;
  engine::ui::Text* tag = nullptr;
  engine::ui::InputField* field = nullptr;
  engine::Transform* hold = nullptr;
  engine::Transform* inspect = nullptr;
  engine::FirstPersonController* controller = nullptr;
  WoodCarryController* wood = nullptr;
  PupInspectInteractor* pups = nullptr;
  PupInspectDragSurface* surface = nullptr;
  PupRuntimeActor* pup = nullptr;

 private:
  // The object stays inactive until it has its parent and its RectTransform. Unlike the chicken
  // scene's Child, it does not copy the parent's layer.
  engine::GameObject& Ui(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = s.fam.world.CreateObject(name, false);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    go.AddComponent<engine::ui::RectTransform>();
    go.SetActive(true);
    return go;
  }
  engine::ui::Button& Button(engine::GameObject& parent, const std::string& name) {
    return Ui(parent, name).AddComponent<engine::ui::Button>();
  }
  // A plain transform without UI parts, used for the sockets and the pups' meshes; `at` is
  // relative to the parent, so the sockets follow the camera.
  engine::Transform& Node(engine::Transform& parent, const std::string& name, const Vec3& at) {
    engine::GameObject& go = s.fam.world.CreateObject(name, false);
    go.GetTransform().SetParent(&parent, false);
    go.GetTransform().SetLocalPosition(at);
    go.SetActive(true);
    return go.GetTransform();
  }
};

}  // namespace puptest
