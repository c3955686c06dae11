/*
 * Poses a pup's visual rig, chooses its head icon and plays its chatter and joy. Each frame the
 * pup calls PresentFrame: PoseStep measures and smooths the ground speed, builds a target from the
 * rest pose and the pup's state, eases the pose root towards it and ticks the rig, and RefreshIcon
 * follows. What must survive a frame lies in the pup's PupAnimationState, which OnPupSpawned has
 * to prepare before the first PoseStep. PlayJoy only sets a timer there; the motion itself comes
 * from later pose steps.
 */
#include "family/PupBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/AudioEvent.h"
#include "core/FamilyConfig.h"
#include "core/ProceduralCharacterAnimator.h"
#include "core/SfxLibrary.h"
#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/scenefx/SpriteRenderer.h"

namespace Quillmere::Recovered {

namespace {

// Without a family config: a slow stride, no speeding up of the steps.
constexpr float kDefaultStride = 2.0f;
constexpr float kDefaultMaxCadence = 1.0f;
constexpr float kDefaultAnimBlend = 10.0f;

// Keeps the stride, which divides the speed, away from zero whatever the config says.
constexpr float kMinStride = 0.05f;
constexpr float kMovingSpeed = 0.08f;  // m/s above which a pup in a moving state counts as walking
constexpr float kMinJoySeconds = 0.05f;
// Three half turns of a sine: the wiggle swings to one side, the other and back, the hop rises
// three times, and both end at zero.
constexpr float kJoySwings = 3.0f * std::numbers::pi_v<float>;

float FlatLength(const engine::Vec3& v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

// Turns `rotation` about its own forward axis.
engine::Quat Rolled(const engine::Quat& rotation, float degrees) {
  // Multiplying on the right rolls about the turned pup's own axis; the other order would roll
  // about its parent's.
  return rotation * engine::math::AngleAxis(degrees, engine::Vec3Forward);
}

}  // namespace

const PupAnimationState& PupBody::Animation() const {
  static const PupAnimationState none;
  const auto* pup = GetGameObject().GetComponent<PupRuntimeActor>();
  return pup ? pup->Animation() : none;
}

// ---------------------------------------------------------------- joining the family

void PupBody::OnPupSpawned(PupRuntimeActor& pup) {
  PupAnimationState& a = pup.Animation();
  ApplyGait(pup, pup.RigAnimator(), pup.Config());
  // A pooled pup may reappear far from where it was last drawn; without this the first frame could
  // take that jump for walking speed.
  a.previousAnimationPosition = pup.GetTransform().Position();
  a.animSpeed = 0;
  RefreshIcon(pup);
}

// ---------------------------------------------------------------- every frame

void PupBody::PresentFrame(PupRuntimeActor& pup, float dt) {
  PoseStep(pup, dt);
  RefreshIcon(pup);
}

void PupBody::PoseStep(PupRuntimeActor& pup, float dt) {
  PupAnimationState& a = pup.Animation();
  const engine::Vec3 position = pup.GetTransform().Position();
  const engine::Vec3 travelled = position - a.previousAnimationPosition;
  // Stored before the early return, so the distance covers one frame even if a pose root turns up
  // later.
  a.previousAnimationPosition = position;
  engine::Transform* root = pup.PoseRoot();
  if (!root) return;

  // Ground speed: the agent knows it best while it walks the mesh; otherwise (walking straight,
  // carried) the distance covered this frame tells.
  float speed = dt > 0 ? FlatLength(travelled) / dt : 0.0f;
  if (const engine::NavMeshAgent* agent = pup.Agent();
      agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh())
    speed = FlatLength(agent->Velocity());

  const PupState state = pup.State();
  const bool moving = IsMovingState(state) && (speed > kMovingSpeed || pup.HasDestination());

  const FamilyRuntimeManager* family = pup.Family();
  const FamilyConfig* tuning = family ? family->Config() : nullptr;
  const float stride = std::max(kMinStride, tuning ? tuning->pupStrideSpeed : kDefaultStride);
  const float maxCadence = tuning ? tuning->pupMaxCadence : kDefaultMaxCadence;
  const float blend = tuning ? tuning->pupAnimBlend : kDefaultAnimBlend;
  const float target = moving ? speed / stride : 0.0f;
  // Closes part of the gap each frame: blend 10 at dt 0.02 covers a fifth. The clamp keeps a long
  // frame from overshooting.
  a.animSpeed += (target - a.animSpeed) * std::clamp(blend * dt, 0.0f, 1.0f);
  // Up to 1 the speed widens the stride; what exceeds 1 quickens the steps instead. Speed 3 over
  // stride 2 settles at 1.5: walk is 1 and the cadence 1.5, if maxCadence allows it.
  float walk = std::clamp(a.animSpeed, 0.0f, 1.0f);

  // Each reference of the pup is resolved once a step and handed on.
  ProceduralCharacterAnimator* rig = pup.RigAnimator();
  const PupConfig& c = pup.Config();
  if (rig) rig->SetCadenceScale(std::clamp(a.animSpeed, 1.0f, std::max(1.0f, maxCadence)));
  // The phase runs at 2 radians a second at rest and 13 at full walk, which gives about four bobs
  // a second.
  a.gait += (11.0f * walk + 2.0f) * dt;
  ApplyGait(pup, rig, c);

  // The target starts from the rest pose every frame, so the offsets below do not add up over
  // time.
  engine::Vec3 targetPosition = pup.PoseRestPosition();
  engine::Quat targetRotation = pup.PoseRestRotation();
  float easeRate = c.poseFollowSpeed;

  // The smoothed walk must fade out before a crouch or sleeping pose begins, so a pup that stops
  // does not snap out of its step.
  if (moving || walk > 0.01f) {
    targetPosition.y += walk * c.walkBobHeight * std::abs(std::sin(a.gait));
  } else if (state == PupState::Cower) {
    targetPosition.y -= c.cowerDrop;
  } else if (state == PupState::Sleep) {
    targetPosition.y += c.sleepVisualLift;
    targetRotation = Rolled(targetRotation, c.sleepRollDegrees);  // lies on its side
  }

  if (state == PupState::Held || state == PupState::Inspected) {
    const float w = state == PupState::Held ? 1.0f : c.inspectCalm;
    // The seed shifts the phase, so several carried pups do not sway in step.
    const float t = engine::Time::Now() * c.heldBobSpeed + pup.Seed();
    targetPosition.y += w * pup.PoseUnit() * c.heldBobHeight * std::abs(std::sin(t));
    targetRotation = Rolled(targetRotation, w * c.heldSwayDegrees * std::sin(t / 2));
    walk = w * c.heldLegKick;  // paddling legs
  }

  if (a.joyTimer > 0) {
    a.joyTimer = std::max(0.0f, a.joyTimer - dt);
    const float k = a.joyTimer / a.joyDuration;  // 1 at the start, 0 at the end
    // Halfway through, k is 0.5 and the sine is -1: half the full wiggle to the second side and
    // half the full hop height.
    const float s = std::sin((1 - k) * kJoySwings);
    targetRotation = Rolled(targetRotation, k * c.joyWiggleDegrees * s);
    easeRate = c.joyFollowSpeed;
    walk = std::max(walk, k);
    targetPosition.y += k * pup.PoseUnit() * c.joyHopHeight * std::abs(s);
  }

  const float f = std::clamp(easeRate * dt, 0.0f, 1.0f);
  const engine::Vec3 from = root->LocalPosition();
  root->SetLocalPosition(from + (targetPosition - from) * f);
  root->SetLocalRotation(engine::math::Slerp(root->LocalRotation(), targetRotation, f));

  if (rig) {
    const bool sitting = state == PupState::Eat || state == PupState::Cower;
    const bool pouncing = state == PupState::Thrown || state == PupState::Swim;
    rig->Tick(dt, walk, sitting, state == PupState::Sleep, pouncing);
  }
}

void PupBody::ApplyGait(PupRuntimeActor& pup, ProceduralCharacterAnimator* rig,
                        const PupConfig& config) {
  // Returns before anything is noted as applied, so a rig that appears later still gets its gait.
  if (!rig) return;
  PupAnimationState& a = pup.Animation();
  // A new assignment of the pup's Config counts as a change even for the same record.
  if (a.appliedGaitConfig.Get() == &config && a.appliedGaitRevision == config.Revision() &&
      a.appliedGaitAssignment == pup.ConfigAssignments())
    return;
  a.appliedGaitConfig = &config;
  a.appliedGaitRevision = config.Revision();
  a.appliedGaitAssignment = pup.ConfigAssignments();
  rig->SetGait(config.stepFrequency, config.legSwing, config.armSwing);
}

// ---------------------------------------------------------------- head icon

const engine::Sprite* PupBody::HeadIconFor(const PupRuntimeActor& pup) {
  // The order of the tests is the priority: sleep hides every need, and cold comes before
  // unhappiness, which comes before food.
  const FamilyRuntimeManager* family = pup.Family();
  if (!family) return nullptr;
  if (pup.State() == PupState::Sleep) return family->ZzzIcon();
  if (!pup.Warm()) return family->ColdIcon();
  if (!pup.IsHappy()) return family->AngryIcon();
  // A pup not yet fed shows food even with little hunger; a fed one shows it again once its hunger
  // reaches the threshold.
  if (!pup.Fed() || pup.NeedsFood()) return family->FoodIcon();
  return family->HappyIcon();
}

void PupBody::RefreshIcon(PupRuntimeActor& pup) {
  engine::GameObject* icon = pup.NeedIcon();
  if (!icon) return;
  const engine::Sprite* picture = HeadIconFor(pup);
  if (engine::SpriteRenderer* renderer = pup.NeedSprite()) {
    renderer->sprite = picture;
    renderer->color = engine::Color(1, 1, 1, 1);
  }
  // No picture hides the icon object altogether rather than showing an empty sprite.
  const bool show = picture != nullptr;
  if (icon->ActiveSelf() != show) icon->SetActive(show);
}

// ---------------------------------------------------------------- sounds and joy

void PupBody::PlayAmbient(PupRuntimeActor& pup, const SfxLibrary* library) {
  if (!library || !pup.Voice()) return;
  const SfxLibrary::Sound& slot = pup.State() == PupState::Eat     ? library->pupNom
                                  : pup.State() == PupState::Sleep ? library->pupSnore
                                                                   : library->pupChirp;
  const AudioEvent* sound = slot.Get();
  if (!sound || sound->clips.empty()) return;
  if (const engine::AudioClip* clip = sound->NextClip()) pup.PlayVoice(*sound, *clip);
}

void PupBody::PlayJoy(PupRuntimeActor& pup, float seconds) {
  PupAnimationState& a = pup.Animation();
  // Both take the same value, so the fade starts at 1 and a call during a running joy restarts it.
  // The lower bound keeps the division by joyDuration valid.
  a.joyTimer = a.joyDuration = std::max(kMinJoySeconds, seconds);
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PupBody);
