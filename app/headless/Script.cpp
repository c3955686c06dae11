#include "app/headless/Script.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"
#include "platform/engine/Utf8.h"
#include "platform/math/Numbers.h"

namespace headless {
namespace {

constexpr double kMaxTimeScale = 100;   // beyond it a frame's scaled step means nothing sensible
constexpr double kMaxWaitFrames = 1e9;  // keeps the count exact and the run finite
constexpr double kDefaultUntilTimeout = 60;  // real seconds
constexpr double kDefaultAimTimeout = 2;     // real seconds
constexpr double kDefaultWalkTimeout = 30;   // real seconds
constexpr double kDefaultWalkWithin = 1.5;   // metres on the ground

struct Token {
  std::string text;  // without surrounding quotes
  size_t begin = 0;  // offsets in the line, quotes included
  size_t end = 0;
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Everything before a comment: '#' at the start or after white space, outside quotes.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    if (!quoted && line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i == line.size()) break;
    Token t;
    t.begin = i;
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return error = "unclosed quote", false;
      t.text = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      while (i < line.size() && !IsSpace(line[i])) ++i;
      t.text = std::string(line.substr(t.begin, i - t.begin));
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  return true;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A JSON value as written, or a bare word (an enum name, say) taken as a string.
bool NormaliseValue(const std::string& raw, std::string& json, std::string& error) {
  if (raw.empty()) return error = "a value is missing", false;
  if (!engine::JsonNestedWithin(raw)) {
    error = "a value is nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    json = nlohmann::ordered_json::parse(raw).dump();
    return true;
  } catch (const std::exception&) {
  }
  // A JSON string holds only well-formed UTF-8.
  const bool bareWord =
      raw.find_first_of(" \t\"[]{},:") == std::string::npos && engine::utf8::IsValid(raw);
  if (!bareWord) return error = "'" + raw + "' is not a JSON value", false;
  json = nlohmann::ordered_json(raw).dump();
  return true;
}

class LineParser {
 public:
  LineParser(std::string_view line, std::vector<Token> tokens, ScriptCommand& command)
      : line(line), tokens(std::move(tokens)), cmd(command) {}

  bool Parse(std::string& error) {
    const std::string& verb = tokens[0].text;
    if (verb == "wait") return Wait(error);
    if (verb == "timescale") {
      if (!Count(2, error) || !Number(1, cmd.number, error)) return false;
      if (cmd.number < 0 || cmd.number > kMaxTimeScale)
        return error = "timescale must be between 0 and 100", false;
      return Kind(CommandKind::TimeScale);
    }
    if (verb == "press" || verb == "hold" || verb == "release") {
      if (!Count(2, error) || !Key(1, error)) return false;
      return Kind(verb == "press"  ? CommandKind::Press
                  : verb == "hold" ? CommandKind::Hold
                                   : CommandKind::Release);
    }
    if (verb == "mouse") return Mouse(error);
    if (verb == "touch") return TouchCommand(error);
    if (verb == "call") return CallCommand(error);
    if (verb == "set" || verb == "expect") return FieldValue(verb == "expect", error);
    if (verb == "dump" || verb == "children") {
      if (!Count(2, error)) return false;
      cmd.target = tokens[1].text;
      if (verb == "children") return Kind(CommandKind::Children);
      return Kind(cmd.target == "sounds" ? CommandKind::DumpSounds : CommandKind::Dump);
    }
    if (verb == "device") return DeviceCommand(error);
    if (verb == "click") {
      if (!Count(2, error)) return false;
      cmd.target = tokens[1].text;
      return Kind(CommandKind::Click);
    }
    if (verb == "aim" || verb == "walk") return Steer(verb == "walk", error);
    if (verb == "log" || verb == "quit") {
      if (!Count(1, error)) return false;
      return Kind(verb == "log" ? CommandKind::Log : CommandKind::Quit);
    }
    return error = "unknown command '" + verb + "'", false;
  }

 private:
  bool Kind(CommandKind kind) {
    cmd.kind = kind;
    return true;
  }
  bool Count(size_t n, std::string& error) const {
    if (tokens.size() == n) return true;
    error = "'" + tokens[0].text + "' takes " + std::to_string(n - 1) + " argument" +
            (n == 2 ? "" : "s") + ", got " + std::to_string(tokens.size() - 1);
    return false;
  }
  bool Number(size_t i, double& out, std::string& error) const {
    const auto v = engine::numbers::ParseDouble(tokens[i].text);
    if (!v) return error = "'" + tokens[i].text + "' is not a number", false;
    out = *v;
    return true;
  }
  bool Integer(size_t i, int& out, std::string& error) const {
    const auto v = engine::numbers::ParseInt64(tokens[i].text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
      return error = "'" + tokens[i].text + "' is not a whole number", false;
    out = int(*v);
    return true;
  }
  bool Key(size_t i, std::string& error) {
    const auto key = engine::KeyCodeFromName(tokens[i].text);
    if (!key || *key == engine::KeyCode::None)
      return error = "unknown key '" + tokens[i].text + "'", false;
    cmd.key = *key;
    return true;
  }

  // The token as written, quotes included, so '"/Player"' reads as JSON and '/Player' as a word.
  std::string Raw(size_t i) const {
    return std::string(line.substr(tokens[i].begin, tokens[i].end - tokens[i].begin));
  }

  bool CallCommand(std::string& error) {
    if (tokens.size() < 3)
      return error = "'call' takes a path, an operation and its arguments", false;
    cmd.target = tokens[1].text, cmd.name = tokens[2].text;
    for (size_t i = 3; i < tokens.size(); ++i) {
      std::string json;
      if (!NormaliseValue(Raw(i), json, error)) return false;
      cmd.args.push_back(std::move(json));
    }
    return Kind(CommandKind::Call);
  }

  // A timeout (and for walk to, a distance) from the end of the line: what remains names the
  // target.
  bool Steer(bool walk, std::string& error) {
    const char* usage = walk ? "'walk to' takes a target [within M] [timeout S]"
                             : "'aim at' takes a target [timeout S]";
    if (tokens.size() < 3 || tokens[1].text != (walk ? "to" : "at")) return error = usage, false;
    cmd.number = walk ? kDefaultWalkTimeout : kDefaultAimTimeout;
    if (walk) cmd.tolerance = kDefaultWalkWithin;
    size_t end = tokens.size();
    bool timeoutSeen = false, withinSeen = false;
    while (end >= 5) {
      const std::string& option = tokens[end - 2].text;
      bool& seen = option == "timeout" ? timeoutSeen : withinSeen;
      if ((option != "timeout" && !(walk && option == "within")) || seen) break;
      double value = 0;
      if (!Number(end - 1, value, error)) return false;
      if (!(value > 0) || value > kMaxWaitFrames)
        return error = "'" + option + "' needs a number above 0", false;
      (option == "timeout" ? cmd.number : *cmd.tolerance) = value;
      seen = true;
      end -= 2;
    }
    if (!Selector(2, end, error)) {
      if (error.empty()) error = usage;
      return false;
    }
    return Kind(walk ? CommandKind::WalkTo : CommandKind::AimAt);
  }

  // Tokens [first, end) as a target: '/Path' or 'nearest COMPONENT [FIELD VALUE]'.
  bool Selector(size_t first, size_t end, std::string& error) {
    TargetSelector& s = cmd.selector;
    const size_t count = end - first;
    if (count == 1 && tokens[first].text != "nearest") {
      s.path = tokens[first].text;
      if (s.path.empty() || s.path[0] != '/' || s.path.find('#') != std::string::npos)
        return error = "a target is an object path ('/World/Trees/Tree_14') or 'nearest COMPONENT'",
               false;
      return true;
    }
    if (tokens[first].text != "nearest") return false;
    if (count != 2 && count != 4)
      return error = "'nearest' takes a component and optionally a field and its value", false;
    s.component = tokens[first + 1].text;
    if (count == 2) return true;
    s.field = tokens[first + 2].text;
    return NormaliseValue(Raw(first + 3), s.value, error);
  }

  bool WaitUntil(std::string& error) {
    if (tokens.size() < 5)
      return error = "'wait until' takes a path, a field and a value [timeout S]", false;
    cmd.target = tokens[2].text;
    cmd.name = tokens[3].text;
    cmd.number = kDefaultUntilTimeout;
    size_t valueEnd = line.size();
    if (tokens.size() >= 7 && tokens[tokens.size() - 2].text == "timeout") {
      if (!Number(tokens.size() - 1, cmd.number, error)) return false;
      if (!(cmd.number > 0) || cmd.number > kMaxWaitFrames)
        return error = "a timeout needs seconds above 0", false;
      valueEnd = tokens[tokens.size() - 2].begin;
    }
    const std::string raw = Trim(line.substr(tokens[4].begin, valueEnd - tokens[4].begin));
    if (!NormaliseValue(raw, cmd.value, error)) return false;
    return Kind(CommandKind::WaitUntil);
  }

  bool Wait(std::string& error) {
    if (tokens.size() >= 2 && tokens[1].text == "until") return WaitUntil(error);
    if (!Count(2, error)) return false;
    std::string amount = tokens[1].text;
    CommandKind kind = CommandKind::WaitFrames;
    if (EndsWith(amount, "rs")) {
      kind = CommandKind::WaitRealSeconds;
      amount.resize(amount.size() - 2);
    } else if (EndsWith(amount, "s")) {
      kind = CommandKind::WaitSeconds;
      amount.resize(amount.size() - 1);
    }
    const auto v = engine::numbers::ParseDouble(amount);
    if (!v || *v < 0)
      return error = "wait needs a count of frames or seconds (10, 2s, 1.5rs)", false;
    if (kind == CommandKind::WaitFrames && *v != std::floor(*v))
      return error = "a wait in frames needs a whole number (or add 's' for seconds)", false;
    if (kind == CommandKind::WaitFrames && *v > kMaxWaitFrames)
      return error = "a wait of more than a billion frames", false;
    cmd.number = *v;
    return Kind(kind);
  }

  bool Mouse(std::string& error) {
    if (tokens.size() >= 2 && tokens[1].text == "move") {
      double dx = 0, dy = 0;
      if (!Count(4, error) || !Number(2, dx, error) || !Number(3, dy, error)) return false;
      cmd.vec = {float(dx), float(dy)};
      return Kind(CommandKind::MouseMove);
    }
    if (tokens.size() >= 2 && tokens[1].text == "button") {
      if (!Count(4, error) || !Integer(2, cmd.index, error)) return false;
      if (cmd.index < 0 || cmd.index > 2) return error = "mouse buttons are 0, 1 and 2", false;
      if (tokens[3].text != "down" && tokens[3].text != "up")
        return error = "mouse button state is 'down' or 'up'", false;
      cmd.down = tokens[3].text == "down";
      return Kind(CommandKind::MouseButton);
    }
    return error = "mouse takes 'move DX DY' or 'button N down|up'", false;
  }

  bool TouchCommand(std::string& error) {
    const std::string phase = tokens.size() >= 2 ? tokens[1].text : "";
    if (phase == "cancel") {
      if (!Count(3, error) || !Integer(2, cmd.index, error)) return false;
      return Kind(CommandKind::TouchCancel);
    }
    if (phase != "begin" && phase != "move" && phase != "end")
      return error = "touch takes 'begin|move|end ID X Y' or 'cancel ID'", false;
    double x = 0, y = 0;
    if (!Count(5, error) || !Integer(2, cmd.index, error) || !Number(3, x, error) ||
        !Number(4, y, error))
      return false;
    cmd.vec = {float(x), float(y)};
    return Kind(phase == "begin"  ? CommandKind::TouchBegin
                : phase == "move" ? CommandKind::TouchMove
                                  : CommandKind::TouchEnd);
  }

  bool FieldValue(bool expect, std::string& error) {
    if (tokens.size() < 4)
      return error = "'" + tokens[0].text + "' takes a path, a field and a value", false;
    cmd.target = tokens[1].text;
    cmd.name = tokens[2].text;
    size_t valueEnd = line.size();
    if (expect && tokens.size() >= 6 && tokens[tokens.size() - 2].text == "within") {
      double tolerance = 0;
      if (!Number(tokens.size() - 1, tolerance, error)) return false;
      if (tolerance < 0) return error = "a tolerance must be 0 or more", false;
      cmd.tolerance = tolerance;
      valueEnd = tokens[tokens.size() - 2].begin;
    }
    const std::string raw = Trim(line.substr(tokens[3].begin, valueEnd - tokens[3].begin));
    if (!NormaliseValue(raw, cmd.value, error)) return false;
    return Kind(expect ? CommandKind::Expect : CommandKind::Set);
  }

  bool DeviceCommand(std::string& error) {
    const std::string what = tokens.size() >= 2 ? tokens[1].text : "";
    if (what == "online" || what == "offline") {
      if (!Count(2, error)) return false;
      return Kind(what == "online" ? CommandKind::DeviceOnline : CommandKind::DeviceOffline);
    }
    if (what == "memory") {
      if (!Count(3, error)) return false;
      int mb = 0;
      if (!Integer(2, mb, error)) return false;
      if (mb < 0) return error = "memory size must be 0 or more megabytes", false;
      cmd.number = mb;
      return Kind(CommandKind::DeviceMemory);
    }
    return error = "device takes 'online', 'offline' or 'memory MB'", false;
  }

  std::string_view line;
  std::vector<Token> tokens;
  ScriptCommand& cmd;
};

}  // namespace

ScriptParseResult ParseScript(std::string_view text) {
  ScriptParseResult result;
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    const std::string_view line = StripComment(text.substr(start, end - start));
    start = end + 1;

    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(line, tokens, error)) {
      result.error = "line " + std::to_string(lineNumber) + ": " + error;
      return result;
    }
    if (tokens.empty()) continue;
    ScriptCommand command;
    command.line = lineNumber;
    command.text = Trim(line);
    if (!LineParser(line, std::move(tokens), command).Parse(error)) {
      result.error =
          "line " + std::to_string(lineNumber) + ": " + error + " (" + command.text + ")";
      return result;
    }
    result.script.commands.push_back(std::move(command));
  }
  return result;
}

}  // namespace headless
