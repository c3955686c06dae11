#include "app/headless/JsonLines.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/engine/Log.h"

namespace headless {
namespace {

using Json = nlohmann::ordered_json;

void WriteLine(std::ostream& out, const Json& line) {
  // Text from data may hold invalid UTF-8; replace it rather than lose the line.
  out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  out.flush();
}

}  // namespace

const char* LogLevelName(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info:
      return "info";
    case engine::LogLevel::Warning:
      return "warning";
    case engine::LogLevel::Error:
      return "error";
  }
  return "?";
}

void JsonLines::Dump(int line, std::string_view target, std::string_view stateJson) {
  WriteLine(out, {{"kind", "dump"},
                  {"line", line},
                  {"target", target},
                  {"state", Json::parse(stateJson, nullptr, false)}});
}

void JsonLines::Log(const engine::LogEntry& entry) {
  Json line = {{"kind", "log"}, {"level", LogLevelName(entry.level)}, {"message", entry.message}};
  if (!entry.context.empty()) line["context"] = entry.context;
  WriteLine(out, line);
}

void JsonLines::Failure(std::string_view message) {
  WriteLine(out, {{"kind", "failure"}, {"error", message}});
}

}  // namespace headless
