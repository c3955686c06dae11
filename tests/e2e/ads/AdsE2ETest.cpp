// The ads of the shipped gameplay scene through the headless driver, with the default stand-in
// data and with the "no-fill" scenario.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless/HeadlessRun.h"
#include "platform/sdk/Journal.h"
#include "platform/sdk/StandInScreen.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using Json = nlohmann::json;

// A file that cannot be opened gives empty text, not an error here; the run then has no commands
// and the journal counts of the caller fail.
std::string ReadScript(const char* name) {
  std::ifstream in(std::string(BW_ADS_E2E_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the script in this process on an empty preference store and returns the parsed summary. A
// bad exit code is recorded with EXPECT, so the caller still gets the summary and can print it.
Json RunScript(const std::string& script, const char* scenario) {
  // The process id keeps test processes that run side by side out of each other's store. Clearing
  // the directory first drops whatever an interrupted run with the same id left behind.
  const auto scratch =
      std::filesystem::temp_directory_path() / ("bw-ads-e2e-" + std::to_string(::getpid()));
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  headless::HeadlessOptions o;
  o.scene = "RealGame";
  o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
  o.scriptText = script;
  o.seed = 1;
  o.quiet = true;
  o.journal = true;
  o.sdkScenario = scenario;
  o.prefsFile = (scratch / "prefs.sqlite").string();
  std::ostringstream console;
  const headless::RunOutcome r = headless::RunHeadless(o, console);
  EXPECT_EQ(r.exitCode, 0) << r.error;
  std::filesystem::remove_all(scratch);
  return Json::parse(r.summary);
}

// Counts journal entries by exact name; the comparison adds 1 or 0. The summary is const, and
// nlohmann's const operator[] requires the key to exist, so the summary needs sdkJournal and each
// entry a name.
size_t Count(const Json& summary, const char* name) {
  size_t n = 0;
  for (const Json& e : summary["sdkJournal"]) n += e["name"] == name;
  return n;
}

TEST(AdsE2E, TheDefaultDataShowsTheBannerPaysAHouseAndHoldsTheGameForTheTimedInterstitial) {
  const Json summary = RunScript(ReadScript("Ads.script"), "default");
  EXPECT_EQ(summary["errors"], 0) << summary.dump(2);
  EXPECT_EQ(Count(summary, "ShowBanner"), 1u);
  EXPECT_TRUE(sdk::StandInScreen::Instance().AnyVisible("max", "banner"));
  for (const sdk::ShownView& v : sdk::StandInScreen::Instance().Views())
    EXPECT_TRUE(v.kind != "banner" || v.position == "TopCenter") << v.position;  // the ad bar
  EXPECT_EQ(Count(summary, "ShowRewardedAd"), 1u);
  EXPECT_EQ(Count(summary, "OnRewardedAdReceivedRewardEvent"), 1u);
  EXPECT_EQ(Count(summary, "ShowInterstitial"), 1u);
  EXPECT_EQ(Count(summary, "OnInterstitialAdHiddenEvent"), 1u);
  EXPECT_EQ(summary["timeScale"], 1);  // given back after the ad
  // Written as an implication: entries of another kind pass, and a callback passes if it came from
  // the worker thread.
  for (const Json& e : summary["sdkJournal"])
    EXPECT_TRUE(e["kind"] != "callback" || e["thread"] == "worker") << e.dump();
}

TEST(AdsE2E, WithoutFillTheGamePlaysOnWithoutAdsAndWithoutAStall) {
  const Json summary = RunScript(ReadScript("NoFill.script"), "no-fill");
  EXPECT_EQ(summary["errors"], 0) << summary.dump(2);
  EXPECT_EQ(Count(summary, "ShowRewardedAd"), 0u);
  EXPECT_EQ(Count(summary, "ShowInterstitial"), 0u);
  // A lower bound, since the number of attempts depends on how long the script runs.
  EXPECT_GE(Count(summary, "OnInterstitialAdLoadFailedEvent"), 3u);  // retried with back-off
  EXPECT_EQ(summary["timeScale"], 1);
  EXPECT_FALSE(sdk::StandInScreen::Instance().FullScreen());
}

}  // namespace
