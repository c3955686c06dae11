#pragma once
// The game's day, one per gameplay scene: a clock on scaled time through the morning, afternoon
// and evening with the lighting of each moment, bedtime when the evening ends, the sleep button
// shown once Mama is asleep, and the sleep transition (fade to black, the next day and the
// family's growth, fade back) on real time.
//
// It also keeps the progress record: the day, the time of day, the bedtime flag, the family's
// size, the campfire level and each visible pup's needs, under ProgressKey in the preference
// store, written every SaveIntervalSeconds of real time, at bedtime, on black, on application
// pause and quit, when disabled, and when "SaveProgress" is called by name; restored at start-up.
// Nothing is written without a campfire.
//
// Seam: the campfire is reached through the CampfireLevelLink its component implements, named by
// the `warmth` reference.

#include <cstdint>
#include <optional>
#include <string>

#include "core/DayCycleConfig.h"
#include "core/GameEvent.h"
#include "core/PhaseLook.h"
#include "family/CampfireLevelLink.h"
#include "family/DayCycleLighting.h"
#include "family/FamilyRuntimeManager.h"
#include "family/MamaRuntimeController.h"
#include "family/ProgressSnapshot.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

class RecoveredDayNightController final : public engine::Component {
 public:
  using ProgressSnapshot = Recovered::ProgressSnapshot;
  using PupSnapshot = Recovered::PupSnapshot;

  static constexpr const char* ProgressKey = "Brindlewick.Progress.v1";
  // Where a record that could not be used is kept before the first save replaces it, so a
  // record this version cannot read (a newer one's, say) is never lost.
  static constexpr const char* RejectedProgressKey = "Brindlewick.Progress.v1.rejected";
  static constexpr float SaveIntervalSeconds = 10;  // real seconds between autosaves

  static constexpr const char* kSetupError =
      "Day/night setup needs its config, Mama with a bed, Family, Sleep button, and ScreenFader.";
  static constexpr const char* kInvalidProgressWarning =
      "Brindlewick progress is invalid; starting from scene defaults.";
  static constexpr const char* kUnreadableProgressWarning =
      "Brindlewick progress could not be loaded: ";

  template <class V>
  void Fields(V& v) {
    v("config", config);
    v("family", family);
    v("mama", mama);
    v("sun", sun);
    v("sleepButton", sleepButton);
    v("screenFader", screenFader);
    v("clockLabel", clockLabel);
    v("fadeDayLabel", fadeDayLabel);
    v("warmth", warmth);
    v("dayStarted", dayStarted);
    v("eveningStarted", eveningStarted);
    v("nightStarted", nightStarted);
    // Run-time state, shown by state dumps.
    v("runtimeSkybox", runtimeSkybox);
    v("originalSkybox", originalSkybox);
    v("dayTime", dayTime);
    v("day", day);
    v("displayedSecond", displayedSecond);
    v("bedtime", bedtime);
    v("transitioning", transitioning);
    v("ready", ready);
    v("saveTimer", saveTimer);
  }
  // The pause menu saves by this name before it leaves the scene.
  template <class O>
  void Operations(O& o) {
    o("SaveProgress", [this] { SaveProgress(); });
  }

  // Writes the progress record and flushes the store; nothing before start-up has succeeded or
  // without the family and the campfire.
  void SaveProgress();
  // The sleep button's click: starts the sleep transition at bedtime once Mama is asleep.
  void OnSleepClicked();

  // ---- Lighting
  void UpdateDayLighting();               // the blend for the current time of day
  void ApplyLook(const PhaseLook& look);  // with the look's own shadow strength
  void ApplyLook(const PhaseLook& look, float shadowStrength);
  static PhaseLook Lerp(const PhaseLook& a, const PhaseLook& b, float t) {
    return DayCycleLighting::Lerp(a, b, t);
  }

  // ---- Read-only
  int32_t Day() const { return day; }
  float DayTime() const { return dayTime; }  // scaled seconds since the morning began
  bool IsBedtime() const { return bedtime; }
  bool IsTransitioning() const { return transitioning; }
  bool Ready() const { return ready; }
  float SecondsUntilBedtime() const;  // 0 without a config

  // ---- Editor references
  engine::AssetRef<DayCycleConfig> config;  // required, with a day longer than 0
  engine::Ref<FamilyRuntimeManager> family;
  engine::Ref<MamaRuntimeController> mama;  // required, with a bed
  engine::Ref<engine::Light> sun;           // none: the scene's sun
  engine::Ref<engine::ui::Button> sleepButton;
  engine::Ref<engine::ui::CanvasGroup> screenFader;  // full-screen black for the fades
  engine::Ref<engine::ui::Text> clockLabel;          // optional
  engine::Ref<engine::ui::Text> fadeDayLabel;        // the "Day N" caption on black; optional
  engine::Ref<engine::Component> warmth;             // the campfire (a CampfireLevelLink)
  engine::AssetRef<GameEvent> dayStarted, eveningStarted, nightStarted;  // optional channels

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool HasEssentials() const;
  CampfireLevelLink* Campfire() const;
  std::optional<ProgressSnapshot> LoadProgress();
  void RestorePupNeeds(const ProgressSnapshot& snapshot);
  void PrepareLighting();
  void ConnectSleepButton();
  void BeginBedtime();
  void UpdateClock(bool force);
  void BeginNewDay();  // on black
  engine::Routine SleepTransition();
  engine::Routine Fade(float from, float to, float seconds);  // real time
  static void Raise(const engine::AssetRef<GameEvent>& channel);

  DayCycleLighting lighting;
  engine::AssetRef<engine::Material> runtimeSkybox;   // the copy the day tints
  engine::AssetRef<engine::Material> originalSkybox;  // the scene's own
  float dayTime = 0;
  int32_t day = 1;
  int32_t displayedSecond = -1;  // the whole second last written to the clock
  bool bedtime = false;
  bool transitioning = false;
  bool ready = false;
  float saveTimer = 0;                        // real seconds since the last autosave
  std::optional<std::string> rejectedRecord;  // kept under RejectedProgressKey at the next save
  engine::Connection sleepClick;
  engine::RoutineHandle transition;
};

}  // namespace Quillmere::Recovered
