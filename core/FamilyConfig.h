#pragma once
// Mama and the pups. Distances in metres, speeds in metres per second, turn speeds in degrees
// per second, times in seconds; hunger, happiness and health run 0..1 (hunger 0 = full).
// Bounds noted here are the editor's input limits; readers apply their own clamps.

#include <cstdint>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class FamilyConfig final : public engine::Record<FamilyConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("followSpeed", followSpeed);
    v("sprintBackSpeed", sprintBackSpeed);
    v("sprintBackDistance", sprintBackDistance);
    v("warpDistance", warpDistance);
    v("thinkInterval", thinkInterval);
    v("decisionsPerFrame", decisionsPerFrame);
    v("slotSpacing", slotSpacing);
    v("slotBehind", slotBehind);
    v("wanderNoise", wanderNoise);
    v("playChance", playChance);
    v("stuckMinProgress", stuckMinProgress);
    v("stuckSeconds", stuckSeconds);
    v("unstickRadius", unstickRadius);
    v("dizzySeconds", dizzySeconds);
    v("landSampleRadius", landSampleRadius);
    v("swimSpeed", swimSpeed);
    v("swimSubmerged", swimSubmerged);
    v("swimSearchRadius", swimSearchRadius);
    v("swimExitDistance", swimExitDistance);
    v("swimTimeout", swimTimeout);
    v("shakeSeconds", shakeSeconds);
    v("animateDistance", animateDistance);
    v("avoidanceCullDistance", avoidanceCullDistance);
    v("chatterInterval", chatterInterval);
    v("chatterRadius", chatterRadius);
    v("mamaWalkSpeed", mamaWalkSpeed);
    v("mamaWanderRadius", mamaWanderRadius);
    v("mamaPause", mamaPause);
    v("mamaSitChance", mamaSitChance);
    v("mamaSit", mamaSit);
    v("annoyedRadius", annoyedRadius);
    v("annoyedSeconds", annoyedSeconds);
    v("pupStartHunger", pupStartHunger);
    v("pupStartHappiness", pupStartHappiness);
    v("pupHungerPerSecond", pupHungerPerSecond);
    v("pupHappinessLossPerSecond", pupHappinessLossPerSecond);
    v("pupHungryAt", pupHungryAt);
    v("pupStarvingAt", pupStarvingAt);
    v("pupFeedHungerReduction", pupFeedHungerReduction);
    v("pupFeedHappinessGain", pupFeedHappinessGain);
    v("pupStarvingHealthLossPerSecond", pupStarvingHealthLossPerSecond);
    v("pupColdHealthLossPerSecond", pupColdHealthLossPerSecond);
    v("feedAttractRadius", feedAttractRadius);
    v("feedApproachSpeed", feedApproachSpeed);
    v("feedStopDistance", feedStopDistance);
    v("feedFaceTurnSpeed", feedFaceTurnSpeed);
    v("pupStrollSpeed", pupStrollSpeed);
    v("pupCatchUpDistance", pupCatchUpDistance);
    v("slotArriveRadius", slotArriveRadius);
    v("slotResumeDistance", slotResumeDistance);
    v("wanderNoiseSpeed", wanderNoiseSpeed);
    v("pupWaitForPlayerRadius", pupWaitForPlayerRadius);
    v("pupWaitMaxSlotDistance", pupWaitMaxSlotDistance);
    v("pupAcceleration", pupAcceleration);
    v("pupAngularSpeed", pupAngularSpeed);
    v("pupStoppingDistance", pupStoppingDistance);
    v("pupStrideSpeed", pupStrideSpeed);
    v("pupMaxCadence", pupMaxCadence);
    v("pupAnimBlend", pupAnimBlend);
    v("mamaAcceleration", mamaAcceleration);
    v("mamaAngularSpeed", mamaAngularSpeed);
    v("mamaStoppingDistance", mamaStoppingDistance);
    v("mamaStrideSpeed", mamaStrideSpeed);
    v("mamaMaxCadence", mamaMaxCadence);
    v("mamaAnimBlend", mamaAnimBlend);
    v("mamaHealRadius", mamaHealRadius);
    v("mamaHealPerSecond", mamaHealPerSecond);
    v("inspectZoom", inspectZoom);
    v("inspectDefaultZoom", inspectDefaultZoom);
    v("inspectDamping", inspectDamping);
    v("inspectPinchToMetres", inspectPinchToMetres);
  }

  // Following Mama's formation.
  float followSpeed = 3;      // well behind its place, and on the way to bed
  float sprintBackSpeed = 6;  // further than sprintBackDistance from its place
  float sprintBackDistance = 25;
  float warpDistance = 50;                       // stored only
  engine::FloatRange thinkInterval{0.2f, 0.5f};  // pause between decisions, each bound >= 0.1
  int32_t decisionsPerFrame = 4;                 // stored only
  float slotSpacing = 0.7f;                      // spacing of the formation spiral behind Mama
  float slotBehind = 1.4f;                       // how far behind Mama the formation starts
  float wanderNoise = 0.6f;                      // side-to-side drift of each formation place
  float playChance = 0.1f;                       // stored only
  float stuckMinProgress = 0.1f;                 // stored only
  float stuckSeconds = 3;                        // stored only
  float unstickRadius = 4;  // around Mama, where a stuck pup picks a new target
  // Stored only, up to avoidanceCullDistance.
  float dizzySeconds = 1;
  float landSampleRadius = 3;
  float swimSpeed = 1.3f;
  float swimSubmerged = 0.4f;
  float swimSearchRadius = 6;
  float swimExitDistance = 1;
  float swimTimeout = 15;
  float shakeSeconds = 1;
  float animateDistance = 40;
  float avoidanceCullDistance = 60;
  engine::FloatRange chatterInterval{0.9f, 2.2f};  // between ambient pup sounds, each >= 0.2
  float chatterRadius = 25;                        // stored only

  // Mama.
  float mamaWalkSpeed = 1.7f;
  float mamaWanderRadius = 20;         // around home, where Mama picks random walk targets
  engine::FloatRange mamaPause{2, 5};  // standing after arriving
  float mamaSitChance = 0.25f;         // 0..1, after a pause
  engine::FloatRange mamaSit{4, 7};    // sitting
  float annoyedRadius = 15;            // stored only
  float annoyedSeconds = 3;            // stored only

  // A pup's needs.
  float pupStartHunger = 0.35f;
  float pupStartHappiness = 0.7f;
  float pupHungerPerSecond = 0.0015f;
  float pupHappinessLossPerSecond = 0.0003f;
  float pupHungryAt = 0.65f;             // needs food from here
  float pupStarvingAt = 0.85f;           // loses health from here
  float pupFeedHungerReduction = 0.75f;  // per meal
  float pupFeedHappinessGain = 0.25f;    // per meal
  float pupStarvingHealthLossPerSecond = 0.001f;
  float pupColdHealthLossPerSecond = 0.0007f;  // while not warm

  // Coming to be fed.
  float feedAttractRadius = 8;  // hungry pups this near a player holding meat come over; 0 = off
  float feedApproachSpeed = 1.8f;
  float feedStopDistance = 1.4f;  // in front of the player
  float feedFaceTurnSpeed = 360;

  // Walking to its place.
  float pupStrollSpeed = 1;         // only a little behind its place
  float pupCatchUpDistance = 2.5f;  // back at followSpeed from here, blended from pupStrollSpeed
  float slotArriveRadius = 0.6f;    // stops and idles this close to its place
  float slotResumeDistance = 1.3f;  // walks again once its place is this far
  float wanderNoiseSpeed = 1;       // how quickly each place's drift changes
  float pupWaitForPlayerRadius = 2.2f;  // waits while the player is this close; 0 = off
  float pupWaitMaxSlotDistance = 6;     // follows anyway once its place is this far

  // Navigation agents and gait.
  float pupAcceleration = 6;
  float pupAngularSpeed = 360;
  float pupStoppingDistance = 0.4f;
  float pupStrideSpeed = 0.4f;  // ground speed of one walk cycle at the normal step rate
  float pupMaxCadence = 3.2f;   // upper limit for speeding up the step rate
  float pupAnimBlend = 10;
  float mamaAcceleration = 3.5f;
  float mamaAngularSpeed = 160;  // also her turn speed off the navigation mesh
  float mamaStoppingDistance = 0.6f;
  float mamaStrideSpeed = 2;
  float mamaMaxCadence = 1.6f;
  float mamaAnimBlend = 6;

  // Mama's healing of fed and warm pups near her.
  float mamaHealRadius = 4;
  float mamaHealPerSecond = 0.0015f;

  // Pup inspect view: no code defaults, editor data sets them.
  engine::FloatRange inspectZoom{0, 0};  // zoom limits
  float inspectDefaultZoom = 0;          // stored only
  float inspectDamping = 0;              // stored only
  float inspectPinchToMetres = 0;        // pinch distance to zoom
};

}  // namespace Quillmere
