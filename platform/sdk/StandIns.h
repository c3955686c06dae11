#pragma once
// The stand-ins behind Services, their behaviour and their reset. Tests and the headless
// driver pick a scenario (data/assets/sdk/NAME.json) and read the stand-ins' state.

#include <string>
#include <string_view>

#include "platform/sdk/Scenario.h"
#include "platform/sdk/StandInAdMob.h"
#include "platform/sdk/StandInCloud.h"
#include "platform/sdk/StandInConsent.h"
#include "platform/sdk/StandInEventLog.h"
#include "platform/sdk/StandInMax.h"

namespace sdk {

class StandIns {
 public:
  static constexpr const char* kDefaultScenario = "default";

  static StandInMax& Max();
  static StandInAdMob& AdMob();
  static StandInConsent& Consent();
  static StandInCloud& Cloud();
  static StandInAnalytics& Analytics();
  static StandInAttribution& Attribution();

  static void Apply(const Scenario& scenario);  // behaviour only; state stays
  static const Scenario& Current();             // main thread
  // Loads and applies a scenario file; false (with the reason) leaves the current one.
  static bool UseScenario(std::string_view name, std::string& error);

  // Everything back to the start of a run: queued callbacks dropped, state, handlers, journal
  // and screen cleared, the default scenario file applied (the built-in one when it is missing).
  static void Reset();
};

}  // namespace sdk
