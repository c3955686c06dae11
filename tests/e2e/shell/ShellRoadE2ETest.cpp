// The player's road through the app shell under the headless driver, on the shipped scenes: the
// first run's privacy panel, the splash, the main menu with its first-run coins, the settings
// switches, and PLAY through the loading screen into the gameplay scene; a second start goes
// straight to the splash. Waits are in real seconds: a full-screen ad holds scaled time while the
// shell runs on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRun.h"
#include "platform/device/Device.h"

namespace {

class ShellRoad : public ::testing::Test {
 protected:
  ShellRoad()
      : scratch(std::filesystem::temp_directory_path() /
                ("bw-shell-road-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    engine::Device::ResetForTests();
  }
  ~ShellRoad() override {
    engine::Device::ResetForTests();  // the exit test's quit must not end the next run
    std::filesystem::remove_all(scratch);
  }

  // Every run of a test shares one preference store, as two starts of the app on one device do.
  headless::RunOutcome Run(const std::string& script, const char* sdkScenario = "default") const {
    headless::HeadlessOptions o;  // the launch scene, as the app starts
    o.sdkScenario = sdkScenario;
    o.journal = true;
    o.scriptText = script;
    o.seed = 1;
    o.quiet = true;
    o.prefsFile = (scratch / "prefs.sqlite").string();
    std::ostringstream console;
    return headless::RunHeadless(o, console);
  }

  std::filesystem::path scratch;
};

size_t JournalCount(const headless::RunOutcome& run, const char* name) {
  const nlohmann::json summary = nlohmann::json::parse(run.summary);
  size_t n = 0;
  for (const auto& e : summary["sdkJournal"]) n += e["name"] == name;
  return n;
}

constexpr const char* kPrivacy = "/LaunchCanvas/PrivacyPanel";
constexpr const char* kSplash = "/LaunchCanvas/Splash";

TEST_F(ShellRoad, AFirstTimePlayerGoesFromThePrivacyPanelIntoTheGameAndBackThroughThePauseMenu) {
  const std::string script =
      std::string() +
      "wait 0.5rs\n"
      "expect " +
      kPrivacy +
      " active true\n"
      "expect " +
      kSplash +
      " active false\n"
      "expect /AudioManager#AudioSource clip \"@audio/music_launch_loop\"\n"
      "click " +
      kPrivacy +
      "/Card/OkButton\n"
      "expect " +
      kSplash +
      " active true\n"
      "expect " +
      kPrivacy +
      " active false\n"
      "wait 2.5rs\n"
      "expect " +
      kSplash +
      "/Bar/Fill#Image fillAmount 0.5 within 0.02\n"
      "wait 2.6rs\n"
      // The menu, its music and the first run's 500 coins.
      "expect /MenuCanvas/Panels/MainMenuPanel active true\n"
      "expect /MenuCanvas/CoinPlate/Amount#Text text \"500\"\n"
      "expect /AudioManager#AudioSource clip \"@audio/music_menu_loop\"\n"
      "wait 1rs\n"
      // SETTINGS goes through the loading screen's 4.25 s; the music switch mutes the music.
      "click /MenuCanvas/Panels/MainMenuPanel/Buttons/Settings\n"
      "wait 2rs\n"
      "expect /MenuCanvas/LoadingScreen active true\n"
      "wait 2.5rs\n"
      "expect /MenuCanvas/LoadingScreen active false\n"
      "wait 1rs\n"  // the main menu's outro, then the settings' intro
      "expect /MenuCanvas/Panels/SettingsPanel active true\n"
      "click /MenuCanvas/Panels/SettingsPanel/Card/Music/Switch\n"
      "expect /MenuCanvas/Panels/SettingsPanel/Card/Music/Switch/Off active true\n"
      "expect /AudioManager#AudioSource mute true\n"
      "click /MenuCanvas/Panels/SettingsPanel/Card/Music/Switch\n"
      "expect /AudioManager#AudioSource mute false\n"
      "click /MenuCanvas/Panels/SettingsPanel/Card/Back\n"
      "wait 1rs\n"
      "expect /MenuCanvas/Panels/MainMenuPanel active true\n"
      "expect /MenuCanvas/Panels/SettingsPanel active false\n"
      // PLAY: at least 6.75 s of loading, then the gameplay scene with its music.
      "click /MenuCanvas/Panels/MainMenuPanel/Buttons/Play\n"
      "wait 6.5rs\n"
      "expect /MenuCanvas/LoadingScreen/Percent#Text text \"95%\"\n"
      "wait 0.4rs\n"
      "expect /Mama active true\n"
      "expect /AudioManager#AudioSource clip \"@audio/music_day_loop\"\n"
      // A first run of the game starts with the tutorial's welcome.
      "wait until /HUD/SafeArea/Tutorial#TutorialManager index 0 timeout 2\n"
      "expect /HUD/SafeArea/Tutorial/Bubble/Panel active true\n"
      "expect /HUD/SafeArea/Tutorial/Bubble/Panel/Button/Label#Text text \"Yes!\"\n"
      "hold W\n"
      "wait 1rs\n"
      "release W\n"
      // Back through the pause menu: the game stops, saves and the menu scene comes back.
      "click /HUD/SafeArea/PauseButton\n"
      "wait 0.5rs\n"
      "expect /HUD/PauseMenu/View active true\n"
      "click /HUD/PauseMenu/View/Card/HomeButton\n"
      "wait 2rs\n"
      "expect /MenuCanvas/Panels/MainMenuPanel active true\n"
      "expect /AudioManager#AudioSource clip \"@audio/music_menu_loop\"\n";
  const headless::RunOutcome first = Run(script);
  ASSERT_EQ(first.exitCode, 0) << first.error;
  // The settings button's panel ad (panel 1: a MAX interstitial by the default remote values).
  EXPECT_GE(JournalCount(first, "ShowInterstitial"), 1u);

  // The second start skips the privacy panel and keeps the coins without a second grant.
  const headless::RunOutcome second =
      Run(std::string() +
          "wait 0.5rs\n"
          "expect " +
          kPrivacy +
          " active false\n"
          "expect " +
          kSplash +
          " active true\n"
          "wait 5.5rs\n"
          "expect /MenuCanvas/CoinPlate/Amount#Text text \"500\"\n");
  ASSERT_EQ(second.exitCode, 0) << second.error;
}

TEST_F(ShellRoad, ExitAsksFirstAndYesQuitsTheApp) {
  const headless::RunOutcome run =
      Run("call /Launch#FirstPrivacyPanel Okbutton\n"
          "wait 6.5rs\n"
          "click /MenuCanvas/Panels/MainMenuPanel/Buttons/Exit\n"  // straight to the question
          "wait 1rs\n"
          "expect /MenuCanvas/Panels/ExitPanel active true\n"
          "click /MenuCanvas/Panels/ExitPanel/Card/No\n"
          "wait 1rs\n"
          "expect /MenuCanvas/Panels/MainMenuPanel active true\n"
          "click /MenuCanvas/Panels/MainMenuPanel/Buttons/Exit\n"
          "wait 1rs\n"
          "click /MenuCanvas/Panels/ExitPanel/Card/Yes\n"
          "wait 0.1rs\n");
  ASSERT_EQ(run.exitCode, 0) << run.error;
  EXPECT_NE(run.summary.find("\"quitRequested\": true"), std::string::npos) << run.summary;
}

TEST_F(ShellRoad, TheConsentFormShowsOverTheLaunchSceneWhileConsentIsRequired) {
  const headless::RunOutcome run = Run("wait 3rs\n", "consent-required");
  ASSERT_EQ(run.exitCode, 0) << run.error;
  EXPECT_EQ(JournalCount(run, "RequestConsentInfoUpdate"), 1u);
  EXPECT_EQ(JournalCount(run, "ConsentForm.Show"), 1u);  // answered with consent: not again
  EXPECT_EQ(JournalCount(Run("wait 3rs\n", "default"), "ConsentForm.Show"), 0u);
}

}  // namespace
