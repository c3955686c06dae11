#pragma once
// Pose, carrying and inspect feel of a pup. Besides being referenced like any record, one shared
// copy is reachable statically, so pups without a record of their own still have one.

#include <cstdint>
#include <string_view>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class PupConfig final : public engine::Record<PupConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("sleepVisualLift", sleepVisualLift);
    v("sleepRollDegrees", sleepRollDegrees);
    v("walkBobHeight", walkBobHeight);
    v("cowerDrop", cowerDrop);
    v("poseFollowSpeed", poseFollowSpeed);
    v("stepFrequency", stepFrequency);
    v("legSwing", legSwing);
    v("armSwing", armSwing);
    v("heldBobHeight", heldBobHeight);
    v("heldSwayDegrees", heldSwayDegrees);
    v("heldBobSpeed", heldBobSpeed);
    v("heldLegKick", heldLegKick);
    v("inspectCalm", inspectCalm);
    v("joyHopHeight", joyHopHeight);
    v("joyWiggleDegrees", joyWiggleDegrees);
    v("joyFollowSpeed", joyFollowSpeed);
    v("carriedScale", carriedScale);
    v("inspectScale", inspectScale);
    v("inspectOffset", inspectOffset);
    v("socketMoveSeconds", socketMoveSeconds);
    v("putDownDistance", putDownDistance);
    v("swipeDegreesPerPixel", swipeDegreesPerPixel);
    v("spinDamping", spinDamping);
    v("maxSpinSpeed", maxSpinSpeed);
    v("settleSpeed", settleSpeed);
    v("settleDelay", settleDelay);
    v("wheeDegrees", wheeDegrees);
    v("petHappiness", petHappiness);
    v("petCooldown", petCooldown);
    v("highlightTarget", highlightTarget);
    v("targetOutlineColor", targetOutlineColor);
    v("targetOutlineWidth", targetOutlineWidth);
    v("revision", revision);
  }

  // The resource name the shared record is loaded from.
  static constexpr std::string_view ResourcesPath = "PupConfig";

  // The shared record: the "PupConfig" asset, loaded again if it has been unloaded since; when
  // there is none, a hidden record of code defaults (with a warning, once per process).
  static const PupConfig& Shared();

  int32_t Revision() const { return revision; }
  // Tells pups that applied this record to apply it again (their gait is set once, not read
  // every frame).
  void NotifyChanged() const { ++revision; }

  // Tests only: forget the cached shared record (and drop the built-in one), or let the
  // missing-record warning be logged again.
  static void ResetSharedForTests();
  static void ResetMissingWarningForTests();

  // Pose and gait.
  float sleepVisualLift = 0.0148666f;  // extra height of the sleeping model
  float sleepRollDegrees = 65;
  float walkBobHeight = 0.01f;  // pose units
  float cowerDrop = 0.08f;      // pose units
  float poseFollowSpeed = 9;
  float stepFrequency = 9;  // walk cycles of the pup rig
  float legSwing = 27;      // degrees
  float armSwing = 21;      // degrees, front legs
  // While held.
  float heldBobHeight = 0.035f;  // fraction of the pup's height
  float heldSwayDegrees = 7;
  float heldBobSpeed = 6;
  float heldLegKick = 0.35f;
  float inspectCalm = 0.4f;  // how much of the held wriggle remains during inspection
  // Joy reaction (pick-up, spin, pet, drop).
  float joyHopHeight = 0.12f;
  float joyWiggleDegrees = 14;
  float joyFollowSpeed = 20;
  // Carrying and the inspect view.
  float carriedScale = 0.45f;
  float inspectScale = 0.8f;
  engine::Vec3 inspectOffset{0, -0.25f, 0};
  float socketMoveSeconds = 0.38f;  // between hand, inspect view and back
  float putDownDistance = 1.5f;     // in front of the player
  // Spinning and petting.
  float swipeDegreesPerPixel = 0.35f;
  float spinDamping = 3.5f;
  float maxSpinSpeed = 1500;  // degrees per second
  float settleSpeed = 5;      // turning back to face the player after a spin; 0 = it stays
  float settleDelay = 0.6f;
  float wheeDegrees = 300;  // turned in one swipe (with the coast) to count as a spin
  float petHappiness = 0.02f;
  float petCooldown = 0.35f;  // seconds between two counted pets
  // Aiming at a pup.
  bool highlightTarget = true;
  engine::Color targetOutlineColor{1, 0.84f, 0.25f, 1};
  float targetOutlineWidth = 5;

  // Change counter. Mutable: the record is shared read-only, yet a change notification must be
  // able to bump it.
  mutable int32_t revision = 0;
};

}  // namespace Quillmere
