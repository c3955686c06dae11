/*
 * Runs the player's handling of a pup: aiming, picking up, setting down, and a close view with
 * spinning, zooming, petting and renaming. Update looks for a target while the hands are empty and
 * runs InspectFrame while the view is open; LateUpdate then writes the held pup's rotation. `held`
 * and `inspecting` are the shared state that most steps check first. Picking up holds off the
 * chicken and tree interactors and hides the axes, and RestoreGameplay undoes that once the pup is
 * let go. Finished actions are reported through Raise.
 */
#include "actions/PupInspectInteractor.h"

#include <algorithm>
#include <cmath>

#include "actions/AxeViews.h"
#include "actions/PeerSuppression.h"
#include "core/HudVisibility.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scenefx/TextLabel.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PupInspectInteractor);

namespace Quillmere::Recovered {
namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace tween = engine::tween;
namespace utf8 = engine::ui::utf8;

constexpr Quat kIdentity{1, 0, 0, 0};
constexpr float kTagFadeSeconds = 0.35f;    // the name tag fades out over its last moments
constexpr float kFlingRestSeconds = 0.08f;  // a finger resting this long before lifting: no coast
constexpr float kCoastStop = 15;            // degrees per second below which the coast stops
// The settling turn shrinks by a share of what is left and would not arrive by itself, so this
// close to the end it snaps.
constexpr float kSettleSnap = 0.05f;        // degrees
constexpr float kPetGrow = 0.15f;           // the pet box grows by this share of its size
// Stands in for the family config's zoom limits when there is no family or it has no config.
constexpr Vec2 kFallbackZoom{0.35f, 0.8f};
constexpr float kFallbackPinch = 0.0015f;
// Negative: a wheel step of +1 lowers the socket's local z by 0.06.
constexpr float kWheelToMetres = -0.06f;

bool Targetable(const PupRuntimeActor& pup) {
  return pup.Spawned() && !IsCarriedState(pup.State());
}

// ASCII blanks only. Bytes of a multi-byte UTF-8 character are 0x80 or above, so testing single
// bytes cannot cut a character apart.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

float YawOf(const engine::Transform& t) {
  // x goes before z so that 0 degrees is +z and 90 is +x: a forward of (1, 0, 0) gives 90.
  const Vec3 f = t.Forward();
  return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
}

// Does the ray meet the box? (slab test; a ray starting inside counts)
bool RayMeetsBox(const Vec3& origin, const Vec3& direction, const Vec3& lo, const Vec3& hi) {
  // Starting at 0 rather than minus infinity rejects a box that lies wholly behind the origin: its
  // far ends up negative.
  float near = 0;
  float far = engine::Physics::kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    // A ray parallel to this pair of faces would divide by almost zero. It can only meet the box
    // if its origin already lies between them.
    if (std::abs(d) < 1e-8f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    // The ray is inside the box where the ranges of the three axes overlap, so the latest entry
    // and the earliest exit count; once they cross, no overlap is left.
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- helpers

Quat PupInspectInteractor::WithoutYaw(const Quat& q) {
  const float a = std::sqrt(q.y * q.y + q.w * q.w);
  // With y and w both near zero, q is a half turn about a horizontal axis and its yaw is
  // undefined; dividing by a would blow up, so q is returned as it is.
  if (a < 1e-6f) return q;
  const Quat twist(q.w / a, 0, q.y / a, 0);
  // The twist is taken off on the right, so what goes is the turn about the object's own up axis,
  // and the tilt stays. A pure 90 degree yaw, w and y both 0.707, becomes the identity.
  return q * glm::inverse(twist);
}

std::string PupInspectInteractor::CleanName(std::string_view text, int maxUnits) {
  // Malformed bytes go first, then blanks at both ends, then the length is cut, so leading blanks
  // do not use up the limit. The result may be empty, which ConfirmRename takes as no new name.
  std::string valid;
  valid.reserve(text.size());
  // The loop ends only if CodePointSize returns at least 1 for text that is not empty.
  while (!text.empty()) {
    const size_t n = utf8::CodePointSize(text);
    // A lone byte of 0x80 or above is malformed: it is left out, so the name stays valid UTF-8.
    if (!(n == 1 && static_cast<unsigned char>(text[0]) >= 0x80)) valid.append(text.substr(0, n));
    text.remove_prefix(n);
  }
  size_t begin = 0;
  size_t end = valid.size();
  while (begin < end && IsSpace(valid[begin])) ++begin;
  while (end > begin && IsSpace(valid[end - 1])) --end;
  const std::string_view trimmed(valid.data() + begin, end - begin);
  return std::string(utf8::PrefixWithinUtf16(trimmed, size_t(std::max(0, maxUnits))));
}

const PupConfig& PupInspectInteractor::Tuning() const {
  // Lets callers read settings without checking for a pup first: empty hands get the shared
  // config.
  const PupRuntimeActor* pup = held.Get();
  return pup ? pup->Config() : PupConfig::Shared();
}

bool PupInspectInteractor::IsRenaming() const {
  // The popup's own active switch is the whole renaming state; there is no separate flag to keep
  // in step. ActiveSelf ignores the parents, so a popup under a hidden panel still counts as open
  // until CloseRename runs.
  const engine::GameObject* popup = renamePopup.Get();
  return popup && popup->ActiveSelf();
}

void PupInspectInteractor::Praise(const std::string& word) const {
  if (PraisePopup* popup = praise.Get(); popup && !word.empty()) popup->Show(word);
}

void PupInspectInteractor::Play(PupRuntimeActor& pup,
                                const SfxLibrary::Sound SfxLibrary::*slot) const {
  // The slot is a pointer to a member of the library, so callers name the sound and the lookup,
  // with its check for a missing library, stays in one place.
  if (const SfxLibrary* library = sounds.Get()) pup.PlaySound((library->*slot).Get());
}

void PupInspectInteractor::Raise(PupInteractionStep step) {
  // Recorded before the event goes out, so a handler that reads the last step or the count sees
  // this one included.
  lastStep = step;
  ++stepCount;
  StepCompleted.Raise(step);
}

// ---------------------------------------------------------------- lifecycle

void PupInspectInteractor::Awake() {
  engine::GameObject& self = GetGameObject();
  // The lookups run only for references left empty, so one set in the editor wins.
  if (!aimCamera) aimCamera = self.GetComponentInChildren<engine::Camera>(true);
  if (!playerController)
    playerController = self.GetComponentInChildren<engine::FirstPersonController>(true);
  if (!woodCarry) woodCarry = self.GetComponent<WoodCarryController>();
  if (!chickenHunt) chickenHunt = self.GetComponent<ChickenHuntInteractor>();
  if (!treeChop) treeChop = self.GetComponent<TreeChopInteractor>();
  reach = std::max(0.5f, reach);
  // The clamps run once, here, so the code below can rely on them: a name limit of 0 becomes 1 and
  // one of 50 becomes 32.
  maxNameLength = std::clamp<int32_t>(maxNameLength, 1, 32);
  panelFadeSeconds = std::max(0.0f, panelFadeSeconds);
  nameTagSeconds = std::max(0.2f, nameTagSeconds);
  // Read before Zoom can move the socket; ResetInspectSocket returns to this position.
  if (engine::Transform* socket = inspectSocket.Get()) inspectSocketRest = socket->LocalPosition();

  // The handlers capture `this`, so their connections are kept in `wired`, which OnDestroy clears.
  // Buttons left empty are skipped.
  const auto wire = [this](const engine::Ref<engine::ui::Button>& button, auto action) {
    if (engine::ui::Button* b = button.Get()) wired.push_back(b->onClick.Connect(action));
  };
  wire(pickupButton, [this] { TryPickUp(); });
  wire(inspectButton, [this] { BeginInspect(); });
  wire(dropButton, [this] { DropPup(); });
  wire(closeButton, [this] { EndInspect(true); });
  wire(renameButton, [this] { OpenRename(); });
  wire(renameOkButton, [this] { ConfirmRename(); });
  wire(renameCancelButton, [this] { CloseRename(); });
  // Only a real submit (Enter) renames; losing focus ends the edit without committing it.
  if (engine::ui::InputField* field = renameInput.Get())
    wired.push_back(
        field->onSubmit.Connect([this](const std::string& text) { OnRenameSubmit(text); }));

  if (engine::GameObject* panel = inspectPanel.Get()) {
    engine::Transform& p = panel->GetTransform();
    // The order matters: Card and Hint are looked up under View, so View has to be found first.
    if (!inspectView)
      if (engine::Transform* view = p.FindChild("View"))
        inspectView = view->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!inspectCard && inspectView)
      if (engine::Transform* card = inspectView->GetTransform().FindChild("Card"))
        inspectCard = card->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!inspectHint && inspectView)
      if (engine::Transform* hint = inspectView->GetTransform().FindChild("Hint"))
        inspectHint = hint->GetGameObject().GetComponent<engine::ui::Text>();
    panelGroup = panel->GetComponent<engine::ui::CanvasGroup>();
    if (!panelGroup) panelGroup = &panel->AddComponent<engine::ui::CanvasGroup>();
    // The card's place as laid out is the end point of the slide in and the start of the slide
    // out. It has to be read before a slide moves the card.
    if (const engine::ui::RectTransform* card = inspectCard.Get())
      cardRest = card->anchoredPosition;
    if (engine::ui::Text* hint = inspectHint.Get(); hint && !hintText.empty())
      hint->SetText(hintText);
  }
  // Names are typed by the player: they show as plain text, so a typed tag cannot restyle the HUD.
  if (engine::ui::Text* t = inspectedName.Get()) t->richText = false;
  if (engine::ui::Text* t = nameTag.Get()) t->richText = false;

  // PlaceNameTag needs the root canvas to choose the camera for its conversion. Either the panel
  // or the tag can lead to it.
  const engine::GameObject* canvasHolder = inspectPanel.Get();
  if (!canvasHolder && nameTag) canvasHolder = &nameTag->GetGameObject();
  if (canvasHolder)
    if (const auto* rect = canvasHolder->GetComponent<engine::ui::RectTransform>())
      rootCanvas = rect->RootCanvas();
  HideNameTag();
  HidePanelNow();
  RefreshButtons();
}

void PupInspectInteractor::Start() {
  // The family's pups get their outlines now, so aiming at one never allocates mid-game.
  const FamilyRuntimeManager* f = family.Get();
  const PupRuntimePool* pool = f ? f->Pool() : nullptr;
  if (!pool) return;
  outlines.reserve(pool->entries.size());
  for (const engine::Ref<PupRuntimeActor>& entry : pool->entries)
    if (PupRuntimeActor* pup = entry.Get(); pup && pup->Config().highlightTarget)
      OutlineOf(*pup, true);
}

void PupInspectInteractor::OnDisable() {
  // The tweens write the pup's position, rotation and scale, so they stop before SetDown places
  // it.
  StopMove();
  if (PupRuntimeActor* pup = held.Get()) {
    held.Reset();
    // Silently: build mode or the scene's end takes the pup out of the hands.
    const engine::Transform& body = GetTransform();
    pup->SetDown(body.Position() + body.Forward() * pup->Config().putDownDistance, YawOf(body));
  }
  held.Reset();
  heldRenderers.clear();
  target.Reset();
  // With the target empty this switches the outline off now; Update does not run on a disabled
  // component to do it later.
  UpdateTargetHighlight();
  HideNameTag();
  // Needed even with empty hands: FindTarget may be holding the tree interactor off just because a
  // pup was aimed at.
  RestoreGameplay();
  RefreshButtons();
}

void PupInspectInteractor::OnDestroy() {
  // The closing tween's completion handler captures `this` and must not outlive the component.
  panelTween.Kill();
  wired.clear();
}

// ---------------------------------------------------------------- the frame

void PupInspectInteractor::Update() {
  // A held pup that was switched off elsewhere is let go without SetDown or a Dropped step.
  // Keeping it would leave the other interactors held off and the search for a new target blocked.
  if (held && !held->GetGameObject().ActiveInHierarchy()) {
    held.Reset();
    heldRenderers.clear();
    RestoreGameplay();
  }
  if (held || inspecting)
    target.Reset();
  else
    FindTarget();
  // Buttons and outline both read `target`, so they follow the search.
  RefreshButtons();
  UpdateTargetHighlight();

  // One branch runs per frame, so the press that opens the view here cannot also reach
  // InspectFrame and close it, and the press that picks a pup up cannot also drop it.
  if (inspecting) {
    InspectFrame();
  } else if (held) {
    if (engine::Input::GetKeyDown(inspectKey) && allowInspect)
      BeginInspect();
    else if (engine::Input::GetKeyDown(dropKey) && allowDrop)
      DropPup();
  } else if (target && engine::Input::GetKeyDown(pickupKey)) {
    TryPickUp();
  }
}

void PupInspectInteractor::LateUpdate() {
  if (PupRuntimeActor* pup = held.Get()) {
    engine::Transform& t = pup->GetTransform();
    // While carried, or still turning into the inspect socket, the pup loses its yaw and faces
    // along the socket. After that inspectYaw is its whole local rotation. The turn ends at the
    // identity and inspectYaw starts at 0, so the change shows no jump.
    if (!inspecting || rotateTween.IsActive())
      t.SetLocalRotation(WithoutYaw(t.LocalRotation()));
    else
      t.SetLocalRotation(engine::math::AngleAxis(inspectYaw, engine::Vec3Up));
  }
  // Unscaled time lets the tag run out even when the game's time is stopped.
  PlaceNameTag(engine::Time::UnscaledDelta());
}

// ---------------------------------------------------------------- targeting

bool PupInspectInteractor::CarryAvailable() const {
  // Both sockets are required before a pup can be taken, so a pick-up cannot lead to a pup that
  // has no place to be inspected.
  if (!aimCamera || !holdSocket || !inspectSocket) return false;
  if (const WoodCarryController* wood = woodCarry.Get(); wood && wood->IsCarryingOrBusy())
    return false;
  if (const ChickenHuntInteractor* hunt = chickenHunt.Get(); hunt && hunt->BlocksPupCarry())
    return false;
  return true;
}

void PupInspectInteractor::FindTarget() {
  target.Reset();
  if (!CarryAvailable()) {
    // This early return skips the call at the end, so a tree interactor held off by an earlier aim
    // is given back here.
    SuppressTree(false);
    return;
  }
  const engine::Transform& view = aimCamera->GetTransform();
  // Query results come nearest first and never include triggers.
  const int count = engine::Physics::RaycastAll(view.Position(), view.Forward(), reach,
                                                engine::Physics::kAllLayers, hits);
  for (int i = 0; i < count; ++i) {
    const engine::Collider* collider = hits[size_t(i)].collider;
    // Colliders under the player's own transform are passed over; otherwise the player's body or
    // something in hand could end the search.
    if (!collider || collider->GetTransform().IsChildOf(GetTransform())) continue;
    // The first thing in front of the player decides: a tree or a wall hides a pup behind it.
    if (auto* pup = collider->GetGameObject().GetComponentInParent<PupRuntimeActor>();
        pup && Targetable(*pup))
      target = pup;
    break;
  }
  // Runs with each completed search; SuppressPeer does nothing on a repeat, so the tree interactor
  // changes only when a pup comes into aim or leaves it.
  SuppressTree(bool(target));
}

// ---------------------------------------------------------------- carrying

void PupInspectInteractor::TryPickUp() {
  if (held || !CarryAvailable()) return;
  // Aims afresh, because a button can call this at another moment than the last Update and the
  // stored target may be out of date.
  FindTarget();
  PupRuntimeActor* pup = target.Get();
  if (!pup) return;
  held = pup;
  target.Reset();
  UpdateTargetHighlight();
  HideNameTag();
  engine::Transform& t = pup->GetTransform();
  // Taken before PickUp hands the pup to the socket, so AnimateToSocket can start the move from
  // where the pup stood.
  const Vec3 startPosition = t.Position();
  const Quat startRotation = t.Rotation();
  // The chicken interactor goes first: its own switch-off gives the tree interactor back, which
  // this one then holds off for the whole carry (no wood or chopping with a pup in hand).
  SuppressChicken(true);
  SuppressTree(true);
  HideAxes();
  const PupConfig& tuning = pup->Config();
  pup->PickUp(holdSocket.Get(), Vec3(0.0f), tuning.carriedScale);
  // Gathered once per pick-up, so a tap in the inspect view need not search the hierarchy again.
  CollectHeldRenderers(*pup);
  AnimateToSocket(tween::Ease::OutBack, startPosition, startRotation, Vec3(0.0f),
                  pup->BaseScale() * tuning.carriedScale);
  pup->PlayJoy(0.7f);
  Play(*pup, &SfxLibrary::pupYip);
  Praise(pickupPraise);
  RefreshButtons();
  // Comes last, so handlers find the pup held, the peers held off and the buttons up to date.
  Raise(PupInteractionStep::PickedUp);
}

void PupInspectInteractor::DropPup() {
  if (!held) return;
  // Closed without praise, so only the drop's own sound and words are heard. It raises
  // InspectClosed, and a handler may take the pup away, which is why `held` is read again below.
  if (inspecting) EndInspect(false);
  // EndInspect has just started a move back to the hand, which would go on pulling at the pup
  // after SetDown.
  StopMove();
  PupRuntimeActor* pup = held.Get();
  // Cleared before ShowNameTag: PlaceNameTag hides the tag of a pup that is still held.
  held.Reset();
  heldRenderers.clear();
  if (!pup) return;  // the view's close let go of it
  const engine::Transform& body = GetTransform();
  pup->SetDown(body.Position() + body.Forward() * pup->Config().putDownDistance, YawOf(body));
  RestoreGameplay();
  pup->PlayJoy(0.5f);
  Play(*pup, &SfxLibrary::pupChirp);
  ShowNameTag(*pup);
  Praise(dropPraise);
  RefreshButtons();
  Raise(PupInteractionStep::Dropped);
}

void PupInspectInteractor::RestoreGameplay() {
  // The abrupt counterpart of EndInspect: no slide, sound or InspectClosed step. Control is given
  // back only if the view was open, since previousCanControl is set by BeginInspect and means
  // nothing otherwise.
  if (inspecting) {
    inspecting = false;
    if (engine::FirstPersonController* controller = playerController.Get())
      controller->SetCanControl(previousCanControl);
  }
  StopSpin();
  CloseRename();
  HidePanelNow();
  SetHudHidden(false, true);
  ResetInspectSocket();
  ShowAxes();
  SuppressTree(false);
  SuppressChicken(false);
}

void PupInspectInteractor::CollectHeldRenderers(const PupRuntimeActor& pup) {
  heldRenderers.clear();
  const engine::Transform* root = pup.PoseRoot();
  const engine::GameObject& holder = root ? root->GetGameObject() : pup.GetGameObject();
  std::vector<engine::MeshVisual*> found;
  holder.GetComponentsInChildren<engine::MeshVisual>(found, true);
  // Text labels are left out, so a label does not widen the box that HitsHeld builds from this
  // list.
  for (engine::MeshVisual* mesh : found)
    if (!mesh->GetGameObject().GetComponent<engine::TextLabel>()) heldRenderers.emplace_back(mesh);
}

void PupInspectInteractor::StopMove() {
  // All three tweens write the same transform, so they stop together before something else places
  // or animates the pup.
  moveTween.Kill();
  rotateTween.Kill();
  punchTween.Kill();
  moveTween = {};
  rotateTween = {};
  punchTween = {};
}

void PupInspectInteractor::AnimateToSocket(tween::Ease scaleEase, const Vec3& startPosition,
                                           const Quat& startRotation, const Vec3& localEnd,
                                           const Vec3& endScale) {
  PupRuntimeActor* pup = held.Get();
  if (!pup) return;
  StopMove();
  const float duration = Tuning().socketMoveSeconds;
  engine::Transform& t = pup->GetTransform();
  // Back where it was, so it visibly travels into the socket.
  t.SetPosition(startPosition);
  t.SetRotation(startRotation);
  // Yaw goes at once and only the tilt is eased; LateUpdate strips the yaw during the turn anyway.
  t.SetLocalRotation(WithoutYaw(t.LocalRotation()));
  moveTween = tween::NewSequence();
  moveTween.Append(tween::LocalMove(t, localEnd, duration).SetEase(tween::Ease::OutCubic))
      .Join(tween::Scale(t, endScale, duration).SetEase(scaleEase))
      .SetLink(pup->GetGameObject());
  // Kept apart from the move, so LateUpdate can tell whether the turn is still running and
  // BeginSpinDrag can cut it short while position and scale carry on.
  rotateTween = tween::LocalRotate(t, kIdentity, duration)
                    .SetEase(tween::Ease::OutCubic)
                    .SetLink(pup->GetGameObject());
}

// ---------------------------------------------------------------- the other interactors

void PupInspectInteractor::SuppressTree(bool on) {
  SuppressPeer(treeChop.Get(), on, treeWasSuppressed);
}

void PupInspectInteractor::SuppressChicken(bool on) {
  SuppressPeer(chickenHunt.Get(), on, chickenWasSuppressed);
}

void PupInspectInteractor::HideAxes() {
  HideAxeViews(axeViews, hiddenAxes);
}

void PupInspectInteractor::ShowAxes() {
  ShowHiddenAxeViews(hiddenAxes);
}

// ---------------------------------------------------------------- buttons and outline

void PupInspectInteractor::RefreshButtons() {
  const bool closed = !inspecting;
  if (engine::ui::Button* pick = pickupButton.Get()) {
    const bool show = target && !held && closed;
    if (pick->GetGameObject().ActiveSelf() != show) pick->GetGameObject().SetActive(show);
  }
  SetRevealed(inspectButton.Get(), held && closed && allowInspect);
  SetRevealed(dropButton.Get(), held && closed && allowDrop);
}

void PupInspectInteractor::SetRevealed(engine::ui::Button* button, bool show) {
  // Acts on a change only; Update gets here each frame, and the punch would otherwise restart
  // without end.
  if (!button || button->GetGameObject().ActiveSelf() == show) return;
  engine::GameObject& go = button->GetGameObject();
  go.SetActive(show);
  if (!show) return;
  // Finishes a punch still running from an earlier reveal, so the new one starts from the button's
  // proper scale and not from a half-way one.
  tween::CompleteTarget(go.GetTransform());
  tween::PunchScale(go.GetTransform(), Vec3(0.18f), 0.35f, 6, 0.6f).SetIgnoreTimeScale();
}

void PupInspectInteractor::UpdateTargetHighlight() {
  PupRuntimeActor* want = nullptr;
  if (PupRuntimeActor* t = target.Get(); t && t->Config().highlightTarget && !held && !inspecting)
    want = t;
  // The outline components are touched only when the aim changes. The old one goes off before the
  // new one goes on, so two pups are not lit together.
  if (want == outlined.Get()) return;
  SetOutline(outlined.Get(), false);
  outlined = want;
  SetOutline(want, true);
}

engine::Outline* PupInspectInteractor::OutlineOf(PupRuntimeActor& pup, bool mayAdd) {
  for (auto& [who, component] : outlines)
    if (who.Get() == &pup)
      if (engine::Outline* found = component.Get()) return found;
  if (!mayAdd) return nullptr;
  // Our meshes are primitives whose data the program always holds, so every pup can carry an
  // outline; it is made once per pup and reused.
  engine::Transform* root = pup.PoseRoot();
  engine::GameObject& holder = root ? root->GetGameObject() : pup.GetGameObject();
  engine::Outline* outline = holder.GetComponent<engine::Outline>();
  if (!outline) {
    outline = &holder.AddComponent<engine::Outline>();
    // Off from the start, because Start prepares outlines for pups nobody is aiming at yet.
    outline->SetEnabled(false);
  }
  // Getting here means no live outline is recorded for this pup. An entry whose outline is gone is
  // removed first, so a pup has one entry at most.
  std::erase_if(outlines, [&pup](const auto& entry) { return entry.first.Get() == &pup; });
  outlines.emplace_back(&pup, outline);
  return outline;
}

void PupInspectInteractor::SetOutline(PupRuntimeActor* pup, bool on) {
  // `on` doubles as the permission to add, so switching off never creates an outline just to
  // disable it.
  engine::Outline* outline = pup ? OutlineOf(*pup, on) : nullptr;
  if (!outline) return;
  const PupConfig& tuning = pup->Config();
  outline->mode = engine::OutlineMode::OutlineVisible;
  outline->color = tuning.targetOutlineColor;
  outline->width = tuning.targetOutlineWidth;
  outline->SetEnabled(on);
}

// ---------------------------------------------------------------- the name tag

void PupInspectInteractor::ShowNameTag(PupRuntimeActor& pup) {
  engine::ui::Text* tag = nameTag.Get();
  if (!tag) return;
  tagged = &pup;
  tagTimer = nameTagSeconds;
  tag->SetText("Pup: " + pup.Name());
  tag->SetAlpha(1);
  tag->GetGameObject().SetActive(true);
  // Placed now with no time taken off, so it does not show for a moment where the last tag stood.
  PlaceNameTag(0);
}

void PupInspectInteractor::HideNameTag() {
  tagged.Reset();
  if (engine::ui::Text* tag = nameTag.Get()) tag->GetGameObject().SetActive(false);
}

void PupInspectInteractor::PlaceNameTag(float dt) {
  PupRuntimeActor* pup = tagged.Get();
  engine::ui::Text* tag = nameTag.Get();
  if (!pup || !tag) return;
  tagTimer -= dt;
  const engine::Camera* camera = aimCamera.Get();
  if (tagTimer <= 0 || !pup->GetGameObject().ActiveInHierarchy() || pup == held.Get() || !camera) {
    HideNameTag();
    return;
  }
  const CharacterVisual* visual = pup->Visual();
  // The tag floats above the aim point by 0.7 of the visual's height, so 0.35 for a height of 0.5;
  // without a usable height it is 0.25.
  const float lift = visual && visual->height > 0 ? 0.7f * visual->height : 0.25f;
  const Vec3 anchor = pup->AimPoint() + engine::Vec3Up * lift;
  const Vec3 screen = camera->WorldToScreenPoint(anchor);
  engine::ui::RectTransform* rect = tag->GetGameObject().GetComponent<engine::ui::RectTransform>();
  engine::ui::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
  // A point behind the camera still projects to some x and y, so the tag turns transparent
  // instead. It stays active and its time runs on, so it can reappear if the player turns back
  // soon enough.
  if (screen.z <= 0 || !parent) {
    tag->SetAlpha(0);
    return;
  }
  const engine::ui::Canvas* canvas = rootCanvas.Get();
  // An overlay canvas is drawn straight in screen pixels and needs no camera for the conversion;
  // in the other modes the canvas's own camera is passed.
  const engine::Camera* canvasCamera =
      canvas && canvas->renderMode != engine::ui::RenderMode::ScreenSpaceOverlay
          ? canvas->worldCamera.Get()
          : nullptr;
  Vec2 local{0.0f};
  if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *parent, Vec2(screen.x, screen.y), canvasCamera, local))
    rect->SetLocalPosition(local);
  // Fully opaque until the last 0.35 s; with 0.07 s left the alpha is 0.2.
  tag->SetAlpha(std::clamp(tagTimer / kTagFadeSeconds, 0.0f, 1.0f));
}

// ---------------------------------------------------------------- the inspect view

void PupInspectInteractor::BeginInspect() {
  PupRuntimeActor* pup = held.Get();
  engine::Transform* socket = inspectSocket.Get();
  if (!pup || inspecting || !socket || !allowInspect) return;
  StopMove();
  engine::Transform& t = pup->GetTransform();
  // The world pose is saved before the pup goes to the inspect socket, so the move starts from the
  // hand without a jump.
  const Vec3 startPosition = t.Position();
  const Quat startRotation = t.Rotation();
  pup->BeginInspect(socket);
  spinDragging = false;
  spunThisGesture = false;
  // Must be 0 here: the turn into the socket ends at the identity, and LateUpdate takes over from
  // inspectYaw at that point.
  inspectYaw = 0;
  spinVelocity = 0;
  spinGestureDegrees = 0;
  spinIdle = 0;
  inspecting = true;
  if (engine::FirstPersonController* controller = playerController.Get()) {
    // Remembered rather than assumed true, so a control lock that was there before the view opened
    // is still there after it closes.
    previousCanControl = controller->CanControl();
    controller->SetCanControl(false);
  }
  ShowPanel(true, false);
  SetHudHidden(true, false);
  // Forced, because the remembered texts may belong to the pup inspected before.
  RefreshInspectText(true);
  ResetInspectSocket();
  const PupConfig& tuning = pup->Config();
  AnimateToSocket(tween::Ease::OutCubic, startPosition, startRotation, tuning.inspectOffset,
                  pup->BaseScale() * tuning.inspectScale);
  pup->PlayJoy(0.6f);
  Play(*pup, &SfxLibrary::pupHappy);
  Praise(inspectPraise);
  RefreshButtons();
  Raise(PupInteractionStep::InspectOpened);
}

void PupInspectInteractor::EndInspect(bool celebrate) {
  if (!inspecting) return;
  // Cleared first, so a nested call returns at once and RefreshButtons below sees the view closed.
  inspecting = false;
  StopSpin();
  CloseRename();
  if (engine::FirstPersonController* controller = playerController.Get())
    controller->SetCanControl(previousCanControl);
  ShowPanel(false, false);
  SetHudHidden(false, false);
  PupRuntimeActor* pup = held.Get();
  engine::Transform* hand = holdSocket.Get();
  if (pup && hand) {
    StopMove();
    engine::Transform& t = pup->GetTransform();
    const Vec3 startPosition = t.Position();
    const Quat startRotation = t.Rotation();
    pup->EndInspect(hand);
    // Done after the pose is saved and the pup is handed over. Moving the zoomed socket earlier
    // would shift the pup with it and spoil the start of the move.
    ResetInspectSocket();
    AnimateToSocket(tween::Ease::OutCubic, startPosition, startRotation, Vec3(0.0f),
                    pup->BaseScale() * pup->Config().carriedScale);
    if (celebrate) {
      pup->PlayJoy(0.6f);
      Play(*pup, &SfxLibrary::pupChirp);
      Praise(closePraise);
    }
  } else {
    ResetInspectSocket();
    if (celebrate) Praise(closePraise);
  }
  RefreshButtons();
  Raise(PupInteractionStep::InspectClosed);
}

void PupInspectInteractor::InspectFrame() {
  const bool renaming = IsRenaming();
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    // The first Escape closes just the rename popup; the view needs another press.
    if (renaming)
      CloseRename();
    else
      EndInspect(true);
  } else if (engine::Input::GetKeyDown(inspectKey) && !renaming) {
    EndInspect(true);
  }
  // The keys above may have closed the view, and nothing below applies then.
  if (!inspecting) return;
  RefreshInspectText(false);
  SpinStep(engine::Time::UnscaledDelta());
  if (!inspectSocket || IsRenaming()) return;
  const Vec2 wheel = engine::Input::MouseScrollDelta();
  if (std::abs(wheel.y) > 0.001f) Zoom(wheel.y * kWheelToMetres);
  if (engine::Input::TouchCount() == 2) {
    const engine::Touch a = engine::Input::GetTouch(0);
    // Taking each finger's last movement away gives the distance one frame ago. Spreading from 200
    // to 260 pixels with the fallback factor gives -60 * 0.0015 = -0.09, which lowers the socket's
    // z.
    const engine::Touch b = engine::Input::GetTouch(1);
    const float before =
        glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float now = glm::length(a.position - b.position);
    const FamilyConfig* record = family ? family->Config() : nullptr;
    const float k = record ? std::max(0.0001f, record->inspectPinchToMetres) : kFallbackPinch;
    Zoom(-(now - before) * k);
  }
}

Vec2 PupInspectInteractor::ZoomRange() const {
  const FamilyConfig* record = family ? family->Config() : nullptr;
  const Vec2 ab = record ? Vec2(record->inspectZoom.min, record->inspectZoom.max) : kFallbackZoom;
  // Limits given in the wrong order are swapped, the lower one is at least 0.15 and the upper at
  // least 0.05 above it, as std::clamp in Zoom needs an ordered pair. A config of 0.1 to 0.12
  // becomes 0.15 to 0.2.
  const float low = std::max(0.15f, std::min(ab.x, ab.y));
  float high = std::max(ab.x, ab.y);
  if (high < low + 0.05f) high = low + 0.05f;
  return {low, high};
}

void PupInspectInteractor::Zoom(float change) {
  engine::Transform* socket = inspectSocket.Get();
  if (!inspecting || !socket) return;
  const Vec2 range = ZoomRange();
  Vec3 p = socket->LocalPosition();
  // A rest position outside the range is left alone until the first zoom, which then pulls it
  // inside.
  p.z = std::clamp(p.z + change, range.x, range.y);
  socket->SetLocalPosition(p);
}

void PupInspectInteractor::ResetInspectSocket() {
  if (engine::Transform* socket = inspectSocket.Get()) socket->SetLocalPosition(inspectSocketRest);
}

// ---------------------------------------------------------------- spinning

void PupInspectInteractor::BeginSpinDrag() {
  if (!inspecting || !held || IsRenaming()) return;
  // Touching the pup during the opening turn cuts that turn short: LateUpdate then sets it to
  // inspectYaw, so the drag counts from a pup facing straight ahead.
  if (rotateTween.IsActive()) {
    rotateTween.Kill();
    inspectYaw = 0;
  }
  spinGestureDegrees = 0;
  spinIdle = 0;
  spinDragging = true;
  // Cleared per drag, so one drag together with its coast raises Spun once at most.
  spunThisGesture = false;
  lastDragTime = engine::Time::RealNow();
}

void PupInspectInteractor::RotateInspected(float pixelDelta) {
  if (!inspecting || !held) return;
  if (std::abs(pixelDelta) < 0.001f || IsRenaming()) return;
  // After a pinch has ended the drag, moves keep coming without a new begin event, so the gesture
  // is started here.
  if (!spinDragging) BeginSpinDrag();
  const PupConfig& tuning = Tuning();
  // Dragging towards +x lowers the yaw.
  const float degrees = -pixelDelta * tuning.swipeDegreesPerPixel;
  inspectYaw += degrees;
  CountSpin(degrees);
  // Keeps the division below finite when a frame reports no elapsed time.
  const float dt = std::max(engine::Time::UnscaledDelta(), 0.001f);
  // Goes half way to the newest speed, which evens out jerky moves: two events at 400 degrees per
  // second lift it from 0 to 200 and then 300. The limit below holds for the coast alone; the yaw
  // has already followed the finger in full.
  spinVelocity += (degrees / dt - spinVelocity) * 0.5f;
  spinVelocity = std::clamp(spinVelocity, -tuning.maxSpinSpeed, tuning.maxSpinSpeed);
  spinIdle = 0;
  lastDragTime = engine::Time::RealNow();
}

void PupInspectInteractor::EndSpinDrag() {
  if (!spinDragging) return;
  spinDragging = false;
  // A resting finger sends no moves, so the stored speed would still be that of the last swipe.
  // Lifting after a rest must not fling the pup.
  if (engine::Time::RealNow() - lastDragTime > kFlingRestSeconds) spinVelocity = 0;
}

void PupInspectInteractor::CatchSpin() {
  if (!inspecting) return;
  spinVelocity = 0;
  // Also restarts the wait before the pup turns back to the front.
  spinIdle = 0;
}

void PupInspectInteractor::StopSpin() {
  spinDragging = false;
  spinVelocity = 0;
}

void PupInspectInteractor::CountSpin(float degrees) {
  // Absolute degrees are added, so 30 one way and 30 back count as 60, and coasting counts as
  // well.
  spinGestureDegrees += std::abs(degrees);
  PupRuntimeActor* pup = held.Get();
  if (spunThisGesture || !pup) return;
  if (spinGestureDegrees < pup->Config().wheeDegrees) return;
  // Set before the joy and the event, so further turning in this gesture does not repeat them.
  spunThisGesture = true;
  pup->PlayJoy(0.8f);
  Play(*pup, &SfxLibrary::pupWee);
  Praise(spinPraise);
  Raise(PupInteractionStep::Spun);
}

void PupInspectInteractor::SpinStep(float dt) {
  if (!held || spinDragging || IsRenaming()) return;
  const PupConfig& tuning = Tuning();
  if (spinVelocity != 0) {
    const float degrees = spinVelocity * dt;
    inspectYaw += degrees;
    CountSpin(degrees);
    // Exponential decay slows the coast by the same share per second at different frame rates. It
    // never reaches zero by itself, hence the cut-off below.
    spinVelocity *= std::exp(-tuning.spinDamping * dt);
    if (std::abs(spinVelocity) < kCoastStop) spinVelocity = 0;
    spinIdle = 0;
    return;
  }
  // A settle speed of 0 or less leaves the pup at the angle where the coast ended.
  if (tuning.settleSpeed <= 0) return;
  spinIdle += dt;
  if (spinIdle < tuning.settleDelay) return;
  // Halves go to the even turn, so 180 settles to 0 and 540 to 720.
  const float turn = 360.0f * std::nearbyint(inspectYaw / 360.0f);
  inspectYaw +=
      (turn - inspectYaw) * std::clamp(1 - std::exp(-tuning.settleSpeed * dt), 0.0f, 1.0f);
  // A whole turn looks the same as 0, so going back to 0 shows no jump and keeps the yaw from
  // growing over many spins.
  if (std::abs(inspectYaw - turn) < kSettleSnap) inspectYaw = 0;
}

// ---------------------------------------------------------------- petting

bool PupInspectInteractor::HitsHeld(const Vec3& origin, const Vec3& direction) const {
  bool any = false;
  Vec3 lo{0.0f};
  Vec3 hi{0.0f};
  for (const engine::Ref<engine::MeshVisual>& ref : heldRenderers) {
    const engine::MeshVisual* mesh = ref.Get();
    // Parts may have been hidden since the list was gathered at pick-up; what cannot be seen
    // should not catch a tap.
    if (!mesh || !mesh->Enabled() || !mesh->GetGameObject().ActiveInHierarchy()) continue;
    const engine::Transform& t = mesh->GetTransform();
    const Quat local = engine::math::Euler(mesh->rotation.x, mesh->rotation.y, mesh->rotation.z);
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of the counter choose the sides: corner 5 is binary 101, so (0.5, -0.5,
      // 0.5) times the size.
      const Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                      (corner & 4) ? 0.5f : -0.5f);
      const Vec3 world = t.TransformPoint(mesh->offset + local * (sign * mesh->size));
      // The first corner sets both bounds; starting from the zero vectors would stretch the box to
      // the world origin.
      lo = any ? glm::min(lo, world) : world;
      hi = any ? glm::max(hi, world) : world;
      any = true;
    }
  }
  if (!any) return false;
  // Half of the 15 percent goes on either side: a box 0.4 wide gains 0.03 at both ends and becomes
  // 0.46.
  const Vec3 grow = (hi - lo) * (kPetGrow * 0.5f);
  return RayMeetsBox(origin, direction, lo - grow, hi + grow);
}

bool PupInspectInteractor::TryPet(Vec2 screenPosition) {
  PupRuntimeActor* pup = held.Get();
  const engine::Camera* camera = aimCamera.Get();
  if (!inspecting || !pup || IsRenaming() || !camera) return false;
  const float now = engine::Time::RealNow();
  if (now < nextPet) return false;
  const engine::Ray ray = camera->ScreenPointToRay(screenPosition);
  if (!HitsHeld(ray.origin, ray.direction)) return false;
  const PupConfig& tuning = pup->Config();
  // The cooldown starts on a hit only, so a tap that misses does not delay the next one. It counts
  // in real time.
  nextPet = now + tuning.petCooldown;
  pup->Cheer(tuning.petHappiness);
  Play(*pup, &SfxLibrary::pupHappy);
  // The opening move and an earlier punch both change the scale; a punch started during either
  // would take a passing scale as its base.
  if (!moveTween.IsActive() && !punchTween.IsActive()) {
    engine::Transform& t = pup->GetTransform();
    punchTween =
        tween::PunchScale(t, t.LocalScale() * 0.12f, 0.3f, 6, 0.5f).SetLink(pup->GetGameObject());
  }
  if (PraisePopup* popup = praise.Get()) popup->Burst(screenPosition, 10, 0.45f);
  Raise(PupInteractionStep::Petted);
  return true;
}

// ---------------------------------------------------------------- renaming

void PupInspectInteractor::OpenRename() {
  PupRuntimeActor* pup = held.Get();
  engine::GameObject* popup = renamePopup.Get();
  if (!inspecting || !pup || !popup) return;
  // SpinStep pauses while the popup is open, so speed left over from a swipe would set the pup
  // coasting again when it closes.
  StopSpin();
  popup->SetActive(true);
  engine::Transform& node = popup->GetTransform();
  // Ends an earlier pop still in progress, which would go on writing the scale set on the next
  // line.
  tween::CompleteTarget(node);
  node.SetLocalScale(Vec3(0.85f));
  tween::Scale(node, 1.0f, 0.22f).SetEase(tween::Ease::OutBack).SetIgnoreTimeScale();
  if (engine::ui::InputField* field = renameInput.Get()) {
    field->characterLimit = maxNameLength;
    field->SetText(pup->Name());
    field->ActivateInputField();
  }
}

void PupInspectInteractor::ConfirmRename() {
  PupRuntimeActor* pup = held.Get();
  const engine::ui::InputField* field = renameInput.Get();
  if (pup && field) {
    const std::string name = CleanName(field->GetText(), maxNameLength);
    // An empty or unchanged name just closes the popup: no joy and no Renamed step.
    if (!name.empty() && name != pup->Name()) {
      pup->SetName(name);
      RefreshInspectText(true);
      pup->PlayJoy(0.5f);
      Raise(PupInteractionStep::Renamed);
    }
  }
  CloseRename();
}

void PupInspectInteractor::OnRenameSubmit(const std::string&) {
  // The submitted text is not used: ConfirmRename reads the field itself, so Enter and the OK
  // button take the same path.
  ConfirmRename();
}

void PupInspectInteractor::CloseRename() {
  // Also guarantees that renamePopup is set for the last line, and lets callers close without
  // asking first.
  if (!IsRenaming()) return;
  if (engine::ui::InputField* field = renameInput.Get()) field->DeactivateInputField();
  renamePopup->SetActive(false);
}

// ---------------------------------------------------------------- the panel

void PupInspectInteractor::RefreshInspectText(bool force) {
  const PupRuntimeActor* pup = held.Get();
  if (!pup) return;
  // Runs every frame of the view, so a text is written only when its value has changed or a
  // refresh is forced.
  if (force || pup->Name() != shownName) {
    shownName = pup->Name();
    if (engine::ui::Text* t = inspectedName.Get()) t->SetText(shownName);
  }
  const int32_t fed = pup->Fed() ? 1 : 0;
  if (force || fed != shownFed) {
    shownFed = fed;
    if (engine::ui::Text* t = inspectedFed.Get()) t->SetText(fed ? "Fed: yes" : "Fed: not yet");
  }
  const int32_t warm = pup->Warm() ? 1 : 0;
  if (force || warm != shownWarm) {
    shownWarm = warm;
    if (engine::ui::Text* t = inspectedWarm.Get()) t->SetText(warm ? "Warm: yes" : "Warm: not yet");
  }
}

void PupInspectInteractor::ShowPanel(bool show, bool instant) {
  // A closing slide still under way would switch the panel off when it completes, so it has to go
  // before the panel is shown again.
  panelTween.Kill();
  panelTween = {};
  engine::GameObject* panel = inspectPanel.Get();
  if (!panel) return;
  engine::ui::RectTransform* card = inspectCard.Get();
  // The card travels its own width plus 80: one 400 wide starts 480 to the side of its resting
  // place.
  const float slide = card ? card->LocalRect().width + 80 : 0;
  engine::ui::CanvasGroup* group = panelGroup.Get();
  const float fade = panelFadeSeconds;
  if (show) {
    panel->SetActive(true);
    if (engine::ui::RectTransform* view = inspectView.Get()) view->GetGameObject().SetActive(true);
    // The view opens without the rename popup, whatever state the popup was left in.
    if (engine::GameObject* popup = renamePopup.Get()) popup->SetActive(false);
    if (group) {
      group->blocksRaycasts = true;
      group->interactable = true;
    }
    if (instant || fade <= 0) {
      if (group) group->alpha = 1;
      if (card) card->anchoredPosition = cardRest;
      return;
    }
    if (group) group->alpha = 0;
    if (card) card->anchoredPosition = cardRest + Vec2(slide, 0);
    panelTween = tween::NewSequence();
    if (group)
      panelTween.Join(tween::To([group] { return group->alpha; },
                                [group](float a) { group->alpha = a; }, 1.0f, fade)
                          .SetTarget(*group));
    // The slide takes 1.6 times the fade, so a fade of 0.25 s comes with a slide of 0.4 s.
    if (card)
      panelTween.Join(tween::To([card] { return card->anchoredPosition; },
                                [card](Vec2 p) { card->anchoredPosition = p; }, cardRest,
                                1.6f * fade)
                          .SetEase(tween::Ease::OutCubic)
                          .SetTarget(*card));
    panelTween.SetIgnoreTimeScale().SetLink(*panel);
    return;
  }
  if (group) {
    // Input stops as soon as the closing starts, so a button that is fading out cannot be pressed.
    group->blocksRaycasts = false;
    group->interactable = false;
  }
  // Without a group there is nothing to fade, and a panel that is not showing needs no animation.
  if (instant || fade <= 0 || !group || !panel->ActiveInHierarchy()) {
    HidePanelNow();
    return;
  }
  panelTween = tween::NewSequence();
  panelTween.Join(tween::To([group] { return group->alpha; },
                            [group](float a) { group->alpha = a; }, 0.0f, 0.75f * fade)
                      .SetTarget(*group));
  if (card)
    panelTween.Join(tween::To([card] { return card->anchoredPosition; },
                              [card](Vec2 p) { card->anchoredPosition = p; },
                              cardRest + Vec2(slide, 0), fade)
                        .SetEase(tween::Ease::InCubic)
                        .SetTarget(*card));
  // The panel stays active until both tweens have finished, and is switched off only then.
  panelTween.OnComplete([this] { HidePanelNow(); }).SetIgnoreTimeScale().SetLink(*panel);
}

void PupInspectInteractor::HidePanelNow() {
  engine::GameObject* panel = inspectPanel.Get();
  if (!panel) return;
  panel->SetActive(false);
  // Alpha and card go back to their resting look while the panel is off, so a closing cut off half
  // way leaves no trace.
  if (engine::ui::CanvasGroup* group = panelGroup.Get()) group->alpha = 1;
  if (engine::ui::RectTransform* card = inspectCard.Get()) card->anchoredPosition = cardRest;
}

void PupInspectInteractor::SetHudHidden(bool hidden, bool instant) {
  // The flag pairs each Show with an earlier Hide by this owner, so RestoreGameplay can ask for
  // the HUD back even when the view was never open.
  if (hudHiddenWhileInspecting.empty() || hudHidden == hidden) return;
  hudHidden = hidden;
  const float fade = instant ? 0 : panelFadeSeconds;
  if (hidden)
    UI::HudVisibility::Hide(UI::HudOwner(*this), hudHiddenWhileInspecting, fade);
  else
    UI::HudVisibility::Show(UI::HudOwner(*this), fade);
}

}  // namespace Quillmere::Recovered
