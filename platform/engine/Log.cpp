/*
 * Builds log entries, passes them on and keeps them in one process-wide state. Write() echoes an
 * entry to stderr if that is on, then calls the sink, then stores it; the level methods all go
 * through it, and WarningOnce() filters by key first. Searches and counts see only the entries
 * still stored.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <set>

#include "platform/engine/Object.h"
#include "platform/engine/Utf8.h"

namespace engine {
namespace {

struct LogState {
  std::vector<LogEntry> entries;
  // The transparent comparison lets a string_view be looked up without making a string.
  std::set<std::string, std::less<>> onceKeys;
  bool echo = false;
  Log::Sink sink;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// Long runs must not grow the log without bound; tests never come near this.
constexpr size_t kMaxEntries = 100000;

}  // namespace

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& s = State();
  // Messages quote outside text; invalid bytes are escaped so every entry can be written as JSON.
  LogEntry entry{level, utf8::EscapeInvalid(message),
                 context ? context->DebugName() : std::string()};
  if (s.echo) {
    std::fprintf(stderr, "[%s] %s%s%s\n", LevelName(level), entry.message.c_str(),
                 entry.context.empty() ? "" : "  @ ", entry.context.c_str());
  }
  // Called before the entry is stored, so a sink that reads Entries() does not find it there yet.
  if (s.sink) s.sink(entry);
  // At 100000 entries the oldest 50000 go at once, so the cost of shifting the rest is not paid on
  // each write.
  if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 2);
  s.entries.push_back(std::move(entry));
}

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }

void Log::WarningOnce(std::string_view key, std::string_view message, const Object* context) {
  auto& keys = State().onceKeys;
  if (keys.find(key) != keys.end()) return;
  // Recorded before the warning goes out, so a sink that raises the same key again does not
  // recurse.
  keys.emplace(key);
  Warning(message, context);
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }

bool Log::Contains(std::string_view message) {
  for (const auto& e : State().entries)
    if (e.message == message) return true;
  return false;
}

size_t Log::Count(LogLevel level) {
  size_t n = 0;
  for (const auto& e : State().entries)
    if (e.level == level) ++n;
  return n;
}

void Log::Clear() { State().entries.clear(); }
void Log::ResetOnceKeys() { State().onceKeys.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

}  // namespace engine
