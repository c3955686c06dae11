#pragma once
// How the stand-ins behave: latencies (seconds of SDK time), fills and failures, the remote
// values, the consent status and how long a full-screen ad stays up. Read from
// data/assets/sdk/NAME.json ({"type": "SdkScenario", "fields": {...}}); a field absent keeps the
// default below, which makes every ad of the game load and show.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/AdMobSdk.h"
#include "platform/sdk/CallbackScheduler.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentSdk.h"

namespace sdk {

// A remote value as the service holds it.
using ConfigValue = std::variant<bool, double, std::string>;

struct CloudScenario {
  double initLatency = 0.1;
  std::optional<std::string> initError;    // the start-up fails with this message
  double fetchLatency = 0.3;               // negative: the fetch never completes
  std::optional<std::string> fetchThrows;  // the fetch request throws with this message
  ConfigOrigin origin = ConfigOrigin::Remote;
  std::map<std::string, ConfigValue, std::less<>> values;  // what the service hands over
};

struct ConsentScenario {
  double latency = 0.1;
  ConsentStatus status = ConsentStatus::NotRequired;  // after the information update
  bool formAvailable = false;
  std::optional<std::string> updateError;
  std::optional<std::string> loadError;
  double answerSeconds = 1;  // the user's time in the form
  bool userConsents = true;  // the user's answer in the form
};

// Fill chances are 0..1 per format name: "banner", "mrec", "interstitial", "rewarded", "appOpen".
struct NetworkScenario {
  double initLatency = 0.2;
  double loadLatency = 0.5;
  double fill = 1;
  std::map<std::string, double, std::less<>> formatFill;
  bool displayFails = false;
  double FillFor(std::string_view format) const;
};

struct MaxScenario : NetworkScenario {
  std::string networkName = "AppLovin";
  double revenue = 0.0015;  // US dollars per impression
  int errorCode = 204;
  std::string errorName = "NoFill";
};

struct AdMobScenario : NetworkScenario {
  std::vector<AdMobAdapterStatus> adapters{{"GoogleMobileAds.Common.MobileAds", true, "Ready"}};
  int64_t valueMicros = 1500;
  std::string currencyCode = "USD";
  std::string errorMessage = "No fill.";
  bool reportsNothing = false;  // full-screen loads complete with neither an ad nor an error
};

struct FullScreenScenario {
  double autoCloseSeconds = 3;  // 0: only the close button ends the ad
  double rewardSeconds = 2;     // a rewarded ad pays after this countdown
};

struct Scenario {
  std::string name = "built-in";
  Delivery delivery = Delivery::Worker;
  uint32_t seed = 1;  // fills below 1 draw from this
  CloudScenario cloud;
  ConsentScenario consent;
  MaxScenario max;
  AdMobScenario admob;
  FullScreenScenario fullScreen;
};

// Reads data/assets/sdk/NAME.json. False (with the reason) when it is missing or malformed.
bool LoadScenario(std::string_view name, Scenario& out, std::string& error);
// The same from JSON text ({"fields": {...}} or the fields alone), for tests.
bool ParseScenario(std::string_view json, Scenario& out, std::string& error);

}  // namespace sdk
