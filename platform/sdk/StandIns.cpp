#include "platform/sdk/StandIns.h"

#include "platform/engine/World.h"
#include "platform/sdk/CallbackScheduler.h"
#include "platform/sdk/Journal.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/SdkFrameSystem.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/StandInScreen.h"

namespace sdk {
namespace {

struct Registry {
  StandInMax max;
  StandInAdMob admob;
  StandInConsent consent;
  StandInCloud cloud;
  StandInAnalytics analytics;
  StandInAttribution attribution;
  Scenario scenario;
  // Reset does not touch these, so installed bindings outlast it.
  Services::Bindings installed;
  bool configured = false;
};

Registry& Get() {
  // Never destroyed: the stand-ins answer calls and callbacks until the process ends.
  static Registry* const registry = new Registry;
  return *registry;
}

// The first use applies the default scenario file, so a run without any choice plays ads.
Registry& Configured() {
  Registry& r = Get();
  if (!r.configured) {
    // Set before loading, so a nested call to Configured returns at once instead of loading again.
    r.configured = true;
    Scenario scenario;
    std::string error;
    // The result is not checked: when the file is missing, the built-in scenario is applied.
    LoadScenario(StandIns::kDefaultScenario, scenario, error);
    StandIns::Apply(scenario);
  }
  return r;
}

}  // namespace

StandInMax& StandIns::Max() {
  return Configured().max;
}
StandInAdMob& StandIns::AdMob() {
  return Configured().admob;
}
StandInConsent& StandIns::Consent() {
  return Configured().consent;
}
StandInCloud& StandIns::Cloud() {
  return Configured().cloud;
}
StandInAnalytics& StandIns::Analytics() {
  return Configured().analytics;
}
StandInAttribution& StandIns::Attribution() {
  return Configured().attribution;
}

void StandIns::Apply(const Scenario& s) {
  // Uses Get rather than Configured, so an explicit choice made first does not load the default
  // file beforehand.
  Registry& r = Get();
  r.configured = true;
  r.scenario = s;
  r.max.Configure(s.max, s.fullScreen, s.seed);
  // The offset gives the networks different streams: with seed 7, MAX is seeded with 7 and AdMob
  // with 8.
  r.admob.Configure(s.admob, s.fullScreen, s.seed + 1);
  r.consent.Configure(s.consent);
  r.cloud.Configure(s.cloud);
  CallbackScheduler::Instance().SetDelivery(s.delivery);
}

// Returns a reference into the registry, so a later Apply changes what the holder sees.
const Scenario& StandIns::Current() {
  return Configured().scenario;
}

bool StandIns::UseScenario(std::string_view name, std::string& error) {
  // Loaded into a local first, so a failure leaves the current scenario untouched.
  Scenario scenario;
  if (!LoadScenario(name, scenario, error)) return false;
  Apply(scenario);
  return true;
}

void StandIns::Reset() {
  CallbackScheduler::Instance().Reset();
  MainThreadDispatcher::Reset();
  Registry& r = Get();
  r.max.Reset();
  r.admob.Reset();
  r.consent.Reset();
  r.cloud.Reset();
  r.analytics.Reset();
  r.attribution.Reset();
  StandInScreen::Instance().Reset();
  Journal::Clear();
  // Clearing the flag makes the next line load the default scenario again, whatever was applied
  // before.
  r.configured = false;
  Configured();
}

namespace {

// The installed binding, else the stand-in.
template <class Interface, class StandIn>
Interface& Pick(Interface* installed, StandIn& standIn) {
  return installed ? *installed : standIn;
}

}  // namespace

MaxSdk& Services::Max() {
  // Configured runs even when a binding is installed, so the first call of a service applies the
  // default scenario either way.
  return Pick(Configured().installed.max, Get().max);
}
AdMobSdk& Services::AdMob() {
  return Pick(Configured().installed.admob, Get().admob);
}
ConsentSdk& Services::Consent() {
  return Pick(Configured().installed.consent, Get().consent);
}
CloudServices& Services::Cloud() {
  return Pick(Configured().installed.cloud, Get().cloud);
}
Analytics& Services::AnalyticsSdk() {
  return Pick<Analytics>(Configured().installed.analytics, Get().analytics);
}
Attribution& Services::AttributionSdk() {
  return Pick<Attribution>(Configured().installed.attribution, Get().attribution);
}

void Services::Install(const Bindings& bindings) {
  Get().installed = bindings;
}

void Services::AttachTo(engine::World& world) {
  world.GetSystem<SdkFrameSystem>();
}

}  // namespace sdk
