#pragma once
// The player's pup handling, on the player object beside the tree interactor, the wood carrier
// and the chicken interactor. The centre ray targets a pup (outlined, with the pick-up button);
// picking it up glides it into the hand socket, hides the axe views and holds the tree and
// chicken interactors off. With a pup in hand the player opens the close-up inspect view (the pup
// moves to the inspect socket; a panel slides in with its name and needs; the player spins it by
// dragging, zooms, pets it by tapping and renames it) or puts it down ahead of the player, where
// its name shows for a moment. Each moment is raised on StepCompleted; the gates AllowInspect and
// AllowDrop let the tutorial and the coach hold the inspect and drop actions back.
//
// The socket moves run on scaled time; the view's spin, panel, pop-up and the name tag on real
// time, so they still move while the game is paused.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actions/ChickenHuntInteractor.h"
#include "actions/PupCarryState.h"
#include "actions/PupInteractionStep.h"
#include "actions/TreeChopInteractor.h"
#include "actions/WoodCarryController.h"
#include "core/PraisePopup.h"
#include "core/PupConfig.h"
#include "core/SfxLibrary.h"
#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Types.h"
#include "platform/physics/Collision.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/scenefx/Outline.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {
class Camera;
class FirstPersonController;
class GameObject;
class Transform;
namespace ui {
class Button;
class Canvas;
class CanvasGroup;
class InputField;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace Quillmere::Recovered {

class PupInspectInteractor final : public engine::Component, public PupCarryState {
 public:
  template <class V>
  void Fields(V& v) {
    v("aimCamera", aimCamera);
    v("playerController", playerController);
    v("family", family);
    v("woodCarry", woodCarry);
    v("chickenHunt", chickenHunt);
    v("treeChop", treeChop);
    v("holdSocket", holdSocket);
    v("inspectSocket", inspectSocket);
    v("pickupButton", pickupButton);
    v("inspectButton", inspectButton);
    v("dropButton", dropButton);
    v("closeButton", closeButton);
    v("inspectPanel", inspectPanel);
    v("inspectedName", inspectedName);
    v("inspectedFed", inspectedFed);
    v("inspectedWarm", inspectedWarm);
    v("reach", reach);
    v("pickupKey", pickupKey);
    v("inspectKey", inspectKey);
    v("dropKey", dropKey);
    v("inspectView", inspectView);
    v("inspectCard", inspectCard);
    v("inspectHint", inspectHint);
    v("hintText", hintText);
    v("renameButton", renameButton);
    v("renamePopup", renamePopup);
    v("renameInput", renameInput);
    v("renameOkButton", renameOkButton);
    v("renameCancelButton", renameCancelButton);
    v("maxNameLength", maxNameLength);
    v("panelFadeSeconds", panelFadeSeconds);
    v("hudHiddenWhileInspecting", hudHiddenWhileInspecting);
    v("axeViews", axeViews);
    v("praise", praise);
    v("nameTag", nameTag);
    v("nameTagSeconds", nameTagSeconds);
    v("sounds", sounds);
    v("pickupPraise", pickupPraise);
    v("inspectPraise", inspectPraise);
    v("spinPraise", spinPraise);
    v("closePraise", closePraise);
    v("dropPraise", dropPraise);
    // Run-time state, shown by state dumps; the gates are written by scripts too.
    v("target", target);
    v("held", held);
    v("inspectSocketRest", inspectSocketRest);
    v("inspecting", inspecting);
    v("previousCanControl", previousCanControl);
    v("inspectYaw", inspectYaw);
    v("spinVelocity", spinVelocity);
    v("spinGestureDegrees", spinGestureDegrees);
    v("spinIdle", spinIdle);
    v("lastDragTime", lastDragTime);
    v("nextPet", nextPet);
    v("spinDragging", spinDragging);
    v("spunThisGesture", spunThisGesture);
    v("treeWasSuppressed", treeWasSuppressed);
    v("chickenWasSuppressed", chickenWasSuppressed);
    v("hudHidden", hudHidden);
    v("tagged", tagged);
    v("tagTimer", tagTimer);
    v("shownName", shownName);
    v("shownFed", shownFed);
    v("shownWarm", shownWarm);
    v("lastStep", lastStep);
    v("stepCount", stepCount);
    v("AllowInspect", allowInspect);
    v("AllowDrop", allowDrop);
  }
  // For scripted runs: what the buttons, keys and the view's touch area do.
  template <class O>
  void Operations(O& o) {
    o("TryPickUp", [this] { TryPickUp(); });
    o("DropPup", [this] { DropPup(); });
    o("BeginInspect", [this] { BeginInspect(); });
    o("EndInspect", [this] { EndInspect(); });
    o("OpenRename", [this] { OpenRename(); });
    o("ConfirmRename", [this] { ConfirmRename(); });
    o("CloseRename", [this] { CloseRename(); });
    o("TryPet", [this](float x, float y) { TryPet(engine::Vec2(x, y)); });
    o("BeginSpinDrag", [this] { BeginSpinDrag(); });
    o("RotateInspected", [this](float pixels) { RotateInspected(pixels); });
    o("EndSpinDrag", [this] { EndSpinDrag(); });
    o("CatchSpin", [this] { CatchSpin(); });
    o("Zoom", [this](float change) { Zoom(change); });
  }

  static constexpr const char* kDefaultHint =
      "Drag to rotate  \xC2\xB7  pinch to zoom  \xC2\xB7  tap to pet";

  // ---- Carrying
  void TryPickUp();  // picks up the targeted pup
  void DropPup();    // puts the carried pup down ahead of the player (not gated)
  // ---- The inspect view
  void BeginInspect();  // gated by AllowInspect
  void EndInspect() { EndInspect(true); }
  void EndInspect(bool celebrate);
  void OpenRename();
  void ConfirmRename();
  void CloseRename();
  void OnRenameSubmit(const std::string& text);  // reads the field, not `text`
  bool TryPet(engine::Vec2 screenPosition);      // true when the tap hit the pup and counted
  void BeginSpinDrag();
  void RotateInspected(float pixelDelta);  // horizontal drag movement in screen pixels
  void EndSpinDrag();
  void CatchSpin();
  void Zoom(float change);  // metres along the inspect socket's depth

  bool IsCarryingPup() const override { return bool(held); }
  bool HasTarget() const { return bool(target); }
  bool IsInspecting() const { return inspecting; }
  bool IsRenaming() const;
  PupRuntimeActor* Target() const { return target.Get(); }
  PupRuntimeActor* Held() const { return held.Get(); }
  float InspectYaw() const { return inspectYaw; }
  float SpinVelocity() const { return spinVelocity; }
  const PupConfig& Tuning() const;  // the held pup's, else the shared record
  bool AllowInspect() const { return allowInspect; }
  void SetAllowInspect(bool value) { allowInspect = value; }
  bool AllowDrop() const { return allowDrop; }
  void SetAllowDrop(bool value) { allowDrop = value; }

  // The carried pup keeps the tilt it gets from its parent but never turns about its own
  // vertical axis: `q` without its twist about local y.
  static engine::Quat WithoutYaw(const engine::Quat& q);
  // `text` without surrounding white space, cut to at most maxUnits UTF-16 code units on a
  // character boundary; malformed UTF-8 bytes are dropped.
  static std::string CleanName(std::string_view text, int maxUnits);

  engine::Signal<PupInteractionStep> StepCompleted;

  // ---- Editor references (empty: found at creation where noted)
  engine::Ref<engine::Camera> aimCamera;                        // among the children
  engine::Ref<engine::FirstPersonController> playerController;  // among the children
  engine::Ref<FamilyRuntimeManager> family;                     // the record's zoom values
  engine::Ref<WoodCarryController> woodCarry;                   // this object's
  engine::Ref<ChickenHuntInteractor> chickenHunt;               // this object's
  engine::Ref<TreeChopInteractor> treeChop;                     // this object's
  engine::Ref<engine::Transform> holdSocket;                    // the hand
  engine::Ref<engine::Transform> inspectSocket;                 // in front of the camera
  engine::Ref<engine::ui::Button> pickupButton;
  engine::Ref<engine::ui::Button> inspectButton;
  engine::Ref<engine::ui::Button> dropButton;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::GameObject> inspectPanel;
  engine::Ref<engine::ui::Text> inspectedName;
  engine::Ref<engine::ui::Text> inspectedFed;
  engine::Ref<engine::ui::Text> inspectedWarm;
  float reach = 5;  // metres, at least 0.5
  engine::KeyCode pickupKey = engine::KeyCode::E;
  engine::KeyCode inspectKey = engine::KeyCode::I;  // also closes the view
  engine::KeyCode dropKey = engine::KeyCode::G;
  engine::Ref<engine::ui::RectTransform> inspectView;  // the panel's child "View"
  engine::Ref<engine::ui::RectTransform> inspectCard;  // the view's child "Card"
  engine::Ref<engine::ui::Text> inspectHint;           // the text on the view's child "Hint"
  std::string hintText = kDefaultHint;
  engine::Ref<engine::ui::Button> renameButton;
  engine::Ref<engine::GameObject> renamePopup;
  engine::Ref<engine::ui::InputField> renameInput;
  engine::Ref<engine::ui::Button> renameOkButton;
  engine::Ref<engine::ui::Button> renameCancelButton;
  int32_t maxNameLength = 14;     // UTF-16 code units, 1..32
  float panelFadeSeconds = 0.2f;  // 0 = instant
  std::vector<engine::Ref<engine::GameObject>> hudHiddenWhileInspecting;
  std::vector<engine::Ref<engine::Transform>> axeViews;
  engine::Ref<PraisePopup> praise;
  engine::Ref<engine::ui::Text> nameTag;  // shown over a pup just put down
  float nameTagSeconds = 2.2f;            // at least 0.2
  engine::AssetRef<SfxLibrary> sounds;
  std::string pickupPraise = "Aww!";
  std::string inspectPraise = "Hello, pup!";
  std::string spinPraise = "Wheee!";
  std::string closePraise = "Super!";
  std::string dropPraise = "So gentle!";

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CarryAvailable() const;
  void FindTarget();
  void RestoreGameplay();
  void SuppressTree(bool on);
  void SuppressChicken(bool on);
  void HideAxes();
  void ShowAxes();
  void CollectHeldRenderers(const PupRuntimeActor& pup);
  void StopMove();
  void AnimateToSocket(engine::tween::Ease scaleEase, const engine::Vec3& startPosition,
                       const engine::Quat& startRotation, const engine::Vec3& localEnd,
                       const engine::Vec3& endScale);
  void RefreshButtons();
  void SetRevealed(engine::ui::Button* button, bool show);
  void UpdateTargetHighlight();
  void SetOutline(PupRuntimeActor* pup, bool on);
  engine::Outline* OutlineOf(PupRuntimeActor& pup, bool mayAdd);
  void ShowNameTag(PupRuntimeActor& pup);
  void HideNameTag();
  void PlaceNameTag(float dt);
  void InspectFrame();
  void SpinStep(float dt);
  void CountSpin(float degrees);
  void StopSpin();
  bool HitsHeld(const engine::Vec3& origin, const engine::Vec3& direction) const;
  void RefreshInspectText(bool force);
  void ShowPanel(bool show, bool instant);
  void HidePanelNow();
  void SetHudHidden(bool hidden, bool instant);
  void ResetInspectSocket();
  void Praise(const std::string& word) const;
  void Play(PupRuntimeActor& pup, const SfxLibrary::Sound SfxLibrary::*slot) const;
  void Raise(PupInteractionStep step);
  engine::Vec2 ZoomRange() const;

  engine::Ref<PupRuntimeActor> target;
  engine::Ref<PupRuntimeActor> held;
  engine::tween::Sequence moveTween;
  engine::tween::Tween rotateTween;
  engine::tween::Tween punchTween;
  engine::Vec3 inspectSocketRest{0.0f};
  bool inspecting = false;
  bool previousCanControl = true;
  float inspectYaw = 0;          // degrees
  float spinVelocity = 0;        // degrees per second
  float spinGestureDegrees = 0;  // absolute, coast included
  float spinIdle = 0;            // real seconds since the spin last moved
  float lastDragTime = 0;        // real time
  float nextPet = 0;             // real time
  bool spinDragging = false;
  bool spunThisGesture = false;
  bool treeWasSuppressed = false;
  bool chickenWasSuppressed = false;
  std::vector<engine::Ref<engine::MeshVisual>> heldRenderers;
  engine::Ref<engine::ui::CanvasGroup> panelGroup;
  engine::Vec2 cardRest{0.0f};
  engine::tween::Sequence panelTween;
  bool hudHidden = false;
  std::vector<engine::Ref<engine::Transform>> hiddenAxes;
  std::vector<std::pair<engine::Ref<PupRuntimeActor>, engine::Ref<engine::Outline>>> outlines;
  engine::Ref<PupRuntimeActor> outlined;
  engine::Ref<PupRuntimeActor> tagged;
  float tagTimer = 0;  // real seconds left
  engine::Ref<engine::ui::Canvas> rootCanvas;
  std::string shownName;
  int32_t shownFed = -1;
  int32_t shownWarm = -1;
  // What the last StepCompleted raised and how many were raised, for scripted runs' waits.
  PupInteractionStep lastStep = PupInteractionStep::PickedUp;
  int32_t stepCount = 0;
  bool allowInspect = true;
  bool allowDrop = true;
  std::array<engine::RaycastHit, 16> hits{};
  std::vector<engine::Connection> wired;
};

}  // namespace Quillmere::Recovered
