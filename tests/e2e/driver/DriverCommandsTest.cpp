// The headless driver's commands on the gameplay scene, in-process: calls with arguments reach
// the family and Mama, a wait until meets its condition, and the run's record is written line by
// line as it goes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRun.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DriverCommands : public ::testing::Test {
 protected:
  DriverCommands() {
    scratch = fs::temp_directory_path() / ("bw-driver-e2e-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  ~DriverCommands() override { fs::remove_all(scratch); }

  // Runs a script and refills both members: summary from the outcome, lines from the record file
  // once the run has returned. Each record line must parse as JSON on its own.
  headless::RunOutcome Run(const std::string& script,
                           std::vector<std::pair<std::string, int>> presets = {}) {
    headless::HeadlessOptions o;
    // The presets are moved in before the tutorial key is appended; the other way round, this
    // assignment would discard the key.
    o.presetInts = std::move(presets);
    o.scene = "RealGame";
    o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
    o.scriptText = script;
    o.prefsFile = (scratch / "prefs.sqlite").string();
    o.jsonlFile = (scratch / "run.jsonl").string();
    o.orderSeed = 5;
    o.randomSeed = 9;
    o.quiet = true;
    std::ostringstream console;
    headless::RunOutcome outcome = headless::RunHeadless(o, console);
    summary = Json::parse(outcome.summary);
    // A test may call Run twice, and the lines of the first run must not be counted with those of
    // the second.
    lines.clear();
    std::ifstream in(scratch / "run.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return outcome;
  }
  // Finds the first dump of the target, or returns null if there is none. The pointer leads into
  // summary, so the next Run makes it invalid.
  const Json* DumpOf(const std::string& target) const {
    for (const Json& d : summary["dumps"])
      if (d["target"] == target) return &d["state"];
    return nullptr;
  }

  fs::path scratch;
  Json summary;
  std::vector<Json> lines;
};

TEST_F(DriverCommands, TheScriptCallsTheFamilyAndMamaWithArgumentsAndRecordsTheRun) {
  const headless::RunOutcome r =
      Run(ReadText(fs::path(DRIVER_SCRIPT_DIR) / "DriverCommands.script"));
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(summary["orderSeed"], 5);
  EXPECT_EQ(summary["randomSeed"], 9);

  const Json* children = DumpOf("/Family");
  ASSERT_NE(children, nullptr);
  ASSERT_FALSE(children->empty());
  EXPECT_EQ((*children)[0]["name"], "PupPool");

  const Json* sounds = DumpOf("sounds");
  ASSERT_NE(sounds, nullptr);
  // The flags gather over all the sounds, so growl and roar may come from different entries, in
  // either order.
  bool growl = false, roar = false;
  for (const Json& s : *sounds) {
    ASSERT_TRUE(s["position"].is_array()) << s;
    ASSERT_TRUE(s["group"].is_string()) << s;
    const std::string clip = s["clip"];
    growl |= clip.find("growl") != std::string::npos;
    roar |= clip.find("roar") != std::string::npos;
  }
  EXPECT_TRUE(growl) << *sounds;
  EXPECT_TRUE(roar) << *sounds;

  // Every dump is in the record, in the order taken, with its line.
  std::vector<std::string> dumped;
  for (const Json& line : lines)
    if (line["kind"] == "dump") dumped.push_back(line["target"]);
  // Comparing the whole list also rules out a missing, repeated or additional dump.
  EXPECT_EQ(dumped, (std::vector<std::string>{"/Family", "sounds", "/Mama#MamaRuntimeController"}));
}

TEST_F(DriverCommands, AFailingWaitAndAMissingObjectAreScriptErrorsInTheRecord) {
  // The expected text ends at the quote that opens the actual state, so the check does not depend
  // on which state Mama was in.
  auto r = Run("wait until /Mama#MamaRuntimeController state Sleeping timeout 0.5\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.error.rfind("line 1: waited 0.5 s for /Mama#MamaRuntimeController state to be "
                          "\"Sleeping\", but it was \"",
                          0),
            0u)
      << r.error;
  ASSERT_FALSE(lines.empty());
  // The failure closes the record and repeats the outcome's error word for word. Ordered Json
  // objects compare their keys in sequence, so "kind" must come before "error".
  EXPECT_EQ(lines.back(), (Json{{"kind", "failure"}, {"error", r.error}}));

  r = Run("wait 2\nchildren /Family/NoSuchPup\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.error.rfind("line 2: no object at '/Family/NoSuchPup'", 0), 0u) << r.error;
  EXPECT_EQ(summary["frames"], 2);
}

// A run can start with progress stored, as a returning player's would: the scene reads it.
TEST_F(DriverCommands, PresetPreferencesAreInTheStoreTheRunUses) {
  const headless::RunOutcome r = Run("wait 1\n", {{"Brindlewick.Test.Preset", 7}});
  ASSERT_EQ(r.exitCode, 0) << r.error;
  // Opens the store again after the run has ended, so the value is read from the file. The default
  // of 0 differs from 7, so a lost preset would fail the check.
  ASSERT_TRUE(engine::PlayerPrefs::Open(scratch / "prefs.sqlite"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Brindlewick.Test.Preset", 0), 7);
  // Closed here because the fixture's destructor deletes the directory that holds the store.
  engine::PlayerPrefs::Close();
}

}  // namespace
