#pragma once
// The desktop game's command line: the window's own flags, and the headless driver's for the
// scene, a script and the run length (a scripted run that ends in a screenshot).

#include <optional>
#include <string>
#include <vector>

#include "app/headless/CommandLine.h"

namespace desktop {

struct DesktopOptions {
  headless::HeadlessOptions run;  // scene, script, frames, seconds, day, dt, seed, prefs, data
  std::optional<std::string> screenshot;  // render the run without showing it, then write a PNG
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool touch = false;  // the mobile layout: on-screen joystick and look pad, mouse as a finger
};

struct DesktopCommandLine {
  DesktopOptions options;
  bool help = false;
  std::string error;
};

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& args);
const char* DesktopUsage();

}  // namespace desktop
