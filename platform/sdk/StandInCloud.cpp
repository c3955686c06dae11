/*
 * Simulates cloud start-up and remote configuration from one scenario. FetchConfigs schedules a
 * completion that first stores the scenario's values and then raises FetchCompleted; the getters
 * read only those stored values, so before the first completed fetch every key is absent. One
 * mutex guards scenario and values and is released before handlers run.
 */
#include "platform/sdk/StandInCloud.h"

#include <stdexcept>

#include "platform/math/Numbers.h"
#include "platform/sdk/detail/StandInSupport.h"

namespace sdk {
namespace {

constexpr const char* kSdk = "cloud";

// Joins the pairs with semicolons: a=1 and b=2 give "a=1;b=2", and no attributes give an empty
// string.
std::string Attributes(const ConfigAttributes& attributes) {
  std::string out;
  for (const auto& [key, value] : attributes) out += (out.empty() ? "" : ";") + key + "=" + value;
  return out;
}

}  // namespace

void StandInCloud::Configure(const CloudScenario& s) {
  std::lock_guard lock(mutex);
  scenario = s;
}

// The scenario stays, so the next fetch hands over the same values again.
void StandInCloud::Reset() {
  std::lock_guard lock(mutex);
  handedOver.clear();
  fetchCompleted.Clear();
}

void StandInCloud::InitializeAsync(InitCompletion completion) {
  Journal::Call(kSdk, "UnityServices.InitializeAsync");
  CloudScenario s;
  {
    std::lock_guard lock(mutex);
    s = scenario;
  }
  detail::Deliver(s.initLatency, kSdk, "InitializeCompleted", s.initError ? *s.initError : "ok",
                  [error = s.initError, completion = std::move(completion)] {
                    if (completion) completion(error);
                  });
}

void StandInCloud::FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app) {
  Journal::Call(kSdk, "FetchConfigs",
                "user{" + Attributes(user) + "}, app{" + Attributes(app) + "}");
  CloudScenario s;
  {
    std::lock_guard lock(mutex);
    s = scenario;
  }
  // Reaches the caller directly, before anything is scheduled, so this request raises no
  // FetchCompleted.
  if (s.fetchThrows) throw std::runtime_error(*s.fetchThrows);
  const int origin = int(s.origin);
  detail::Deliver(
      s.fetchLatency, kSdk, "FetchCompleted", "origin=" + std::to_string(origin), [this, s] {
        {
          std::lock_guard lock(mutex);
          // Replaces the whole set whatever the origin, and does so before the event so that
          // handlers read the new values. The lock must end first, because the getters take the
          // same mutex.
          handedOver = s.values;
        }
        fetchCompleted.Raise(ConfigResponse{s.origin, s.origin == ConfigOrigin::Remote
                                                          ? ConfigRequestStatus::Success
                                                          : ConfigRequestStatus::Failed});
      });
}

bool StandInCloud::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex);
  return handedOver.find(key) != handedOver.end();
}

bool StandInCloud::GetBool(std::string_view key, bool absent) const {
  std::lock_guard lock(mutex);
  auto it = handedOver.find(key);
  if (it == handedOver.end()) return absent;
  if (const bool* b = std::get_if<bool>(&it->second)) return *b;
  // Text converts only in these four spellings; "TRUE", "1" or a stored number gives the fallback.
  if (const std::string* s = std::get_if<std::string>(&it->second)) {
    if (*s == "true" || *s == "True") return true;
    if (*s == "false" || *s == "False") return false;
  }
  return absent;
}

float StandInCloud::GetFloat(std::string_view key, float absent) const {
  std::lock_guard lock(mutex);
  auto it = handedOver.find(key);
  if (it == handedOver.end()) return absent;
  if (const double* d = std::get_if<double>(&it->second)) return float(*d);
  if (const std::string* s = std::get_if<std::string>(&it->second)) {
    // Text that does not parse falls through to the fallback, as does a stored bool.
    if (const auto value = engine::numbers::ParseFloat(*s)) return *value;
  }
  return absent;
}

// Converts each stored type, so the fallback is returned only for a missing key; a stored true
// reads as "true".
std::string StandInCloud::GetString(std::string_view key, std::string_view absent) const {
  std::lock_guard lock(mutex);
  auto it = handedOver.find(key);
  if (it == handedOver.end()) return std::string(absent);
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  if (const bool* b = std::get_if<bool>(&it->second)) return *b ? "true" : "false";
  return engine::numbers::FormatDouble(std::get<double>(it->second));
}

}  // namespace sdk
