// Coins and houses in the gameplay scene under the headless driver, in-process: a Hut bought with
// coins earned on the wood road, refused on the campfire and built beside it, the pups sleeping
// warm in it at bedtime with a cold fire; then a second run on the same store finds it where it
// stood. Several component orders start the second run the same way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "app/headless/HeadlessRun.h"
#include "economy/HouseManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// The wood road followed by the Hut's continuation, put together by the build.
std::string BuildHutScript() {
  return ReadFile(HOUSES_BUILD_HUT);
}
std::string FindHutScript() {
  return ReadFile(std::string(HOUSES_SCRIPT_DIR) + "/FindHut.script");
}

class HousesE2E : public ::testing::Test {
 protected:
  HousesE2E() {
    scratch = fs::temp_directory_path() / ("bw-houses-e2e-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  ~HousesE2E() override { fs::remove_all(scratch); }

  headless::HeadlessOptions Options(const std::string& script, uint32_t seed) const {
    headless::HeadlessOptions o;
    o.scene = "RealGame";
    o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
    o.scriptText = script;
    o.prefsFile = (scratch / "prefs.sqlite").string();
    o.seed = seed;
    o.quiet = true;
    return o;
  }
  Json Run(const std::string& script, uint32_t seed) {
    std::ostringstream console;
    const headless::RunOutcome outcome = headless::RunHeadless(Options(script, seed), console);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
    return Json::parse(outcome.summary);
  }
  static Json Dump(const Json& summary, const std::string& target) {
    Json found;
    for (const Json& d : summary["dumps"])
      if (d["target"] == target) found = d["state"];
    return found;
  }

  fs::path scratch;
};

TEST_F(HousesE2E, AHutBoughtPlacedSleptInAndFoundAgainByTheNextRun) {
  const Json first = Run(BuildHutScript(), 1);
  ASSERT_TRUE(first["ok"].get<bool>()) << first["error"];
  EXPECT_EQ(first["warnings"], 0);
  EXPECT_EQ(first["errors"], 0);

  // Every pup sleeps inside the Hut's walls (3 x 3 m about its centre).
  const std::string hut = "/Houses/HousePool_Hut/Hut_0";
  const Json hutState = Dump(first, hut);
  const float hx = hutState["position"][0], hz = hutState["position"][2];
  for (const char* pup :
       {"/Family/PupPool/Pup_00", "/Family/PupPool/Pup_01", "/Family/PupPool/Pup_02"}) {
    const Json p = Dump(first, pup)["position"];
    EXPECT_LT(std::abs(p[0].get<float>() - hx), 1.3f) << pup;
    EXPECT_LT(std::abs(p[2].get<float>() - hz), 1.3f) << pup;
  }

  for (uint32_t seed : {2u, 9u, 40u}) {
    const Json next = Run(FindHutScript(), seed);
    ASSERT_TRUE(next["ok"].get<bool>()) << seed << ": " << next["error"];
    EXPECT_EQ(next["warnings"], 0);
    EXPECT_EQ(Dump(next, hut)["position"], hutState["position"]) << seed;
    EXPECT_EQ(Dump(next, hut)["rotation"], hutState["rotation"]) << seed;
  }
}

// A run killed outright (no quit, no flush) while it plays on after placing its Hut: the store
// holds the last record written whole, and the next run finds the Hut from it.
TEST_F(HousesE2E, AKilledRunLeavesTheLastWholeHouseRecord) {
  std::string script = BuildHutScript();
  script = script.substr(0, script.find("# A cold fire")) + "wait 100000\n";
  // The built driver in a process of its own: this test process carries what its earlier runs
  // left in the game's static state.
  const fs::path scriptFile = scratch / "BuildHutThenWait.script";
  std::ofstream(scriptFile) << script;
  const std::string storeArg = (scratch / "prefs.sqlite").string(), scriptArg = scriptFile.string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(HOUSES_HEADLESS, HOUSES_HEADLESS, "--scene", "RealGame", "--script", scriptArg.c_str(),
            "--prefs", storeArg.c_str(), "--pref", "Quillmere.Tutorial.v1=1", "--seed", "1",
            "--quiet", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const fs::path store = scratch / "prefs.sqlite";
  std::string record;
  for (int i = 0; i < 600 && record.find("\"state\":3") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(store)) continue;
    engine::PlayerPrefs::Open(store);
    record = engine::PlayerPrefs::GetString(Quillmere::Recovered::HouseManager::SaveKey);
    engine::PlayerPrefs::Close();
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
  ASSERT_NE(record.find("\"state\":3"), std::string::npos) << record;

  const Json next = Run(FindHutScript(), 2);
  ASSERT_TRUE(next["ok"].get<bool>()) << next["error"];
}

}  // namespace
