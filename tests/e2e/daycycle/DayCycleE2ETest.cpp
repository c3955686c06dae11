// The gameplay scene's day under the headless driver, in-process: a whole day through morning,
// afternoon and evening to bedtime, the scripted sleep click once Mama sleeps, day 2 with the
// family doubled, and a second run on the same store that resumes where the first stopped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRun.h"
#include "family/ProgressSnapshot.h"
#include "family/RecoveredDayNightController.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadScript(const std::string& name) {
  std::ifstream in(std::string(DAYCYCLE_SCRIPT_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DayCycleE2E : public ::testing::Test {
 protected:
  DayCycleE2E() {
    scratch = fs::temp_directory_path() / ("bw-daycycle-e2e-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  ~DayCycleE2E() override { fs::remove_all(scratch); }

  // One run of the driver on this test's store; its summary, parsed.
  Json Run(const std::string& script, uint32_t seed) {
    headless::HeadlessOptions o;
    o.scene = "RealGame";
    o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
    o.scriptText = script;
    o.prefsFile = (scratch / "prefs.sqlite").string();
    o.seed = seed;
    o.quiet = true;
    std::ostringstream console;
    const headless::RunOutcome outcome = headless::RunHeadless(o, console);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
    return Json::parse(outcome.summary);
  }

  // The fields of the dump of `target` (the last one the run took).
  static Json Fields(const Json& summary, const std::string& target) {
    Json found;
    for (const Json& d : summary["dumps"])
      if (d["target"] == target) found = d["state"]["fields"];
    return found;
  }

  fs::path scratch;
};

TEST_F(DayCycleE2E, AWholeDayANightAndTheNextRunResumingIt) {
  const Json first = Run(ReadScript("FirstDay.script"), 1);
  ASSERT_TRUE(first["ok"].get<bool>()) << first["error"];
  EXPECT_EQ(first["warnings"], 0);
  EXPECT_EQ(first["errors"], 0);

  const Json second = Run(ReadScript("Resume.script"), 2);
  ASSERT_TRUE(second["ok"].get<bool>()) << second["error"];
  EXPECT_EQ(second["warnings"], 0);

  // The second run begins with what the first ended with, one frame on.
  const std::string cycle = "/DayCycle#RecoveredDayNightController";
  const std::string fire = "/World/CampfireSpot/Campfire#CampfireWarmthController";
  const std::string family = "/Family#FamilyRuntimeManager";
  EXPECT_EQ(Fields(second, cycle)["day"], Fields(first, cycle)["day"]);
  EXPECT_NEAR(Fields(second, cycle)["dayTime"].get<float>(),
              Fields(first, cycle)["dayTime"].get<float>(), 0.05f);
  EXPECT_EQ(Fields(second, family)["totalPups"], Fields(first, family)["totalPups"]);
  EXPECT_EQ(Fields(second, family)["lastGrowthDay"], 2);
  EXPECT_NEAR(Fields(second, fire)["level"].get<float>(), Fields(first, fire)["level"].get<float>(),
              0.05f);
}

// Leaving the scene by a load rather than a quit: the save on disable still finds the campfire
// and the family, so the seconds since the last autosave are kept.
TEST_F(DayCycleE2E, UnloadingTheSceneKeepsTheSecondsSinceTheLastAutosave) {
  using Quillmere::Recovered::ProgressSnapshot;
  using Quillmere::Recovered::RecoveredDayNightController;
  ASSERT_TRUE(engine::PlayerPrefs::Open(scratch / "unload.sqlite"));
  auto storedDayTime = [] {
    const auto read = ProgressSnapshot::FromJson(
        engine::PlayerPrefs::GetString(RecoveredDayNightController::ProgressKey));
    EXPECT_EQ(read.status, Quillmere::Recovered::ProgressReadResult::Status::Record)
        << read.failure;
    return read.record.dayTime;
  };
  {
    engine::World world;
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    const auto* cycle = world.FindFirstObjectByType<RecoveredDayNightController>();
    ASSERT_NE(cycle, nullptr);
    constexpr float kDt = 1.0f / 60;
    auto play = [&](float seconds) {
      for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) world.StepWith(kDt, kDt);
    };
    play(RecoveredDayNightController::SaveIntervalSeconds + 0.5f);
    const float autosaved = storedDayTime();
    ASSERT_GT(autosaved, 9.0f);
    play(8);
    const float leftAt = cycle->DayTime();
    ASSERT_GE(leftAt - autosaved, 8.0f) << "no autosave in between";
    world.UnloadScene(*world.ActiveScene());
    EXPECT_NEAR(storedDayTime(), leftAt, 1e-3f) << "the last 8 s are in the record";
  }
  engine::PlayerPrefs::Close();
}

TEST_F(DayCycleE2E, AnyComponentOrderStartsTheSameMorning) {
  const std::string script = R"(
wait 1
expect /DayCycle#RecoveredDayNightController ready true
expect /DayCycle#RecoveredDayNightController day 1
expect /HUD/SafeArea/Clock/Label#Text text "Day 1  -  05:00 until sleep"
expect /Family#FamilyRuntimeManager totalPups 3
expect /HUD/SafeArea/SleepButton active false
expect /HUD/DayCaption active false
expect /HUD/ScreenFader#CanvasGroup blocksRaycasts false
)";
  for (uint32_t seed : {4u, 11u, 2024u}) {
    fs::remove_all(scratch / "prefs.sqlite");
    const Json run = Run(script, seed);
    EXPECT_TRUE(run["ok"].get<bool>()) << seed << ": " << run["error"];
    EXPECT_EQ(run["warnings"], 0) << seed;
  }
}

TEST_F(DayCycleE2E, EveryVisiblePupGetsItsNeedsBackWhateverTheComponentOrder) {
  const std::string pups = R"(
dump /Family/PupPool/Pup_00#PupRuntimeActor
dump /Family/PupPool/Pup_01#PupRuntimeActor
dump /Family/PupPool/Pup_02#PupRuntimeActor
)";
  // A minute of the first day, then quitting; the next runs stop the clock to look.
  const Json first =
      Run("wait 60s\nset /Family/PupPool/Pup_02#PupRuntimeActor Fed true\nwait 1\n" + pups, 1);
  ASSERT_TRUE(first["ok"].get<bool>()) << first["error"];
  for (uint32_t seed : {3u, 8u, 21u}) {
    const Json next = Run("timescale 0\nwait 1\n" + pups, seed);
    ASSERT_TRUE(next["ok"].get<bool>()) << seed << ": " << next["error"];
    for (int i = 0; i < 3; ++i) {
      const std::string target = "/Family/PupPool/Pup_0" + std::to_string(i) + "#PupRuntimeActor";
      const Json before = Fields(first, target), after = Fields(next, target);
      for (const char* need : {"hunger01", "happiness01", "health01"})
        EXPECT_NEAR(after[need].get<float>(), before[need].get<float>(), 1e-4f)
            << seed << " " << target << " " << need;
      EXPECT_EQ(after["Fed"], before["Fed"]) << seed << " " << target;
    }
    EXPECT_TRUE(Fields(next, "/Family/PupPool/Pup_02#PupRuntimeActor")["Fed"].get<bool>());
  }
}

}  // namespace
