#pragma once
// The cloud-services SDK with its remote-configuration service, as the game sees it: one
// asynchronous start-up that may fail, a fetch whose completion reports where the configuration
// came from, and typed reads with defaults. Completions may arrive on any thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/Event.h"

namespace sdk {

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };
enum class ConfigRequestStatus { None = 0, Failed = 1, Success = 2, Pending = 3 };

struct ConfigResponse {
  ConfigOrigin origin = ConfigOrigin::Default;
  ConfigRequestStatus status = ConfigRequestStatus::None;
};

// The user and application attributes of a fetch (key, value as text).
using ConfigAttributes = std::vector<std::pair<std::string, std::string>>;

// The configuration handed over by the last completed fetch. Reads are safe from any thread.
class RemoteConfigValues {
 public:
  virtual ~RemoteConfigValues() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual bool GetBool(std::string_view key, bool absent = false) const = 0;
  virtual float GetFloat(std::string_view key, float absent = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view absent = {}) const = 0;
};

class CloudServices {
 public:
  // Empty on success, else the failure's message.
  using InitCompletion = std::function<void(std::optional<std::string> error)>;

  virtual ~CloudServices() = default;
  virtual void InitializeAsync(InitCompletion completion) = 0;
  virtual Event<const ConfigResponse&>& FetchCompleted() = 0;
  // May throw when the request cannot be made.
  virtual void FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app) = 0;
  virtual const RemoteConfigValues& AppConfig() const = 0;
};

}  // namespace sdk
