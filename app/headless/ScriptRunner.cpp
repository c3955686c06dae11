#include "app/headless/ScriptRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#if BW_HEADLESS_DEVICE
#include "platform/device/Device.h"
#endif
#if BW_HEADLESS_UI
#include "platform/ui/Button.h"
#endif

#ifndef BW_HEADLESS_DEVICE
#define BW_HEADLESS_DEVICE 0
#endif
#ifndef BW_HEADLESS_UI
#define BW_HEADLESS_UI 0
#endif

namespace headless {
namespace {

using Json = nlohmann::ordered_json;

// A scaled wait gives up once scaled time has stood still this long in real time: a script
// waiting at time scale 0 would otherwise never end.
constexpr double kStallRealSeconds = 600;
// Float frame times add up to a hair under round numbers; do not run a frame for that.
constexpr double kTimeSlack = 1e-6;

bool Near(const Json& actual, const Json& expected, double tolerance) {
  if (actual.is_number() && expected.is_number())
    return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
      if (!Near(actual[i], expected[i], tolerance)) return false;
    return true;
  }
  if (actual.is_object() && expected.is_object()) {
    if (actual.size() != expected.size()) return false;
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!actual.contains(it.key()) || !Near(actual[it.key()], it.value(), tolerance))
        return false;
    return true;
  }
  return actual == expected;
}

const char* LevelName(engine::LogLevel level) {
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

}  // namespace

ScriptRunner::ScriptRunner(engine::World& world, float dt, std::ostream& log)
    : world(world), dt(dt), log(log), inspector(world), pointers(world) {
  startScaled = world.GetTime().time;
  startReal = world.GetTime().unscaledTime;
}

double ScriptRunner::ScaledSeconds() const {
  return world.GetTime().time - startScaled;
}
double ScriptRunner::RealSeconds() const {
  return world.GetTime().unscaledTime - startReal;
}

bool ScriptRunner::Fail(std::string message) {
  error = current ? "line " + std::to_string(current->line) + ": " + message + " (" +
                        current->text + ")"
                  : std::move(message);
  return false;
}

void ScriptRunner::Frame() {
  world.Step(dt);
  ++frames;
}

bool ScriptRunner::Quitting() {
#if BW_HEADLESS_DEVICE
  // The game asks the device to quit (a quit button); the app loop answers by quitting.
  if (engine::Device::QuitRequested()) world.Quit();
#endif
  return world.QuitRequested();
}

bool ScriptRunner::Run(const Script& script) {
  for (const ScriptCommand& c : script.commands) {
    current = &c;
    if (!Supports(c.kind)) return Fail("'" + c.text + "' is not available in this build");
  }
  for (const ScriptCommand& c : script.commands) {
    if (Quitting()) break;
    current = &c;
    if (!Execute(c)) return false;
  }
  current = nullptr;
  return true;
}

bool ScriptRunner::RunUntil(uint64_t frameCount, double scaledSeconds) {
  current = nullptr;
  if (!WaitFrames(frameCount > frames ? frameCount - frames : 0)) return false;
  const double left = scaledSeconds - ScaledSeconds();
  return left <= 0 || WaitScaled(left, "the run length");
}

bool ScriptRunner::WaitFrames(uint64_t count) {
  for (uint64_t i = 0; i < count && !Quitting(); ++i) Frame();
  return true;
}

bool ScriptRunner::WaitScaled(double seconds, const std::string& what) {
  const double end = world.GetTime().time + seconds - kTimeSlack;
  double lastAdvance = world.GetTime().unscaledTime;
  double lastTime = world.GetTime().time;
  while (world.GetTime().time < end && !Quitting()) {
    Frame();
    if (world.GetTime().time > lastTime) {
      lastTime = world.GetTime().time;
      lastAdvance = world.GetTime().unscaledTime;
    } else if (world.GetTime().unscaledTime - lastAdvance >= kStallRealSeconds) {
      return Fail(what + " waits for scaled time, which stood still for " +
                  std::to_string(int(kStallRealSeconds)) + " real seconds (time scale 0?)");
    }
  }
  return true;
}

bool ScriptRunner::WaitReal(double seconds) {
  const double end = world.GetTime().unscaledTime + seconds - kTimeSlack;
  while (world.GetTime().unscaledTime < end && !Quitting()) Frame();
  return true;
}

bool ScriptRunner::Resolve(const ScriptCommand& c, InspectTarget& target) {
  std::string message;
  return inspector.Resolve(c.target, target, message) || Fail(message);
}

bool ScriptRunner::Execute(const ScriptCommand& c) {
  engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
  switch (c.kind) {
    case CommandKind::WaitFrames:
      return WaitFrames(uint64_t(c.number));
    case CommandKind::WaitSeconds:
      return WaitScaled(c.number, "wait");
    case CommandKind::WaitRealSeconds:
      return WaitReal(c.number);
    case CommandKind::TimeScale:
      world.GetTime().timeScale = float(c.number);
      return true;
    case CommandKind::Press:
      // Down and up together: the input system shows them on two successive frames.
      input.QueueKey(c.key, true);
      input.QueueKey(c.key, false);
      return true;
    case CommandKind::Hold:
      input.QueueKey(c.key, true);
      return true;
    case CommandKind::Release:
      input.QueueKey(c.key, false);
      return true;
    case CommandKind::MouseMove:
      pointers.MoveMouse(c.vec);
      return true;
    case CommandKind::MouseButton:
      pointers.SetMouseButton(c.index, c.down);
      return true;
    case CommandKind::TouchBegin:
      pointers.TouchBegin(c.index, c.vec);
      return true;
    case CommandKind::TouchMove:
      pointers.TouchMove(c.index, c.vec);
      return true;
    case CommandKind::TouchEnd:
      pointers.TouchEnd(c.index, c.vec);
      return true;
    case CommandKind::TouchCancel:
      pointers.TouchCancel(c.index);
      return true;
    case CommandKind::Call:
      return Call(c);
    case CommandKind::Set: {
      InspectTarget target;
      std::string message;
      if (!Resolve(c, target)) return false;
      return inspector.WriteField(target, c.name, c.value, message) || Fail(message);
    }
    case CommandKind::Expect:
      return Expect(c);
    case CommandKind::Dump: {
      InspectTarget target;
      if (!Resolve(c, target)) return false;
      dumps.push_back({c.line, c.target, inspector.Dump(target)});
      return true;
    }
    case CommandKind::DeviceOnline:
    case CommandKind::DeviceOffline:
    case CommandKind::DeviceMemory:
      return Device(c);
    case CommandKind::Click:
      return Click(c);
    case CommandKind::Log:
      for (const engine::LogEntry& e : engine::Log::Entries())
        log << "[" << LevelName(e.level) << "] " << e.message
            << (e.context.empty() ? "" : " (" + e.context + ")") << "\n";
      log.flush();
      return true;
    case CommandKind::Quit:
      world.Quit();
      return true;
  }
  return Fail("unhandled command");
}

bool ScriptRunner::Call(const ScriptCommand& c) {
  InspectTarget target;
  if (!Resolve(c, target)) return false;
  if (!target.component) return Fail("call needs a component: '" + c.target + "#Component'");
  if (engine::TypeRegistry::Call(*target.component, c.name)) return true;
  std::string offered;
  if (const engine::ComponentType* type =
          engine::TypeRegistry::Find(std::type_index(typeid(*target.component)))) {
    engine::OperationList ops;
    type->listOperations(*target.component, ops);
    for (const auto& e : ops.entries) offered += (offered.empty() ? "" : ", ") + e.name;
  }
  return Fail(ObjectInspector::Describe(target) + " offers no operation '" + c.name +
              "' (it offers: " + (offered.empty() ? "none" : offered) + ")");
}

bool ScriptRunner::Expect(const ScriptCommand& c) {
  InspectTarget target;
  std::string actualText, message;
  if (!Resolve(c, target)) return false;
  if (!inspector.ReadField(target, c.name, actualText, message)) return Fail(message);
  const Json actual = Json::parse(actualText);
  const Json expected = Json::parse(c.value);
  const bool same = c.tolerance ? Near(actual, expected, *c.tolerance) : actual == expected;
  if (same) return true;
  return Fail("expected " + ObjectInspector::Describe(target) + " " + c.name + " to be " +
              expected.dump() + (c.tolerance ? " within " + Json(*c.tolerance).dump() : "") +
              ", but it is " + actual.dump());
}

bool ScriptRunner::Supports(CommandKind kind) {
  switch (kind) {
    case CommandKind::DeviceOnline:
    case CommandKind::DeviceOffline:
    case CommandKind::DeviceMemory:
      return BW_HEADLESS_DEVICE;
    case CommandKind::Click:
      return BW_HEADLESS_UI;
    default:
      return true;
  }
}

bool ScriptRunner::Device(const ScriptCommand& c) {
#if BW_HEADLESS_DEVICE
  using engine::NetworkReachability;
  if (c.kind == CommandKind::DeviceMemory)
    engine::Device::SetSystemMemorySizeMB(int(c.number));
  else
    engine::Device::SetReachability(c.kind == CommandKind::DeviceOnline
                                        ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable);
  return true;
#else
  return Fail("'" + c.text + "' is not available in this build");
#endif
}

bool ScriptRunner::Click(const ScriptCommand& c) {
#if BW_HEADLESS_UI
  InspectTarget target;
  if (!Resolve(c, target)) return false;
  auto* button = target.object->GetComponent<engine::ui::Button>();
  if (!button) return Fail("'" + c.target + "' has no Button");
  if (!button->Click())
    return Fail("'" + c.target + "' takes no click now (inactive, disabled or not interactable)");
  return true;
#else
  return Fail("'" + c.text + "' is not available in this build");
#endif
}

}  // namespace headless
