/*
 * Turns what the player aims at into one action at a time: hunting a chicken, picking up its meat
 * or feeding a pup. Update aims afresh, decides what to offer and passes a key or mouse press to
 * TryAction, which the button's click also calls. A swing or a meat flight runs as a tween under
 * `busy`; EndAction closes it on completion, InterruptAction undoes it when it is cut short. A
 * finished flight sets `carriedChicken`, which turns the aim from chickens to pups until Feed
 * spends the last serving.
 */
#include "actions/ChickenHuntInteractor.h"

#include <algorithm>
#include <cmath>

#include "actions/AxeViews.h"
#include "actions/PeerSuppression.h"
#include "core/GameplayVfxDirector.h"
#include "family/MeatCarrierRef.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::ChickenHuntInteractor);

namespace Quillmere::Recovered {
namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;
namespace tween = engine::tween;

// Wind-up and strike add up to the moment of the blow, 0.12 + 0.14 = 0.26 s, which kBlowSeconds
// states in the header, so they must change together. The whole swing takes 0.46 s, longer than
// kActionPause; `busy` keeps a second action out until it ends.
constexpr float kWindUpSeconds = 0.12f;
constexpr float kStrikeSeconds = 0.14f;
constexpr float kReturnSeconds = 0.2f;
constexpr float kFlightArcLift = 0.45f;
constexpr float kAlwaysNear = 0.4f;  // an assist candidate this near counts whatever its angle

Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}

bool Feedable(const PupRuntimeActor& pup) {
  const PupState s = pup.State();
  return !pup.Fed() && s != PupState::Held && s != PupState::Inspected && s != PupState::Thrown;
}

// The nearest candidate within `radius` that lies inside the cone of `angle` degrees about the
// flat view direction (or very near, or with the view looking straight up or down); of equal
// distances the later wins.
class ConePick {
 public:
  ConePick(const engine::Transform& view, float radius, float angle)
      : eye(view.Position()), forward(Flat(view.Forward())), best(radius), angle(angle) {}

  // Accepting a candidate shrinks `best` to its distance. Call this after every other test: an
  // unsuitable candidate offered here would shut out good ones farther away. Height counts in
  // neither distance nor angle, and the angle is taken to either side.
  bool Offer(const Vec3& position) {
    const Vec3 to = Flat(position - eye);
    const float d = glm::length(to);
    if (d > best) return false;
    const float forwardSq = glm::dot(forward, forward);
    // A squared length of 0.001 means the flattened view direction is about 0.032 long, which
    // happens within roughly 1.8 degrees of the vertical; it then has no usable heading.
    bool inside = d <= kAlwaysNear || forwardSq <= 0.001f;
    if (!inside) {
      // The clamp matters for a candidate straight ahead: rounding can lift the cosine just above
      // 1, acos would give NaN, and the comparison with `angle` would reject it.
      const float lengths = forwardSq * glm::dot(to, to);
      const float between =
          lengths < 1e-15f
              ? 0.0f
              : std::acos(std::clamp(glm::dot(forward, to) / std::sqrt(lengths), -1.0f, 1.0f)) *
                    180.0f / float(M_PI);
      inside = between <= angle;
    }
    if (!inside) return false;
    best = d;
    return true;
  }

 private:
  Vec3 eye;
  Vec3 forward;
  float best;
  float angle;
};

}  // namespace

ChickenHuntInteractor* ChickenHuntInteractor::MeatCarrier() {
  return dynamic_cast<ChickenHuntInteractor*>(MeatCarrierRef::Get());
}

void ChickenHuntInteractor::Awake() {
  engine::GameObject& self = GetGameObject();
  if (!aimCamera) aimCamera = self.GetComponentInChildren<engine::Camera>(true);
  if (!playerInput) playerInput = self.GetComponentInChildren<engine::FirstPersonInput>(true);
  if (!woodCarry) woodCarry = self.GetComponent<WoodCarryController>();
  if (!treeChop) treeChop = self.GetComponent<TreeChopInteractor>();
  if (!family) {
    const auto found = GetWorld().FindObjectsByType<FamilyRuntimeManager>(true);
    if (!found.empty()) family = found.front();
  }
  if (engine::ui::Button* button = actionButton.Get()) {
    buttonClick = button->onClick.Connect([this] { TryAction(); });
    button->GetGameObject().SetActive(false);
  }
}

void ChickenHuntInteractor::OnEnable() {
  // Meat kept in hand through a pause of this interactor (build mode) marks the carrier again,
  // so hungry pups come back to it.
  if (!IsCarryingMeat()) return;
  MeatCarrierRef::Set(this);
  HideAxes();
}

// Ends a running action and gives back the axes and the tree interactor, but leaves
// `carriedChicken` and `servingsLeft` alone: meat with one serving left still has one when
// OnEnable takes it up again.
void ChickenHuntInteractor::OnDisable() {
  ShowButton(false);
  MeatCarrierRef::ClearIf(this);
  if (busy) InterruptAction();
  RestoreAxes();
  SuppressTree(false);
}

void ChickenHuntInteractor::OnDestroy() {
  buttonClick.Disconnect();
}

engine::Transform* ChickenHuntInteractor::FindActiveAxe() const {
  for (const engine::Ref<engine::Transform>& axe : axeViews)
    if (engine::Transform* t = axe.Get(); t && t->GetGameObject().ActiveInHierarchy()) return t;
  return nullptr;
}

bool ChickenHuntInteractor::WoodBlocksChickens() const {
  const WoodCarryController* wood = woodCarry.Get();
  return wood && (wood->CarriedCount() > 0 || wood->IsBurning());
}

// Leaves at most one target set: a pup while meat is held, otherwise a chicken. While busy both
// stay empty, which also hides the button.
void ChickenHuntInteractor::FindTarget() {
  targetChicken.Reset();
  targetPup.Reset();
  const engine::Camera* camera = aimCamera.Get();
  if (!camera || busy) return;
  const engine::Transform& view = camera->GetTransform();
  const bool carrying = IsCarryingMeat();
  const bool woodInHand = WoodBlocksChickens();
  const int count = engine::Physics::RaycastAll(view.Position(), view.Forward(), reach,
                                                engine::Physics::kAllLayers, hits);
  for (int i = 0; i < count; ++i) {
    const engine::Collider* collider = hits[size_t(i)].collider;
    if (!collider || collider->GetTransform().IsChildOf(GetTransform())) continue;
    // The first thing in front of the player decides, whatever it is.
    const engine::GameObject& struck = collider->GetGameObject();
    if (carrying) {
      if (auto* pup = struck.GetComponentInParent<PupRuntimeActor>(); pup && Feedable(*pup))
        targetPup = pup;
    } else if (!woodInHand) {
      if (auto* chicken = struck.GetComponentInParent<ChickenRuntimeActor>();
          chicken && (chicken->CanHunt() || chicken->CanPickUp()))
        targetChicken = chicken;
    }
    break;
  }
  // The assist steps in whenever the ray gave no target, even if it struck a wall or a fed pup
  // first. Wood rules out chickens here too, but not feeding.
  if (carrying && !targetPup) targetPup = NearbyHungryPup();
  if (!carrying && !targetChicken && !woodInHand) targetChicken = NearbyChicken();
}

// Reads `aimCamera` without a check, because FindTarget has already returned if it is missing;
// NearbyChicken relies on the same.
PupRuntimeActor* ChickenHuntInteractor::NearbyHungryPup() const {
  const FamilyRuntimeManager* f = family.Get();
  const PupRuntimePool* pool = f ? f->Pool() : nullptr;
  if (feedAssistRadius <= 0 || !pool) return nullptr;
  ConePick pick(aimCamera->GetTransform(), feedAssistRadius, feedAssistAngle);
  PupRuntimeActor* found = nullptr;
  for (const engine::Ref<PupRuntimeActor>& ref : pool->Active()) {
    PupRuntimeActor* pup = ref.Get();
    if (!pup || !Feedable(*pup) || !pup->GetGameObject().ActiveInHierarchy()) continue;
    if (pick.Offer(pup->GetTransform().Position())) found = pup;
  }
  return found;
}

ChickenRuntimeActor* ChickenHuntInteractor::NearbyChicken() const {
  if (huntAssistRadius <= 0) return nullptr;
  ConePick pick(aimCamera->GetTransform(), huntAssistRadius, huntAssistAngle);
  ChickenRuntimeActor* found = nullptr;
  for (ChickenRuntimeActor* chicken : ChickenRuntimeActor::All()) {
    if (!chicken) continue;
    const bool meatThere = chicken->CanPickUp();
    if (!meatThere && !chicken->CanHunt()) continue;
    // Hunt pushes the meat away from the body, so once it lies ready the cone has to test the
    // meat's place, not the chicken's.
    const Vec3 at = meatThere ? chicken->Meat()->Position() : chicken->GetTransform().Position();
    if (pick.Offer(at)) found = chicken;
  }
  return found;
}

void ChickenHuntInteractor::Update() {
  // An action whose tween was killed from outside never completes: undo it, so nothing jams.
  if (busy && !actionTween.IsActive()) InterruptAction();
  FindTarget();
  const bool carrying = IsCarryingMeat();
  ChickenRuntimeActor* chicken = targetChicken.Get();
  PupRuntimeActor* pup = targetPup.Get();
  const bool canHunt = !carrying && chicken && chicken->CanHunt() && FindActiveAxe();
  const bool canPick = !carrying && chicken && chicken->CanPickUp();
  const bool canFeed = carrying && pup && !pup->Fed() && servingsLeft > 0;
  SuppressTree(canPick || canHunt || carrying);
  const bool show = !busy && (canPick || canHunt || canFeed);
  ShowButton(show);
  if (!show) return;
  if (engine::ui::Text* label = actionLabel.Get()) {
    if (canFeed) {
      // Each branch clears the other's record of what the label shows, so a switch rewrites the
      // text. After "Feed (1)" and then "Hunt", `shownServings` is -1, so the next meat's 2
      // differs and is written.
      if (shownServings != servingsLeft) {
        label->SetText(servingsLeft == 2   ? "Feed (2)"
                       : servingsLeft == 1 ? "Feed (1)"
                                           : "Feed (0)");
        shownServings = servingsLeft;
        shownLabel = nullptr;
      }
    } else {
      const char* wanted = canPick ? kPickUpText : kHuntText;
      if (shownLabel != wanted) {
        label->SetText(wanted);
        shownLabel = wanted;
        shownServings = -1;
      }
    }
  }
  if (engine::Input::GetKeyDown(actionKey) || MousePressed()) TryAction();
}

// A click over the UI is left out: one on the action button reaches TryAction through the button's
// own signal and would otherwise arrive by two ways.
bool ChickenHuntInteractor::MousePressed() const {
  const engine::FirstPersonInput* input = playerInput.Get();
  if (!input || input->MobileInput() || !engine::Input::GetMouseButtonDown(0)) return false;
  const auto* ui = GetWorld().FindSystem<engine::ui::UISystem>();
  return !ui || !ui->IsPointerOverUI(engine::ui::kMouseLeftPointerId);
}

// A press during an action or a pause is dropped and does not lengthen the pause: after a press at
// 10 s, one at 10.2 s does nothing, and one at 10.4 s counts if no action is running.
void ChickenHuntInteractor::TryAction() {
  const float now = engine::Time::Now();
  if (busy || now < nextAction) return;
  nextAction = now + kActionPause;  // a press at nothing pauses too
  // Aimed again because a button click or a scripted call need not come from Update, and the
  // targets may be out of date.
  FindTarget();
  if (!IsCarryingMeat()) {
    ChickenRuntimeActor* chicken = targetChicken.Get();
    if (!chicken) return;
    // The two tests exclude each other: Hunt clears `alive` as it sets `meatReady`, and SpawnAt
    // does the reverse.
    if (chicken->CanHunt())
      StartHunt(*chicken);
    else if (chicken->CanPickUp())
      StartPickup(*chicken);
    return;
  }
  PupRuntimeActor* pup = targetPup.Get();
  if (!pup || pup->Fed() || servingsLeft <= 0) return;
  Feed(*pup);
}

void ChickenHuntInteractor::StartHunt(ChickenRuntimeActor& chicken) {
  engine::Transform* axe = FindActiveAxe();
  if (!axe) return;
  busy = true;
  action = Action::Hunt;
  actionChicken = &chicken;
  swingAxe = axe;
  const Vec3 p = swingRestPosition = axe->LocalPosition();
  const Quat q = swingRestRotation = axe->LocalRotation();
  tween::KillTarget(*axe);
  engine::Ref<ChickenRuntimeActor> target = &chicken;
  actionTween = tween::NewSequence();
  actionTween.Append(tween::LocalRotate(*axe, q * math::Euler(-25, 0, 20), kWindUpSeconds))
      .Join(tween::LocalMove(*axe, p + Vec3(0, 0.07f, -0.05f), kWindUpSeconds))
      .Append(tween::LocalRotate(*axe, q * math::Euler(35, 0, -25), kStrikeSeconds))
      .Join(tween::LocalMove(*axe, p + Vec3(0, -0.08f, 0.13f), kStrikeSeconds))
      .AppendCallback([this, target] {
        ChickenRuntimeActor* c = target.Get();
        const engine::Camera* camera = aimCamera.Get();
        if (!c || !camera) return;
        // Hunt can still refuse if the chicken stopped being huntable during the wind-up; no
        // signal is raised then, and the axe just swings back.
        if (c->Hunt(c->GetTransform().Position(), camera->GetTransform().Position()))
          Hunted.Raise(*c);
      })
      .Append(tween::LocalRotate(*axe, q, kReturnSeconds))
      .Join(tween::LocalMove(*axe, p, kReturnSeconds))
      .OnComplete([this] { EndAction(); })
      .SetLink(GetGameObject());
}

void ChickenHuntInteractor::StartPickup(ChickenRuntimeActor& chicken) {
  engine::Transform* socket = holdSocket.Get();
  // ClaimMeat comes last because it changes the chicken: claimed without a socket, the meat would
  // stay marked as carried. After a claim, each way out has to lead to FinishMeat or to
  // `carriedChicken`, or the chicken would not come back.
  if (!socket || !chicken.ClaimMeat()) return;
  engine::Transform& meat = *chicken.Meat();
  busy = true;
  action = Action::Flight;
  actionChicken = &chicken;
  const Vec3 start = meat.Position();
  GameplayVfxDirector::Play(GameplayVfxCue::MeatPickup, start);
  const Quat startRotation = meat.Rotation();
  const Vec3 startScale = meat.LocalScale();
  engine::Ref<engine::Transform> meatRef = &meat;
  engine::Ref<engine::Transform> socketRef = socket;
  const Vec3 offset = carriedOffset;
  const Vec3 heldScale(carriedMeatScale);
  actionTween = tween::NewSequence();
  actionTween
      .Append(tween::FromTo(
                  [=](float t) {
                    engine::Transform* m = meatRef.Get();
                    engine::Transform* s = socketRef.Get();
                    if (!m || !s) return;
                    // The hand moves with the player, so the end is taken anew at every step.
                    const Vec3 end = s->TransformPoint(offset);
                    // The curve rises half as far as its control point: at t = 0.5 the weights are
                    // 0.25, 0.5 and 0.25, so the meat is 0.45 * 0.5 = 0.225 above the straight
                    // line.
                    const Vec3 control = (start + end) * 0.5f + Vec3(0, kFlightArcLift, 0);
                    const float u = 1 - t;
                    m->SetPosition(u * u * start + 2 * u * t * control + t * t * end);
                    m->SetRotation(math::Slerp(startRotation, s->Rotation(), t));
                    m->SetLocalScale(startScale +
                                     (heldScale - startScale) * std::clamp(t, 0.0f, 1.0f));
                  },
                  0.0f, 1.0f, kFlightSeconds)
                  .SetEase(tween::Ease::InOutSine))
      .OnComplete([this] { EndAction(); })
      .SetLink(GetGameObject());
}

// FinishPickup still reads `actionChicken`, so the reset has to follow it. `busy` is cleared
// before, so listeners of MeatPickedUp find no action running.
void ChickenHuntInteractor::EndAction() {
  const Action finished = action;
  busy = false;
  action = Action::None;
  if (finished == Action::Flight) FinishPickup();
  actionChicken.Reset();
  swingAxe.Reset();
}

void ChickenHuntInteractor::FinishPickup() {
  ChickenRuntimeActor* chicken = actionChicken.Get();
  engine::Transform* meat = chicken ? chicken->Meat() : nullptr;
  engine::Transform* socket = holdSocket.Get();
  if (!chicken || !meat || !socket) {
    // The hand is gone: the meat goes back and its chicken comes back later.
    if (chicken) chicken->FinishMeat();
    return;
  }
  meat->SetParent(socket, false);
  meat->SetLocalPosition(carriedOffset);
  meat->SetLocalRotation(Quat(1, 0, 0, 0));
  meat->SetLocalScale(Vec3(carriedMeatScale));
  // IsCarryingMeat holds from here. Carrier, servings, axes and tree are settled before
  // MeatPickedUp is raised, so its listeners see the finished state.
  carriedChicken = chicken;
  MeatCarrierRef::Set(this);
  servingsLeft = kServingsPerMeat;
  HideAxes();
  SuppressTree(true);
  MeatPickedUp.Raise();
}

// A killed tween does not run EndAction, so the same state is cleared here; `action` is read first
// to know what to undo. A blow that has already landed stands, and just the axe is put back.
void ChickenHuntInteractor::InterruptAction() {
  actionTween.Kill();
  const Action interrupted = action;
  busy = false;
  action = Action::None;
  if (interrupted == Action::Hunt) {
    // Back to the pose the swing started from, so the next swing does not start mid-air.
    if (engine::Transform* axe = swingAxe.Get()) {
      tween::KillTarget(*axe);
      axe->SetLocalRotation(swingRestRotation);
      axe->SetLocalPosition(swingRestPosition);
    }
  } else if (interrupted == Action::Flight) {
    // Meat stopped in mid-air would keep its chicken away for ever: it goes back, and the
    // chicken comes back as after a meal.
    if (ChickenRuntimeActor* chicken = actionChicken.Get()) chicken->FinishMeat();
  }
  actionChicken.Reset();
  swingAxe.Reset();
}

// Expects a serving to be left, which TryAction has checked. Of two servings, the first leaves the
// meat in hand; the second brings the count to 0 and ends the carrying.
void ChickenHuntInteractor::Feed(PupRuntimeActor& pup) {
  pup.Feed(false);
  --servingsLeft;
  if (servingsLeft <= 0) {
    ChickenRuntimeActor* chicken = carriedChicken.Get();
    carriedChicken.Reset();
    MeatCarrierRef::ClearIf(this);
    if (chicken) chicken->FinishMeat();
    RestoreAxes();
    SuppressTree(false);
  }
  PupFed.Raise(pup, servingsLeft);
}

// Has to alternate with RestoreAxes. HideAxeViews empties the record before it looks for visible
// axes, so a second hide in a row would forget those hidden by the first, and they would stay
// hidden.
void ChickenHuntInteractor::HideAxes() {
  HideAxeViews(axeViews, hiddenAxes);
}

void ChickenHuntInteractor::RestoreAxes() {
  ShowHiddenAxeViews(hiddenAxes);
}

void ChickenHuntInteractor::SuppressTree(bool on) {
  SuppressPeer(treeChop.Get(), on, disabledTree);
}

void ChickenHuntInteractor::ShowButton(bool show) {
  engine::ui::Button* button = actionButton.Get();
  if (!button) return;
  engine::GameObject& go = button->GetGameObject();
  if (go.ActiveSelf() != show) go.SetActive(show);
}

}  // namespace Quillmere::Recovered
