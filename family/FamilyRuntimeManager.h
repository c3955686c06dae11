#pragma once
// The wolf family as a whole: its size (a count that may grow far beyond what is shown), the
// visible pups taken from the pool, their formation places behind Mama, their sleeping places in
// houses, around the campfire or on the ground near home, who counts as warm, Mama's healing of
// fed and warm pups near her, and random pup chatter.
//
// Start-up works in any component order: Initialize is idempotent and every entry point runs it
// first, so the campfire's first warmth report may initialise the family from its creation step.
//
// Seams: Mama is the object `mama` names (FamilyMamaLink on it takes the bedtime calls); the house
// manager hands itself over with SetHouses (IHouseSleepSlots); the chicken hunt interactor
// publishes the meat carrier through MeatCarrierRef.

#include <cstdint>
#include <vector>

#include "core/EconomyConfig.h"
#include "core/FamilyConfig.h"
#include "core/FoodConfig.h"
#include "core/GameConfig.h"
#include "core/GameEvent.h"
#include "core/SfxLibrary.h"
#include "family/FamilyMamaLink.h"
#include "family/IHouseSleepSlots.h"
#include "family/PupRuntimePool.h"
#include "family/SleepSlotRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"
#include "platform/math/Types.h"
#include "platform/scenefx/Sprite.h"

namespace Quillmere::Recovered {

class PupRuntimeActor;

class FamilyRuntimeManager final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("gameConfig", gameConfig);
    v("config", config);
    v("pool", pool);
    v("mama", mama);
    v("homeAnchor", homeAnchor);
    v("pupsChanged", pupsChanged);
    v("foodConfig", foodConfig);
    v("slots", slots);
    v("sounds", sounds);
    v("foodIcon", foodIcon);
    v("coldIcon", coldIcon);
    v("zzzIcon", zzzIcon);
    v("happyIcon", happyIcon);
    v("angryIcon", angryIcon);
    v("economyConfig", economyConfig);
    v("houses", houses);
    // Run-time state, shown by state dumps.
    v("runtimePool", runtimePool);
    v("runtimeMama", runtimeMama);
    v("fireSlots", fireSlots);
    v("totalPups", totalPups);
    v("nextChatter", nextChatter);
    v("lastGrowthDay", lastGrowthDay);
    v("ready", ready);
    v("bedtime", bedtime);
    v("fireWarm", fireWarm);
  }
  // For scripted runs: the day's growth, the family's size and the bedtime switch.
  template <class O>
  void Operations(O& o) {
    o("Initialize", [this] { Initialize(); });
    o("BeginNextDay", [this] { BeginDay(lastGrowthDay + 1); });
    o("StartBedtime", [this] { SetBedtime(true); });
    o("EndBedtime", [this] { SetBedtime(false); });
    o("ResetNeeds", [this] { ResetNeeds(); });
    o("RefreshSleepPlaces", [this] { RefreshSleepPlaces(); });
    o("BeginDay", [this](int day) { BeginDay(day); });
    o("SetTotalPups",
      [this](int64_t total, int maxActivations) { SetTotalPups(total, maxActivations); });
    o("RestoreProgress",
      [this](int64_t savedPups, int savedDay) { RestoreProgress(savedPups, savedDay); });
    o("SetBedtime", [this](bool value) { SetBedtime(value); });
    o("SetFireWarmth", [this](bool warm) { SetFireWarmth(warm); });
  }

  static constexpr int kMaxActivationsPerDay = 64;

  // ---- Start-up and the day
  void Initialize();
  void SetFireWarmth(bool warm);
  void BeginDay(int day);
  // Returns the number of pups activated or released.
  int SetTotalPups(int64_t total, int maxActivations);
  void RestoreProgress(int64_t savedPups, int savedDay);
  void NotifyPupNeedsRestored();
  void SetBedtime(bool value);
  void ResetNeeds();
  void OnPupFed(PupRuntimeActor* pup, bool cooked);
  // The house manager registers itself; null, or a component without IHouseSleepSlots, is ignored.
  void SetHouses(engine::Component* value);
  void RefreshSleepPlaces();

  // ---- Places
  engine::Vec3 NearMama(float radius) const;
  engine::Vec3 NearHome(float radius) const;
  engine::Vec3 SlotPosition(int slot, float seed, float time) const;
  engine::Vec3 SleepPosition(int slot) const;
  bool IsWarmFor(const PupRuntimeActor* pup) const;

  // ---- Read-only
  const FamilyConfig* Config() const { return config.Get(); }
  const ::Quillmere::FoodConfig* FoodConfig() const { return foodConfig.Get(); }
  const GameConfig* GetGameConfig() const { return gameConfig.Get(); }
  const SfxLibrary* Sounds() const { return sounds.Get(); }
  PupRuntimePool* Pool() const { return runtimePool.Get(); }
  engine::Transform* Mama() const { return runtimeMama.Get(); }
  FamilyMamaLink* MamaLink() const;
  IHouseSleepSlots* Houses() const;
  bool Ready() const { return ready; }
  int64_t TotalPups() const { return totalPups; }
  int VisiblePups() const;
  bool Bedtime() const { return bedtime; }
  bool FireWarm() const { return fireWarm; }
  int LastGrowthDay() const { return lastGrowthDay; }
  const engine::Sprite* FoodIcon() const { return foodIcon.Get(); }
  const engine::Sprite* ColdIcon() const { return coldIcon.Get(); }
  const engine::Sprite* ZzzIcon() const { return zzzIcon.Get(); }
  const engine::Sprite* HappyIcon() const { return happyIcon.Get(); }
  const engine::Sprite* AngryIcon() const { return angryIcon.Get(); }
  int FedCount() const;
  bool AllFed() const;
  int ShelterSlots() const;
  int SleepCapacity() const { return ShelterSlots() + int(fireSlots.size()); }
  int FireIndex(int slot) const { return slot - ShelterSlots(); }
  bool InShelter(int slot) const { return slot >= 0 && slot < ShelterSlots(); }
  bool HasFireSlot(int slot) const;
  engine::Vec3 HomePosition() const;

  // The family's size, Fed flags, restored needs or sleeping places changed.
  engine::Signal<> PupsChanged;

  // ---- Editor references
  engine::AssetRef<GameConfig> gameConfig;
  engine::AssetRef<FamilyConfig> config;
  engine::Ref<PupRuntimePool> pool;
  engine::Ref<engine::Transform> mama;        // Mama's object
  engine::Ref<engine::Transform> homeAnchor;  // none: the manager's own position
  engine::AssetRef<GameEvent> pupsChanged;    // editor channel; never raised
  engine::AssetRef<::Quillmere::FoodConfig> foodConfig;
  engine::Ref<SleepSlotRegistry> slots;
  engine::AssetRef<SfxLibrary> sounds;  // the growth sound and the pups' chatter
  engine::AssetRef<engine::Sprite> foodIcon, coldIcon, zzzIcon, happyIcon, angryIcon;
  engine::AssetRef<EconomyConfig> economyConfig;  // not used
  engine::Ref<engine::Component> houses;          // the house manager, also set by SetHouses

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 Near(const engine::Vec3& centre, float radius) const;
  void AssignSlots();
  void ApplyWarmth();
  void Heal(float dt);
  void Chatter(float dt);

  engine::Ref<PupRuntimePool> runtimePool;
  engine::Ref<engine::Transform> runtimeMama;
  std::vector<engine::Ref<engine::Transform>> fireSlots;
  int64_t totalPups = 0;
  float nextChatter = 0;
  int32_t lastGrowthDay = 1;
  bool ready = false;
  bool bedtime = false;
  bool fireWarm = true;
};

}  // namespace Quillmere::Recovered
