/*
 * Turns the argument list into HeadlessOptions in one left-to-right pass that stops at the first
 * mistake. Plain switches are handled first; flags with a value share one branch, which fetches
 * the value and then checks it flag by flag. Problems come back as text in the result, so the
 * caller decides where to print them and which exit code to use. The desktop game's parser sends
 * its leftover arguments through here too, so a flag added here is accepted by both programs.
 */
#include "app/headless/CommandLine.h"

#include "platform/math/Numbers.h"

namespace headless {

// Nothing ties this text to the parser: a flag or script command that is added or changed must be
// edited here by hand as well.
const char* Usage() {
  return "usage: brindlewick-headless [--scene NAME] [--script FILE|-] [--frames N] [--seconds S]\n"
         "                            [--day] [--dt SECONDS] [--seed N] [--order-seed N]\n"
         "                            [--random-seed N] [--prefs FILE] [--pref KEY=N]...\n"
         "                            [--data DIR]\n"
         "                            [--jsonl FILE] [--sdk SCENARIO]\n"
         "                            [--journal] [--quiet]\n"
         "Loads data/scenes/NAME.json (default Launch), runs frames of a fixed dt (default 1/60 "
         "s)\n"
         "following the script, and prints a JSON summary. The run lasts until the script ends "
         "and\n"
         "the run length (--frames, --seconds of scaled time, or --day) has passed; 1 frame when\n"
         "neither is given. --seed N sets both --order-seed (component order) and --random-seed\n"
         "(random draws). --jsonl FILE writes each dump, log message and failure as a JSON line\n"
         "as it happens. --pref KEY=N stores the whole number N under KEY in the preference store\n"
         "before the scene loads (repeatable). --sdk picks the SDK stand-ins' behaviour (data/assets/sdk/SCENARIO.json,\n"
         "default \"default\"); --journal adds every SDK call and callback to the summary.\n"
         "\n"
         "Script commands (one a line, '#' starts a comment):\n"
         "  wait N | wait Ns | wait Nrs          frames, scaled seconds, real seconds\n"
         "  wait until /Path[#Component] field VALUE [timeout S]\n"
         "                                       until the field equals VALUE (default 60 real s)\n"
         "  timescale X\n"
         "  press|hold|release KEY\n"
         "  mouse move DX DY | mouse button N down|up\n"
         "  touch begin|move|end ID X Y | touch cancel ID\n"
         "  call /Path#Component Operation [ARG...]   ARGs: numbers, strings, true/false, null,\n"
         "                                       object paths (/Player)\n"
         "  set /Path#Component field VALUE\n"
         "  expect /Path[#Component] field VALUE [within TOLERANCE]\n"
         "  dump /Path[#Component] | dump sounds  state, or every sound started so far\n"
         "  children /Path                       names and components of the children\n"
         "  device online|offline | device memory MB\n"
         "  click /Path/To/Button\n"
         "  aim at TARGET [timeout S]            turn the view by mouse motion until its centre\n"
         "                                       points at TARGET (default 2 real s)\n"
         "  walk to TARGET [within M] [timeout S]\n"
         "                                       hold W, steering by mouse motion, until M metres\n"
         "                                       from TARGET on the ground (default 1.5; 30 real s)\n"
         "  log | quit\n"
         "TARGET: /Path (a child path aims at a part) or nearest COMPONENT [FIELD VALUE], the\n"
         "active object nearest the player with that component (and field value).\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  HeadlessOptions& o = r.options;
  // Returns a copy of the result so far, so a help flag seen before the mistake survives. The main
  // programs test help first: "--help --bogus" prints the usage and exits with 0, while "--bogus
  // --help" stops at the unknown argument and exits with 2.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it again as an argument; null when the
    // flag is the last one. The reference a stays on the flag, which is why later messages can
    // still name it. The value is not inspected here, so the "-" of --script passes and a negative
    // number reaches its flag's own check.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      r.help = true;
    } else if (a == "--day") {
      o.day = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--journal") {
      // A flag added to this list needs its own branch below, because the final else takes
      // whatever is left for a seed.
      o.journal = true;
    } else if (a == "--scene" || a == "--script" || a == "--frames" || a == "--seconds" ||
               a == "--dt" || a == "--seed" || a == "--order-seed" || a == "--random-seed" ||
               a == "--prefs" || a == "--pref" || a == "--data" || a == "--jsonl" ||
               a == "--sdk") {
      const std::string* v = value();
      if (!v) return fail(a + " needs a value");
      if (a == "--scene") {
        o.scene = *v;
      } else if (a == "--script") {
        o.scriptFile = *v;
      } else if (a == "--prefs") {
        o.prefsFile = *v;
      } else if (a == "--pref") {
        // Split at the last equals sign, so the key may contain one: "a=b=3" stores 3 under "a=b".
        // Without an equals sign n stays empty and the check below refuses the value.
        const size_t equals = v->rfind('=');
        const auto n = equals == std::string::npos
                           ? std::nullopt
                           : engine::numbers::ParseInt64(std::string_view(*v).substr(equals + 1));
        // Position 0 means an empty key, as in "=3". The range is that of a 32-bit int, so
        // "coins=2147483648" is refused here instead of being changed by the cast.
        if (equals == 0 || !n || *n < INT32_MIN || *n > INT32_MAX)
          return fail("--pref needs KEY=N with a whole number N, got '" + *v + "'");
        o.presetInts.emplace_back(v->substr(0, equals), int(*n));
      } else if (a == "--data") {
        o.dataDir = *v;
      } else if (a == "--jsonl") {
        o.jsonlFile = *v;
      } else if (a == "--sdk") {
        o.sdkScenario = *v;
      } else if (a == "--frames") {
        const auto n = engine::numbers::ParseInt64(*v);
        // Negative counts are refused before the cast to unsigned, which would turn -1 into
        // 18446744073709551615 frames.
        if (!n || *n < 0) return fail("--frames needs a whole number of frames, got '" + *v + "'");
        o.frames = uint64_t(*n);
      } else if (a == "--seconds") {
        const auto s = engine::numbers::ParseDouble(*v);
        // Zero is accepted and still counts as a given length, which matters where the run picks
        // its default of one frame.
        if (!s || *s < 0) return fail("--seconds needs a number of seconds, got '" + *v + "'");
        o.seconds = *s;
      } else if (a == "--dt") {
        const auto s = engine::numbers::ParseDouble(*v);
        // A step of zero would never move time forward, so a run measured in seconds could not
        // end.
        if (!s || *s <= 0 || *s > 1)
          return fail("--dt needs seconds above 0, at most 1, got '" + *v + "'");
        o.dt = float(*s);
      } else {
        // The three seed flags end up here and are stored apart, so their order on the command
        // line does not matter; OrderSeed() and RandomSeed() fall back to the shared seed when
        // they are read.
        const auto n = engine::numbers::ParseInt64(*v);
        if (!n || *n < 0 || *n > int64_t(UINT32_MAX))
          return fail(a + " needs a whole number from 0 to 4294967295, got '" + *v + "'");
        (a == "--seed" ? o.seed : a == "--order-seed" ? o.orderSeed : o.randomSeed) = uint32_t(*n);
      }
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  // Checked after the loop, so only the last --scene counts. The default name is not empty, which
  // leaves an explicit empty value as the cause.
  if (o.scene.empty()) return fail("--scene needs a name");
  return r;
}

}  // namespace headless
