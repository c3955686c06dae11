#pragma once
// The cloud-services stand-in: start-up succeeds or fails after the scenario's latency, a fetch
// request may throw, and a fetch completes (or never does) with the scenario's origin and values.

#include <map>
#include <mutex>

#include "platform/sdk/CloudServices.h"
#include "platform/sdk/Scenario.h"

namespace sdk {

class StandInCloud final : public CloudServices, private RemoteConfigValues {
 public:
  void InitializeAsync(InitCompletion completion) override;
  Event<const ConfigResponse&>& FetchCompleted() override { return fetchCompleted; }
  void FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app) override;
  const RemoteConfigValues& AppConfig() const override { return *this; }

  // ---- For tests and the driver
  void Configure(const CloudScenario& scenario);
  void Reset();  // handed-over values and handlers cleared

 private:
  bool HasKey(std::string_view key) const override;
  bool GetBool(std::string_view key, bool absent) const override;
  float GetFloat(std::string_view key, float absent) const override;
  std::string GetString(std::string_view key, std::string_view absent) const override;

  Event<const ConfigResponse&> fetchCompleted;
  mutable std::mutex mutex;
  CloudScenario scenario;
  std::map<std::string, ConfigValue, std::less<>> handedOver;
};

}  // namespace sdk
