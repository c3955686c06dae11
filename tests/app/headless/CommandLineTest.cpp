/*
 * Feeds argument lists to the command line parser and checks the options it fills in, or the error
 * text it returns in their place. The parser reports a bad argument through the error string of
 * its result, so each test looks at that before trusting the options. No run is started here.
 */
#include <gtest/gtest.h>

#include "app/headless/CommandLine.h"

namespace {

using headless::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  // The list starts with the first real argument, without a program name. The options --day,
  // --quiet and --journal stand alone; the others take the argument after them, and a lone "-"
  // counts as a value.
  const auto r = ParseCommandLine(
      {"--scene",       "Menu",   "--script", "-",       "--frames", "30",      "--seconds",
       "2.5",           "--day",  "--dt",     "0.02",    "--seed",   "7",       "--prefs",
       "/tmp/p.sqlite", "--data", "/tmp/d",   "--quiet", "--sdk",    "no-fill", "--journal"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  const auto& o = r.options;
  EXPECT_EQ(o.scene, "Menu");
  EXPECT_EQ(o.scriptFile, "-");
  EXPECT_EQ(o.frames, 30u);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_TRUE(o.day);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.prefsFile, "/tmp/p.sqlite");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.sdkScenario, "no-fill");
  EXPECT_TRUE(o.journal);
  const auto defaults = ParseCommandLine({}).options;
  EXPECT_EQ(defaults.scene, "Launch");
  EXPECT_FLOAT_EQ(defaults.dt, 1.0f / 60);
  // An omitted seed stays unset and does not become 0, so a caller can tell the two apart.
  EXPECT_FALSE(defaults.seed);
  EXPECT_FALSE(defaults.jsonlFile);
}

TEST(CommandLine, TheSeedSetsBothOrdersAndDrawsUnlessGivenApart) {
  // A plain --seed serves as the fallback for both the order and the draws.
  auto both = ParseCommandLine({"--seed", "7"}).options;
  EXPECT_EQ(both.OrderSeed(), 7u);
  EXPECT_EQ(both.RandomSeed(), 7u);
  auto apart = ParseCommandLine({"--order-seed", "3", "--random-seed", "9", "--jsonl", "r.jsonl"});
  ASSERT_TRUE(apart.error.empty()) << apart.error;
  EXPECT_EQ(apart.options.OrderSeed(), 3u);
  EXPECT_EQ(apart.options.RandomSeed(), 9u);
  EXPECT_EQ(apart.options.jsonlFile, "r.jsonl");
  // The more specific option wins for its own half only: the order uses 2, while the draws still
  // fall back to 5.
  auto mixed = ParseCommandLine({"--seed", "5", "--order-seed", "2"}).options;
  EXPECT_EQ(mixed.OrderSeed(), 2u);
  EXPECT_EQ(mixed.RandomSeed(), 5u);
  EXPECT_EQ(ParseCommandLine({"--order-seed", "x"}).error.rfind("--order-seed needs", 0), 0u);
}

TEST(CommandLine, PreferencePresetsKeepTheirOrderAndSplitAtTheLastEquals) {
  // Splitting at the last equals sign lets a key contain one itself: "a=b=-3" gives the key "a=b"
  // and the value -3.
  const headless::CommandLineResult r = headless::ParseCommandLine(
      std::vector<std::string>{"--pref", "Quillmere.Tutorial.v1=1", "--pref", "a=b=-3"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  const std::vector<std::pair<std::string, int>> expected = {{"Quillmere.Tutorial.v1", 1},
                                                             {"a=b", -3}};
  EXPECT_EQ(r.options.presetInts, expected);
}

TEST(CommandLine, RejectsBadValuesWithTheOptionNamed) {
  // The less obvious cases: 99999999999 is a whole number but does not fit into 32 bits, "nan" is
  // refused although number parsers commonly accept it, and "=1" has an empty key. An empty scene
  // name gets a different message from a value that is missing altogether.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--frames", "-1"}, "--frames needs a whole number"},
      {{"--dt", "0"}, "--dt needs seconds above 0"},
      {{"--seed", "99999999999"}, "--seed needs a whole number"},
      {{"--seconds", "nan"}, "--seconds needs a number"},
      {{"--fast"}, "unknown argument '--fast'"},
      {{"--scene", ""}, "--scene needs a name"},
      {{"--sdk"}, "--sdk needs a value"},
      {{"--pref", "Quillmere.Tutorial.v1"}, "--pref needs KEY=N"},
      {{"--pref", "=1"}, "--pref needs KEY=N"},
      {{"--pref", "k=1.5"}, "--pref needs KEY=N"},
      {{"--pref", "k=99999999999"}, "--pref needs KEY=N"},
  };
  for (const auto& [args, message] : cases)
    EXPECT_EQ(ParseCommandLine(args).error.rfind(message, 0), 0u) << message;
}

}  // namespace
