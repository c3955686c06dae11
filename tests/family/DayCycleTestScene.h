#pragma once
// The day cycle in a small world built in code: the family world (pool, navigation mesh) with the
// real Mama and a bed, a campfire that reports its level, the HUD's clock, sleep button, fader
// and caption, a sun and a sky material, and the controller, built inactive so a test can change
// the config or the store before start-up. Every scene opens its own store file through
// TempPrefs; two scenes in a row on one TempPrefs are two runs of the game.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DayCycleConfig.h"
#include "core/GameEvent.h"
#include "family/CampfireLevelLink.h"
#include "family/MamaRuntimeController.h"
#include "family/RecoveredDayNightController.h"
#include "platform/engine/Asset.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/Material.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/family/FamilyTestScene.h"

namespace daycycletest {

using namespace Quillmere;
using namespace Quillmere::Recovered;
using engine::Vec3;
using familytest::kDt;
using Controller = RecoveredDayNightController;

// A store file of its own, removed afterwards.
class TempPrefs {
 public:
  TempPrefs() {
    folder = std::filesystem::temp_directory_path() /
             ("bw-daycycle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    Open();
  }
  ~TempPrefs() {
    engine::PlayerPrefs::SimulateCrashForTests();  // closes without touching the file again
    std::filesystem::remove_all(folder);
  }
  // What a new process sees: the file as flushed, nothing held in memory.
  void Reopen() {
    engine::PlayerPrefs::SimulateCrashForTests();
    Open();
  }
  static std::string Record() { return engine::PlayerPrefs::GetString(Controller::ProgressKey); }
  static void Store(const std::string& text) {
    engine::PlayerPrefs::SetString(Controller::ProgressKey, text);
    engine::PlayerPrefs::Save();
  }
  std::filesystem::path File() const { return folder / "prefs.sqlite"; }

 private:
  void Open() { engine::PlayerPrefs::Open(File()); }
  std::filesystem::path folder;
  static inline int counter = 0;
};

// The campfire as the day cycle sees it: a level to save and to restore.
class CampfireStandIn final : public engine::Component, public CampfireLevelLink {
 public:
  template <class V>
  void Fields(V& v) {
    v("level", level);
  }
  float CurrentLevel() const override { return level; }
  void RestoreLevel(float saved) override {
    ++restores;
    if (std::isfinite(saved)) level = saved;
  }
  float level = 30;
  int restores = 0;
};

// Four looks that differ in every value, so any blend can be told from any other.
inline PhaseLook MakeLook(float base) {
  PhaseLook l;
  l.sunColor = {base, base + 0.01f, base + 0.02f, 1};
  l.sunIntensity = 1 + base;
  l.sunElevation = 10 + 40 * base;
  l.ambientSky = {base, 0.5f * base, 0.25f * base, 1};
  l.ambientEquator = {0.3f * base, base, 0.1f, 1};
  l.ambientGround = {0.2f * base, 0.1f, base, 1};
  l.fogColor = {0.9f * base, 0.8f * base, 0.7f, 1};
  l.skyExposure = 0.5f + base;
  l.skyTint = {base, 1 - base, 0.5f, 1};
  return l;
}

struct DayCycleOptions {
  int poolSize = 8;
  bool campfire = true;
  bool clockLabel = true;
  bool caption = true;
  bool skyMaterial = true;
  bool sceneSun = true;   // the scene names a sun and the controller is left without one
  float bedDistance = 4;  // metres from Mama's start to her bed
};

class DayCycleTestScene {
 public:
  explicit DayCycleTestScene(DayCycleOptions options = {})
      : family({.poolSize = options.poolSize, .withMama = false}) {
    engine::World& world = family.world;
    const std::string tag = std::to_string(counter++);
    configName = "test/DayCycleConfig" + tag;
    skyName = "test/Sky" + tag;
    config = &engine::Assets::Create<DayCycleConfig>(configName);
    config->morning = MakeLook(0.2f);
    config->afternoon = MakeLook(0.4f);
    config->evening = MakeLook(0.6f);
    config->night = MakeLook(0.8f);
    config->smoothTransitions = false;
    for (const char* name : {"Started", "Evening", "Night"})
      events.push_back(&engine::Assets::Create<GameEvent>(configName + name));
    for (size_t i = 0; i < events.size(); ++i)
      connections.push_back(events[i]->Raised.Connect([this, i] { ++raised[i]; }));

    engine::GameObject& mamaObject = world.CreateObject("Mama", false);
    mama = &mamaObject.AddComponent<MamaRuntimeController>();
    engine::GameObject& bed = world.CreateObject("MamaBed");
    bed.GetTransform().SetPosition(Vec3(options.bedDistance, 0, 0));
    mama->bed = &bed.GetTransform();
    mamaObject.SetActive(true);
    family.family->mama = &mamaObject.GetTransform();

    if (options.campfire) {
      campfire = &world.CreateObject("Campfire").AddComponent<CampfireStandIn>();
    }

    engine::GameObject& sunObject = world.CreateObject("Sun");
    sun = &sunObject.AddComponent<engine::Light>();
    engine::RenderEnvironment& env = Environment();
    if (options.sceneSun) env.sun = sun;
    if (options.skyMaterial) {
      sky = &engine::Assets::Create<engine::Material>(skyName);
      sky->SetFloat("_Exposure", 1);
      sky->SetColor("_Tint", {1, 1, 1, 1});
      env.skybox = sky;
    }

    engine::GameObject& hud = world.CreateObject("HUD");
    if (options.clockLabel) clock = &MakeUi(hud, "Clock").AddComponent<engine::ui::Text>();
    engine::GameObject& buttonObject = MakeUi(hud, "SleepButton");
    buttonObject.AddComponent<engine::ui::Image>();
    button = &buttonObject.AddComponent<engine::ui::Button>();
    engine::GameObject& faderObject = MakeUi(hud, "Fader");
    faderObject.AddComponent<engine::ui::Image>();
    fader = &faderObject.AddComponent<engine::ui::CanvasGroup>();
    if (options.caption) caption = &MakeUi(hud, "DayCaption").AddComponent<engine::ui::Text>();

    engine::GameObject& cycle = world.CreateObject("DayCycle", false);
    controller = &cycle.AddComponent<Controller>();
    controllerRef = controller;
    controller->config = config;
    controller->family = family.family;
    controller->mama = mama;
    if (!options.sceneSun) controller->sun = sun;
    controller->sleepButton = button;
    controller->screenFader = fader;
    controller->clockLabel = clock;
    controller->fadeDayLabel = caption;
    controller->warmth = campfire;
    controller->dayStarted = events[0];
    controller->eveningStarted = events[1];
    controller->nightStarted = events[2];
  }

  ~DayCycleTestScene() {
    connections.clear();
    if (Controller* c = controllerRef.Get()) family.world.DestroyImmediate(c->GetGameObject());
    engine::Assets::Unload(configName);
    engine::Assets::Unload(skyName);
    for (const char* name : {"Started", "Evening", "Night"})
      engine::Assets::Unload(configName + name);
  }

  // Activates the controller and runs the frame of its start-up. Scaled time stands still in
  // that frame, so what start-up restored is still exactly there afterwards.
  void Begin() {
    controller->GetGameObject().SetActive(true);
    Frame(0, kDt);
  }
  void Frame(float scaledDt = kDt, float realDt = kDt) { family.world.StepWith(scaledDt, realDt); }
  // Frames of `dt` until `seconds` of real time have passed; scaled time moves by `scale`.
  void Run(float seconds, float scale = 1, float dt = kDt) {
    const int frames = int(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) Frame(dt * scale, dt);
  }
  // Steps until Mama sleeps (false when she does not within `seconds`).
  bool UntilMamaSleeps(float seconds = 30) {
    for (int i = 0; i < int(seconds / kDt) && !mama->IsAsleep(); ++i) Frame();
    return mama->IsAsleep();
  }
  // Steps until the controller leaves its sleep transition.
  bool UntilTransitionEnds(float seconds = 10) {
    for (int i = 0; i < int(seconds / kDt) && controller->IsTransitioning(); ++i) Frame();
    return !controller->IsTransitioning();
  }

  engine::RenderEnvironment& Environment() {
    return family.world.GetSystem<engine::RenderSettings>().environment;
  }
  bool ButtonShown() const { return button->GetGameObject().ActiveSelf(); }
  bool CaptionShown() const { return caption && caption->GetGameObject().ActiveSelf(); }
  std::string ClockText() const { return clock ? clock->text : std::string(); }
  int64_t TotalPups() const { return family.family->TotalPups(); }
  int VisiblePups() const { return family.family->VisiblePups(); }
  int Raised(int which) const { return raised[which]; }  // 0 day, 1 evening, 2 night

  familytest::FamilyTestScene family;
  DayCycleConfig* config = nullptr;
  MamaRuntimeController* mama = nullptr;
  CampfireStandIn* campfire = nullptr;
  engine::Light* sun = nullptr;
  engine::Material* sky = nullptr;
  engine::ui::Text* clock = nullptr;
  engine::ui::Button* button = nullptr;
  engine::ui::CanvasGroup* fader = nullptr;
  engine::ui::Text* caption = nullptr;
  Controller* controller = nullptr;

 private:
  engine::GameObject& MakeUi(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = family.world.CreateObject(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
  }

  engine::Ref<Controller> controllerRef;  // a test may destroy the controller itself
  std::string configName, skyName;
  std::vector<GameEvent*> events;
  std::vector<engine::Connection> connections;
  int raised[3] = {0, 0, 0};
  static inline int counter = 0;
};

}  // namespace daycycletest
