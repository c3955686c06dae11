#pragma once
// The analytics and attribution stand-ins: each keeps what it was sent (for tests) and appends
// it as one JSON line to its log in the game's data folder, beside the preference store
// ("<store>.analytics.jsonl", "<store>.attribution.jsonl").

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"

namespace sdk {

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

class StandInAnalytics final : public Analytics {
 public:
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
  std::vector<AnalyticsEvent> Events() const;
  std::filesystem::path LogPath() const;
  void SetLogPath(std::filesystem::path path);  // empty: beside the preference store
  void Reset();

 private:
  mutable std::mutex mutex;
  std::vector<AnalyticsEvent> events;
  std::filesystem::path logPath;
};

class StandInAttribution final : public Attribution {
 public:
  void LogAdRevenue(const AdRevenueRecord& record) override;
  std::vector<AdRevenueRecord> Records() const;
  std::filesystem::path LogPath() const;
  void SetLogPath(std::filesystem::path path);
  void Reset();

 private:
  mutable std::mutex mutex;
  std::vector<AdRevenueRecord> records;
  std::filesystem::path logPath;
};

}  // namespace sdk
