#include <gtest/gtest.h>

#include "app/headless/CommandLine.h"

namespace {

using headless::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  const auto r = ParseCommandLine({"--scene", "Menu", "--script", "-", "--frames", "30",
                                   "--seconds", "2.5", "--day", "--dt", "0.02", "--seed", "7",
                                   "--prefs", "/tmp/p.sqlite", "--data", "/tmp/d", "--quiet"});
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
  const auto defaults = ParseCommandLine({}).options;
  EXPECT_EQ(defaults.scene, "RealGame");
  EXPECT_FLOAT_EQ(defaults.dt, 1.0f / 60);
  EXPECT_FALSE(defaults.seed);
}

TEST(CommandLine, RejectsBadValuesWithTheOptionNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--frames", "-1"}, "--frames needs a whole number"},
      {{"--dt", "0"}, "--dt needs seconds above 0"},
      {{"--seed", "99999999999"}, "--seed needs a whole number"},
      {{"--seconds", "nan"}, "--seconds needs a number"},
      {{"--fast"}, "unknown argument '--fast'"},
      {{"--scene", ""}, "--scene needs a name"},
  };
  for (const auto& [args, message] : cases)
    EXPECT_EQ(ParseCommandLine(args).error.rfind(message, 0), 0u) << message;
}

}  // namespace
