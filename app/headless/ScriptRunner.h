#pragma once
// Follows a script against a running world: steps frames with a fixed dt, feeds input, calls
// operations, sets, checks and dumps fields. The first failing command stops the run with a
// message that names its line.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/headless/JsonLines.h"
#include "app/headless/ObjectInspector.h"
#include "app/headless/PlayerView.h"
#include "app/headless/PointerFeed.h"
#include "app/headless/Script.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace headless {

struct Dump {
  int line;
  std::string target;
  std::string json;
};

class ScriptRunner {
 public:
  // `log` receives the output of the script's log command.
  ScriptRunner(engine::World& world, float dt, std::ostream& log);
  // Dumps and the failure also go to this record as they happen (none: not recorded).
  void SetJsonLines(JsonLines* record) { jsonLines = record; }

  // False on the first failing command (see Error()). Stops early, successfully, once the
  // world has been asked to quit.
  bool Run(const Script& script);
  // Steps until at least `frames` frames and `scaledSeconds` of scaled time have passed since
  // the run began, or the world quits. False if scaled time stands still for too long.
  bool RunUntil(uint64_t frames, double scaledSeconds);

  const std::string& Error() const { return error; }
  const std::vector<Dump>& Dumps() const { return dumps; }
  uint64_t Frames() const { return frames; }
  double ScaledSeconds() const;  // since the run began
  double RealSeconds() const;

  // Which optional commands this build can follow (modules linked into the driver).
  static bool Supports(CommandKind kind);

 private:
  bool Execute(const ScriptCommand& c);
  void Frame();
  bool Quitting();  // the world or the device was asked to quit
  bool WaitFrames(uint64_t count);
  bool WaitScaled(double seconds, const std::string& what);
  bool WaitReal(double seconds);
  bool Resolve(const ScriptCommand& c, InspectTarget& target);
  bool Call(const ScriptCommand& c);
  bool Expect(const ScriptCommand& c);
  bool WaitUntil(const ScriptCommand& c);
  // The field's value now, or false with what stands in for it ("no object ...").
  bool ReadNow(const ScriptCommand& c, std::string& json, std::string& message);
  void AddDump(const ScriptCommand& c, std::string json);
  std::string Children(const InspectTarget& target) const;
  std::string SoundsStarted();
  bool Device(const ScriptCommand& c);
  bool Click(const ScriptCommand& c);
  // The player, and the object a target selector names, chosen now (for the nearest form, the
  // one nearest the player).
  bool Select(const ScriptCommand& c, PlayerView& view, engine::GameObject*& out);
  bool StillThere(const std::string& what, const PlayerView& view,
                  const engine::GameObject* target);
  bool AimAt(const ScriptCommand& c);
  bool WalkTo(const ScriptCommand& c);
  bool Walk(const ScriptCommand& c, PlayerView& view, engine::GameObject& target);
  bool Fail(std::string message);

  engine::World& world;
  float dt;
  std::ostream& log;
  ObjectInspector inspector;
  PointerFeed pointers;
  JsonLines* jsonLines = nullptr;
  const ScriptCommand* current = nullptr;
  std::string error;
  std::vector<Dump> dumps;
  uint64_t frames = 0;
  double startScaled = 0;
  double startReal = 0;
};

}  // namespace headless
