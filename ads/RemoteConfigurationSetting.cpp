/*
 * Turns one cloud fetch into the ad layer's settings. Start launches a routine that waits for
 * cloud services to initialize, subscribes to the fetch completion and then sends the request. The
 * completion is posted to the main thread, where the response handler refills the keyed fields,
 * copies links and switches to the ad manager and calls its initializer last. The fetched flag
 * lets only the first completion through.
 */
#include "ads/RemoteConfigurationSetting.h"

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "ads/Ads_Manager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/Services.h"

ENGINE_REGISTER_COMPONENT(RemoteConfigurationSetting);

namespace {

sdk::ConfigAttributes ToAttributes(const RemoteConfigurationSetting::UserAttributes&) {
  return {};
}
sdk::ConfigAttributes ToAttributes(const RemoteConfigurationSetting::AppAttributes&) {
  return {};
}

}  // namespace

void RemoteConfigurationSetting::Start() {
  if (GetGameObject().IsDestroyed()) return;  // a later copy of the ad manager's object
  sdk::Services::AttachTo(GetWorld());
  StartRoutine(FetchOnce());
}

engine::Routine RemoteConfigurationSetting::FetchOnce() {
  liveInstance = this;

  // The start-up completion may come from any thread; the routine resumes on the main thread.
  struct Startup {
    bool done = false;
    std::optional<std::string> error;
  };
  // Shared ownership keeps this state valid for a callback that arrives after the routine's frame
  // is gone.
  auto startup = std::make_shared<Startup>();
  try {
    sdk::Services::Cloud().InitializeAsync([startup](std::optional<std::string> error) {
      // Both fields are written in the posted task, so the polling loop below needs no lock.
      sdk::MainThreadDispatcher::Post([startup, error = std::move(error)] {
        startup->error = error;
        startup->done = true;
      });
    });
  } catch (const std::exception& e) {
    // A throw here may mean no callback ever comes, so done is set by hand; otherwise the loop
    // below would wait forever.
    startup->error = e.what();
    startup->done = true;
  }
  while (!startup->done) co_await engine::NextFrame{};
  // A failed initialization is only logged; the fetch is still attempted.
  if (startup->error)
    engine::Log::Error("Cloud services initialization failed: " + *startup->error, this);
  else
    engine::Log::Info("Cloud services initialized successfully.", this);

  // The handler can outlive this component, so it holds a Ref and checks it when the posted task
  // runs. Subscribing before the request ensures that a quick completion is not missed.
  const engine::Ref<RemoteConfigurationSetting> self(this);
  sdk::Services::Cloud().FetchCompleted().Add([self](const sdk::ConfigResponse& response) {
    sdk::MainThreadDispatcher::Post([self, response] {
      if (RemoteConfigurationSetting* live = self.Get()) live->OnRemoteConfigFetched(response);
    });
  });
  // A request that cannot be made leaves everything off for the run, as a fetch that never
  // completes does; it must not take the frame down with it.
  try {
    sdk::Services::Cloud().FetchConfigs(ToAttributes(UserAttributes{}),
                                        ToAttributes(AppAttributes{}));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Remote configuration fetch request failed: ") + e.what(), this);
  }
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const sdk::ConfigResponse& response) {
  if (fetched) return;  // one fetch per run
  fetched = true;
  // The origin changes only the log line; values from all three are applied alike.
  switch (response.origin) {
    case sdk::ConfigOrigin::Remote:
      engine::Log::Info("Using remote configuration values.", this);
      break;
    case sdk::ConfigOrigin::Cached:
      engine::Log::Info("Using cached configuration values.", this);
      break;
    case sdk::ConfigOrigin::Default:
      engine::Log::Info("Using default configuration values.", this);
      break;
  }

  // A key the configuration lacks reads its absent value, overriding any default.
  const sdk::RemoteConfigValues& values = sdk::Services::Cloud().AppConfig();
  // The field's type picks the getter. Panel arrays arrive one element at a time, so
  // "IsShowPanelAD_3" fills IsShowPanelAD[2] through the bool branch.
  ForEachKey([&values](const char* key, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, bool>)
      field = values.GetBool(key, false);
    else if constexpr (std::is_same_v<T, float>)
      field = values.GetFloat(key, 0);
    else
      field = values.GetString(key, "");
  });

  // Links go to the manager on this object, while the switches below go to the resolved one, which
  // adsManager may place elsewhere.
  if (Ads_Manager* sameObject = GetGameObject().GetComponent<Ads_Manager>()) {
    sameObject->privacyLink = privacypolicy;
    sameObject->moreGamesLink = moreapp;
    sameObject->rateUsLink = rateus;
  }
  Ads_Manager* manager = ResolveAdsManager();
  if (!manager) return;
  manager->isAdmobBanner1 = AdmobBanner1;
  manager->isAdmobBanner2 = AdmobBanner2;
  manager->isAdmobMedium = AdmobMediumBanner;
  manager->isAdmobInter = AdmobIntertital;
  manager->isAdmobRewarded = AdmobRewarded;
  manager->isAdmobAppOpen = AdmobAppOpen;
  // Must follow the switch assignments, so that initialization sees the fetched values.
  manager->InitializeMaxlovin();
}

Ads_Manager* RemoteConfigurationSetting::ResolveAdsManager() {
  if (Ads_Manager* set = adsManager.Get()) return set;
  Ads_Manager* sameObject = GetGameObject().GetComponent<Ads_Manager>();
  if (sameObject) {
    engine::Log::Error(
        "RemoteConfigurationSetting has no adsManager; using the ad manager on its own object.",
        this);
    // Remembered, so a later call returns it at once without logging the error again.
    adsManager = sameObject;
  } else {
    engine::Log::Error("RemoteConfigurationSetting has no ad manager; no ad network is started.",
                       this);
  }
  return sameObject;
}
