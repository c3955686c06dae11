/*
 * Records analytics events and ad revenue in three places: the journal, a list in memory and a
 * JSON lines file. Each service builds its line first, then stores the record and appends the line
 * under its own mutex, so file and list keep the same order. The log path is worked out again for
 * each record, so a change of path or store applies from the next one.
 */
#include "platform/sdk/StandInEventLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/Journal.h"
#include "platform/storage/PlayerPrefs.h"

namespace sdk {
namespace {

using Json = nlohmann::ordered_json;

// A chosen path wins; otherwise the name comes from the preference store, or from its default path
// if none is set. A store at data/prefs.json with the suffix .analytics.jsonl gives
// data/prefs.analytics.jsonl. An empty result means there is nowhere to write.
std::filesystem::path BesideStore(const std::filesystem::path& chosen, const char* suffix) {
  if (!chosen.empty()) return chosen;
  std::filesystem::path store = engine::PlayerPrefs::Path();
  if (store.empty()) store = engine::PlayerPrefs::DefaultPath();
  if (store.empty()) return {};
  return store.parent_path() / (store.stem().string() + suffix);
}

// A log that cannot be written loses the line; the service itself never fails the game.
void AppendLine(const std::filesystem::path& path, const Json& line) {
  if (path.empty()) return;
  std::error_code ec;
  // The error code overload keeps a failure from throwing; if the folder is really missing, the
  // open below fails and the line is dropped.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app);
  // dump without an indent escapes line breaks inside strings, so each record takes exactly one
  // line.
  if (out) out << line.dump() << '\n';
}

}  // namespace

void StandInAnalytics::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
  Json line{{"event", std::string(name)}, {"parameters", Json::array()}};
  std::string args(name);
  for (const AnalyticsParameter& p : parameters) {
    // visit turns whichever type the parameter holds into the matching JSON type, so numbers are
    // not written as text.
    Json value = std::visit([](const auto& v) { return Json(v); }, p.value);
    // The type is written beside the value because a JSON number alone does not tell a reader
    // which type was sent.
    const char* type = std::holds_alternative<std::string>(p.value) ? "string"
                       : std::holds_alternative<double>(p.value)    ? "double"
                                                                    : "long";
    // dump puts quotes around text, so the journal tells mode="3" from mode=3.
    args += ", " + p.name + "=" + value.dump();
    line["parameters"].push_back({{"name", p.name}, {"type", type}, {"value", value}});
  }
  Journal::Call("analytics", "LogEvent", args);
  std::lock_guard lock(mutex);
  events.push_back({std::string(name), parameters});
  AppendLine(BesideStore(logPath, ".analytics.jsonl"), line);
}

std::vector<AnalyticsEvent> StandInAnalytics::Events() const {
  std::lock_guard lock(mutex);
  return events;
}

std::filesystem::path StandInAnalytics::LogPath() const {
  std::lock_guard lock(mutex);
  return BesideStore(logPath, ".analytics.jsonl");
}

void StandInAnalytics::SetLogPath(std::filesystem::path path) {
  std::lock_guard lock(mutex);
  logPath = std::move(path);
}

// Empties the list only; the log file and the chosen path are kept.
void StandInAnalytics::Reset() {
  std::lock_guard lock(mutex);
  events.clear();
}

void StandInAttribution::LogAdRevenue(const AdRevenueRecord& r) {
  // Starts as an object so that a record without extra parameters is written with {} and not null.
  Json extra = Json::object();
  for (const auto& [key, value] : r.additionalParameters) extra[key] = value;
  const Json line{{"monetizationNetwork", r.monetizationNetwork},
                  {"mediationNetwork", r.mediationNetwork},
                  {"revenue", r.revenue},
                  {"currency", r.currency},
                  {"additionalParameters", extra}};
  Journal::Call("attribution", "LogAdRevenue", line.dump());
  std::lock_guard lock(mutex);
  records.push_back(r);
  AppendLine(BesideStore(logPath, ".attribution.jsonl"), line);
}

std::vector<AdRevenueRecord> StandInAttribution::Records() const {
  std::lock_guard lock(mutex);
  return records;
}

std::filesystem::path StandInAttribution::LogPath() const {
  std::lock_guard lock(mutex);
  return BesideStore(logPath, ".attribution.jsonl");
}

void StandInAttribution::SetLogPath(std::filesystem::path path) {
  std::lock_guard lock(mutex);
  logPath = std::move(path);
}

void StandInAttribution::Reset() {
  std::lock_guard lock(mutex);
  records.clear();
}

}  // namespace sdk
