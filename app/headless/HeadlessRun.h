#pragma once
// One whole headless run: load the scene, follow the script, run out the run length, quit, and
// summarise. The executable is a thin shell around this; tests call it in-process.

#include <iosfwd>
#include <string>

#include "app/headless/CommandLine.h"

namespace headless {

struct RunOutcome {
  int exitCode = 0;     // 0 when everything ran, 1 on a script, scene or data error
  std::string summary;  // one JSON object (also on failure, with "error" set)
  std::string error;    // empty when it ran
};

// `console` receives the script's log command output (the engine's own echo goes to stderr
// unless options.quiet).
RunOutcome RunHeadless(const HeadlessOptions& options, std::ostream& console);

// The run's script text: given inline, read from its file, or from standard input for "-".
// Nothing (and true) when the run has no script; false with `error` when the file cannot be read.
bool ReadScript(const HeadlessOptions& options, std::string& text, std::string& error);

}  // namespace headless
