#pragma once
// A world with the ad manager's persistent object (the ad manager, the remote configuration and
// the no-ad notice) over the SDK stand-ins, with fast, fully filling networks by default.
// Callbacks arrive on the stand-ins' worker thread, as they would from the real SDKs.

#include <string>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/sdk/Journal.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/StandInScreen.h"
#include "platform/sdk/StandIns.h"
#include "platform/storage/PlayerPrefs.h"

namespace adstest {

// The reward comes 1 s into an ad and the close at 2 s, so tests can check between the two. A load
// takes 0.1 s, about two default steps.
inline sdk::Scenario FastScenario() {
  sdk::Scenario s;
  s.delivery = sdk::Delivery::Worker;
  s.cloud.initLatency = 0;
  s.cloud.fetchLatency = 0.1;
  s.max.initLatency = s.admob.initLatency = 0;
  s.max.loadLatency = s.admob.loadLatency = 0.1;
  s.consent.latency = 0;
  s.fullScreen.autoCloseSeconds = 2;
  s.fullScreen.rewardSeconds = 1;
  return s;
}

struct AdsWorld {
  static constexpr float kDt = 0.05f;

  AdsWorld() {
    sdk::StandIns::Reset();
    Ads_Manager::ResetClassState();
    RemoteConfigurationSetting::ResetClassState();
    engine::Device::ResetForTests();
    engine::Log::Clear();
    engine::PlayerPrefs::DeleteKey("ConsentAd");
    scenario = FastScenario();
    world.CreateScene("Launch");
  }
  // Resets the shared state again for tests that do not use this world. The body runs before the
  // members are destroyed, so the engine world still exists at this point.
  ~AdsWorld() {
    sdk::StandIns::Reset();
    Ads_Manager::ResetClassState();
    RemoteConfigurationSetting::ResetClassState();
    engine::Device::ResetForTests();
    engine::PlayerPrefs::DeleteKey("ConsentAd");
  }
  // A copy would hold pointers to objects that belong to the other world.
  AdsWorld(const AdsWorld&) = delete;
  AdsWorld& operator=(const AdsWorld&) = delete;

  void Set(const std::string& key, sdk::ConfigValue value) { scenario.cloud.values[key] = value; }

  // The persistent object, built with the scenario applied; its creation steps run at once.
  Ads_Manager& Build(const std::string& name = "Ads") {
    sdk::StandIns::Apply(scenario);
    // Created inactive so that both components, their links to each other, the notice and the IDs
    // are in place before SetActive starts them.
    engine::GameObject& go = world.CreateObject(name, false);
    engine::GameObject& notice = world.CreateObject("NoAdLoaded", false);
    notice.GetTransform().SetParent(&go.GetTransform(), false);
    remote = &go.AddComponent<RemoteConfigurationSetting>();
    manager = &go.AddComponent<Ads_Manager>();
    remote->adsManager = manager;
    manager->remoteSetting = remote;
    manager->NoAdLoaded = &notice;
    manager->MAX_ID = {"max-key",   "max-banner",   "max-banner2", "max-mrec",
                       "max-inter", "max-rewarded", "max-appopen"};
    manager->ADMOB_ID = {"admob-app",   "admob-banner",   "admob-banner2", "admob-mrec",
                         "admob-inter", "admob-rewarded", "admob-appopen", "admob-appopen2"};
    noAdNotice = &notice;
    go.SetActive(true);
    return *manager;
  }

  // Real time advances in full while game time follows the scale: at 0.5, a 0.05 s step moves the
  // game by 0.025 s, and at 0 the game stands still.
  void Step(float realDt = kDt) { world.StepWith(realDt * engine::Time::Scale(), realDt); }
  void Run(float seconds, float dt = kDt) {
    // The small margin keeps rounding in the float sum from adding a step, so 0.3 s is 6 steps. A
    // duration that is not a multiple of dt is rounded up: 0.33 s takes 7.
    for (float t = 0; t < seconds - 1e-4f; t += dt) Step(dt);
  }

  static size_t Calls(const char* sdkName, const char* call) {
    return sdk::Journal::Count(sdkName, call);
  }

  engine::World world;
  sdk::Scenario scenario;
  // These pointers do not own their objects and are null until Build. A second Build points them
  // at the newer object, so a test that needs the first manager keeps the reference Build
  // returned.
  RemoteConfigurationSetting* remote = nullptr;
  Ads_Manager* manager = nullptr;
  engine::GameObject* noAdNotice = nullptr;
};

}  // namespace adstest
