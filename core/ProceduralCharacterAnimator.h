#pragma once
// Walks a humanoid-rigged character in code: swings the upper legs, arms and knees in a cycle
// whose rate follows the character's speed, nods spine and head, bobs the hips, optionally
// breathes with the chest, and blends into fixed sitting, sleeping and pouncing poses.
//
// It does nothing per frame by itself: its owner (Mama, a pup) calls Tick with the scaled frame
// time. The bones are found once by their rig names; a missing bone is simply not driven.
// Disabling it puts the rig back into the pose it had when it was set up.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Types.h"

namespace Quillmere {

class ProceduralCharacterAnimator final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("hips", hips);
    v("spine", spine);
    v("head", head);
    v("leftLeg", leftLeg);
    v("rightLeg", rightLeg);
    v("leftArm", leftArm);
    v("rightArm", rightArm);
    v("leftKnee", leftKnee);
    v("rightKnee", rightKnee);
    v("stepFrequency", stepFrequency);
    v("legSwing", legSwing);
    v("armSwing", armSwing);
    v("pupGaitVariant", pupGaitVariant);
    v("pulseChest", pulseChest);
    v("chestBone", chestBone);
    v("chestPulseScale", chestPulseScale);
    v("chestPulseHz", chestPulseHz);
    v("walkingPulseScale", walkingPulseScale);
    v("rest", rest);
    v("bones", bones);
    v("hipsRest", hipsRest);
    v("chestRestScale", chestRestScale);
    v("chestChildren", chestChildren);
    v("chestChildRestPositions", chestChildRestPositions);
    v("chestChildRestScales", chestChildRestScales);
    v("phase", phase);
    v("breathPhase", breathPhase);
    v("ready", ready);
    v("cadenceScale", cadenceScale);
  }

  // Bone order of `bones` and `rest`.
  enum Bone {
    kHips,
    kSpine,
    kHead,
    kLeftLeg,
    kRightLeg,
    kLeftArm,
    kRightArm,
    kLeftKnee,
    kRightKnee
  };
  static constexpr int kBoneCount = 9;
  static const std::array<const char*, kBoneCount> kBoneNames;  // "mixamorig:Hips", ...
  static constexpr const char* kChestBoneName = "mixamorig:Spine2";

  void EnsureRig();  // finds the bones and remembers the rest pose, once
  // Frequency in radians per second at full speed (at least 0), swings in degrees.
  void SetGait(float frequency, float legDegrees, float armDegrees);
  // Walking style and start phase from a pup's pool index, so neighbours step out of step.
  void SetPupGaitVariant(int poolIndex);
  float CadenceScale() const { return cadenceScale; }
  void SetCadenceScale(float value);  // stored as at least 1: the owner only ever speeds it up
  // One animation step on scaled time; normalizedSpeed 0..1 is the walk amount.
  void Tick(float dt, float normalizedSpeed, bool sitting, bool sleeping, bool pouncing);

  float Phase() const { return phase; }
  float BreathPhase() const { return breathPhase; }
  int GaitVariant() const { return pupGaitVariant; }
  bool Ready() const { return ready; }
  engine::Transform* BoneAt(int index) const;  // null when missing or before set-up
  engine::Transform* ChestBone() const { return chestBone.Get(); }

  // ---- Editor data
  engine::Ref<engine::Transform> hips, spine, head, leftLeg, rightLeg, leftArm, rightArm, leftKnee,
      rightKnee;
  float stepFrequency = 8;      // radians per second at full speed
  float legSwing = 28;          // degrees
  float armSwing = 20;          // degrees
  int32_t pupGaitVariant = -1;  // -1 and 0 standard, 1 bounding, 2 trotting
  bool pulseChest = false;
  engine::Ref<engine::Transform> chestBone;
  float chestPulseScale = 0.06f;     // relative scale
  float chestPulseHz = 0.65f;        // breaths per second
  float walkingPulseScale = 0.012f;  // extra pulse with each step

 private:
  void OnDisable() override;

  void Pose(int index, float degrees, float w);
  void RestoreChestChildren(const engine::Vec3& chestScale);

  // ---- Set-up state
  std::vector<engine::Quat> rest;
  std::vector<engine::Ref<engine::Transform>> bones;
  engine::Vec3 hipsRest{0.0f};
  engine::Vec3 chestRestScale{1.0f};
  std::vector<engine::Ref<engine::Transform>> chestChildren;
  std::vector<engine::Vec3> chestChildRestPositions;
  std::vector<engine::Vec3> chestChildRestScales;
  float phase = 0;        // radians
  float breathPhase = 0;  // radians
  bool ready = false;
  float cadenceScale = 1;
};

}  // namespace Quillmere
