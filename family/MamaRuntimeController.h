#pragma once
// Mama, the adult wolf the pups follow. In the day she wanders around home: walks to a point,
// stands a while (sometimes humming), sometimes sits, walks on. At bedtime she walks to her bed
// and sleeps until the next day. She walks on her navigation-mesh agent, or in straight lines
// where no mesh is under her. Her visual is posed in code (walk bob, sitting, lying asleep) and
// its rig is driven by the procedural animator. Her mood shows on her visual and as a short-lived
// icon over her head, and is announced through MoodChanged for the music.
//
// Scene data can also set her on a target: an angry approach, a kill walk, a pounce.
//
// Start-up works in any order: Initialize is idempotent and every command runs it first, so a
// bedtime sent before her first frame is not overwritten by her first walk.
//
// All timing is scaled time: she stands still, timers and pose included, while the game is paused.

#include <cstdint>
#include <vector>

#include "core/CharacterVisual.h"
#include "core/FamilyConfig.h"
#include "core/ProceduralCharacterAnimator.h"
#include "core/SfxLibrary.h"
#include "family/FamilyMamaLink.h"
#include "family/Mood.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"
#include "platform/math/Types.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scenefx/Sprite.h"
#include "platform/scenefx/SpriteRenderer.h"

namespace Quillmere::Recovered {

class MamaRuntimeController final : public engine::Component, public FamilyMamaLink {
 public:
  enum class MamaState : int32_t {
    Walk = 0,
    Pause = 1,
    Sit = 2,
    Annoyed = 3,  // nothing enters it
    GoingToBed = 4,
    Sleeping = 5,
    AngryWalk = 6,
    Angry = 7,
    KillWalk = 8,
    Pounce = 9,
    Posing = 10,  // nothing enters it
  };

  template <class V>
  void Fields(V& v) {
    v("config", config);
    v("agent", agent);
    v("visual", visual);
    v("homeAnchor", homeAnchor);
    v("interestPoints", interestPoints);
    v("bed", bed);
    v("sleepVisualOffset", sleepVisualOffset);
    v("moodIcon", moodIcon);
    v("heartSprite", heartSprite);
    v("annoyedSprite", annoyedSprite);
    v("angrySprite", angrySprite);
    v("state", state);
    v("mood", mood);
    v("target", target);
    v("destination", destination);
    v("homePosition", homePosition);
    v("visualRestPosition", visualRestPosition);
    v("visualRestRotation", visualRestRotation);
    v("animatorHasSpeed", animatorHasSpeed);
    v("voice", voice);
    v("sounds", sounds);
    v("timer", timer);
    v("iconTimer", iconTimer);
    v("pathRefresh", pathRefresh);
    v("gaitTime", gaitTime);
    v("animSpeed", animSpeed);
    v("lastAnimPosition", lastAnimPosition);
    v("lastPoint", lastPoint);
    v("initialized", initialized);
    v("hasDestination", hasDestination);
    v("reachedKillTarget", reachedKillTarget);
  }
  // For scripted runs.
  template <class O>
  void Operations(O& o) {
    o("Initialize", [this] { Initialize(); });
    o("GoToBed", [this] { GoToBed(); });
    o("WakeUp", [this] { WakeUp(); });
    o("Pounce", [this] { Pounce(); });
    o("AngryApproach", [this](engine::Transform* player) { AngryApproach(player); });
    o("BeginKill", [this](engine::Transform* player) { BeginKill(player); });
  }

  void Initialize();        // idempotent start-up; begins with a walk
  void GoToBed() override;  // bedtime began: walk to bed (or lie down there at once) and sleep
  void WakeUp() override;   // the new day began; only while going to bed or asleep
  void SetMood(Recovered::Mood next);
  // Commands for scene data.
  void AngryApproach(engine::Transform* player);
  void BeginKill(engine::Transform* player);
  void Pounce();

  // ---- Read-only
  Recovered::Mood Mood() const { return mood; }
  MamaState State() const { return state; }
  bool IsAsleep() const { return state == MamaState::Sleeping; }
  engine::Transform* Bed() const { return bed.Get(); }
  engine::Vec3 Velocity() const;  // the agent's on the mesh, else zero
  bool IsMoving() const { return IsMovingState(state); }
  bool IsSitting() const { return state == MamaState::Sit; }
  bool InBedtime() const { return state == MamaState::GoingToBed || state == MamaState::Sleeping; }
  bool CanPose() const {
    return state == MamaState::Walk || state == MamaState::Pause || state == MamaState::Sit;
  }
  bool IsPosing() const { return state == MamaState::Posing; }
  float Height() const;  // the visual's height, 1.85 without one
  bool ReachedKillTarget() const { return reachedKillTarget; }
  const engine::Sprite* HeartSprite() const { return heartSprite.Get(); }
  CharacterVisual* Visual() const { return visual.Get(); }
  bool Initialized() const { return initialized; }
  float Timer() const { return timer; }
  engine::Vec3 Destination() const { return destination; }
  bool HasDestination() const { return hasDestination; }

  // ---- Events
  engine::Signal<> ReachedKillTargetEvent;
  engine::Signal<> Pounced;
  engine::Signal<Recovered::Mood> MoodChanged;

  // ---- Editor references
  engine::AssetRef<FamilyConfig> config;  // none: the literal fallbacks
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<CharacterVisual> visual;
  engine::Ref<engine::Transform> homeAnchor;                   // none: where she starts
  std::vector<engine::Ref<engine::Transform>> interestPoints;  // none: random points near home
  engine::Ref<engine::Transform> bed;
  engine::Vec3 sleepVisualOffset{0.0f, 0.18f, 0.0f};  // raise y if lying clips into the ground
  engine::Ref<engine::SpriteRenderer> moodIcon;
  engine::AssetRef<engine::Sprite> heartSprite, annoyedSprite, angrySprite;
  engine::Ref<engine::AudioSource> voice;  // her own, added when missing
  engine::AssetRef<SfxLibrary> sounds;

  static constexpr float kIconSeconds = 2.0f;
  static constexpr float kKillReach = 1.7f;  // metres from the target
  static constexpr float kPounceSeconds = 1.1f;
  static constexpr float kAngrySeconds = 3.0f;
  static constexpr float kRefreshSeconds = 0.25f;  // re-aim of an angry approach
  static constexpr int kWalkTries = 12;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  static bool IsMovingState(MamaState s) {
    return s == MamaState::Walk || s == MamaState::GoingToBed || s == MamaState::AngryWalk ||
           s == MamaState::KillWalk;
  }

  void Tick(float dt);
  void RunState(float dt);
  void StartApproach(engine::Transform* player, MamaState approach, const SfxLibrary::Sound& sfx);
  void ReAim();
  void EnterPause();
  void EnterSit();
  void WalkToNextPoint();
  bool SetDestination(const engine::Vec3& point);
  void StopMoving();
  void JumpTo(const engine::Vec3& point);
  bool Arrived() const;
  bool OnMesh() const;
  void MoveOffMesh(float dt);
  void TurnTowards(const engine::Vec3& point, float maxDegrees);
  void ApplyAgentTuning();
  void Play(const SfxLibrary::Sound& sound);
  void ShowIcon(const engine::Sprite* sprite, float seconds);
  void HideIcon();
  void AnimateVisual(float dt);
  float WalkSpeed() const;
  float DrawSeconds(const engine::FloatRange& range) const;

  MamaState state = MamaState::Walk;
  Recovered::Mood mood = Recovered::Mood::Neutral;
  engine::Ref<engine::Transform> target;
  engine::Vec3 destination{0.0f};
  engine::Vec3 homePosition{0.0f};
  engine::Vec3 visualRestPosition{0.0f};
  engine::Quat visualRestRotation{1, 0, 0, 0};
  bool animatorHasSpeed = false;
  float timer = 0;
  float iconTimer = 0;
  float pathRefresh = 0;
  float gaitTime = 0;
  float animSpeed = 0;
  engine::Vec3 lastAnimPosition{0.0f};
  int32_t lastPoint = -1;
  bool initialized = false;
  bool hasDestination = false;
  bool reachedKillTarget = false;
};

}  // namespace Quillmere::Recovered

ENGINE_ENUM_NAMES(Quillmere::Recovered::MamaRuntimeController::MamaState, {"Walk", 0}, {"Pause", 1},
                  {"Sit", 2}, {"Annoyed", 3}, {"GoingToBed", 4}, {"Sleeping", 5}, {"AngryWalk", 6},
                  {"Angry", 7}, {"KillWalk", 8}, {"Pounce", 9}, {"Posing", 10});
