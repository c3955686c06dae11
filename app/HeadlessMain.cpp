// brindlewick-headless: runs a scene without a window, following a script (see
// app/headless/Script.h), and prints a JSON summary.

#include <iostream>
#include <string>
#include <vector>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRun.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const headless::CommandLineResult parsed = headless::ParseCommandLine(args);
  if (parsed.help) {
    std::cout << headless::Usage();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "brindlewick-headless: " << parsed.error << "\n" << headless::Usage();
    return 2;
  }
  const headless::RunOutcome outcome = headless::RunHeadless(parsed.options, std::cerr);
  std::cout << outcome.summary << std::endl;
  if (!outcome.error.empty()) std::cerr << "brindlewick-headless: " << outcome.error << std::endl;
  return outcome.exitCode;
}
