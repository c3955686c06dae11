#include "app/headless/CommandLine.h"

#include "platform/math/Numbers.h"

namespace headless {

const char* Usage() {
  return "usage: brindlewick-headless [--scene NAME] [--script FILE|-] [--frames N] [--seconds S]\n"
         "                            [--day] [--dt SECONDS] [--seed N] [--prefs FILE]\n"
         "                            [--data DIR] [--quiet]\n"
         "Loads data/scenes/NAME.json (default RealGame), runs frames of a fixed dt (default 1/60 "
         "s)\n"
         "following the script, and prints a JSON summary. The run lasts until the script ends "
         "and\n"
         "the run length (--frames, --seconds of scaled time, or --day) has passed; 1 frame when\n"
         "neither is given.\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  HeadlessOptions& o = r.options;
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      r.help = true;
    } else if (a == "--day") {
      o.day = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--scene" || a == "--script" || a == "--frames" || a == "--seconds" ||
               a == "--dt" || a == "--seed" || a == "--prefs" || a == "--data") {
      const std::string* v = value();
      if (!v) return fail(a + " needs a value");
      if (a == "--scene") {
        o.scene = *v;
      } else if (a == "--script") {
        o.scriptFile = *v;
      } else if (a == "--prefs") {
        o.prefsFile = *v;
      } else if (a == "--data") {
        o.dataDir = *v;
      } else if (a == "--frames") {
        const auto n = engine::numbers::ParseInt64(*v);
        if (!n || *n < 0) return fail("--frames needs a whole number of frames, got '" + *v + "'");
        o.frames = uint64_t(*n);
      } else if (a == "--seconds") {
        const auto s = engine::numbers::ParseDouble(*v);
        if (!s || *s < 0) return fail("--seconds needs a number of seconds, got '" + *v + "'");
        o.seconds = *s;
      } else if (a == "--dt") {
        const auto s = engine::numbers::ParseDouble(*v);
        if (!s || *s <= 0 || *s > 1)
          return fail("--dt needs seconds above 0, at most 1, got '" + *v + "'");
        o.dt = float(*s);
      } else {
        const auto n = engine::numbers::ParseInt64(*v);
        if (!n || *n < 0 || *n > int64_t(UINT32_MAX))
          return fail("--seed needs a whole number from 0 to 4294967295, got '" + *v + "'");
        o.seed = uint32_t(*n);
      }
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  if (o.scene.empty()) return fail("--scene needs a name");
  return r;
}

}  // namespace headless
