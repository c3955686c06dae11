/*
 * Runs one pup from spawn to despawn: its needs, its states, its way to Mama, food or bed, being
 * carried, and its voice. Awake collects references and notes the rest pose, scale and parent;
 * OnSpawned sets the starting values, and Update does nothing until then. Each Update changes the
 * needs, then FrameStep advances the state, moves the pup, has the presentation draw it and now
 * and then calls Think to choose a target. Movement works with or without a nav mesh, through a
 * shared hasDestination flag that SetDestination raises and StopAgent clears. Calls such as Feed,
 * GoToSleep, PickUp and SetDown switch the state directly, and WakeUp returns the pup to
 * following.
 */
#include "family/PupRuntimeActor.h"

#include <algorithm>
#include <cmath>

#include "core/AudioEvent.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "family/FamilyRuntimeManager.h"
#include "family/MeatCarrierRef.h"
#include "family/PupPresentation.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/ui/Camera.h"

namespace Quillmere::Recovered {

namespace {

constexpr float kTwoPi = 6.28318f;
constexpr float kDestinationSnap = 3.0f;  // how far a target may be from the mesh
constexpr float kSetDownSnap = 4.0f;      // how far a set-down point may be from the mesh
constexpr float kStallSeconds = 2.5f;
constexpr float kCheerJoySeconds = 0.6f;
constexpr float kYawnChance = 0.35f;

// Numbers without a FamilyConfig or FoodConfig.
constexpr float kDefaultFollowSpeed = 3.0f;
constexpr float kDefaultUnstickRadius = 3.0f;
constexpr float kDefaultHungryAt = 0.65f;
constexpr float kDefaultStartHunger = 0.35f;
constexpr float kDefaultStartHappiness = 0.7f;
constexpr float kDefaultFaceTurnSpeed = 360.0f;
constexpr float kDefaultEatSeconds = 1.5f;
constexpr float kDefaultVisualHeight = 0.35f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Callers compare with squared limits, which saves the root: 0.01 stands for 0.1 and 0.25 for 0.5.
float LengthSq(const engine::Vec3& v) { return glm::dot(v, v); }

}  // namespace

// ---------------------------------------------------------------- creation

void PupRuntimeActor::Awake() {
  runtimeFamily = family;
  engine::GameObject& go = GetGameObject();
  if (!agent) agent = go.GetComponent<engine::NavMeshAgent>();
  if (!body) body = go.GetComponent<engine::Rigidbody>();
  if (!col) col = go.GetComponent<engine::Collider>();
  if (!poseRoot) poseRoot = GetTransform().FindChild("VisualSlot");
  if (!rigAnimator)
    if (const engine::Transform* root = poseRoot.Get())
      rigAnimator = root->GetGameObject().GetComponent<ProceduralCharacterAnimator>();
  // The first component that implements the interface wins. Both the component and the cast
  // pointer are kept; Presentation() tests the former before it hands out the latter.
  for (const auto& c : go.Components())
    if (auto* link = dynamic_cast<PupPresentation*>(c.get())) {
      presentation = c.get();
      presentationLink = link;
      break;
    }

  engine::AudioSource* source = go.GetComponent<engine::AudioSource>();
  if (!source) source = &go.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.0f;
  voice = source;

  // Carrying changes the parent and the scale; ReturnHome needs these two values to undo that.
  homeParent = GetTransform().Parent();
  baseScale = GetTransform().LocalScale();
  pupName = go.Name();
  // A random angle that sets this pup apart from the others: it goes into its slot position, its
  // side of the food carrier and the phase of its bob.
  seed = engine::Random::Value() * kTwoPi;
  if (const engine::Transform* root = poseRoot.Get()) {
    poseRestPosition = root->LocalPosition();
    poseRestRotation = root->LocalRotation();
  }
  const float height = VisualHeight();
  const float h = height > 0 ? height : kDefaultVisualHeight;
  // The pup's height in local units, so bob and hop heights can be given as fractions of it.
  // Height 0.35 at scale 0.5 gives 0.7. The absolute value allows for mirrored scales and the
  // lower bound prevents division by zero.
  poseUnit = h / std::max(0.0001f, std::abs(GetTransform().LossyScale().y));
  SetIconVisible(false);
}

// The pose root is eased from wherever it stands, so it goes back to rest here; otherwise the next
// start would begin from a half-finished pose.
void PupRuntimeActor::OnDisable() {
  if (engine::Transform* root = poseRoot.Get()) {
    root->SetLocalPosition(poseRestPosition);
    root->SetLocalRotation(poseRestRotation);
  }
}

// ---------------------------------------------------------------- joining and leaving

void PupRuntimeActor::OnSpawned() {
  spawned = true;
  if (ProceduralCharacterAnimator* rig = rigAnimator.Get()) rig->SetPupGaitVariant(poolIndex);
  if (!runtimeFamily) runtimeFamily = family;
  const FamilyRuntimeManager* fam = Family();
  state = PupState::FollowMama;
  fed = false;
  warm = fam && fam->IsWarmFor(this);
  const FamilyConfig* c = FamilyTuning();
  hunger01 = Clamp01(c ? c->pupStartHunger : kDefaultStartHunger);
  happiness01 = Clamp01(c ? c->pupStartHappiness : kDefaultStartHappiness);
  health01 = 1.0f;
  nextHealVfx = engine::Time::Now() + engine::Random::Range(1.0f, 3.0f);
  // The random start spreads the thinking of pups that spawn together over several frames.
  thinkTimer = engine::Random::Range(0.1f, 0.5f);
  stateTimer = 0;
  if (engine::Rigidbody* b = body.Get()) b->SetKinematic(true);
  if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
  ApplyAgentTuning();
  if (engine::Collider* c2 = col.Get()) c2->SetEnabled(true);
  SetIconVisible(false);
  // Comes last because the presentation reads the state, needs and warmth set above to choose the
  // first icon.
  if (PupPresentation* look = Presentation()) look->OnPupSpawned(*this);
}

// ReturnHome also frees a pup that is still attached to a carrying socket, so it does not go on
// moving with its holder.
void PupRuntimeActor::OnDespawned() {
  spawned = false;
  StopAgent();
  ReturnHome();
  SetIconVisible(false);
}

// ---------------------------------------------------------------- every frame

void PupRuntimeActor::Update() {
  if (!spawned) return;
  const float dt = engine::Time::Delta();
  TickNeeds(dt);
  FrameStep(dt);
}

// Needs change in every state, asleep and carried included, but stand still without a config. Each
// rate is floored at zero, so a negative setting cannot turn a loss into a gain.
void PupRuntimeActor::TickNeeds(float dt) {
  const FamilyConfig* c = FamilyTuning();
  if (dt <= 0 || !c) return;
  hunger01 = Clamp01(hunger01 + std::max(0.0f, c->pupHungerPerSecond) * dt);
  happiness01 = Clamp01(happiness01 - std::max(0.0f, c->pupHappinessLossPerSecond) * dt);
  // Starving and cold are tested separately, so a pup that suffers both loses health at the sum of
  // the two rates.
  if (hunger01 >= c->pupStarvingAt)
    health01 = Clamp01(health01 - std::max(0.0f, c->pupStarvingHealthLossPerSecond) * dt);
  if (!warm) health01 = Clamp01(health01 - std::max(0.0f, c->pupColdHealthLossPerSecond) * dt);
}

// The order matters: state changes and movement come first, so the presentation draws this frame's
// result, and Think runs last to choose the target for the frames that follow.
void PupRuntimeActor::FrameStep(float dt) {
  stateTimer -= dt;
  switch (state) {
    case PupState::Eat:
    case PupState::Recover:
    case PupState::Cower:
      if (stateTimer <= 0) WakeUp();
      break;
    case PupState::GoToSleepSlot:
      // Arrived is also true without a destination, so a pup with nowhere to go falls asleep where
      // it stands.
      if (Arrived()) {
        StopAgent();
        state = PupState::Sleep;
      }
      break;
    case PupState::FollowMama:
      // Clearing the flag ends the walk for the body, lets the pup turn to a food carrier and
      // makes Think use its wider resume distance.
      if (hasDestination && Settled()) hasDestination = false;
      break;
    default:
      break;
  }

  if (waitingForFood) FaceMeatCarrier(dt);

  // Without the mesh under it (or with its agent off) the pup walks straight to its target.
  if (hasDestination && agent && !AgentOnMesh() && !IsCarriedState(state)) {
    const FamilyConfig* c = FamilyTuning();
    const float speed = std::max(0.1f, c ? c->followSpeed : kDefaultFollowSpeed);
    engine::Transform& t = GetTransform();
    t.SetPosition(engine::math::MoveTowards(t.Position(), destination, speed * dt));
  }

  if (IsMovingState(state) && hasDestination) {
    // This counts the whole journey, not the standstill. Once it exceeds 2.5 seconds, a single
    // frame slower than 0.1 m/s short of the target is enough to call Unstick.
    progressTimer += dt;
    if (progressTimer > kStallSeconds && AgentOnMesh() && LengthSq(agent->Velocity()) < 0.01f &&
        !Arrived()) {
      Unstick();
      progressTimer = 0;
    }
  } else {
    progressTimer = 0;
  }

  if (PupPresentation* look = Presentation()) look->PresentFrame(*this, dt);

  thinkTimer -= dt;
  if (thinkTimer <= 0) {
    const engine::Camera* camera = engine::Camera::Main();
    engine::Vec3 player(0.0f);
    if (camera) player = camera->GetTransform().Position();
    Think(engine::Time::Now(), camera ? &player : nullptr);
    DrawThinkTimer();
  }
}

// The lower bound of 0.1 seconds keeps a zero or negative interval from making the pup think every
// frame.
void PupRuntimeActor::DrawThinkTimer() {
  if (const FamilyConfig* c = FamilyTuning())
    thinkTimer = engine::Random::Range(std::max(0.1f, c->thinkInterval.min),
                                       std::max(0.1f, c->thinkInterval.max));
  else
    thinkTimer = engine::Random::Range(0.3f, 0.6f);
}

// ---------------------------------------------------------------- thinking

void PupRuntimeActor::Think(float now, const engine::Vec3* player) {
  if (!runtimeFamily) runtimeFamily = family;
  const FamilyRuntimeManager* fam = runtimeFamily.Get();
  // Only a following pup chooses its own target; bed, meals and carrying are left alone until
  // WakeUp brings it back to this state.
  if (!fam || state != PupState::FollowMama || !fam->Mama()) return;
  if (MeatApproach()) return;

  const engine::Vec3 target = fam->SlotPosition(slot, seed, now);
  if (const FamilyConfig* c = fam->Config()) {
    ApplyAgentTuning();
    // Two distances prevent stop-and-go. With an arrive radius of 0.5 and a resume distance of
    // 1.5, a slot 1 m away leaves a resting pup where it is, while a walking one goes on to 0.5.
    const float arrive = hasDestination ? c->slotArriveRadius
                                        : std::max(c->slotArriveRadius, c->slotResumeDistance);
    const engine::Vec3 here = GetTransform().Position();
    const float d = FlatDistance(here, target);
    if (d <= arrive) return;
    // With no camera there is no player to wait for (the pup would otherwise wait for itself).
    if (c->pupWaitForPlayerRadius > 0 && d <= c->pupWaitMaxSlotDistance && player &&
        FlatDistance(*player, here) <= c->pupWaitForPlayerRadius) {
      SoftStop();
      return;
    }
    // Only the agent uses this speed; a pup walking straight takes followSpeed in FrameStep.
    if (AgentOnMesh()) agent->speed = FollowSpeedFor(d);
  }
  SetDestination(target);
}

// Needs a family config, which it dereferences unchecked; Think calls it only after finding one.
float PupRuntimeActor::FollowSpeedFor(float d) const {
  const FamilyConfig& c = *FamilyTuning();
  float speed;
  if (d > c.sprintBackDistance) {
    speed = c.sprintBackSpeed;
  } else {
    const float lo = std::min(c.pupStrollSpeed, c.followSpeed);
    const float a = c.slotArriveRadius;
    // The added 0.01 keeps the divisor below positive when the catch-up distance is no larger than
    // the arrive radius.
    const float catchUp = std::max(c.pupCatchUpDistance, a + 0.01f);
    const float u = Clamp01((d - a) / (catchUp - a));
    // A smooth curve from strolling to following speed. With arrive radius 0.5, catch-up distance
    // 4.5, stroll 1 and follow 3, a pup 2.5 m away has u = 0.5 and walks at 2. Beyond
    // sprintBackDistance the curve is skipped.
    speed = lo + (c.followSpeed - lo) * u * u * (3 - 2 * u);
  }
  return std::max(0.1f, speed);
}

// Returns true when the food carrier has taken charge of the pup, so Think leaves the slot alone.
// It also keeps waitingForFood, which widens the radius here and turns the pup in FrameStep.
bool PupRuntimeActor::MeatApproach() {
  const engine::Component* carrier = MeatCarrierRef::Get();
  const FamilyConfig* c = FamilyTuning();
  if (!carrier || fed || !c || c->feedAttractRadius <= 0) {
    waitingForFood = false;
    return false;
  }
  const engine::Vec3 from = carrier->GetTransform().Position();
  const engine::Vec3 here = GetTransform().Position();
  const float distance = FlatDistance(from, here);
  // A pup already waiting is held a quarter farther out: attracted within 4 m, it gives up only
  // beyond 5, so it does not waver at the edge.
  const float attract = c->feedAttractRadius * (waitingForFood ? 1.25f : 1.0f);
  if (distance > attract) {
    waitingForFood = false;
    return false;
  }
  waitingForFood = true;
  const float stop = std::max(0.3f, c->feedStopDistance);
  // The margin of 15 percent lets the pup stand still just outside the stop distance instead of
  // walking again for every small move of the carrier.
  if (distance <= stop * 1.15f) {
    StopAgent();
    return true;
  }
  if (AgentOnMesh()) agent->speed = std::max(0.1f, c->feedApproachSpeed);
  // Used when the pup stands almost on the carrier, where dividing by the distance would give no
  // usable direction.
  engine::Vec2 towardsPup(std::sin(seed), std::cos(seed));
  if (distance > 0.01f) towardsPup = engine::Vec2(here.x - from.x, here.z - from.z) / distance;
  // Stops on the pup's own side: carrier at x 0, pup at x 4 and stop distance 1 give a target at x
  // 1. The y of towardsPup holds the z direction.
  SetDestination(engine::Vec3(from.x + towardsPup.x * stop, here.y, from.z + towardsPup.y * stop));
  return true;
}

void PupRuntimeActor::FaceMeatCarrier(float dt) {
  // A walking pup is left to face its way; only one that has come to rest turns to the carrier.
  if (state != PupState::FollowMama || hasDestination) return;
  const engine::Component* carrier = MeatCarrierRef::Get();
  if (!carrier) return;
  engine::Transform& t = GetTransform();
  engine::Vec3 offset = carrier->GetTransform().Position() - t.Position();
  offset.y = 0;
  if (LengthSq(offset) < 0.0001f) return;
  const FamilyConfig* c = FamilyTuning();
  const float turn = (c ? c->feedFaceTurnSpeed : kDefaultFaceTurnSpeed) * dt;
  t.SetRotation(engine::math::RotateTowards(t.Rotation(), engine::math::LookRotation(offset), turn));
}

void PupRuntimeActor::SoftStop() {
  if (!hasDestination) return;
  if (AgentOnMesh()) {
    engine::Vec3 v = agent->Velocity();
    v.y = 0;
    const float speedSq = LengthSq(v);
    if (speedSq >= 0.01f) {
      // Where the pup would come to rest braking at its acceleration.
      const float brake = 2.0f * std::max(0.1f, agent->acceleration);
      // The braking distance is speed squared over twice the acceleration: 2 m/s at 4 m/s² gives
      // 0.5 m ahead. The destination flag stays up until Settled clears it; if no point on the
      // mesh is found, the pup stops at once.
      if (SetDestination(GetTransform().Position() + v * std::sqrt(speedSq) / brake)) return;
    }
    StopAgent();
    return;
  }
  hasDestination = false;
}

// ---------------------------------------------------------------- movement

bool PupRuntimeActor::AgentOnMesh() const {
  // This must hold before the path, speed or velocity of the agent is used; it also covers a
  // missing agent, so callers may dereference after it.
  const engine::NavMeshAgent* a = agent.Get();
  return a && a->IsActiveAndEnabled() && a->IsOnNavMesh();
}

void PupRuntimeActor::ApplyAgentTuning() {
  const FamilyConfig* c = FamilyTuning();
  engine::NavMeshAgent* a = agent.Get();
  if (!c || !a) return;
  a->acceleration = std::max(0.1f, c->pupAcceleration);
  a->angularSpeed = std::max(1.0f, c->pupAngularSpeed);
  a->stoppingDistance = std::max(0.0f, c->pupStoppingDistance);
  a->autoBraking = true;
}

// On the mesh the target moves to the nearest point within 3 m, and false means that none was
// found or the agent refused it. Off the mesh the target is taken as it is and FrameStep walks
// there.
bool PupRuntimeActor::SetDestination(const engine::Vec3& target) {
  if (AgentOnMesh()) {
    engine::NavMeshHit hit;
    const engine::NavMeshQueryFilter filter{agent->agentTypeID, agent->areaMask};
    if (!engine::NavMesh::SamplePosition(target, hit, kDestinationSnap, filter)) return false;
    destination = hit.position;
    // StopAgent leaves the agent stopped, so a new journey has to release it first.
    agent->isStopped = false;
    hasDestination = agent->SetDestination(destination);
    return hasDestination;
  }
  destination = target;
  hasDestination = true;
  return true;
}

void PupRuntimeActor::StopAgent() {
  hasDestination = false;
  if (AgentOnMesh()) {
    agent->isStopped = true;
    agent->ResetPath();
  }
}

bool PupRuntimeActor::Arrived() const {
  if (!hasDestination) return true;
  if (AgentOnMesh()) {
    // While the path is still being computed the remaining distance says nothing about the new
    // target.
    if (agent->PathPending()) return false;
    return agent->RemainingDistance() <= std::max(0.5f, agent->stoppingDistance);
  }
  return LengthSq(destination - GetTransform().Position()) < 0.25f;
}

bool PupRuntimeActor::Settled() const {
  if (!hasDestination) return true;
  if (AgentOnMesh()) {
    if (agent->PathPending()) return false;
    return agent->RemainingDistance() <= std::max(0.15f, agent->stoppingDistance) + 0.05f &&
           LengthSq(agent->Velocity()) < 0.01f;
  }
  return LengthSq(destination - GetTransform().Position()) < 0.01f;
}

void PupRuntimeActor::Unstick() {
  const FamilyRuntimeManager* fam = Family();
  if (!fam) return;
  if (AgentOnMesh()) agent->ResetPath();
  const FamilyConfig* c = fam->Config();
  SetDestination(fam->NearMama(c ? c->unstickRadius : kDefaultUnstickRadius));
  thinkTimer = 0;
}

void PupRuntimeActor::EnableAgentAt(const engine::Vec3& point) {
  engine::Transform& t = GetTransform();
  if (engine::NavMeshAgent* a = agent.Get()) {
    // The agent is off while the transform moves, so it starts afresh from the new place instead
    // of holding on to the old one.
    a->SetEnabled(false);
    engine::NavMeshHit hit;
    t.SetPosition(engine::NavMesh::SamplePosition(point, hit, kSetDownSnap, engine::NavMesh::AllAreas)
                      ? hit.position
                      : point);
    a->SetEnabled(true);
  } else {
    t.SetPosition(point);
  }
  hasDestination = false;
}

void PupRuntimeActor::ReturnHome() {
  engine::Transform& t = GetTransform();
  // The world position is kept, so the pup does not jump when it leaves a socket. The scale is set
  // afterwards because changing parents this way can alter it.
  t.SetParent(homeParent.Get(), true);
  t.SetLocalScale(baseScale);
}

// ---------------------------------------------------------------- needs and meals

void PupRuntimeActor::RestoreNeeds(float hunger, float happiness, float health, bool wasFed) {
  // One bad number rejects the whole record, so the needs are not half restored. Clamping alone
  // would let NaN through. The pup must be spawned first, since OnSpawned overwrites these values.
  if (!spawned || !std::isfinite(hunger) || !std::isfinite(happiness) || !std::isfinite(health))
    return;
  fed = wasFed;
  hunger01 = Clamp01(hunger);
  happiness01 = Clamp01(happiness);
  health01 = Clamp01(health);
  RefreshIcon();
}

// Changes the needs only; the fed flag and the eating state belong to Feed and FeedFromHand. With
// a reduction of 0.5 and multiplier 1, hunger 0.65 falls to 0.15.
void PupRuntimeActor::ReceiveFood(const FamilyConfig* needs, float multiplier) {
  if (!spawned || !needs) return;
  const float m = std::max(0.0f, multiplier);
  hunger01 = Clamp01(hunger01 - std::max(0.0f, needs->pupFeedHungerReduction) * m);
  happiness01 = Clamp01(happiness01 + std::max(0.0f, needs->pupFeedHappinessGain) * m);
  RefreshIcon();
}

void PupRuntimeActor::Heal(float amount) {
  if (amount <= 0 || !spawned) return;
  const float before = health01;
  health01 = Clamp01(health01 + amount);
  const float now = engine::Time::Now();
  // A pup at full health shows no effect, and repeated small heals show one every 3 to 5 seconds
  // at most.
  if (health01 > before && now >= nextHealVfx) {
    nextHealVfx = now + engine::Random::Range(3.0f, 5.0f);
    GameplayVfxDirector::Play(GameplayVfxCue::MamaHeal, AimPoint());
  }
}

void PupRuntimeActor::Feed(bool cooked) {
  if (!spawned || fed) return;
  waitingForFood = false;
  fed = true;
  StopAgent();
  state = PupState::Eat;
  FamilyRuntimeManager* fam = Family();
  const ::Quillmere::FoodConfig* food = fam ? fam->FoodConfig() : nullptr;
  stateTimer = food ? food->eatSeconds : kDefaultEatSeconds;
  // The family is told after the fed flag, state and timer are set, so it finds the pup already
  // eating.
  if (fam) fam->OnPupFed(this, cooked);
  GameplayVfxDirector::Play(GameplayVfxCue::PupFed, AimPoint());
}

bool PupRuntimeActor::FeedFromHand(engine::GameObject* meat) {
  // False means the meat was not taken and stays as it was; true means it has been hidden.
  if (!meat || fed || !spawned) return false;
  fed = true;
  meat->SetActive(false);
  FamilyRuntimeManager* fam = Family();
  if (fam) fam->OnPupFed(this, false);
  GameplayVfxDirector::Play(GameplayVfxCue::PupFed, AimPoint());
  state = PupState::Eat;
  const ::Quillmere::FoodConfig* food = fam ? fam->FoodConfig() : nullptr;
  stateTimer = food ? food->eatSeconds : kDefaultEatSeconds;
  return true;
}

void PupRuntimeActor::Cheer(float happinessGain) {
  if (!spawned) return;
  happiness01 = Clamp01(happiness01 + std::max(0.0f, happinessGain));
  PlayJoy(kCheerJoySeconds);
}

bool PupRuntimeActor::NeedsFood() const {
  const FamilyConfig* c = FamilyTuning();
  return hunger01 >= (c ? c->pupHungryAt : kDefaultHungryAt);
}

// ---------------------------------------------------------------- bed and waking

void PupRuntimeActor::GoToSleep(const engine::Vec3& position, bool sleepWarm) {
  if (IsCarriedState(state)) return;
  warm = sleepWarm;
  // The yawn is for the first trip to bed only; Rebed sends pups that are already on their way or
  // asleep and stays silent.
  if (state != PupState::GoToSleepSlot && state != PupState::Sleep) {
    const SfxLibrary* bank = Sfx::Library();
    if (bank && engine::Random::Value() < kYawnChance) Sfx::Play(bank->pupYawn, AimPoint());
  }
  state = PupState::GoToSleepSlot;
  // The way to bed is a new journey: time spent following before must not make the first slow
  // frame of turning round count as a stall (it would send the pup to sleep beside Mama).
  progressTimer = 0;
  // The last speed set may be a slow stroll, and Think does not adjust it on the way to bed.
  if (const FamilyConfig* c = FamilyTuning(); c && AgentOnMesh())
    agent->speed = std::max(0.1f, c->followSpeed);
  SetDestination(position);
}

void PupRuntimeActor::Rebed() {
  if (const FamilyRuntimeManager* fam = Family()) GoToSleep(fam->SleepPosition(sleepSlot), warm);
}

void PupRuntimeActor::WakeUp() {
  if (IsCarriedState(state)) return;
  state = PupState::FollowMama;
  const FamilyRuntimeManager* fam = Family();
  // Bed had its own warmth, handed to GoToSleep, so the family is asked again here.
  warm = fam && fam->IsWarmFor(this);
  thinkTimer = 0;
}

void PupRuntimeActor::Cower(float seconds) {
  if (IsCarriedState(state)) return;
  StopAgent();
  state = PupState::Cower;
  stateTimer = std::max(0.1f, seconds);
}

// ---------------------------------------------------------------- carrying

void PupRuntimeActor::PickUp(engine::Transform* socket, const engine::Vec3& offset, float scale) {
  if (!socket) return;
  // Must come before the agent is switched off: StopAgent reaches only an active agent on the
  // mesh, and the old path would otherwise not be cleared.
  StopAgent();
  if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
  if (engine::Rigidbody* b = body.Get()) b->SetKinematic(true);
  if (engine::Collider* c = col.Get()) c->SetEnabled(false);
  engine::Transform& t = GetTransform();
  t.SetParent(socket, false);
  t.SetLocalPosition(offset);
  t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  t.SetLocalScale(baseScale * std::max(0.1f, scale));
  state = PupState::Held;
}

void PupRuntimeActor::BeginInspect(engine::Transform* socket) {
  if (!socket) return;
  PickUp(socket, engine::Vec3(0.0f), 1.0f);
  // Set after PickUp, which leaves the pup in Held.
  state = PupState::Inspected;
}

void PupRuntimeActor::EndInspect(engine::Transform* holdSocket) {
  if (holdSocket) {
    PickUp(holdSocket, engine::Vec3(0.0f), 1.0f);
    return;
  }
  const engine::Transform& t = GetTransform();
  // Only the heading survives being set down, so the pup stands upright: a forward of (1, 0, 0)
  // gives a yaw of 90 degrees.
  const engine::Vec3 f = t.Forward();
  SetDown(t.Position(), std::atan2(f.x, f.z) * engine::math::Rad2Deg);
}

void PupRuntimeActor::SetDown(const engine::Vec3& near, float yawDegrees) {
  ReturnHome();
  GetTransform().SetRotation(engine::math::AngleAxis(yawDegrees, engine::Vec3Up));
  if (engine::Collider* c = col.Get()) c->SetEnabled(true);
  if (engine::Rigidbody* b = body.Get()) b->SetKinematic(true);
  EnableAgentAt(near);
  // A short rest; when the timer runs out FrameStep calls WakeUp, which accepts the pup because it
  // is no longer in a carried state.
  state = PupState::Recover;
  stateTimer = 0.25f;
}

// ---------------------------------------------------------------- the body

void PupRuntimeActor::SetName(const std::string& newName) {
  // An empty name or one of white space alone falls back to the object's name; other names are
  // kept exactly, outer spaces included.
  const bool blank = newName.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
  pupName = blank ? GetGameObject().Name() : newName;
}

void PupRuntimeActor::PlayAmbient(const SfxLibrary* library) {
  if (PupPresentation* look = Presentation()) look->PlayAmbient(*this, library);
}

void PupRuntimeActor::PlayJoy(float seconds) {
  if (PupPresentation* look = Presentation()) look->PlayJoy(*this, seconds);
}

void PupRuntimeActor::PlaySound(const AudioEvent* sound) {
  if (!sound || !voice) return;
  if (const engine::AudioClip* clip = sound->NextClip()) PlayVoice(*sound, *clip);
}

void PupRuntimeActor::PlayVoice(const AudioEvent& sound, const engine::AudioClip& clip) {
  engine::AudioSource* source = voice.Get();
  if (!source || !Sfx::SoundOn()) return;
  // The pup's own voice: no cooldown, instance limit or random attenuation, which belong to the
  // shared pool's voices; the roll-off of every source is linear.
  source->outputAudioMixerGroup = sound.mixerGroup;
  source->spatialBlend = sound.spatial ? 1.0f : 0.0f;
  source->minDistance = std::max(0.1f, sound.minDistance);
  // Keeps the far distance at least 0.1 beyond the near one, so the roll-off has a range to work
  // over.
  source->maxDistance = std::max(source->minDistance + 0.1f, sound.maxDistance);
  // The range may be given in either order: (1.2, 0.9) plays between 0.9 and 1.2.
  const float low = std::max(0.1f, std::min(sound.pitchRange.x, sound.pitchRange.y));
  const float high = std::max(0.1f, std::max(sound.pitchRange.x, sound.pitchRange.y));
  source->pitch = engine::Random::Range(low, high);
  source->PlayOneShot(&clip, Clamp01(sound.volume));
}

// Shares its label with ShowBadge, so ending the highlight also hides a badge shown before it.
void PupRuntimeActor::SetHighlighted(bool highlighted) {
  engine::TextLabel* label = multiplierBadge.Get();
  if (!label) return;
  label->text = pupName;
  label->SetEnabled(highlighted);
}

void PupRuntimeActor::ShowBadge() {
  engine::TextLabel* label = multiplierBadge.Get();
  if (!label) return;
  label->text = "Pup";
  label->SetEnabled(true);
}

void PupRuntimeActor::RefreshIcon() {
  if (PupPresentation* look = Presentation()) look->RefreshIcon(*this);
}

void PupRuntimeActor::SetIconVisible(bool visible) {
  if (engine::GameObject* icon = needIcon.Get(); icon && icon->ActiveSelf() != visible)
    icon->SetActive(visible);
}

PupPresentation* PupRuntimeActor::Presentation() const {
  return presentation ? presentationLink : nullptr;
}

// ---------------------------------------------------------------- queries

FamilyRuntimeManager* PupRuntimeActor::Family() const {
  // The family taken over at run time comes first; the one from the pup's fields serves until that
  // is set.
  if (FamilyRuntimeManager* f = runtimeFamily.Get()) return f;
  return family.Get();
}

const FamilyConfig* PupRuntimeActor::FamilyTuning() const {
  const FamilyRuntimeManager* fam = Family();
  return fam ? fam->Config() : nullptr;
}

engine::Vec3 PupRuntimeActor::AimPoint() const {
  // Aims at 60 percent of the pup's height, so 0.6 m up for a height of 1 m, or 0.35 m up when the
  // height is unknown.
  const float height = VisualHeight();
  return GetTransform().Position() + engine::Vec3Up * (height > 0 ? 0.6f * height : 0.35f);
}

// Zero stands for unknown, for a missing visual as for a height that is not positive; callers put
// in their own default.
float PupRuntimeActor::VisualHeight() const {
  const CharacterVisual* v = visual.Get();
  return v && v->height > 0 ? v->height : 0.0f;
}

const PupConfig& PupRuntimeActor::Config() const {
  return pupConfig ? *pupConfig : PupConfig::Shared();
}

void PupRuntimeActor::SetConfig(const PupConfig* value) {
  pupConfig = value;
  // Counts even when the same record is assigned again, which makes the body apply the gait once
  // more.
  ++configAssignments;
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PupRuntimeActor);
