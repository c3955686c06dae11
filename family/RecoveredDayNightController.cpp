/*
 * Runs the day clock, its lighting, the night and the saved progress. Start restores a record if
 * there is one, then Update moves `dayTime` forward until the day's length is reached and bedtime
 * begins. The clock then stands still until Mama sleeps and the player clicks the sleep button,
 * which fades to black, starts the next day and fades back in. `ready`, `bedtime` and
 * `transitioning` decide which of these steps may run, and progress is saved at each turn of the
 * day as well as on a timer.
 */
#include "family/RecoveredDayNightController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/GameplayVfxCue.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "family/PupRuntimeActor.h"
#include "family/PupRuntimePool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Numbers.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/storage/PlayerPrefs.h"

namespace Quillmere::Recovered {

namespace {

constexpr float kNewDayCueHeight = 0.8f;  // metres above Mama

// Seconds left as the clock counts them: a started second still shows.
int32_t WholeSecondsUp(float seconds) {
  // A remainder of 61.2 becomes 62, and 0 appears only when no time is left. With 0.0f as the
  // first argument, std::max also turns a NaN into 0.
  const float whole = std::ceil(std::max(0.0f, seconds));
  // The int32 maximum rounds up to 2147483648 as a float, so `>=` catches every value the cast
  // could not hold.
  return whole >= float(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                             : int32_t(whole);
}

engine::RenderEnvironment& EnvironmentOf(engine::World& world) {
  return world.GetSystem<engine::RenderSettings>().environment;
}

}  // namespace

// ---------------------------------------------------------------- start-up

bool RecoveredDayNightController::HasEssentials() const {
  // The clock label, the fade caption and the campfire are not required here; code that uses them
  // tests for them.
  const DayCycleConfig* c = config.Get();
  const MamaRuntimeController* m = mama.Get();
  return c && c->DayLength() > 0 && family && m && m->Bed() && sleepButton && screenFader;
}

void RecoveredDayNightController::Start() {
  // `ready` stays false on this path, so SaveProgress does nothing and a failed setup cannot
  // overwrite the stored record.
  if (!HasEssentials()) {
    engine::Log::Error(kSetupError, this);
    SetEnabled(false);
    return;
  }
  const DayCycleConfig& cfg = *config;
  FamilyRuntimeManager& fam = *family;
  mama->Initialize();
  fam.Initialize();

  bool savedAtBedtime = false;
  if (const std::optional<ProgressSnapshot> saved = LoadProgress()) {
    day = saved->day;
    // The saved time is fitted to the day as configured now: 700 seconds in a 600-second day
    // becomes 600, which the next line treats as bedtime.
    dayTime = std::clamp(saved->dayTime, 0.0f, cfg.DayLength());
    savedAtBedtime = saved->bedtime || dayTime >= cfg.DayLength();
    fam.RestoreProgress(saved->FamilySize().value_or(0), day);
    // Must follow RestoreProgress, because needs are only given to pups that are already active.
    RestorePupNeeds(*saved);
    if (CampfireLevelLink* fire = Campfire()) fire->RestoreLevel(saved->temperature);
  }
  // After a restore this grows nothing: the family's growth day is already `day`.
  fam.BeginDay(day);

  PrepareLighting();

  engine::ui::CanvasGroup& fader = *screenFader;
  fader.GetGameObject().SetActive(true);
  fader.alpha = 0;
  fader.interactable = false;
  fader.blocksRaycasts = false;
  if (engine::ui::Text* caption = fadeDayLabel.Get()) caption->GetGameObject().SetActive(false);
  sleepButton->GetGameObject().SetActive(false);
  ConnectSleepButton();

  // Set before the calls below, since BeginBedtime saves and SaveProgress refuses to run until
  // `ready` is true.
  ready = true;

  // A run always starts in the morning look; a restored time of day blends from there.
  ApplyLook(cfg.morning);
  if (dayTime > 0 && !savedAtBedtime) UpdateDayLighting();
  UpdateClock(true);
  Raise(dayStarted);
  // Comes last, so a record saved at bedtime raises the day's start first and the night's start
  // after it, and the night look replaces the morning one.
  if (savedAtBedtime) BeginBedtime();
}

void RecoveredDayNightController::PrepareLighting() {
  engine::RenderEnvironment& environment = EnvironmentOf(GetWorld());
  lighting.PrepareSky(environment);
  originalSkybox = lighting.OriginalSky();
  runtimeSkybox = lighting.SkyCopy();
  // An assigned sun wins and the scene's own fills in when there is none. Writing it back makes
  // the environment and this controller use the same light.
  if (!sun) sun = environment.sun;
  if (sun) environment.sun = sun;
}

void RecoveredDayNightController::ConnectSleepButton() {
  // Replacing the connection drops any earlier one, so the click is never handled twice.
  if (engine::ui::Button* button = sleepButton.Get())
    sleepClick = button->onClick.Connect([this] { OnSleepClicked(); });
}

void RecoveredDayNightController::OnEnable() {
  // Before start-up there is nothing to listen for yet: start-up connects the button itself.
  if (ready) ConnectSleepButton();
}

// ---------------------------------------------------------------- the day

void RecoveredDayNightController::Update() {
  const DayCycleConfig* cfg = config.Get();
  if (!ready || transitioning || !cfg) return;

  // Real time, so a paused game still saves.
  saveTimer += engine::Time::UnscaledDelta();
  // The timer restarts from zero instead of carrying the excess over, so one very long frame
  // causes a single save.
  if (saveTimer >= SaveIntervalSeconds) {
    saveTimer = 0;
    SaveProgress();
  }

  // The clock stands still at bedtime. The button follows Mama's sleep each frame, so it appears
  // only once she is asleep and goes away again if she wakes.
  if (bedtime) {
    if (engine::ui::Button* button = sleepButton.Get()) {
      const bool asleep = mama && mama->IsAsleep();
      engine::GameObject& object = button->GetGameObject();
      if (object.ActiveSelf() != asleep) object.SetActive(asleep);
    }
    return;
  }

  const float length = cfg->DayLength();
  // The minimum stops the clock exactly at the day's length, so the test below is met, and the
  // maximum keeps a negative step from turning time back.
  dayTime = std::min(length, dayTime + std::max(0.0f, engine::Time::Delta()));
  UpdateDayLighting();
  UpdateClock(false);
  if (dayTime >= length) BeginBedtime();
}

float RecoveredDayNightController::SecondsUntilBedtime() const {
  const DayCycleConfig* cfg = config.Get();
  return cfg ? std::max(0.0f, cfg->DayLength() - dayTime) : 0.0f;
}

void RecoveredDayNightController::UpdateClock(bool force) {
  engine::ui::Text* label = clockLabel.Get();
  if (!label) return;
  const int32_t seconds = WholeSecondsUp(SecondsUntilBedtime());
  // The text is rebuilt only when the whole second changes. `force` is for changes the number does
  // not show, such as a new day or the switch to the sleeping text. With 754.3 seconds left, 755
  // is shown as 12:35.
  if (!force && seconds == displayedSecond) return;
  displayedSecond = seconds;
  char text[80];
  if (bedtime)
    std::snprintf(text, sizeof text, "Day %d  -  Mama sleeping", int(day));
  else  // minutes are not wrapped into hours
    std::snprintf(text, sizeof text, "Day %d  -  %02d:%02d until sleep", int(day),
                  int(seconds / 60), int(seconds % 60));
  label->SetText(text);
}

void RecoveredDayNightController::BeginBedtime() {
  if (bedtime) return;
  // Set before the rest, because UpdateClock picks its text by this flag and SaveProgress records
  // it.
  bedtime = true;
  if (const DayCycleConfig* cfg = config.Get()) ApplyLook(cfg->night);
  // Mama walks to her bed and the pups to their sleeping places.
  if (FamilyRuntimeManager* fam = family.Get()) fam->SetBedtime(true);
  UpdateClock(true);
  Raise(nightStarted);
  SaveProgress();
}

void RecoveredDayNightController::Raise(const engine::AssetRef<GameEvent>& channel) {
  if (const GameEvent* e = channel.Get()) e->Raise();
}

// ---------------------------------------------------------------- the night

void RecoveredDayNightController::OnSleepClicked() {
  // The conditions are tested again at the click, because the button's visibility is only as fresh
  // as the last Update.
  if (!ready || !bedtime || transitioning) return;
  const MamaRuntimeController* m = mama.Get();
  if (!m || !m->IsAsleep()) return;
  // The handle is kept so that OnDisable can stop a transition halfway.
  transition = StartRoutine(SleepTransition());
}

engine::Routine RecoveredDayNightController::SleepTransition() {
  // While this is set, Update returns early, so the clock, the timed save and the button all rest
  // until the fade is over.
  transitioning = true;
  const DayCycleConfig* cfg = config.Get();
  const float fadeOut = cfg ? cfg->fadeOutSeconds : 0;
  const float blackMin = cfg ? cfg->blackMinSeconds : 0;
  const float fadeIn = cfg ? cfg->fadeInSeconds : 0;
  if (engine::ui::Button* button = sleepButton.Get()) button->GetGameObject().SetActive(false);
  // Keeps clicks from reaching the interface behind the fader until the transition ends.
  if (engine::ui::CanvasGroup* fader = screenFader.Get()) fader->blocksRaycasts = true;

  co_await Fade(0, 1, fadeOut);
  // Runs once the screen is fully black, so the change of light and the waking family are not
  // seen. Scene objects are fetched again after each wait, since they may have gone in the
  // meantime.
  BeginNewDay();
  if (blackMin > 0) co_await engine::WaitRealSeconds{blackMin};
  if (const SfxLibrary* bank = Sfx::Library()) Sfx::PlayUI(bank->stgNightPasses);
  co_await Fade(1, 0, fadeIn);

  if (engine::ui::Text* caption = fadeDayLabel.Get()) caption->GetGameObject().SetActive(false);
  if (engine::ui::CanvasGroup* fader = screenFader.Get()) fader->blocksRaycasts = false;
  // Hands control back to Update. `dayTime` has stayed at 0 since BeginNewDay, so the fade takes
  // nothing from the new day.
  transitioning = false;
  if (const MamaRuntimeController* m = mama.Get())
    GameplayVfxDirector::Play(GameplayVfxCue::NewDay,
                              m->GetTransform().Position() + engine::Vec3(0, kNewDayCueHeight, 0));
}

void RecoveredDayNightController::BeginNewDay() {
  // The flag, time and day number change first, because the clock text, the family and the save
  // below all use the new values.
  bedtime = false;
  dayTime = 0;
  // Saturates: a wrapped day would be negative, and a record with it would be rejected.
  if (day < std::numeric_limits<int32_t>::max()) ++day;
  if (FamilyRuntimeManager* fam = family.Get()) {
    fam->ResetNeeds();
    fam->SetBedtime(false);  // Mama and the pups wake
    fam->BeginDay(day);      // the family grows
  }
  if (const DayCycleConfig* cfg = config.Get()) ApplyLook(cfg->morning);
  UpdateClock(true);
  Raise(dayStarted);
  // Saving before the fade in means that quitting during it resumes in the new day. A transition
  // stopped before BeginNewDay leaves the old bedtime in force.
  SaveProgress();
  if (engine::ui::Text* caption = fadeDayLabel.Get()) {
    caption->SetText("Day " + std::to_string(day));
    caption->GetGameObject().SetActive(true);
  }
}

engine::Routine RecoveredDayNightController::Fade(float from, float to, float seconds) {
  if (engine::ui::CanvasGroup* fader = screenFader.Get()) fader->alpha = from;
  // A zero or negative length jumps straight to the end value, which also keeps the division below
  // away from zero.
  if (seconds <= 0) {
    if (engine::ui::CanvasGroup* fader = screenFader.Get()) fader->alpha = to;
    co_return;
  }
  // The first step falls in the frame the fade starts in.
  float elapsed = 0;
  // Counts unscaled time, so the fade finishes even while the game is paused. It also keeps
  // counting without a fader, so the transition cannot hang on a missing one.
  while (true) {
    elapsed += engine::Time::UnscaledDelta();
    engine::ui::CanvasGroup* fader = screenFader.Get();
    if (elapsed >= seconds) {
      if (fader) fader->alpha = to;
      co_return;
    }
    // Fading from 1 to 0 over 2 seconds gives 0.75 after half a second.
    if (fader) fader->alpha = from + (to - from) * engine::math::Clamp01(elapsed / seconds);
    co_await engine::NextFrame{};
  }
}

// ---------------------------------------------------------------- lighting

void RecoveredDayNightController::UpdateDayLighting() {
  const DayCycleConfig* cfg = config.Get();
  if (!cfg) return;
  const DayCycleLighting::Blend blend = DayCycleLighting::BlendAt(*cfg, dayTime);
  const float eveningStart = DayCycleLighting::EndOfAfternoon(*cfg);
  // True only in the step that crosses the start. With evening at 400 and steps of 0.5, a time of
  // 400.2 came from 399.7 and raises the event, while 400.7 came from 400.2 and does not.
  if (dayTime >= eveningStart && dayTime - engine::Time::Delta() < eveningStart)
    Raise(eveningStarted);
  // The same eased value drives the look and the shadow strength, so both arrive together.
  const float t = DayCycleLighting::Ease(*cfg, blend.progress);
  ApplyLook(DayCycleLighting::Lerp(*blend.from, *blend.to, t),
            blend.fromShadowStrength + (blend.toShadowStrength - blend.fromShadowStrength) * t);
}

// For a look shown unblended, such as morning or night: its shadow strength comes from the config
// instead of from a blend.
void RecoveredDayNightController::ApplyLook(const PhaseLook& look) {
  if (const DayCycleConfig* cfg = config.Get())
    ApplyLook(look, DayCycleLighting::ShadowStrengthOf(*cfg, look));
}

void RecoveredDayNightController::ApplyLook(const PhaseLook& look, float shadowStrength) {
  if (const DayCycleConfig* cfg = config.Get())
    lighting.Apply(*cfg, look, shadowStrength, sun.Get(), EnvironmentOf(GetWorld()));
}

// ---------------------------------------------------------------- progress

CampfireLevelLink* RecoveredDayNightController::Campfire() const {
  engine::Component* c = warmth.Get();
  // A component of another type counts as no campfire: its level is not restored and SaveProgress
  // writes nothing.
  return c ? dynamic_cast<CampfireLevelLink*>(c) : nullptr;
}

void RecoveredDayNightController::SaveProgress() {
  FamilyRuntimeManager* fam = family.Get();
  const CampfireLevelLink* fire = Campfire();
  // Without the family or the campfire the record would be incomplete, so the stored one is left
  // as it is.
  if (!ready || !fam || !fire) return;

  ProgressSnapshot snapshot;
  snapshot.day = day;
  snapshot.dayTime = dayTime;
  snapshot.bedtime = bedtime;
  snapshot.totalPups = engine::numbers::FormatInt64(fam->TotalPups());
  snapshot.temperature = fire->CurrentLevel();
  if (const PupRuntimePool* pool = fam->Pool()) {
    snapshot.pups.reserve(pool->Active().size());
    for (const auto& ref : pool->Active())
      if (const PupRuntimeActor* pup = ref.Get())
        snapshot.pups.push_back(
            {pup->PoolIndex(), pup->Hunger01(), pup->Happiness01(), pup->Health01(), pup->Fed()});
  }

  // Both go in the same flush, so the rejected text is never dropped without its copy.
  if (rejectedRecord) {
    engine::PlayerPrefs::SetString(RejectedProgressKey, *rejectedRecord);
    // Cleared once written, so later saves do not write the rejected text again.
    rejectedRecord.reset();
  }
  engine::PlayerPrefs::SetString(ProgressKey, snapshot.ToJson());
  engine::PlayerPrefs::Save();
}

// Returns only a valid record, so Start can use it unchecked. With nothing stored it returns empty
// without a warning. A record that cannot be used is logged and held in `rejectedRecord`, the game
// starts without it, and the next save copies it to its own key before replacing it.
std::optional<ProgressSnapshot> RecoveredDayNightController::LoadProgress() {
  std::optional<std::string> stored = engine::PlayerPrefs::GetAsText(ProgressKey);
  if (!stored) return std::nullopt;
  std::string text = std::move(*stored);
  if (!engine::PlayerPrefs::HasString(ProgressKey)) {
    // Stored under another kind (by hand, or by a build that knew more kinds): its value as
    // text is what is kept aside.
    engine::Log::Warning(kUnreadableProgressWarning + std::string("it is not stored as text"),
                         this);
  } else if (const ProgressReadResult read = ProgressSnapshot::FromJson(text);
             read.status == ProgressReadResult::Status::Failed) {
    engine::Log::Warning(kUnreadableProgressWarning + read.failure, this);
  } else if (read.status == ProgressReadResult::Status::NotARecord || !read.record.IsValid()) {
    engine::Log::Warning(kInvalidProgressWarning, this);
  } else {
    return read.record;
  }
  rejectedRecord = std::move(text);
  return std::nullopt;
}

void RecoveredDayNightController::RestorePupNeeds(const ProgressSnapshot& snapshot) {
  FamilyRuntimeManager* fam = family.Get();
  PupRuntimePool* pool = fam ? fam->Pool() : nullptr;
  if (!pool) return;
  for (const PupSnapshot& entry : snapshot.pups) {
    // Entries of pups that are no longer visible are skipped.
    if (entry.poolIndex < 0 || entry.poolIndex >= pool->Capacity()) continue;
    PupRuntimeActor* pup = pool->GetByIndex(entry.poolIndex);
    if (!pup || !pup->GetGameObject().ActiveInHierarchy()) continue;
    pup->RestoreNeeds(entry.hunger, entry.happiness, entry.health, entry.fed);
  }
  // Sent once after the loop rather than per pup, so the family reacts to the finished set of
  // needs.
  fam->NotifyPupNeedsRestored();
}

// ---------------------------------------------------------------- lifecycle

void RecoveredDayNightController::OnDisable() {
  // Saves first, while `bedtime` and `dayTime` still describe the moment of disabling.
  SaveProgress();
  sleepClick.Disconnect();
  // A fade cut short would otherwise leave the screen dark and its clicks blocked.
  if (engine::ui::CanvasGroup* fader = screenFader.Get()) {
    fader->alpha = 0;
    fader->blocksRaycasts = false;
  }
  // A sleep transition stops with the component; its caption must not stay on screen.
  if (transitioning)
    if (engine::ui::Text* caption = fadeDayLabel.Get()) caption->GetGameObject().SetActive(false);
  if (!transition.IsNull()) StopRoutine(transition);
  // A stopped routine never reaches its own last lines, so the flag is cleared here; left set, it
  // would keep Update idle after the component is enabled again.
  transitioning = false;
}

void RecoveredDayNightController::OnDestroy() {
  // Looks the settings up without requiring them, since they may already be gone when the world is
  // torn down; RestoreSky then receives null.
  engine::RenderSettings* settings = GetWorld().FindSystem<engine::RenderSettings>();
  lighting.RestoreSky(settings ? &settings->environment : nullptr);
  // The reference to the sky copy is dropped only after RestoreSky has run.
  runtimeSkybox.Reset();
}

void RecoveredDayNightController::OnApplicationPause(bool paused) {
  if (paused) SaveProgress();  // coming back saves nothing
}

void RecoveredDayNightController::OnApplicationQuit() {
  SaveProgress();
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::RecoveredDayNightController);
