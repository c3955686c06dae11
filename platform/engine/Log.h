#pragma once
// The engine log. Game code logs here only; tests read the entries back exactly.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // DebugName() of the context object, or empty
};

class Log {
 public:
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  // Logs a warning the first time `key` is seen in this process, and never again.
  static void WarningOnce(std::string_view key, std::string_view message,
                          const Object* context = nullptr);

  static const std::vector<LogEntry>& Entries();
  static bool Contains(std::string_view message);           // exact message, any level
  static size_t Count(LogLevel level);
  static void Clear();                                      // entries only; once-keys stay
  static void ResetOnceKeys();                              // for tests of once-only warnings

  // Echo to stderr as entries arrive (the executables turn this on; tests keep it off).
  static void SetEcho(bool echo);
  using Sink = std::function<void(const LogEntry&)>;
  static void SetSink(Sink sink);  // extra observer, e.g. the window's console

 private:
  static void Write(LogLevel level, std::string_view message, const Object* context);
};

}  // namespace engine
