/*
 * Takes each wood piece from the ground to a stack slot and later into the fire. TryPickup claims
 * a piece and lists it in `carried` before its flight starts, SettleInStack parents it under
 * woodRoot when the flight completes, and BurnCarriedWood empties the list from the back.
 * `burning` and `pickupInProgress` keep the two processes apart: CanTarget and CanBurn both refuse
 * while either is set. Update repeats the burn test and drives the button and the key from it.
 */
#include "actions/WoodCarryController.h"

#include <algorithm>

#include "actions/AxeViews.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::WoodCarryController);

namespace Quillmere::Recovered {
namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;
namespace tween = engine::tween;

// The path itself rises only half of an arc lift above the midpoint: 0.2 here, 0.475 for the
// throw.
constexpr float kPickupArcLift = 0.4f;
constexpr float kFireLift = 0.35f;  // where a thrown piece ends, above the campfire
constexpr float kThrowArcLift = 0.95f;
constexpr float kBurnEffectLift = 0.45f;
constexpr float kBurnedPieceLifetime = 1;  // seconds a hidden burned piece is kept

// Quadratic curve from a to b. At t = 0.5 the weights are 0.25, 0.5 and 0.25, so a control point h
// above the midpoint lifts the path by h / 2.
Vec3 Bezier(const Vec3& a, const Vec3& control, const Vec3& b, float t) {
  const float u = 1 - t;
  return u * u * a + 2 * u * t * control + t * t * b;
}

void SetShown(engine::GameObject& go, bool shown) {
  if (go.ActiveSelf() != shown) go.SetActive(shown);
}

// Taking the slot as a member pointer lets callers name a sound without touching a library that
// may be absent; the result is then null.
const AudioEvent* BankSound(SfxLibrary::Sound SfxLibrary::*slot) {
  const SfxLibrary* bank = Sfx::Library();
  return bank ? (bank->*slot).Get() : nullptr;
}

}  // namespace

// References already set are kept; only empty ones are looked up on the campfire. The pose objects
// can be hidden because SlotFor reads nothing but their local transforms.
void WoodCarryController::Awake() {
  if (engine::Transform* fire = campfire.Get()) {
    if (!warmth) warmth = fire->GetGameObject().GetComponent<CampfireWarmthController>();
    if (!bigFlare)
      if (engine::Transform* flare = fire->FindChild("FX_BigFlare"))
        bigFlare = flare->GetGameObject().GetComponent<engine::ParticleSystem>();
  }
  itemLayer = engine::Physics::NameToLayer("Items");
  if (firstPose) SetShown(firstPose->GetGameObject(), false);
  if (secondPose) SetShown(secondPose->GetGameObject(), false);
  if (fullMessage) SetShown(fullMessage->GetGameObject(), false);
  // burnButtonShown is still -1 here, which matches neither state, so this call always brings the
  // button's object in line.
  ShowBurnButton(false);
  if (engine::ui::Button* button = burnButton.Get())
    burnClick = button->onClick.Connect([this] { TryBurn(); });
}

void WoodCarryController::OnDestroy() {
  // The click handler captures `this`, so the connection must not outlive the component.
  burnClick.Disconnect();
}

void WoodCarryController::Update() {
  campfireInReach = CanBurn();
  ShowBurnButton(campfireInReach);
  carriedCount = CarriedCount();
  if (campfireInReach && engine::Input::GetKeyDown(keyboardBurnKey)) TryBurn();
}

// A destroyed piece leaves an empty reference behind, so carried.size() can exceed this count
// until TryPickup prunes the list or a burn pops the entry.
int32_t WoodCarryController::CarriedCount() const {
  return int32_t(std::count_if(carried.begin(), carried.end(),
                               [](const engine::Ref<WoodPickupPiece>& p) { return bool(p); }));
}

bool WoodCarryController::CanTarget(const WoodPickupPiece* piece) const {
  return !burning && !pickupInProgress && piece && piece->CanPickup();
}

float WoodCarryController::GetPieceScale(int slot) const {
  switch (slot) {
    case 0:
      return firstPieceScale;
    case 1:
      return secondPieceScale;
    case 2:
      return thirdPieceScale;
    default:
      return fourthPieceScale;
  }
}

// Even slots use the first pose, odd ones the second, and each pair sits one row offset further.
// Slot 3 gives the second pose and row 1, which is 0.14 higher with the default offset.
WoodCarryController::Slot WoodCarryController::SlotFor(int slot) const {
  Slot s;
  s.pose = (slot % 2 == 0 ? firstPose : secondPose).Get();
  if (!s.pose) return s;
  const int row = slot / 2;
  s.localPosition = s.pose->LocalPosition() + stackRowOffset * float(row);
  s.localRotation = s.pose->LocalRotation();
  s.localScale = s.pose->LocalScale() * GetPieceScale(slot);
  return s;
}

bool WoodCarryController::TryPickup(WoodPickupPiece* piece) {
  if (!CanTarget(piece)) return false;
  if (IsFull()) {
    ShowFullMessage();
    return false;
  }
  // Claim comes last because it cannot be undone: a piece refused for a missing reference or layer
  // must stay free for a later try.
  if (!woodRoot || !firstPose || !secondPose || itemLayer < 0 || !piece->Claim()) return false;

  // Dead entries go first, so k is the number of live pieces. With the stack not full and a
  // capacity of 4, k is 0 to 3, and it picks the slot.
  std::erase_if(carried, [](const engine::Ref<WoodPickupPiece>& p) { return !p; });
  const int k = int(carried.size());
  carried.emplace_back(piece);
  carriedCount = CarriedCount();
  if (k == 0) HideAxes();

  pickupInProgress = true;
  engine::GameObject& go = piece->GetGameObject();
  // From here the tween alone moves the piece. Leftover velocity, gravity or collisions would work
  // against the positions it sets.
  if (engine::Rigidbody* body = piece->Body()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
    body->SetKinematic(true);
    body->SetUseGravity(false);
    body->SetInterpolate(false);
    body->SetDetectCollisions(false);
  }
  std::vector<engine::Collider*> colliders;
  go.GetComponentsInChildren<engine::Collider>(colliders, true);
  for (engine::Collider* c : colliders) c->SetEnabled(false);

  const Slot slot = SlotFor(k);
  engine::Transform& xf = go.GetTransform();
  const Vec3 start = xf.Position();
  const Quat startRotation = xf.Rotation();
  const Vec3 startScale = xf.LocalScale();
  const Vec3 initialEnd = woodRoot->TransformPoint(slot.localPosition);
  // The control point is fixed at the start, while the end point follows the player, so the arc
  // bends slightly if the player moves during the flight.
  const Vec3 control = (start + initialEnd) * 0.5f + Vec3(0, kPickupArcLift, 0);

  Sfx::Play(pickupSound, start);
  GameplayVfxDirector::Play(GameplayVfxCue::WoodPickup, start);

  // References rather than pointers are captured because the piece or the root can be destroyed in
  // mid-flight; the step then does nothing.
  engine::Ref<WoodPickupPiece> flying = piece;
  engine::Ref<engine::Transform> root = woodRoot;
  tween::FromTo(
      [=](float t) {
        WoodPickupPiece* p = flying.Get();
        engine::Transform* r = root.Get();
        if (!p || !r) return;
        // The slot follows the player, so the end is taken anew at every step.
        const Vec3 end = r->TransformPoint(slot.localPosition);
        engine::Transform& pose = p->GetTransform();
        pose.SetPosition(Bezier(start, control, end, t));
        // The piece is not yet a child of the root, so the slot's local rotation is first turned
        // into a world rotation.
        pose.SetRotation(math::Slerp(startRotation, r->Rotation() * slot.localRotation, t));
        pose.SetLocalScale(math::Lerp(startScale, slot.localScale, std::clamp(t, 0.0f, 1.0f)));
      },
      0.0f, 1.0f, kPickupSeconds)
      .SetEase(tween::Ease::InOutSine)
      .SetLink(GetGameObject())
      .OnComplete([this, flying, slot] {
        // Cleared even when the piece has vanished, since pick-ups and burns stay blocked while it
        // is set.
        pickupInProgress = false;
        if (WoodPickupPiece* p = flying.Get()) SettleInStack(*p, slot);
        carriedCount = CarriedCount();
      });
  return true;
}

// Parents first, then writes the local pose, as those values only have meaning relative to
// woodRoot. This replaces the last flight step with the exact slot and lets the piece follow the
// view without further updates. The piece that fills the stack also brings up the toast.
void WoodCarryController::SettleInStack(WoodPickupPiece& piece, const Slot& slot) {
  engine::Transform& xf = piece.GetTransform();
  if (engine::Transform* root = woodRoot.Get()) xf.SetParent(root, false);
  xf.SetLocalPosition(slot.localPosition);
  xf.SetLocalRotation(slot.localRotation);
  xf.SetLocalScale(slot.localScale);
  engine::Physics::SetLayerRecursively(piece.GetGameObject(), itemLayer);
  Sfx::Play(stackSound, GetTransform().Position());
  if (IsFull()) ShowFullMessage();
  PickedUp.Raise(CarriedCount());
}

void WoodCarryController::ShowFullMessage() {
  engine::ui::Text* text = fullMessage.Get();
  if (!text) return;
  text->SetText(kFullText);
  engine::GameObject& go = text->GetGameObject();
  // The sound plays only when the toast was hidden. Repeated tries at a full stack just restart
  // the wait, and the old routine is stopped so that it cannot hide the toast early.
  if (!go.ActiveSelf()) Sfx::PlayUI(BankSound(&SfxLibrary::uiToast));
  SetShown(go, true);
  StopRoutine(messageRoutine);
  messageRoutine = StartRoutine(HideMessage());
}

void WoodCarryController::HideFullMessage() {
  StopRoutine(messageRoutine);
  if (fullMessage) SetShown(fullMessage->GetGameObject(), false);
}

engine::Routine WoodCarryController::HideMessage() {
  co_await engine::WaitSeconds{kFullMessageSeconds};
  if (fullMessage) SetShown(fullMessage->GetGameObject(), false);
}

void WoodCarryController::ShowBurnButton(bool show) {
  engine::ui::Button* button = burnButton.Get();
  if (!button || burnButtonShown == int(show)) return;
  burnButtonShown = int(show);
  SetShown(button->GetGameObject(), show);
}

// The cheap state tests come first, so with empty hands the per-frame call from Update ends before
// the ray is cast.
bool WoodCarryController::CanBurn() const {
  if (burning || pickupInProgress || CarriedCount() == 0) return false;
  const engine::Camera* camera = aimCamera.Get();
  engine::CapsuleCollider* target = campfireCollider.Get();
  if (!camera || !target || !target->IsActiveAndEnabled()) return false;
  // Tested against the campfire's capsule alone: nothing in between blocks the throw.
  const engine::Transform& view = camera->GetTransform();
  return target->Raycast(view.Position(), view.Forward(), burnRayReach).has_value();
}

void WoodCarryController::TryBurn() {
  // Tested again because the button and scripted runs reach this without passing through Update's
  // check.
  if (!CanBurn()) return;
  ShowBurnButton(false);
  StartRoutine(BurnCarriedWood());
}

Vec3 WoodCarryController::FirePosition() const {
  if (const engine::Transform* fire = campfire.Get()) return fire->Position();
  if (const engine::CapsuleCollider* c = campfireCollider.Get())
    return c->GetTransform().Position();
  return GetTransform().Position();
}

// Throws one piece at a time and waits for each to land. `burning` stays set across every wait, so
// no pick-up can add to `carried` while the loop drains it. A full stack of four takes about 4 *
// (0.58 + 0.08) = 2.64 seconds.
engine::Routine WoodCarryController::BurnCarriedWood() {
  burning = true;
  BurnStarted.Raise();
  HideFullMessage();
  if (engine::Transform* fire = campfire.Get())
    if (engine::Transform* flames = fire->FindChild("Fire"))
      SetShown(flames->GetGameObject(), true);
  const int worldLayer = engine::Physics::NameToLayer("Default");

  int32_t reached = 0;  // only pieces that land in the fire are paid for
  while (!carried.empty()) {
    engine::Ref<WoodPickupPiece> piece = carried.back();
    carried.pop_back();
    carriedCount = CarriedCount();
    // A piece destroyed while carried is dropped without a flight or a gap.
    if (!piece) continue;
    engine::Transform& xf = piece->GetTransform();
    // Keeping the world pose makes the throw start where the piece is seen in the hand.
    xf.SetParent(nullptr, true);
    if (worldLayer >= 0) engine::Physics::SetLayerRecursively(piece->GetGameObject(), worldLayer);

    const Vec3 start = xf.Position();
    const Vec3 end = FirePosition() + Vec3(0, kFireLift, 0);
    const Vec3 control = (start + end) * 0.5f + Vec3(0, kThrowArcLift, 0);
    Sfx::Play(BankSound(&SfxLibrary::throwWhoosh), start);
    // Path and shrinking are joined and equally long, so the piece reaches zero scale just as it
    // arrives.
    tween::Sequence flight = tween::NewSequence();
    flight
        .Append(tween::FromTo(
                    [piece, start, control, end](float t) {
                      if (piece) piece->GetTransform().SetPosition(Bezier(start, control, end, t));
                    },
                    0.0f, 1.0f, kBurnFlightSeconds)
                    .SetEase(tween::Ease::InOutSine))
        .Join(tween::Scale(xf, 0.0f, kBurnFlightSeconds).SetEase(tween::Ease::InQuad))
        .SetLink(GetGameObject());
    co_await flight.WaitForCompletion();

    // A piece destroyed during its flight gives no warmth and is not counted.
    if (WoodPickupPiece* landed = piece.Get()) {
      const Vec3 fire = FirePosition();
      Sfx::Play(burnSound, fire);
      GameplayVfxDirector::Play(GameplayVfxCue::WoodBurn, fire + Vec3(0, kBurnEffectLift, 0));
      PlayBigFlare();
      if (CampfireWarmthController* w = warmth.Get()) w->AddBurnedWoodPiece();
      ++reached;
      landed->GetGameObject().SetActive(false);
      // The next piece may land before this delay has run out, so the callback holds its own
      // reference, which also copes with the object being destroyed earlier by something else.
      engine::Ref<engine::GameObject> burned = &landed->GetGameObject();
      Invoke("DestroyBurnedPiece", kBurnedPieceLifetime, [burned] {
        if (engine::GameObject* go = burned.Get()) go->GetWorld().Destroy(*go);
      });
    }
    co_await engine::WaitSeconds{kBurnGapSeconds};
  }
  // State and axes are restored before Burned is raised, so its listeners already see a carrier
  // that is no longer burning.
  burning = false;
  RestoreAxes();
  if (reached > 0) Burned.Raise(reached);
}

void WoodCarryController::PlayBigFlare() {
  engine::ParticleSystem* flare = bigFlare.Get();
  if (!flare) return;
  SetShown(flare->GetGameObject(), true);
  // Stopping only the emission lets particles of the previous burst live on while Play starts the
  // next one.
  flare->Stop(true, engine::ParticleStopBehavior::StopEmitting);
  flare->Play(true);
}

void WoodCarryController::HideAxes() {
  HideAxeViews(axeViews, axesToRestore);
}

void WoodCarryController::RestoreAxes() {
  ShowHiddenAxeViews(axesToRestore);
}

}  // namespace Quillmere::Recovered
