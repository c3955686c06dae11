/*
 * Plays a parsed script against a world, command by command, by queuing input, stepping frames and
 * reading or writing object state through the inspector. Run first refuses the whole script if
 * this build lacks something a command needs, then passes the commands in order to Execute, which
 * picks a handler. Handlers that take time loop over Frame, the one place here that steps the
 * world, and poll Quitting, so that a quit ends a wait without an error. Instant commands such as
 * press only queue input; it takes a later frame to act on it. A false return means Fail has
 * stored the reason in error, and the run stops there.
 */
#include "app/headless/ScriptRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Numbers.h"
#if BW_HEADLESS_DEVICE
#include "platform/device/Device.h"
#endif
#if BW_HEADLESS_AUDIO
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#endif
#if BW_HEADLESS_UI
#include "platform/ui/Button.h"
#endif

#ifndef BW_HEADLESS_DEVICE
// The fallback to 0 is needed by more than #if, which reads an undefined name as 0 anyway:
// Supports returns these macros as values and would not compile without a definition.
#define BW_HEADLESS_DEVICE 0
#endif
#ifndef BW_HEADLESS_UI
#define BW_HEADLESS_UI 0
#endif
#ifndef BW_HEADLESS_AUDIO
#define BW_HEADLESS_AUDIO 0
#endif
#ifndef BW_HEADLESS_FPS
// Covers AimAt, WalkTo and their own helpers. Select and StillThere use PlayerView outside this
// switch, so that type has to compile in every build.
#define BW_HEADLESS_FPS 0
#endif

namespace headless {
namespace {

using Json = nlohmann::ordered_json;

// A scaled wait gives up once scaled time has stood still this long in real time: a script
// waiting at time scale 0 would otherwise never end.
constexpr double kStallRealSeconds = 600;
// Float frame times add up to a hair under round numbers; do not run a frame for that.
constexpr double kTimeSlack = 1e-6;
// An aim is done when the screen centre is this close to the aim point: far finer than any
// interactor's reach or cone.
constexpr float kAimDegrees = 0.3f;
// Each correction's mouse motion is spread over this many frames, as a hand moves the mouse.
constexpr int kAimMotionFrames = 4;
// A walk turns on the spot while its heading is further off than this, and walks while turning
// once it is within it.
constexpr float kWalkTurnDegrees = 30;
// The share of the heading error a walk's mouse motion takes out each frame: the look eases its
// input in, so a larger share would swing past the heading.
constexpr float kWalkSteerShare = 0.25f;
// After the forward key is up, a walk waits at most this long for the player to stand still.
constexpr int kWalkStopFrames = 60;
constexpr float kStandingSpeed = 0.05f;  // metres per second

// Walks two JSON values together. The tolerance, inclusive, applies to numbers at any depth;
// everything else must be equal. With tolerance 0.1, [1, "a"] matches [1.05, "a"] but neither
// [1.2, "a"] nor [1, "b"].
bool Near(const Json& actual, const Json& expected, double tolerance) {
  if (actual.is_number() && expected.is_number())
    return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
  if (actual.is_array() && expected.is_array()) {
    // Must come before the loop: operator[] on a const array does no bounds check, so a shorter
    // expected array would be read past its end.
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
      if (!Near(actual[i], expected[i], tolerance)) return false;
    return true;
  }
  if (actual.is_object() && expected.is_object()) {
    // Equal sizes, together with every expected key being found, mean that both objects have the
    // same keys, so an extra key in actual cannot go unnoticed.
    if (actual.size() != expected.size()) return false;
    // Members are looked up by key, so their order does not matter. contains has to be tested
    // first, as operator[] on a const object requires the key to exist.
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!actual.contains(it.key()) || !Near(actual[it.key()], it.value(), tolerance))
        return false;
    return true;
  }
  // Reached by strings, booleans, nulls and values of different kinds, so the number 1 does not
  // match the string "1" whatever the tolerance.
  return actual == expected;
}

// A call argument from its JSON text (the parser checked it is JSON).
engine::OperationArg ArgumentOf(const std::string& text) {
  const Json j = Json::parse(text);
  // A JSON null matches no branch below and leaves the argument as constructed here.
  engine::OperationArg a;
  if (j.is_boolean()) {
    a.kind = engine::OperationArg::Kind::Bool;
    a.flag = j.get<bool>();
  } else if (j.is_number()) {
    a.kind = engine::OperationArg::Kind::Number;
    a.number = j.get<double>();
    // A double cannot hold every integer beyond 2^53 (9007199254740993 would become
    // 9007199254740992), so integers are also passed on exactly. An unsigned value above
    // INT64_MAX, such as 9223372036854775808, does not fit int64_t and stays a double only.
    if (j.is_number_integer() && !(j.is_number_unsigned() && j.get<uint64_t>() > INT64_MAX)) {
      a.exact = true;
      a.integer = j.get<int64_t>();
    }
  } else if (j.is_string()) {
    a.kind = engine::OperationArg::Kind::String;
    a.text = j.get<std::string>();
  } else if (!j.is_null()) {
    a.kind = engine::OperationArg::Kind::String;  // arrays and objects: no parameter reads them
    a.text = text;
  }
  return a;
}

// JSON has no infinity or NaN, so those become null. Other values go through the float's own text,
// because widening 0.1f to double would dump it as 0.10000000149011612.
Json FloatJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  return Json::parse(engine::numbers::FormatFloat(value));
}

// Builds the form shown in error messages: an operation Add with parameters "a" and "b" gives
// "Add(a, b)", one without parameters just its name.
std::string Signature(const engine::OperationList::Entry& e) {
  std::string s = e.name;
  if (e.parameters.empty()) return s;
  s += "(";
  for (size_t i = 0; i < e.parameters.size(); ++i) s += (i ? ", " : "") + e.parameters[i];
  return s + ")";
}

}  // namespace

// The start times are kept so that ScaledSeconds and RealSeconds count from the runner's creation,
// even when the world has already been running.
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

// Returns false so that callers can write "return Fail(...)" or "ok || Fail(...)". While a command
// is current, the message gets its line number and text; RunUntil clears current, so its failures
// carry the bare message.
bool ScriptRunner::Fail(std::string message) {
  error = current ? "line " + std::to_string(current->line) + ": " + message + " (" +
                        current->text + ")"
                  : std::move(message);
  if (jsonLines) jsonLines->Failure(error);
  return false;
}

// The JSON line is written first because push_back moves the text away.
void ScriptRunner::AddDump(const ScriptCommand& c, std::string json) {
  if (jsonLines) jsonLines->Dump(c.line, c.target, json);
  dumps.push_back({c.line, c.target, std::move(json)});
}

// Handlers must step through here and not call world.Step themselves, or RunUntil's frame total
// would miss those frames.
void ScriptRunner::Frame() {
  world.Step(dt);
  ++frames;
}

// Not a pure query: it also turns a device's quit request into a world quit. Loops should ask this
// and not world.QuitRequested(), which would miss that request.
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
  // A quit, whether from the script or the game, skips the remaining commands and still counts as
  // success.
  for (const ScriptCommand& c : script.commands) {
    if (Quitting()) break;
    current = &c;
    if (!Execute(c)) return false;
  }
  current = nullptr;
  return true;
}

// Both arguments are totals since the start, not additional amounts: after a script that ran 100
// frames, a frameCount of 300 runs 200 more, and one of 50 runs none. The comparison keeps the
// unsigned subtraction from wrapping. The seconds left are measured after those frames, so the run
// goes on until both totals are met.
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

// Waits from the present moment. With the slack, a 1 s wait ends at 0.999999, so frames that add
// up to 0.9999999 are enough. "what" opens the failure message.
bool ScriptRunner::WaitScaled(double seconds, const std::string& what) {
  const double end = world.GetTime().time + seconds - kTimeSlack;
  double lastAdvance = world.GetTime().unscaledTime;
  double lastTime = world.GetTime().time;
  while (world.GetTime().time < end && !Quitting()) {
    Frame();
    // Any advance of scaled time restarts the stall clock, so slow motion can wait as long as it
    // needs; only a complete standstill counts towards the limit.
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

// Follows the unscaled clock, so it needs no stall check and also ends at time scale 0.
bool ScriptRunner::WaitReal(double seconds) {
  const double end = world.GetTime().unscaledTime + seconds - kTimeSlack;
  while (world.GetTime().unscaledTime < end && !Quitting()) Frame();
  return true;
}

// Reports the failure itself, so callers just return false; calling Fail again would replace the
// message.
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
    case CommandKind::WaitUntil:
      return WaitUntil(c);
    case CommandKind::TimeScale:
      world.GetTime().timeScale = float(c.number);
      return true;
    case CommandKind::Press:
      // Down and up together: the input system shows them on two successive frames.
      input.QueueKey(c.key, true);
      input.QueueKey(c.key, false);
      return true;
    // The key stays down across the following commands until something queues its release.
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
      AddDump(c, inspector.Dump(target));
      return true;
    }
    case CommandKind::DumpSounds:
      AddDump(c, SoundsStarted());
      return true;
    case CommandKind::Children: {
      InspectTarget target;
      if (!Resolve(c, target)) return false;
      AddDump(c, Children(target));
      return true;
    }
    case CommandKind::DeviceOnline:
    case CommandKind::DeviceOffline:
    case CommandKind::DeviceMemory:
      return Device(c);
    case CommandKind::Click:
      return Click(c);
    case CommandKind::AimAt:
      return AimAt(c);
    case CommandKind::WalkTo:
      return WalkTo(c);
    case CommandKind::Log:
      // Prints all the entries the log holds, so a second log command repeats the earlier ones
      // that are still there.
      for (const engine::LogEntry& e : engine::Log::Entries())
        log << "[" << LogLevelName(e.level) << "] " << e.message
            << (e.context.empty() ? "" : " (" + e.context + ")") << "\n";
      log.flush();
      return true;
    case CommandKind::Quit:
      // Only raises the flag; Run sees it before the next command and stops.
      world.Quit();
      return true;
  }
  // The switch has no default, so compilers can warn about a CommandKind without a case; such a
  // command would end up here.
  return Fail("unhandled command");
}

// The first operation with the given name decides the outcome, whether its call succeeds or fails.
// The signatures passed on the way are collected, so if the loop ends without a match the message
// can list everything on offer.
bool ScriptRunner::Call(const ScriptCommand& c) {
  InspectTarget target;
  if (!Resolve(c, target)) return false;
  if (!target.component) return Fail("call needs a component: '" + c.target + "#Component'");
  engine::OperationCall call;
  for (const std::string& arg : c.args) call.args.push_back(ArgumentOf(arg));
  // Lets an operation turn a path argument into an object. A path that does not resolve gives null
  // and its message is dropped, which leaves the operation to report the problem through
  // call.error.
  call.findObject = [this](std::string_view path) -> engine::GameObject* {
    InspectTarget found;
    std::string ignored;
    return inspector.Resolve(path, found, ignored) ? found.object : nullptr;
  };
  const engine::OperationList ops = engine::TypeRegistry::OperationsOf(*target.component);
  std::string offered;
  for (const auto& e : ops.entries) {
    if (e.name == c.name) {
      if (e.call(call)) return true;
      return Fail(ObjectInspector::Describe(target) + " " + Signature(e) + " " + call.error);
    }
    offered += (offered.empty() ? "" : ", ") + Signature(e);
  }
  return Fail(ObjectInspector::Describe(target) + " offers no operation '" + c.name +
              "' (it offers: " + (offered.empty() ? "none" : offered) + ")");
}

// Resolves afresh on each call and hands back a message without calling Fail, since WaitUntil
// treats a missing object as a reason to try again. json is meaningful only when this returns
// true.
bool ScriptRunner::ReadNow(const ScriptCommand& c, std::string& json, std::string& message) {
  InspectTarget target;
  return inspector.Resolve(c.target, target, message) &&
         inspector.ReadField(target, c.name, json, message);
}

// Tests before stepping, so a condition that already holds costs no frame and a timeout of 0 still
// gets one look. The timeout runs on real seconds and so expires even at time scale 0. The match
// is exact, with no tolerance.
bool ScriptRunner::WaitUntil(const ScriptCommand& c) {
  const Json expected = Json::parse(c.value);
  const double end = world.GetTime().unscaledTime + c.number - kTimeSlack;
  std::string json, lastSeen;
  while (true) {
    std::string message;
    if (ReadNow(c, json, message)) {
      if (Json::parse(json) == expected) return true;
      lastSeen = "it was " + json;
    } else {
      lastSeen = message;  // the object may come later; say why it never matched
    }
    if (Quitting()) return true;
    if (world.GetTime().unscaledTime >= end)
      return Fail("waited " + Json(c.number).dump() + " s for " + c.target + " " + c.name +
                  " to be " + expected.dump() + ", but " + lastSeen);
    Frame();
  }
}

// Lists direct children only. Inactive ones are included and marked by "active"; destroyed objects
// and components still attached are left out.
std::string ScriptRunner::Children(const InspectTarget& target) const {
  Json list = Json::array();
  for (const engine::Transform* child : target.object->GetTransform().Children()) {
    const engine::GameObject& go = child->GetGameObject();
    if (go.IsDestroyed()) continue;
    Json components = Json::array();
    for (const auto& comp : go.Components())
      if (!comp->IsDestroyed()) components.push_back(engine::TypeRegistry::NameOf(*comp));
    list.push_back({{"name", go.Name()}, {"active", go.ActiveSelf()}, {"components", components}});
  }
  // By default dump throws on text that is not valid UTF-8; replace substitutes the bad bytes, so
  // an odd object name cannot abort the run.
  return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Yields "[]" when audio is not built in, when the world has no audio system or when there is no
// null device, just as when no sound has played.
std::string ScriptRunner::SoundsStarted() {
  Json list = Json::array();
#if BW_HEADLESS_AUDIO
  if (auto* audio = world.FindSystem<engine::AudioSystem>())
    if (const engine::NullAudioDevice* device = audio->GetNullDevice())
      for (const engine::AudioPlayRecord& r : device->Played())
        list.push_back(
            {{"clip", r.clip},
             {"group", r.group},
             {"position",
              {FloatJson(r.position.x), FloatJson(r.position.y), FloatJson(r.position.z)}},
             {"spatialBlend", FloatJson(r.spatialBlend)},
             {"gain", FloatJson(r.gain)},
             {"time", Json::parse(engine::numbers::FormatDouble(r.startTime))}});
#endif
  return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Looks once, at the present state, and runs no frame; a value that needs time to change calls for
// a wait before it.
bool ScriptRunner::Expect(const ScriptCommand& c) {
  InspectTarget target;
  std::string actualText, message;
  if (!Resolve(c, target)) return false;
  if (!inspector.ReadField(target, c.name, actualText, message)) return Fail(message);
  const Json actual = Json::parse(actualText);
  const Json expected = Json::parse(c.value);
  // Without a tolerance the values must be equal: 0.5 against 0.501 fails, but passes with "within
  // 0.01".
  const bool same = c.tolerance ? Near(actual, expected, *c.tolerance) : actual == expected;
  if (same) return true;
  return Fail("expected " + ObjectInspector::Describe(target) + " " + c.name + " to be " +
              expected.dump() + (c.tolerance ? " within " + Json(*c.tolerance).dump() : "") +
              ", but it is " + actual.dump());
}

// The default is true, so a new command that depends on an optional subsystem has to be listed
// here, or Run will not refuse it up front.
bool ScriptRunner::Supports(CommandKind kind) {
  switch (kind) {
    case CommandKind::DumpSounds:
      return BW_HEADLESS_AUDIO;
    case CommandKind::DeviceOnline:
    case CommandKind::DeviceOffline:
    case CommandKind::DeviceMemory:
      return BW_HEADLESS_DEVICE;
    case CommandKind::Click:
      return BW_HEADLESS_UI;
    case CommandKind::AimAt:
    case CommandKind::WalkTo:
      return BW_HEADLESS_FPS;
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
  // Run already turns these commands away through Supports; this keeps the method defined and
  // failing clearly if it is reached another way.
  return Fail("'" + c.text + "' is not available in this build");
#endif
}

// Presses the Button component directly, without moving a pointer or running a frame. A click the
// button refuses fails the script.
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

#if BW_HEADLESS_FPS
namespace {

// Rounds to a tenth: 12.345 becomes 123.45, then 123, then "12.3 degrees".
std::string Degrees(float value) {
  return engine::numbers::FormatFloat(std::round(value * 10) / 10) + " degrees";
}

// The pitch needed is the current one plus the turn still to make: at 10 degrees with 85 to go it
// is 95, which a limit of 89 rules out. A look that is switched off is reported first, since then
// the limits explain nothing.
std::string AimFailure(const PlayerView& view, const std::string& name, const engine::Vec3& point,
                       double timeout) {
  std::string why;
  const float pitch = view.Pitch() + view.TurnTowards(point).y;
  if (!view.LookAllowed())
    why = " (the look does not turn now: control is off or time stands still)";
  else if (pitch > view.MaxPitch() || pitch < view.MinPitch())
    why = " (it lies " + Degrees(pitch) + " up, beyond the look's pitch limits " +
          Degrees(view.MinPitch()) + " to " + Degrees(view.MaxPitch()) + ")";
  return "could not aim at " + name + " within " + Json(timeout).dump() +
         " s: the view is still " + Degrees(view.DegreesOff(point)) + " off" + why;
}

}  // namespace
#endif

// Finds the player first because "nearest" is measured from view.Feet(). On success view and out
// are both filled in; an inactive target is refused, and out is left untouched on failure.
bool ScriptRunner::Select(const ScriptCommand& c, PlayerView& view, engine::GameObject*& out) {
  const TargetSelector& s = c.selector;
  InspectTarget target;
  std::string message;
  if (!view.Find(world, message)) return Fail(message);
  const bool found =
      s.Nearest() ? inspector.FindNearest(s.component, s.field, s.value, view.Feet(), target, message)
                  : inspector.Resolve(s.path, target, message);
  if (!found) return Fail("no target '" + s.Describe() + "': " + message);
  if (!target.object->ActiveInHierarchy())
    return Fail("the target " + ObjectInspector::PathOf(*target.object) + " is not active");
  out = target.object;
  return true;
}

// Has to run after each frame and before the view or target is used again, since a frame can
// remove either. A null target counts as gone.
bool ScriptRunner::StillThere(const std::string& what, const PlayerView& view,
                              const engine::GameObject* target) {
  if (!view.Present()) return Fail(what + ": the player went away");
  if (!target || !target->ActiveInHierarchy()) return Fail(what + ": the target went away");
  return true;
}

#if BW_HEADLESS_FPS

// Works in rounds: measure the error, spread one correction over kAimMotionFrames frames, let the
// look settle, then measure again. The aim point is read anew each frame, but a correction under
// way is not changed, so a moving target is caught up with in the next round.
bool ScriptRunner::AimAt(const ScriptCommand& c) {
  PlayerView view;
  engine::GameObject* chosen = nullptr;
  if (!Select(c, view, chosen)) return false;
  // A Ref and not the raw pointer, because the object may be destroyed while frames run. The name
  // is taken now for the same reason: later messages still need it.
  const engine::Ref<engine::GameObject> target(chosen);
  const std::string name = ObjectInspector::PathOf(*chosen);
  const double end = world.GetTime().unscaledTime + c.number - kTimeSlack;
  engine::Vec2 step(0.0f);
  int stepsLeft = 0;
  while (!Quitting()) {
    if (!StillThere("aim at " + name, view, target.Get())) return false;
    const engine::Vec3 point = PlayerView::AimPoint(*target);
    const bool settled = stepsLeft == 0 && view.Settled();
    // Measure only once the last motion has played out: the look eases it in over frames.
    if (settled && view.DegreesOff(point) <= kAimDegrees) return true;
    // Checked after the success test, so an aim that arrives just at the deadline still counts.
    if (world.GetTime().unscaledTime >= end) return Fail(AimFailure(view, name, point, c.number));
    if (settled) {
      // Converts degrees to pixels per frame: 8 degrees off at 0.1 degrees per pixel gives 8 /
      // (0.1 * 4) = 20 pixels in each of 4 frames, 80 pixels in all.
      step = view.TurnTowards(point) / (view.DegreesPerPixel() * float(kAimMotionFrames));
      stepsLeft = kAimMotionFrames;
    }
    if (stepsLeft > 0) {
      pointers.MoveMouse(step);
      --stepsLeft;
    }
    Frame();
  }
  return true;
}

// Wraps Walk so that its several exits share one key release. That release also ends a hold of W
// the script began earlier.
bool ScriptRunner::WalkTo(const ScriptCommand& c) {
  PlayerView view;
  engine::GameObject* chosen = nullptr;
  if (!Select(c, view, chosen)) return false;
  const bool arrived = Walk(c, view, *chosen);
  // Whatever the outcome the forward key goes up, and the frame that sees it runs.
  world.GetSystem<engine::InputSystem>().QueueKey(engine::KeyCode::W, false);
  if (Quitting()) return arrived;
  Frame();
  // Only a successful walk waits for the player to stop, so the next command starts from a
  // standing player; a failed one returns after the single frame above.
  for (int i = 0; arrived && i < kWalkStopFrames && view.Present() &&
                  view.GroundSpeed() > kStandingSpeed && !Quitting();
       ++i)
    Frame();
  return arrived;
}

// Measures the distance anew each frame, so a moving target is followed. Returns true on arrival
// and also on a quit.
bool ScriptRunner::Walk(const ScriptCommand& c, PlayerView& view, engine::GameObject& chosen) {
  engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
  const engine::Ref<engine::GameObject> target(chosen);
  const std::string name = ObjectInspector::PathOf(chosen);
  const double end = world.GetTime().unscaledTime + c.number - kTimeSlack;
  // The default distance must already be in tolerance when the command gets here, as an empty one
  // means 0 metres.
  const float within = float(c.tolerance.value_or(0));
  bool holding = false;
  while (!Quitting()) {
    if (!StillThere("walk to " + name, view, target.Get())) return false;
    const engine::Vec3 goal = target->GetTransform().Position();
    const float distance = PlayerView::GroundDistance(view.Feet(), goal);
    if (distance <= within) return true;
    if (world.GetTime().unscaledTime >= end)
      return Fail("could not walk to " + name + " within " + Json(c.number).dump() +
                  " s: still " + engine::numbers::FormatFloat(std::round(distance * 100) / 100) +
                  " m away on the ground" +
                  (view.LookAllowed() ? "" : " (control is off or time stands still)"));
    // Steers for the next waypoint, not straight at the goal, while arrival is judged by the goal
    // itself. Only the horizontal part of the turn is used; the pitch is left alone.
    const float heading = view.TurnTowards(view.NextWaypoint(goal, within)).x;
    const bool forward = std::fabs(heading) <= kWalkTurnDegrees;
    // Queues a key event only when the state changes, and the assignment inside the call records
    // the new state. At 45 degrees off, the key goes up and the player turns on the spot; at 20 it
    // goes down again.
    if (forward != holding) input.QueueKey(engine::KeyCode::W, holding = forward);
    // At 20 degrees off and 0.1 degrees per pixel this moves 50 pixels, worth 5 degrees; with 15
    // left the next frame asks for 3.75, so the turn slows as it nears the heading.
    pointers.MoveMouse({heading * kWalkSteerShare / view.DegreesPerPixel(), 0});
    Frame();
  }
  return true;
}

#else

bool ScriptRunner::AimAt(const ScriptCommand& c) {
  return Fail("'" + c.text + "' is not available in this build");
}
bool ScriptRunner::WalkTo(const ScriptCommand& c) {
  return Fail("'" + c.text + "' is not available in this build");
}

#endif

}  // namespace headless
