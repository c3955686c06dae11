#pragma once
// A run's record as it happens, one JSON object a line (--jsonl FILE): every dump, log message
// and script failure, flushed line by line so a killed or stalled run still leaves its record.

#include <iosfwd>
#include <string_view>

namespace engine {
struct LogEntry;
enum class LogLevel;
}  // namespace engine

namespace headless {

const char* LogLevelName(engine::LogLevel level);  // "info", "warning", "error"

class JsonLines {
 public:
  explicit JsonLines(std::ostream& out) : out(out) {}

  void Dump(int line, std::string_view target, std::string_view stateJson);
  void Log(const engine::LogEntry& entry);
  void Failure(std::string_view message);

 private:
  std::ostream& out;
};

}  // namespace headless
