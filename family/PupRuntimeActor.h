#pragma once
// One visible pup: a pooled scene object with a navigation agent, a kinematic body, a collider, a
// visual rig under "VisualSlot", a head icon and a voice. The family activates it from the pool
// and gives it a formation slot and a sleep slot; every frame the pup then ticks its needs, runs
// its state and walks: to its place behind Mama, over to the player carrying meat, to bed. The
// player can pick it up, inspect it and set it down.
//
// Its pose, head icon and voice are its body's (see PupPresentation), found on the same object.

#include <cstdint>
#include <string>

#include "core/CharacterVisual.h"
#include "core/FamilyConfig.h"
#include "core/ProceduralCharacterAnimator.h"
#include "core/PupConfig.h"
#include "family/PupAnimationState.h"
#include "family/PupState.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/math/Types.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/scenefx/TextLabel.h"

namespace Quillmere {
class AudioEvent;
class SfxLibrary;
}  // namespace Quillmere

namespace Quillmere::Recovered {

class FamilyRuntimeManager;
class PupPresentation;

class PupRuntimeActor final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("agent", agent);
    v("body", body);
    v("col", col);
    v("visual", visual);
    v("poseRoot", poseRoot);
    v("rigAnimator", rigAnimator);
    v("pupConfig", pupConfig);
    v("family", family);
    v("needIcon", needIcon);
    v("needSprite", needSprite);
    v("multiplierBadge", multiplierBadge);
    // Run-time state, shown by state dumps.
    v("runtimeFamily", runtimeFamily);
    v("poseUnit", poseUnit);
    v("state", state);
    v("destination", destination);
    v("baseScale", baseScale);
    v("poseRestPosition", poseRestPosition);
    v("poseRestRotation", poseRestRotation);
    v("homeParent", homeParent);
    v("voice", voice);
    v("pupName", pupName);
    v("thinkTimer", thinkTimer);
    v("stateTimer", stateTimer);
    v("progressTimer", progressTimer);
    v("seed", seed);
    v("spawned", spawned);
    v("hasDestination", hasDestination);
    v("hunger01", hunger01);
    v("happiness01", happiness01);
    v("health01", health01);
    v("nextHealVfx", nextHealVfx);
    v("waitingForFood", waitingForFood);
    animation.Fields(v);  // the body's: joy, gait and animation speed
    v("PoolIndex", poolIndex);
    v("Slot", slot);
    v("Fed", fed);
    v("Warm", warm);
    v("SleepSlot", sleepSlot);
  }
  template <class O>
  void Operations(O& o) {
    o("Rebed", [this] { Rebed(); });
    o("WakeUp", [this] { WakeUp(); });
    o("ShowBadge", [this] { ShowBadge(); });
    o("Feed", [this](bool cooked) { Feed(cooked); });
    o("FeedFromHand", [this](engine::GameObject* meat) { FeedFromHand(meat); });
    o("Cower", [this](float seconds) { Cower(seconds); });
    o("Heal", [this](float amount) { Heal(amount); });
    o("Cheer", [this](float happinessGain) { Cheer(happinessGain); });
    o("SetName", [this](const std::string& newName) { SetName(newName); });
  }

  // ---- Commands
  void OnSpawned();    // joins the family: fresh state and needs
  void OnDespawned();  // leaves it, back under its home parent
  // Saved needs, clamped to 0..1; nothing unless all three are finite.
  void RestoreNeeds(float hunger, float happiness, float health, bool fed);
  void ReceiveFood(const FamilyConfig* needs, float multiplier);
  void Heal(float amount);
  void Feed(bool cooked);  // the player feeds it: it eats, once a day
  bool FeedFromHand(engine::GameObject* meat);
  void Cheer(float happinessGain);
  void GoToSleep(const engine::Vec3& position, bool warm);  // ignored while carried
  void Rebed();
  void WakeUp();  // back to following Mama; ignored while carried
  void Cower(float seconds);
  void PickUp(engine::Transform* socket, const engine::Vec3& offset, float scale);
  void BeginInspect(engine::Transform* socket);
  void EndInspect(engine::Transform* holdSocket);  // none: set down where it is
  void SetDown(const engine::Vec3& near, float yawDegrees);
  // A display name; a missing or blank one restores the object's name.
  void SetName(const std::string& newName);
  // The body's chatter and joy (nothing without a body).
  void PlayAmbient(const SfxLibrary* library);
  void PlayJoy(float seconds);
  // A random clip of `sound` on the pup's own voice (pick-up, inspect, pet, spin, drop).
  void PlaySound(const AudioEvent* sound);
  // Plays `clip` once on the voice with the sound's level, pitch, placement and group, on top of
  // what already sounds; silent while the player has switched sound off.
  void PlayVoice(const AudioEvent& sound, const engine::AudioClip& clip);
  // The badge over the pup: its name while highlighted, hidden otherwise; or simply "Pup".
  void SetHighlighted(bool highlighted);
  void ShowBadge();

  // ---- Written by the family
  int PoolIndex() const { return poolIndex; }
  void SetPoolIndex(int value) { poolIndex = value; }
  int Slot() const { return slot; }
  void SetSlot(int value) { slot = value; }
  int SleepSlot() const { return sleepSlot; }
  void SetSleepSlot(int value) { sleepSlot = value; }
  bool Fed() const { return fed; }
  void SetFed(bool value) { fed = value; }
  bool Warm() const { return warm; }
  void SetWarm(bool value) { warm = value; }

  // ---- Read-only
  PupState State() const { return state; }
  const std::string& Name() const { return pupName; }
  const std::string& DisplayName() const { return pupName; }
  CharacterVisual* Visual() const { return visual.Get(); }
  engine::Transform* PoseRoot() const { return poseRoot.Get(); }
  ProceduralCharacterAnimator* RigAnimator() const { return rigAnimator.Get(); }
  engine::NavMeshAgent* Agent() const { return agent.Get(); }
  engine::GameObject* NeedIcon() const { return needIcon.Get(); }
  engine::SpriteRenderer* NeedSprite() const { return needSprite.Get(); }
  engine::TextLabel* MultiplierBadge() const { return multiplierBadge.Get(); }
  engine::AudioSource* Voice() const { return voice.Get(); }
  FamilyRuntimeManager* Family() const;
  float Hunger01() const { return hunger01; }
  float Happiness01() const { return happiness01; }
  float Health01() const { return health01; }
  bool IsHappy() const { return happiness01 >= 0.5f && health01 >= 0.3f; }
  bool NeedsFood() const;
  bool IsMoving() const { return IsMovingState(state); }
  bool Spawned() const { return spawned; }
  bool HasDestination() const { return hasDestination; }
  const engine::Vec3& Destination() const { return destination; }
  bool WaitingForFood() const { return waitingForFood; }
  float Seed() const { return seed; }
  float PoseUnit() const { return poseUnit; }
  const engine::Vec3& BaseScale() const { return baseScale; }
  const engine::Vec3& PoseRestPosition() const { return poseRestPosition; }
  const engine::Quat& PoseRestRotation() const { return poseRestRotation; }
  engine::Vec3 AimPoint() const;  // above the pup, for effects, sounds and tags
  // The pup's own PupConfig, else the shared one.
  const PupConfig& Config() const;
  // Assigning counts as a change even for the same record, so the body applies the gait again.
  void SetConfig(const PupConfig* value);
  int ConfigAssignments() const { return configAssignments; }
  // What the body keeps between frames (see PupBody).
  PupAnimationState& Animation() { return animation; }
  const PupAnimationState& Animation() const { return animation; }

  // ---- Editor references
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Collider> col;
  engine::Ref<CharacterVisual> visual;      // its height sizes the pose and the aim point
  engine::Ref<engine::Transform> poseRoot;  // "VisualSlot" when not set
  engine::Ref<ProceduralCharacterAnimator> rigAnimator;  // the one on poseRoot when not set
  engine::AssetRef<PupConfig> pupConfig;                 // empty: the shared record
  engine::Ref<FamilyRuntimeManager> family;
  engine::Ref<engine::GameObject> needIcon;
  engine::Ref<engine::SpriteRenderer> needSprite;
  engine::Ref<engine::TextLabel> multiplierBadge;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  const FamilyConfig* FamilyTuning() const;
  PupPresentation* Presentation() const;
  bool AgentOnMesh() const;  // enabled and on the navigation mesh
  void ApplyAgentTuning();
  void TickNeeds(float dt);
  void FrameStep(float dt);
  void Think(float now, const engine::Vec3* player);  // player: none without a main camera
  bool MeatApproach();
  void FaceMeatCarrier(float dt);
  void SoftStop();
  bool SetDestination(const engine::Vec3& target);
  void StopAgent();
  bool Arrived() const;
  bool Settled() const;
  void Unstick();
  void EnableAgentAt(const engine::Vec3& point);
  float FollowSpeedFor(float distance) const;
  void ReturnHome();  // back under the home parent at its own scale, keeping the world pose
  float VisualHeight() const;  // 0 without a visual
  void SetIconVisible(bool visible);
  void RefreshIcon();
  void DrawThinkTimer();

  engine::Ref<FamilyRuntimeManager> runtimeFamily;
  engine::Ref<engine::Transform> homeParent;
  engine::Ref<engine::AudioSource> voice;
  engine::Ref<engine::Component> presentation;  // the body, when the object has one
  PupPresentation* presentationLink = nullptr;  // the same body; used only while it lives
  float poseUnit = 1;
  PupState state = PupState::FollowMama;
  engine::Vec3 destination{0.0f};
  engine::Vec3 baseScale{1.0f};
  engine::Vec3 poseRestPosition{0.0f};
  engine::Quat poseRestRotation{1, 0, 0, 0};
  std::string pupName;
  float thinkTimer = 0;
  float stateTimer = 0;
  float progressTimer = 0;  // time spent heading for the current destination
  float seed = 0;           // radians in [0, 2 pi)
  bool spawned = false;
  bool hasDestination = false;
  float hunger01 = 0;
  float happiness01 = 0;
  float health01 = 0;
  float nextHealVfx = 0;  // scaled game time
  bool waitingForFood = false;
  PupAnimationState animation;
  int poolIndex = 0;
  int slot = 0;
  int sleepSlot = 0;
  bool fed = false;
  bool warm = false;
  int configAssignments = 0;
};

}  // namespace Quillmere::Recovered
