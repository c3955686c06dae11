// brindlewick: the game in a desktop window (see DesktopUsage for the flags).

#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/DesktopCommandLine.h"
#include "app/desktop/DesktopRun.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const desktop::DesktopCommandLine parsed = desktop::ParseDesktopCommandLine(args);
  if (parsed.help) {
    std::cout << desktop::DesktopUsage();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "brindlewick: " << parsed.error << "\n" << desktop::DesktopUsage();
    return 2;
  }
  return desktop::RunDesktop(parsed.options, std::cerr);
}
