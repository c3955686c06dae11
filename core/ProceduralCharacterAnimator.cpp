/*
 * Drives a rig's bones from one running phase angle. EnsureRig captures the rest pose once; Tick
 * then advances the phase, works out an angle per limb from the gait style, overrides those angles
 * for sitting, sleeping or pouncing, and eases the bones towards them through Pose. Hip height and
 * chest scale are eased with the same weight, and RestoreChestChildren cancels the chest's scale
 * for whatever hangs on it. Targets are built from the rest pose, not the current one, so errors
 * cannot pile up, and OnDisable writes that rest pose back.
 */
#include "core/ProceduralCharacterAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"

namespace Quillmere {

using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

// Indexed by Bone, so the order has to match that enum and the slots array in EnsureRig. The rig
// calls the thigh UpLeg and the shin Leg: kLeftLeg finds LeftUpLeg, while kLeftKnee finds LeftLeg.
const std::array<const char*, ProceduralCharacterAnimator::kBoneCount>
    ProceduralCharacterAnimator::kBoneNames = {
        "mixamorig:Hips",      "mixamorig:Spine",      "mixamorig:Head",
        "mixamorig:LeftUpLeg", "mixamorig:RightUpLeg", "mixamorig:LeftArm",
        "mixamorig:RightArm",  "mixamorig:LeftLeg",    "mixamorig:RightLeg"};

namespace {

constexpr float kTwoPi = 2.0f * math::Pi;
// sin(phase) and sin(phase / 2) both repeat after 4 pi: wrapping there keeps every pose the same
// while the float keeps its precision over a long session.
constexpr float kPhaseWrap = 4.0f * math::Pi;

// The animator's object itself, then its descendants depth-first, inactive ones included.
Transform* FindBone(Transform& root, std::string_view name) {
  if (root.GetGameObject().Name() == name) return &root;
  return root.FindDescendant(name);
}

// A per-axis ratio rest / current, or 1 where the current scale cannot divide: a chest scaled to
// zero (or to garbage) must not throw the things attached to it to infinity.
float SafeRatio(float restValue, float current) {
  if (current == 0.0f || !std::isfinite(current)) return 1.0f;
  return restValue / current;
}

float Clamp01OrZero(float value) {  // NaN counts as 0
  return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

}  // namespace

void ProceduralCharacterAnimator::EnsureRig() {
  if (ready) return;
  Transform& self = GetTransform();
  const std::array<engine::Ref<Transform>*, kBoneCount> slots = {
      &hips, &spine, &head, &leftLeg, &rightLeg, &leftArm, &rightArm, &leftKnee, &rightKnee};
  // Only empty slots are searched, so a bone assigned in the editor wins over the name lookup.
  for (int i = 0; i < kBoneCount; ++i)
    if (!*slots[size_t(i)]) *slots[size_t(i)] = FindBone(self, kBoneNames[size_t(i)]);
  if (pulseChest && !chestBone) chestBone = FindBone(self, kChestBoneName);

  bones.assign(kBoneCount, {});
  // A missing bone keeps the identity rotation here, so both lists stay kBoneCount long and share
  // their indices.
  rest.assign(kBoneCount, Quat(1, 0, 0, 0));
  for (int i = 0; i < kBoneCount; ++i) {
    bones[size_t(i)] = *slots[size_t(i)];
    if (Transform* bone = bones[size_t(i)].Get()) rest[size_t(i)] = bone->LocalRotation();
  }
  hipsRest = hips ? hips->LocalPosition() : Vec3(0.0f);
  Transform* chest = chestBone.Get();
  chestRestScale = chest ? chest->LocalScale() : Vec3(1.0f);

  chestChildren.clear();
  chestChildRestPositions.clear();
  chestChildRestScales.clear();
  if (pulseChest && chest) {
    for (Transform* child : chest->Children()) {
      chestChildren.emplace_back(child);
      chestChildRestPositions.push_back(child->LocalPosition());
      chestChildRestScales.push_back(child->LocalScale());
    }
  }
  // Set even when some bones were not found, so the search does not run again each frame; a limb
  // reference assigned later is not picked up.
  ready = true;
}

void ProceduralCharacterAnimator::SetGait(float frequency, float legDegrees, float armDegrees) {
  stepFrequency = std::max(0.0f, frequency);
  legSwing = legDegrees;
  armSwing = armDegrees;
}

void ProceduralCharacterAnimator::SetPupGaitVariant(int poolIndex) {
  // The remainder is taken before abs, so even the lowest int gives 0 to 2. Index 4 gives variant
  // 1 and a start phase of 9.6 - 6.283, about 3.32 rad.
  pupGaitVariant = std::abs(poolIndex % 3);
  // 2.39996 rad is the golden angle: consecutive pups start their cycles far apart.
  const double turns = std::abs(double(poolIndex)) * 2.39996;
  phase = float(std::fmod(turns, double(kTwoPi)));
}

void ProceduralCharacterAnimator::SetCadenceScale(float value) {
  cadenceScale = std::max(1.0f, value);  // NaN stays 1 as well
}

Transform* ProceduralCharacterAnimator::BoneAt(int index) const {
  if (index < 0 || size_t(index) >= bones.size()) return nullptr;
  return bones[size_t(index)].Get();
}

// Eases a bone by the fraction w from where it is now towards its rest rotation turned about its
// own right axis. A missing bone is skipped.
void ProceduralCharacterAnimator::Pose(int index, float degrees, float w) {
  Transform* bone = BoneAt(index);
  if (!bone || size_t(index) >= rest.size()) return;
  const Quat target = rest[size_t(index)] * math::AngleAxis(degrees, engine::Vec3Right);
  bone->SetLocalRotation(math::Slerp(bone->LocalRotation(), target, w));
}

void ProceduralCharacterAnimator::Tick(float dt, float normalizedSpeed, bool sitting, bool sleeping,
                                       bool pouncing) {
  EnsureRig();
  // The square root lifts slow walks: a quarter of full speed still swings the limbs at half their
  // range.
  const float n = std::sqrt(Clamp01OrZero(normalizedSpeed));
  const float step = dt > 0.0f ? dt : 0.0f;

  const int style = pupGaitVariant == 1 || pupGaitVariant == 2 ? pupGaitVariant : 0;
  const float rate = style == 1 ? 0.78f : style == 2 ? 1.22f : 1.0f;
  // At rest the cycle keeps turning slowly, so the head still nods.
  phase += cadenceScale * std::max(0.15f, n) * step * stepFrequency * rate;
  // fmod keeps the sign of its input, so a negative phase needs the extra turn added below: -1
  // becomes about 11.57.
  if (phase >= kPhaseWrap || phase < 0.0f) phase = std::fmod(phase, kPhaseWrap);
  if (phase < 0.0f) phase += kPhaseWrap;
  const float s = std::sin(phase);

  const float L = legSwing, A = armSwing;
  float leftLegDeg, rightLegDeg, leftArmDeg, rightArmDeg, leftKneeDeg, rightKneeDeg;
  switch (style) {
    case 1:  // bounding: both pairs together
      leftLegDeg = rightLegDeg = 0.68f * L * n * s;
      leftArmDeg = rightArmDeg = -0.55f * A * n * s;
      leftKneeDeg = rightKneeDeg = 42.0f * n * std::max(0.0f, s);
      break;
    case 2:  // trotting: diagonal pairs, longer arm reach
      leftLegDeg = 0.8f * L * n * s;
      rightLegDeg = -0.8f * L * n * s;
      leftArmDeg = -1.1f * A * n * s;
      rightArmDeg = 1.1f * A * n * s;
      leftKneeDeg = 48.0f * n * std::max(0.0f, s);
      rightKneeDeg = 48.0f * n * std::max(0.0f, -s);
      break;
    default:
      leftLegDeg = L * n * s;
      rightLegDeg = -L * n * s;
      leftArmDeg = -A * n * s;
      rightArmDeg = A * n * s;
      // Each knee bends only during the half cycle in which its own leg angle is positive, and
      // stays straight in the other half.
      leftKneeDeg = 25.0f * n * std::max(0.0f, s);
      rightKneeDeg = 25.0f * n * std::max(0.0f, -s);
      break;
  }

  // The order sets the priority for the legs: sitting, then sleeping, then pouncing. Sitting does
  // not touch the arms, and only sitting overrides the knees, so the rest still follows the gait.
  if (sitting)
    leftLegDeg = rightLegDeg = 48.0f;
  else if (sleeping)
    leftLegDeg = rightLegDeg = 18.0f;
  else if (pouncing)
    leftLegDeg = rightLegDeg = -26.0f;
  if (sleeping)
    leftArmDeg = rightArmDeg = 30.0f;
  else if (pouncing)
    leftArmDeg = rightArmDeg = -70.0f;
  if (sitting) leftKneeDeg = rightKneeDeg = -65.0f;

  // Half the phase gives one sway per two leg cycles. The spine's share is scaled by n and fades
  // at rest; the head's is not.
  const float halfWave = std::sin(phase * 0.5f);
  const float spineDeg = sleeping   ? 8.0f
                         : pouncing ? -20.0f
                                    : n * halfWave * (style == 1 ? 6.0f : 3.0f);
  const float headDeg = sleeping ? -8.0f : pouncing ? 12.0f : halfWave * (style == 2 ? 5.0f : 2.0f);

  // The share of the remaining way covered in this step: about 0.17 at 60 frames per second, a
  // full snap from 0.1 s on, and 0 when time stands still, which freezes the pose.
  const float w = math::Clamp(10.0f * step, 0.0f, 1.0f);
  Pose(kLeftLeg, leftLegDeg, w);
  Pose(kRightLeg, rightLegDeg, w);
  Pose(kLeftArm, leftArmDeg, w);
  Pose(kRightArm, rightArmDeg, w);
  Pose(kLeftKnee, leftKneeDeg, w);
  Pose(kRightKnee, rightKneeDeg, w);
  Pose(kSpine, spineDeg, w);
  Pose(kHead, headDeg, w);

  if (Transform* h = BoneAt(kHips)) {
    Vec3 target = hipsRest;
    if (n > 0.0f) {
      const float bob = style == 1 ? 0.055f : style == 2 ? 0.045f : 0.035f;
      // abs(s) peaks twice per cycle, so the hips rise once for each leg's swing.
      target.y += n * std::abs(s) * bob;
    }
    h->SetLocalPosition(math::Lerp(h->LocalPosition(), target, w));
  }

  Transform* chest = chestBone.Get();
  if (!chest) return;
  Vec3 target = chestRestScale;
  // With the pulse off, the target stays the rest scale and the chest eases back to it.
  if (pulseChest) {
    breathPhase += (sleeping ? 0.7f : 1.0f) * step * chestPulseHz * kTwoPi;
    if (breathPhase >= kTwoPi) breathPhase = std::fmod(breathPhase, kTwoPi);
    const float p = chestPulseScale * std::sin(breathPhase) + walkingPulseScale * n * std::abs(s);
    // Depth takes the full pulse and width 0.45 of it; height is left alone. A p of 0.06 scales z
    // by 1.06 and x by 1.027.
    target.z *= 1.0f + p;
    target.x *= 1.0f + 0.45f * p;
  }
  chest->SetLocalScale(math::Lerp(chest->LocalScale(), target, w));
  // Uses the eased scale the chest really has now, not the target, or the children would visibly
  // swell during the blend.
  RestoreChestChildren(chest->LocalScale());
}

// Multiplies each child's rest position and scale by rest / current chest scale: at 1.06 the child
// gets 0.943, and the product is 1 again.
void ProceduralCharacterAnimator::RestoreChestChildren(const Vec3& chestScale) {
  const Vec3 ratio(SafeRatio(chestRestScale.x, chestScale.x),
                   SafeRatio(chestRestScale.y, chestScale.y),
                   SafeRatio(chestRestScale.z, chestScale.z));
  const size_t count =
      std::min({chestChildren.size(), chestChildRestPositions.size(), chestChildRestScales.size()});
  for (size_t i = 0; i < count; ++i) {
    Transform* child = chestChildren[i].Get();
    if (!child) continue;
    child->SetLocalPosition(chestChildRestPositions[i] * ratio);
    child->SetLocalScale(chestChildRestScales[i] * ratio);
  }
}

// Does nothing before set-up, when there is no rest pose to write. ready stays set, so enabling it
// again reuses the same rest pose.
void ProceduralCharacterAnimator::OnDisable() {
  if (!ready) return;
  for (int i = 0; i < kBoneCount && size_t(i) < rest.size(); ++i)
    if (Transform* bone = BoneAt(i)) bone->SetLocalRotation(rest[size_t(i)]);
  if (Transform* h = BoneAt(kHips)) h->SetLocalPosition(hipsRest);
  if (Transform* chest = chestBone.Get()) {
    chest->SetLocalScale(chestRestScale);
    RestoreChestChildren(chestRestScale);
  }
}

}  // namespace Quillmere

ENGINE_REGISTER_COMPONENT(Quillmere::ProceduralCharacterAnimator);
