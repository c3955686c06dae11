#pragma once
// A headless run's script: one command per line, '#' starts a comment (at the start of a line or
// after white space, outside quotes, so "/Player#Mover" is a path, not a comment).
//
//   wait N | wait Ns | wait Nrs     frames, scaled seconds, real seconds
//   timescale X                     X >= 0
//   press KEY | hold KEY | release KEY
//   mouse move DX DY | mouse button N down|up
//   touch begin|move|end ID X Y | touch cancel ID
//   wait until /Path[#Component] field VALUE [timeout S]
//                                   until the field equals VALUE, S real seconds (default 60)
//   call /Path#Component Operation [ARG...]   each ARG is JSON (a bare word reads as a string;
//                                   object paths are strings: /Player or "/My Object")
//   set /Path#Component field VALUE          VALUE is JSON (a bare word reads as a string)
//   expect /Path[#Component] field VALUE [within TOLERANCE]
//   dump /Path[#Component] | dump sounds   the object's state, or the sounds started so far
//   children /Path                  the object's children: names and components
//   device online|offline | device memory MB
//   click /Path/To/Button
//   aim at TARGET [timeout S]       turn the view by mouse motion until it points at TARGET
//                                   (default 2 real seconds)
//   walk to TARGET [within M] [timeout S]
//                                   hold the forward key, steering by mouse motion, until the
//                                   player is M metres from TARGET on the ground (default 1.5;
//                                   timeout 30 real seconds)
//   log | quit
//
// TARGET is an object path or 'nearest COMPONENT [FIELD VALUE]' (TargetSelector.h). Fields may be
// dotted ("look.speed", "items.2"). Paths with spaces go in double quotes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/TargetSelector.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Types.h"

namespace headless {

enum class CommandKind {
  WaitFrames,
  WaitSeconds,      // scaled
  WaitRealSeconds,  // unscaled
  WaitUntil,
  TimeScale,
  Press,
  Hold,
  Release,
  MouseMove,
  MouseButton,
  TouchBegin,
  TouchMove,
  TouchEnd,
  TouchCancel,
  Call,
  Set,
  Expect,
  Dump,
  DumpSounds,
  Children,
  DeviceOnline,
  DeviceOffline,
  DeviceMemory,
  Click,
  AimAt,
  WalkTo,
  Log,
  Quit,
};

struct ScriptCommand {
  int line = 0;
  CommandKind kind = CommandKind::Log;
  std::string text;                 // the line as written, for messages
  std::string target;               // "/Path" or "/Path#Component"
  std::string name;                 // field or operation
  std::string value;                // JSON text of set / expect
  std::vector<std::string> args;    // JSON text of each call argument
  std::optional<double> tolerance;  // expect ... within T, walk to ... within M
  TargetSelector selector;          // aim at / walk to
  engine::KeyCode key = engine::KeyCode::None;
  double number = 0;       // frames, seconds (a timeout), time scale, megabytes
  engine::Vec2 vec{0.0f};  // mouse movement, touch position
  int index = 0;           // mouse button, finger id
  bool down = false;       // mouse button state
};

struct Script {
  std::vector<ScriptCommand> commands;
};

struct ScriptParseResult {
  Script script;
  std::string error;  // "line 4: ..." when the text is not a valid script
  bool ok() const { return error.empty(); }
};

ScriptParseResult ParseScript(std::string_view text);

}  // namespace headless
