/*
 * Splits the arguments between two parsers. Window flags are consumed here, and everything else is
 * collected in its original order and handed to the headless parser, whose options, help flag and
 * error are copied into the result. A bad window flag returns at once, before the headless parser
 * has seen anything.
 */
#include "app/desktop/DesktopCommandLine.h"

#include "platform/math/Numbers.h"

namespace desktop {

const char* DesktopUsage() {
  return "usage: brindlewick [--scene NAME] [--size WIDTHxHEIGHT] [--fullscreen] [--touch]\n"
         "                   [--prefs FILE] [--data DIR] [--seed N] [--quiet]\n"
         "       brindlewick --screenshot FILE.png [--frames N] [--seconds S] [--day]\n"
         "                   [--script FILE|-] [--dt SECONDS] [--scene NAME] [--size WxH] ...\n"
         "Opens the game in a window (default scene Launch). Keys: W A S D to walk, the mouse\n"
         "to look, Escape frees the mouse and a click takes it back, F11 fullscreen, F12 saves\n"
         "a screenshot. --touch shows the touch controls (on-screen joystick, look pad) and\n"
         "turns mobile input on, to try the mobile layout with the mouse.\n"
         "With --screenshot it plays the run like brindlewick-headless (fixed dt, the script's\n"
         "commands), draws every frame off screen (no display needed), and writes the last one.\n";
}

namespace {

// Reads the text on either side of the first x or X as whole numbers: "1280x720" gives 1280 and
// 720, while "1280" and "1280x8193" are refused. The outputs are written only after both numbers
// pass, so a refused size leaves the defaults in place.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto w = engine::numbers::ParseInt64(text.substr(0, x));
  const auto h = engine::numbers::ParseInt64(text.substr(x + 1));
  // Bounded so a typo cannot ask the driver for a frame buffer of gigabytes.
  if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return false;
  width = int(*w), height = int(*h);
  return true;
}

}  // namespace

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& args) {
  DesktopCommandLine r;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--fullscreen") {
      r.options.fullscreen = true;
    } else if (a == "--touch") {
      r.options.touch = true;
    } else if (a == "--screenshot") {
      // An empty name is refused because the mere presence of a screenshot name turns the run into
      // a scripted one.
      if (!hasValue || args[i + 1].empty()) return r.error = "--screenshot needs a file name", r;
      r.options.screenshot = args[++i];
    } else if (a == "--size") {
      if (!hasValue || !ParseSize(args[i + 1], r.options.width, r.options.height))
        return r.error = "--size needs WIDTHxHEIGHT, each 16 to 8192 pixels (e.g. 1280x720)", r;
      ++i;
    } else {
      // Flags and their values are not told apart here: "--frames 10" goes through as two entries,
      // and the headless parser pairs them up again.
      rest.push_back(a);
    }
  }
  // Unknown arguments are also caught here, since this parser rejects what it does not recognise.
  const headless::CommandLineResult run = headless::ParseCommandLine(rest);
  r.help = run.help;
  r.error = run.error;
  r.options.run = run.options;
  return r;
}

}  // namespace desktop
