/*
 * Turns the player's aim into one action per interval, either an axe swing at a tree or a wood
 * pick-up. Update casts a ray, passes what it found to Retarget, and then reads the stored targets
 * for the button, its label and the input. A swing is a tween sequence whose middle callback deals
 * the damage, so the hit lands after the press and can still be cancelled. Awake must store the
 * rest poses of the axes before the first swing, because both SwingAxe and KillSwing return to
 * them.
 */
#include "actions/TreeChopInteractor.h"

#include <optional>

#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fps/ActionButton.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::TreeChopInteractor);

namespace Quillmere::Recovered {
namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;
namespace tween = engine::tween;

// Wind-up and strike add up to 0.24 s, the value of kHitDelay in the header, so change them
// together. With the recovery a swing takes 0.45 s, which is also the default chopInterval.
constexpr float kWindUpSeconds = 0.11f;
constexpr float kStrikeSeconds = 0.13f;
constexpr float kRecoverSeconds = 0.21f;

bool IsAxeViewName(std::string_view name) {
  return name.starts_with("VM_") && name.find("Axe") != std::string_view::npos;
}

// Goes on below a matching child too, and lists parents before their children. FindActiveAxe
// relies on this order when several views are active.
void CollectAxeViews(engine::Transform& parent, std::vector<engine::Ref<engine::Transform>>& out) {
  for (engine::Transform* child : parent.Children()) {
    if (IsAxeViewName(child->GetGameObject().Name())) out.emplace_back(child);
    CollectAxeViews(*child, out);
  }
}

}  // namespace

// Stores one rest pose for each entry of axeViews, with the default pose for an empty entry, so
// that the same index fits both lists.
void TreeChopInteractor::Awake() {
  FindReferences();
  axeRest.clear();
  axeRest.reserve(axeViews.size());
  for (const engine::Ref<engine::Transform>& axe : axeViews) {
    AxeRest rest;
    if (const engine::Transform* t = axe.Get()) rest = {t->LocalRotation(), t->LocalPosition()};
    axeRest.push_back(rest);
  }
  interactionMask = engine::LayerMask::Of(
      {engine::Physics::NameToLayer("Tree"), engine::Physics::NameToLayer("Carryable")});
  if (chopButton) chopButton->GetGameObject().SetActive(false);
}

// Fills just the references left empty, so whatever was set in the editor stays. Axe views are
// searched for only if the whole list is empty.
void TreeChopInteractor::FindReferences() {
  engine::GameObject& self = GetGameObject();
  if (!aimCamera) aimCamera = self.GetComponentInChildren<engine::Camera>(true);
  if (!playerInput) playerInput = self.GetComponentInChildren<engine::FirstPersonInput>(true);
  if (!chopButton) chopButton = engine::ActionButton::FindInChildren(self, "ShotButton");
  if (!woodCarry) woodCarry = self.GetComponent<WoodCarryController>();
  if (axeViews.empty()) CollectAxeViews(GetTransform(), axeViews);
}

engine::Transform* TreeChopInteractor::FindActiveAxe() const {
  for (const engine::Ref<engine::Transform>& axe : axeViews)
    if (engine::Transform* t = axe.Get(); t && t->GetGameObject().ActiveInHierarchy()) return t;
  return nullptr;
}

// Finds the pose by identity of the transform. The null result for an axe without a stored pose
// makes SwingAxe start from the axe's current pose.
const TreeChopInteractor::AxeRest* TreeChopInteractor::RestOf(const engine::Transform& axe) const {
  for (size_t i = 0; i < axeViews.size() && i < axeRest.size(); ++i)
    if (axeViews[i].Get() == &axe) return &axeRest[i];
  return nullptr;
}

void TreeChopInteractor::Update() {
  engine::Transform* axe = FindActiveAxe();
  activeAxe = axe;

  TreeCuttable* tree = nullptr;
  WoodPickupPiece* piece = nullptr;
  std::optional<engine::RaycastHit> hit;
  const engine::Camera* camera = aimCamera.Get();
  if (camera && interactionMask.bits != 0) {
    const engine::Transform& view = camera->GetTransform();
    hit = engine::Physics::Raycast(view.Position(), view.Forward(), reach, interactionMask);
    if (hit && hit->collider) {
      const engine::GameObject& struck = hit->collider->GetGameObject();
      // Without an active axe the tree test is skipped. A tree that can't be chopped leaves tree
      // null as well, so the wood test still gets its turn.
      if (axe)
        if (auto* t = struck.GetComponentInParent<TreeCuttable>(); t && t->CanChop()) tree = t;
      if (!tree && woodCarry)
        if (auto* p = struck.GetComponentInParent<WoodPickupPiece>(); p && woodCarry->CanTarget(p))
          piece = p;
    }
  }
  // Also runs when nothing was hit, with two nulls, which drops the old targets. It has to come
  // before HasAction, which reads the stored targets and not these locals.
  Retarget(tree, piece);

  const bool hasAction = HasAction();
  ShowButton(hasAction);
  if (!hasAction) return;
  if (engine::ui::Text* label = actionLabel.Get()) {
    const char* wanted = target ? kChopText : kPickupText;
    // Comparing pointers is enough for our own two constants. The second test catches a label
    // whose text was changed elsewhere.
    if (wanted != shownLabel || label->text != wanted) {
      label->SetText(wanted);
      shownLabel = wanted;
    }
  }

  const float now = engine::Time::Now();
  if (now < nextChopTime) return;  // a press inside the interval is lost
  // Holding repeats the chop, whereas each wood piece needs a new press.
  if (target ? !ActionHeld() : !ActionPressed()) return;
  // The interval is used up before the outcome is known, so a pick-up that fails costs it too. An
  // action at 10.00 s with the default interval allows the next at 10.45 s.
  nextChopTime = now + chopInterval;
  if (target) {
    // A target exists here only if the ray was cast this frame, so camera can't be null.
    SwingAxe(hit ? hit->point : target->HitPoint().Position(), camera->GetTransform().Position());
  } else if (WoodCarryController* carrier = woodCarry.Get()) {
    carrier->TryPickup(woodTarget.Get());
  }
}

// Tells a tree only when the target changes, the old one before the new one, so the labels of two
// trees don't show together. Wood pieces get no such call.
void TreeChopInteractor::Retarget(TreeCuttable* tree, WoodPickupPiece* piece) {
  if (tree != target.Get()) {
    if (TreeCuttable* old = target.Get()) old->SetTargeted(false);
    target = tree;
    if (tree) tree->SetTargeted(true, aimCamera.Get());
  }
  woodTarget = piece;
}

void TreeChopInteractor::ShowButton(bool show) {
  engine::ActionButton* button = chopButton.Get();
  if (!button) return;
  engine::GameObject& go = button->GetGameObject();
  if (go.ActiveSelf() != show) go.SetActive(show);
}

// Without a FirstPersonInput the mouse does nothing, but the key and the button still work.
bool TreeChopInteractor::MouseActs() const {
  const engine::FirstPersonInput* input = playerInput.Get();
  return input && !input->MobileInput();
}

bool TreeChopInteractor::ActionPressed() const {
  const engine::ActionButton* button = chopButton.Get();
  return engine::Input::GetKeyDown(keyboardChopKey) || (button && button->Clicked()) ||
         (MouseActs() && engine::Input::GetMouseButtonDown(0));
}

bool TreeChopInteractor::ActionHeld() const {
  const engine::ActionButton* button = chopButton.Get();
  return engine::Input::GetKey(keyboardChopKey) || (button && button->Held()) ||
         (MouseActs() && engine::Input::GetMouseButton(0));
}

// Starts each swing from the rest pose, so offsets of an interrupted swing don't add up. Killing
// the old sequence also drops a hit that has not landed: a chopInterval below kHitDelay would let
// a held button cancel each swing before its damage.
void TreeChopInteractor::SwingAxe(const Vec3& hitPoint, const Vec3& playerPosition) {
  engine::Transform* axe = activeAxe.Get();
  if (!axe || !target) return;
  const AxeRest* rest = RestOf(*axe);
  const Quat r = rest ? rest->rotation : axe->LocalRotation();
  const Vec3 p = rest ? rest->position : axe->LocalPosition();
  swingSequence.Kill();
  tween::KillTarget(*axe);
  axe->SetLocalRotation(r);
  axe->SetLocalPosition(p);
  if (const SfxLibrary* bank = Sfx::Library()) Sfx::Play(bank->axeSwing, hitPoint);

  // The callback keeps the tree aimed at when the swing began, so looking away during the 0.24 s
  // doesn't move the hit elsewhere. The reference is checked again on landing in case the tree is
  // gone by then.
  engine::Ref<TreeCuttable> tree = target;
  const float damage = damagePerSwing;
  // Append starts a new step and Join runs beside the step just added, so each turn has its
  // matching move. All poses are offsets from r and p, and the last step ends exactly on them.
  swingSequence = tween::NewSequence();
  swingSequence
      .Append(tween::LocalRotate(*axe, r * math::Euler(-28, 0, 22), kWindUpSeconds)
                  .SetEase(tween::Ease::OutQuad))
      .Join(tween::LocalMove(*axe, p + Vec3(0, 0.06f, -0.06f), kWindUpSeconds))
      .Append(tween::LocalRotate(*axe, r * math::Euler(34, 0, -28), kStrikeSeconds)
                  .SetEase(tween::Ease::InQuad))
      .Join(tween::LocalMove(*axe, p + Vec3(0, -0.08f, 0.14f), kStrikeSeconds)
                .SetEase(tween::Ease::InQuad))
      .AppendCallback([tree, damage, hitPoint, playerPosition] {
        if (TreeCuttable* t = tree.Get()) t->Chop(damage, hitPoint, playerPosition);
      })
      .Append(tween::LocalRotate(*axe, r, kRecoverSeconds).SetEase(tween::Ease::OutBack))
      .Join(tween::LocalMove(*axe, p, kRecoverSeconds).SetEase(tween::Ease::OutQuad))
      .SetLink(GetGameObject());
}

// Resets every axe view and not just the active one, since the axe that was swinging may have been
// switched off meanwhile. The tweens have to stop before the pose is written, or they could
// overwrite it.
void TreeChopInteractor::KillSwing() {
  swingSequence.Kill();
  for (size_t i = 0; i < axeViews.size(); ++i) {
    engine::Transform* axe = axeViews[i].Get();
    if (!axe) continue;
    tween::KillTarget(*axe);
    if (i < axeRest.size()) {
      axe->SetLocalRotation(axeRest[i].rotation);
      axe->SetLocalPosition(axeRest[i].position);
    }
  }
}

// The tree is told before its reference is dropped, otherwise its label would stay on.
// nextChopTime is kept, so switching off and on again doesn't shorten the interval.
void TreeChopInteractor::OnDisable() {
  if (TreeCuttable* tree = target.Get()) tree->SetTargeted(false);
  target.Reset();
  woodTarget.Reset();
  ShowButton(false);
  KillSwing();  // a swing whose hit has not landed deals no damage
}

}  // namespace Quillmere::Recovered
