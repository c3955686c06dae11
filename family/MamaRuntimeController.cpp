/*
 * Runs Mama as a state machine: each frame Tick counts down the timers, RunState moves her and
 * picks the next state, and AnimateVisual then poses her body from the result. Commands such as
 * GoToBed, AngryApproach and Pounce switch the state between frames and initialise her first if
 * needed. She travels in one of two ways, by the navigation agent on the mesh or by small steps of
 * her own off it, and SetDestination, Arrived and StopMoving hide the difference from the states.
 * `timer` is shared by the waiting states, so each sets it on entry.
 */
#include "family/MamaRuntimeController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/ui/Camera.h"

namespace Quillmere::Recovered {

using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;
using State = MamaRuntimeController::MamaState;
using MoodValue = Mood;

namespace {

// Fallbacks without a family config.
constexpr float kDefaultWalkSpeed = 1.7f;
constexpr float kDefaultTurnSpeed = 240.0f;  // degrees per second, off the mesh
constexpr float kDefaultWanderRadius = 20.0f;
constexpr engine::FloatRange kDefaultPause{2, 5};
constexpr engine::FloatRange kDefaultSit{4, 7};
constexpr float kDefaultSitChance = 0.25f;
constexpr float kDefaultStride = 1.7f;
constexpr float kDefaultAnimBlend = 6.0f;
constexpr float kDefaultHeight = 1.85f;

constexpr float kHumChance = 0.2f;
constexpr float kMeshSnapDistance = 3.0f;  // a walk target needs a mesh point this near
constexpr float kArriveSlack = 0.55f;      // remaining path that counts as there
constexpr float kStoppedSpeedSq = 0.04f;   // 0.2 m/s
constexpr float kOffMeshArriveSq = 0.3f;   // about 0.55 m
constexpr float kOffMeshCloseSq = 0.002f;  // horizontally on the spot
// Squared flat distance, about 0.03; any closer and the direction is too uncertain to turn
// towards.
constexpr float kAngryFaceSq = 0.001f;
constexpr float kAngryTurnSpeed = 360.0f;
constexpr float kMaxOffMeshSpeed = 6.0f;  // caps the measured speed after a jump
constexpr float kStillMovingSpeed = 0.08f;
constexpr float kBobHeight = 0.035f;
constexpr float kPounceLeap = 0.4f;
constexpr float kSitDrop = 0.28f;
constexpr float kTwoPi = 2.0f * math::Pi;

float Clamp01(float v) {
  // The comparison is false for NaN, so that becomes 0 just like a negative value.
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0.0f, v.z);
}

float FlatLengthSq(const Vec3& v) {
  return v.x * v.x + v.z * v.z;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void MamaRuntimeController::Start() {
  Initialize();
}

void MamaRuntimeController::Initialize() {
  if (initialized) return;
  engine::GameObject& self = GetGameObject();
  // References set in the editor win; otherwise the parts are looked up on her object, and a voice
  // or rig that is still missing is added.
  if (!agent) agent = self.GetComponent<engine::NavMeshAgent>();
  if (!visual) visual = self.GetComponentInChildren<CharacterVisual>(/*includeInactive=*/true);

  engine::AudioSource* source = voice.Get();
  if (!source) source = self.GetComponent<engine::AudioSource>();
  if (!source) source = &self.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;  // she only speaks through Play
  source->spatialBlend = 1.0f;
  voice = source;

  // Copied once: an anchor that moves later does not move the centre of her wandering.
  homePosition = homeAnchor ? homeAnchor->Position() : GetTransform().Position();

  if (CharacterVisual* v = visual.Get()) {
    Transform& vt = v->GetTransform();
    // The rest pose must be read before AnimateVisual first moves the body, because every pose is
    // built as an offset from it and OnDisable returns to it.
    visualRestPosition = vt.LocalPosition();
    visualRestRotation = vt.LocalRotation();
    ProceduralCharacterAnimator* rig = v->procedural.Get();
    if (!rig) rig = v->GetGameObject().GetComponent<ProceduralCharacterAnimator>();
    if (!rig) rig = &v->GetGameObject().AddComponent<ProceduralCharacterAnimator>();
    v->procedural = rig;
    rig->EnsureRig();
    const engine::Animator* a = v->animator.Get();
    animatorHasSpeed = a && a->HasParameter("Speed", engine::AnimatorParameterType::Float);
  }

  HideIcon();
  ApplyAgentTuning();
  // Without this the first speed measured off the mesh would count the distance from wherever this
  // field started.
  lastAnimPosition = GetTransform().Position();
  initialized = true;
  WalkToNextPoint();
}

// Without a config the agent keeps its own values. The lower bounds stop a zero in the data from
// leaving her unable to speed up or turn. SetDestination calls this again, so changed data takes
// effect with the next destination.
void MamaRuntimeController::ApplyAgentTuning() {
  engine::NavMeshAgent* a = agent.Get();
  const FamilyConfig* c = config.Get();
  if (!a || !c) return;
  a->acceleration = std::max(0.1f, c->mamaAcceleration);
  a->angularSpeed = std::max(1.0f, c->mamaAngularSpeed);
  a->stoppingDistance = std::max(0.0f, c->mamaStoppingDistance);
  a->autoBraking = true;
}

// ---------------------------------------------------------------- commands

void MamaRuntimeController::GoToBed() {
  Initialize();
  Transform* b = bed.Get();
  // Without a bed she goes on with whatever she was doing.
  if (!b) return;
  target.Reset();
  // Set before the mood, so a MoodChanged listener already sees her on the way to bed.
  state = State::GoingToBed;
  SetMood(MoodValue::Sleepy);
  const Vec3 place = b->Position();
  if (!SetDestination(place)) {
    // No way onto the bed over the mesh: lie down there at once, so bedtime can go on.
    JumpTo(place);
    state = State::Sleeping;
  }
}

void MamaRuntimeController::WakeUp() {
  Initialize();
  // A call outside bedtime is ignored, so it neither changes her mood nor starts a new walk.
  if (!InBedtime()) return;
  SetMood(MoodValue::Neutral);
  WalkToNextPoint();
}

void MamaRuntimeController::SetMood(MoodValue next) {
  // Before initialisation even an equal mood passes, so the first one set reaches the visual;
  // afterwards repeats neither restart the icon nor raise the event.
  if (initialized && next == mood) return;
  mood = next;
  if (CharacterVisual* v = visual.Get()) v->SetMood(int(next));
  switch (next) {
    case MoodValue::Happy:
      ShowIcon(heartSprite.Get(), kIconSeconds);
      break;
    case MoodValue::Annoyed:
      ShowIcon(annoyedSprite.Get(), kIconSeconds);
      break;
    case MoodValue::Angry:
      ShowIcon(angrySprite.Get(), kIconSeconds);
      break;
    case MoodValue::Neutral:
    case MoodValue::Sleepy:
      break;  // a showing icon runs out by itself
  }
  MoodChanged.Raise(next);
}

void MamaRuntimeController::AngryApproach(Transform* player) {
  const SfxLibrary* bank = sounds.Get();
  StartApproach(player, State::AngryWalk, bank ? bank->mamaGrowl : SfxLibrary::Sound{});
}

void MamaRuntimeController::BeginKill(Transform* player) {
  const SfxLibrary* bank = sounds.Get();
  StartApproach(player, State::KillWalk, bank ? bank->mamaRoar : SfxLibrary::Sound{});
}

// Both approaches share everything but the state and the sound. A null player leaves her
// untouched.
void MamaRuntimeController::StartApproach(Transform* player, MamaState approach,
                                          const SfxLibrary::Sound& sfx) {
  if (!player) return;
  Initialize();
  target = player;
  // A leftover true would keep her in the Angry state for good, since its timer is then ignored.
  reachedKillTarget = false;
  state = approach;
  SetMood(MoodValue::Angry);
  Play(sfx);
  ReAim();
}

// With no mesh point near the player the previous destination stays in use. The wait restarts
// either way, so a failing search is not repeated every frame.
void MamaRuntimeController::ReAim() {
  if (Transform* t = target.Get()) SetDestination(t->Position());
  pathRefresh = kRefreshSeconds;
}

void MamaRuntimeController::Pounce() {
  Initialize();
  // A second call during the leap must not restart its timer, sound and event.
  if (state == State::Pounce) return;
  StopMoving();
  state = State::Pounce;
  timer = kPounceSeconds;
  if (const SfxLibrary* bank = sounds.Get()) Play(bank->mamaPounce);
  Pounced.Raise();
}

// ---------------------------------------------------------------- frame

void MamaRuntimeController::Update() {
  if (initialized) Tick(engine::Time::Delta());
}

void MamaRuntimeController::Tick(float dt) {
  // AnimateVisual divides by dt, so zero may not get past here; the negated test also stops NaN.
  if (!(dt > 0.0f)) return;  // paused (or nonsense): everything stands still

  pathRefresh -= dt;
  timer -= dt;
  if (iconTimer > 0.0f) {
    iconTimer -= dt;
    if (iconTimer <= 0.0f) HideIcon();
  }
  // Turns a showing icon to match the camera's rotation each frame, so it stays flat to the view
  // while she turns.
  if (engine::SpriteRenderer* icon = moodIcon.Get(); icon && icon->Enabled()) {
    if (engine::Camera* camera = engine::Camera::Main())
      icon->GetTransform().SetRotation(camera->GetTransform().Rotation());
  }

  // State and position come first, so the pose drawn below belongs to this frame.
  RunState(dt);
  AnimateVisual(dt);
}

void MamaRuntimeController::RunState(float dt) {
  switch (state) {
    case State::Walk:
      // Does nothing on the mesh, where the agent moves her.
      MoveOffMesh(dt);
      if (Arrived()) EnterPause();
      break;
    case State::Pause:
      if (timer <= 0.0f) {
        const float chance = config ? config->mamaSitChance : kDefaultSitChance;
        // With the default chance one pause in four ends in sitting; the others, and every sit,
        // lead to a new walk.
        if (engine::Random::Value() < chance)
          EnterSit();
        else
          WalkToNextPoint();
      }
      break;
    case State::Sit:
      if (timer <= 0.0f) WalkToNextPoint();
      break;
    case State::GoingToBed:
      MoveOffMesh(dt);
      if (Arrived()) {
        StopMoving();
        state = State::Sleeping;
        SetMood(MoodValue::Sleepy);
      }
      break;
    case State::Sleeping:
      break;
    case State::AngryWalk:
    case State::KillWalk: {
      Transform* t = target.Get();
      // The player's object is gone, so she calms down and goes back to her day.
      if (!t) {
        SetMood(MoodValue::Neutral);
        WalkToNextPoint();
        break;
      }
      if (pathRefresh <= 0.0f) ReAim();
      MoveOffMesh(dt);
      // Straight distance including height, not the length of the path.
      if (math::Distance(GetTransform().Position(), t->Position()) <= kKillReach) {
        StopMoving();
        if (state == State::KillWalk) {
          // The flag holds her in Angry without a time limit until another command comes. Flag and
          // state are set before the event, so a listener that calls Pounce at once is not
          // overwritten.
          reachedKillTarget = true;
          state = State::Angry;
          ReachedKillTargetEvent.Raise();
        } else {
          state = State::Angry;
          // A plain approach ends by itself when this time has run out.
          timer = kAngrySeconds;
          if (const SfxLibrary* bank = sounds.Get()) Play(bank->mamaRoar);
        }
      }
      break;
    }
    case State::Angry:
      // Keeps facing the player, at most 7.2 degrees in a frame of 0.02 seconds.
      if (Transform* t = target.Get()) TurnTowards(t->Position(), kAngryTurnSpeed * dt);
      if (!reachedKillTarget && timer <= 0.0f) {
        target.Reset();
        SetMood(MoodValue::Neutral);
        WalkToNextPoint();
      }
      break;
    case State::Pounce:
      if (timer <= 0.0f) {
        target.Reset();
        // The leap also ends a kill approach, so the next Angry state obeys its timer again.
        reachedKillTarget = false;
        SetMood(MoodValue::Neutral);
        WalkToNextPoint();
      }
      break;
    // These two have no exit of their own and last until a command sets another state.
    case State::Annoyed:
    case State::Posing:
      break;
  }
}

// ---------------------------------------------------------------- day states

float MamaRuntimeController::DrawSeconds(const engine::FloatRange& range) const {
  // Bounds in either order: (6, 3) is always 6, (0, 0) somewhere up to a tenth of a second.
  return engine::Random::Range(std::max(0.1f, range.min), std::max(range.min, range.max));
}

void MamaRuntimeController::EnterPause() {
  StopMoving();
  state = State::Pause;
  timer = DrawSeconds(config ? config->mamaPause : kDefaultPause);
  // About one pause in five begins with a hum.
  if (engine::Random::Value() < kHumChance) {
    if (const SfxLibrary* bank = sounds.Get()) Play(bank->mamaHum);
  }
}

void MamaRuntimeController::EnterSit() {
  StopMoving();
  state = State::Sit;
  timer = DrawSeconds(config ? config->mamaSit : kDefaultSit);
}

// Makes a limited number of attempts, each using up one try even when its point is rejected, and
// settles for a pause if none works. The state is set first because EnterPause must be able to
// replace it.
void MamaRuntimeController::WalkToNextPoint() {
  state = State::Walk;
  const float radius = config ? std::max(1.0f, config->mamaWanderRadius) : kDefaultWanderRadius;
  const int points = int(interestPoints.size());
  for (int attempt = 0; attempt < kWalkTries; ++attempt) {
    Vec3 candidate;
    if (points > 0) {
      const int index = engine::Random::Range(0, points);
      if (index == lastPoint && points >= 2) continue;  // never the same point twice running
      // Remembered even if the point then proves unusable, so the next attempt picks another one.
      lastPoint = index;
      const Transform* point = interestPoints[size_t(index)].Get();
      if (!point) continue;
      candidate = point->Position();
    } else {
      // Drawn from a square and cut to a circle by the distance test below: with radius 20, (15,
      // 15) is 21.2 away and is dropped, while (12, 12) at 17 passes. Interest points go through
      // the same test.
      const float x = engine::Random::Range(-radius, radius);
      const float z = engine::Random::Range(-radius, radius);
      candidate = homePosition + Vec3(x, 0.0f, z);
    }
    if (math::Distance(candidate, homePosition) <= radius && SetDestination(candidate)) return;
  }
  EnterPause();  // its end tries again
}

// ---------------------------------------------------------------- movement

bool MamaRuntimeController::OnMesh() const {
  // Asked afresh on each use, because the agent can be disabled or leave the mesh between two
  // frames.
  const engine::NavMeshAgent* a = agent.Get();
  return a && a->IsActiveAndEnabled() && a->IsOnNavMesh();
}

float MamaRuntimeController::WalkSpeed() const {
  // Zero or less in the data means the default. Approaches use this speed as well.
  return config && config->mamaWalkSpeed > 0.0f ? config->mamaWalkSpeed : kDefaultWalkSpeed;
}

bool MamaRuntimeController::SetDestination(const Vec3& point) {
  // Off the mesh any point is accepted as it is, so this cannot fail there.
  if (!OnMesh()) {
    destination = point;
    hasDestination = true;
    return true;
  }
  engine::NavMeshAgent& a = *agent;
  engine::NavMeshHit hit;
  // Searches with the agent's own type and areas, so she is not sent to a mesh point meant for
  // others. On failure the old destination stays untouched.
  if (!engine::NavMesh::SamplePosition(point, hit, kMeshSnapDistance,
                                       engine::NavMeshQueryFilter{a.agentTypeID, a.areaMask}))
    return false;
  destination = hit.position;
  a.speed = WalkSpeed();
  ApplyAgentTuning();
  // StopMoving leaves the agent stopped, and it would ignore a new path without this.
  a.isStopped = false;
  hasDestination = a.SetDestination(destination);
  return hasDestination;
}

void MamaRuntimeController::StopMoving() {
  // From here on Arrived answers true, whatever the distance.
  hasDestination = false;
  if (OnMesh()) {
    agent->isStopped = true;
    agent->ResetPath();
  }
}

void MamaRuntimeController::JumpTo(const Vec3& point) {
  // On the mesh the agent itself is warped, so that it and the transform do not end up in
  // different places.
  if (OnMesh())
    agent->Warp(point);
  else
    GetTransform().SetPosition(point);
  destination = point;
  hasDestination = false;
}

bool MamaRuntimeController::Arrived() const {
  // No destination counts as arrived, so a walk whose path was lost ends in a pause instead of
  // hanging.
  if (!hasDestination) return true;
  if (OnMesh()) {
    const engine::NavMeshAgent& a = *agent;
    // While the path is still being worked out its remaining distance says nothing yet.
    if (a.PathPending()) return false;
    // The agent halts at its stopping distance, so a larger one has to count as there: with 1.0
    // she arrives at 1.0, not at 0.55.
    if (a.RemainingDistance() > std::max(kArriveSlack, a.stoppingDistance)) return false;
    if (!a.HasPath()) return true;
    const Vec3 v = a.Velocity();
    // Near the end but still faster than 0.2 m/s, she has not arrived yet.
    return glm::dot(v, v) < kStoppedSpeedSq;
  }
  const Vec3 d = destination - GetTransform().Position();
  return glm::dot(d, d) <= kOffMeshArriveSq;
}

void MamaRuntimeController::MoveOffMesh(float dt) {
  if (!hasDestination || OnMesh()) return;
  const float speed = WalkSpeed();
  const float turnRate = config ? std::max(1.0f, config->mamaAngularSpeed) : kDefaultTurnSpeed;
  Transform& t = GetTransform();
  const Vec3 position = t.Position();
  if (FlatLengthSq(destination - position) <= kOffMeshCloseSq) return;
  TurnTowards(destination, turnRate * dt);
  // At 1.7 m/s a frame of 0.02 seconds moves her 0.034 m, and the step never passes the
  // destination. It goes straight there, height included.
  t.SetPosition(math::MoveTowards(position, destination, speed * dt));
}

void MamaRuntimeController::TurnTowards(const Vec3& point, float maxDegrees) {
  Transform& t = GetTransform();
  // Height is dropped so that she turns on the spot and does not tip towards a higher or lower
  // point.
  const Vec3 flat = Flat(point - t.Position());
  if (FlatLengthSq(flat) <= kAngryFaceSq) return;
  t.SetRotation(math::RotateTowards(t.Rotation(), math::LookRotation(flat), maxDegrees));
}

engine::Vec3 MamaRuntimeController::Velocity() const {
  // Off the mesh this is zero even while she is being moved, which is why AnimateVisual measures
  // her speed itself.
  return OnMesh() ? agent->Velocity() : Vec3(0.0f);
}

float MamaRuntimeController::Height() const {
  const CharacterVisual* v = visual.Get();
  return v && v->height > 0.0f ? v->height : kDefaultHeight;
}

// ---------------------------------------------------------------- voice and icon

void MamaRuntimeController::Play(const SfxLibrary::Sound& sound) {
  engine::AudioSource* source = voice.Get();
  const AudioEvent* event = sound.Get();
  if (!source || !event || event->clips.empty()) return;
  const engine::AudioClip* clip = event->NextClip();
  if (!clip) return;
  // The voice does not consult the sound switch: the mixer's effect group is muted instead.
  source->outputAudioMixerGroup = event->mixerGroup;
  source->spatialBlend = event->spatial ? 1.0f : 0.0f;
  source->minDistance = std::max(0.1f, event->minDistance);
  // Keeps the range in order: a maximum below the minimum is raised to it.
  source->maxDistance = std::max(source->minDistance, event->maxDistance);
  source->pitch = engine::Random::Range(std::max(0.1f, event->pitchRange.x),
                                        std::max(0.1f, event->pitchRange.y));
  source->PlayOneShot(clip, Clamp01(event->volume));
}

void MamaRuntimeController::ShowIcon(const engine::Sprite* sprite, float seconds) {
  engine::SpriteRenderer* icon = moodIcon.Get();
  if (!icon) return;
  icon->sprite = sprite;
  // A missing sprite hides the icon rather than leaving the previous one up. A new icon replaces
  // the old one and starts its time again.
  icon->SetEnabled(sprite != nullptr && seconds > 0.0f);
  iconTimer = std::max(0.0f, seconds);
}

void MamaRuntimeController::HideIcon() {
  if (engine::SpriteRenderer* icon = moodIcon.Get()) icon->SetEnabled(false);
}

// ---------------------------------------------------------------- visual

void MamaRuntimeController::AnimateVisual(float dt) {
  CharacterVisual* v = visual.Get();
  if (!v) return;
  const FamilyConfig* c = config.Get();

  const Vec3 position = GetTransform().Position();
  float speed;
  if (OnMesh()) {
    speed = std::sqrt(FlatLengthSq(agent->Velocity()));
  } else {
    // Distance covered since the last frame over its time: 0.034 m in 0.02 seconds is 1.7 m/s. The
    // cap hides the huge value that a jump would give.
    speed = std::min(kMaxOffMeshSpeed, std::sqrt(FlatLengthSq(position - lastAnimPosition)) / dt);
  }
  // Updated on the mesh as well, so leaving it does not measure an old gap.
  lastAnimPosition = position;

  const bool moving = IsMovingState(state) && (!Arrived() || speed > kStillMovingSpeed);
  const float stride = c ? std::max(0.05f, c->mamaStrideSpeed) : kDefaultStride;
  // The share of the gap closed in this frame: 6 * 0.02 = 0.12. The clamp keeps a long frame from
  // overshooting.
  const float blend = Clamp01((c ? c->mamaAnimBlend : kDefaultAnimBlend) * dt);
  animSpeed = math::LerpUnclamped(animSpeed, moving ? speed / stride : 0.0f, blend);
  // animSpeed may exceed 1: 3.4 m/s with stride 1.7 settles at 2. The gait takes only 1 of it, and
  // the surplus goes to the cadence below.
  const float n = Clamp01(animSpeed);
  gaitTime = std::fmod(gaitTime + (5.0f * n + 3.0f) * dt, kTwoPi);  // only |sin| is used

  Vec3 targetPosition = visualRestPosition;
  Quat targetRotation = visualRestRotation;
  // Pause is included so that the bob fades out with the speed after she stops instead of breaking
  // off.
  if (n > 0.01f && (moving || state == State::Walk || state == State::Pause)) {
    targetPosition.y += n * std::abs(std::sin(gaitTime)) * kBobHeight;
  } else if (state == State::Pounce) {
    // The timer falls through the leap, so the sine rises from 0 to its full 0.4 halfway and is
    // back at 0 on landing.
    targetPosition.y +=
        kPounceLeap * std::sin((kPounceSeconds - timer) / kPounceSeconds * math::Pi);
    targetRotation = visualRestRotation * math::AngleAxis(-20.0f, engine::Vec3Right);
  } else if (state == State::Sleeping) {
    targetPosition += sleepVisualOffset;
    targetRotation = visualRestRotation * math::AngleAxis(75.0f, engine::Vec3Forward);
  } else if (state == State::Sit) {
    targetPosition.y -= kSitDrop;
    targetRotation = visualRestRotation * math::AngleAxis(14.0f, engine::Vec3Right);
  }
  Transform& vt = v->GetTransform();
  // The body eases towards the pose rather than snapping to it, closing 0.16 of the distance in a
  // frame of 0.02 seconds; this also softens every change of state.
  vt.SetLocalPosition(math::Lerp(vt.LocalPosition(), targetPosition, Clamp01(8.0f * dt)));
  vt.SetLocalRotation(math::Slerp(vt.LocalRotation(), targetRotation, Clamp01(7.0f * dt)));

  if (ProceduralCharacterAnimator* rig = v->procedural.Get()) {
    const float maxCadence = c ? std::max(1.0f, c->mamaMaxCadence) : 1.0f;
    // Steps never run slower than normal: with a limit of 1.5, an animSpeed of 2 gives 1.5 and 0.5
    // gives 1. Without a config the scale stays 1.
    rig->SetCadenceScale(math::Clamp(animSpeed, 1.0f, maxCadence));
    rig->Tick(dt, n, state == State::Sit, state == State::Sleeping, state == State::Pounce);
  }
  if (animatorHasSpeed) v->SetSpeed(n);
}

void MamaRuntimeController::OnDisable() {
  // The rest pose is known only after Initialize. Putting it back keeps a body disabled in
  // mid-leap or asleep from staying tilted.
  if (!initialized) return;
  if (CharacterVisual* v = visual.Get()) {
    v->GetTransform().SetLocalPosition(visualRestPosition);
    v->GetTransform().SetLocalRotation(visualRestRotation);
  }
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::MamaRuntimeController);
