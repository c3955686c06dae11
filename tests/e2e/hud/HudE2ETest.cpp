// The gameplay HUD through the headless driver: the shipped scene fits its safe area and takes
// touches on its controls, and a panel hung under the HUD by a later part animates in and out
// on script commands while the game is paused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRun.h"
#include "tests/platform/engine/TestData.h"
#include "tests/support/ReturningPlayer.h"

namespace {

headless::RunOutcome RunScript(const std::string& scene, const std::string& script,
                               const std::filesystem::path& scratch,
                               const std::string& dataDir = {}) {
  headless::HeadlessOptions o;
  o.scene = scene;
  o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
  o.scriptText = script;
  o.seed = 1;
  o.quiet = true;
  o.prefsFile = (scratch / "prefs.sqlite").string();
  if (!dataDir.empty()) o.dataDir = dataDir;
  std::ostringstream console;
  return headless::RunHeadless(o, console);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HudE2E, TheGameplaySceneHasItsHudFittedAndItsControlsAnswerTouches) {
  const auto scratch =
      std::filesystem::temp_directory_path() / ("bw-hud-e2e-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  // The default headless screen, 1280 x 720, is all safe: only the gap under the (hidden) ad
  // bar is kept clear. The sprint button's centre, (500, 140) canvas units, is (333, 93) pixels.
  const auto r = RunScript("RealGame", R"(
wait 2
expect /HUD/SafeArea#RectTransform anchorMax [1, 1]
expect /HUD/SafeArea#RectTransform sizeDelta [0, -12]
expect /HUD/AdBar active false
expect /HUD/ShotButton active false
expect /HUD/Joystick#OnScreenJoystick enabled true
expect /HUD/SafeArea/CoinPlate/Amount#Text text "50"
timescale 0
touch begin 3 333 93
wait 0.1rs
expect /HUD/SprintButton#ActionButton held true
expect /HUD/SprintButton scale [0.9, 0.9, 0.9] within 0.001
touch end 3 333 93
wait 0.3rs
expect /HUD/SprintButton#ActionButton held false
expect /HUD/SprintButton scale [1, 1, 1] within 0.001
)",
                           scratch);
  EXPECT_EQ(r.exitCode, 0) << r.error << "\n" << r.summary;
  std::filesystem::remove_all(scratch);
}

TEST(HudE2E, APanelUnderTheSafeAreaAnimatesInAndOutOnDriverCommandsWhilePaused) {
  enginetest::TempData data;
  data.Write("scenes/HudPanels.json", R"({"objects": [], "includeFolder": "HudPanels"})");
  data.Write("scenes/HudPanels/20-hud.json",
             ReadFile(std::filesystem::path(BRINDLEWICK_DATA_DIR) / "scenes/RealGame/20-hud.json"));
  data.Write("scenes/HudPanels/90-shop.json", R"({"objects": [
    {"name": "ShopPanel", "parent": "/HUD/SafeArea", "active": false,
     "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [900, 600]}},
       {"type": "CanvasGroup"},
       {"type": "Image", "fields": {"color": "#2B2118"}},
       {"type": "UIPanelAnimator", "fields": {
         "randomDirection": false,
         "animatedItems": ["./Title#RectTransform", "./Card#RectTransform"],
         "loopAnimations": [{"target": "./Card#RectTransform", "animationType": "Pulse"}]}}],
     "children": [
       {"name": "Title", "components": [
         {"type": "RectTransform", "fields": {"anchoredPosition": [0, 220], "sizeDelta": [600, 80]}},
         {"type": "Text", "fields": {"text": "SHOP"}}]},
       {"name": "Card", "components": [
         {"type": "RectTransform", "fields": {"anchoredPosition": [0, -40], "sizeDelta": [300, 300]}},
         {"type": "Image"}]}]}
  ]})");

  // The intro of two elements takes 0.35 + 0.04 s, the outro 0.22 + 0.02 s, on real time. The
  // title leaves 40 units down; the card, which pulses while shown, is put back where its loop
  // found it when the hidden panel stops its loops.
  const auto r = RunScript("HudPanels", R"(
timescale 0
call /HUD/SafeArea/ShopPanel#UIPanelAnimator PlayIntro
expect /HUD/SafeArea/ShopPanel active true
expect /HUD/SafeArea/ShopPanel#CanvasGroup interactable false
expect /HUD/SafeArea/ShopPanel/Card#RectTransform anchoredPosition [0, -120]
wait 0.5rs
expect /HUD/SafeArea/ShopPanel#CanvasGroup interactable true
expect /HUD/SafeArea/ShopPanel#CanvasGroup alpha 1 within 0.0001
expect /HUD/SafeArea/ShopPanel/Title#RectTransform anchoredPosition [0, 220]
wait 0.3rs
call /HUD/SafeArea/ShopPanel#UIPanelAnimator PlayOutro
expect /HUD/SafeArea/ShopPanel#CanvasGroup interactable false
expect /HUD/SafeArea/ShopPanel/Card scale [1, 1, 1] within 0.0001
wait 0.3rs
expect /HUD/SafeArea/ShopPanel active false
expect /HUD/SafeArea/ShopPanel/Title#RectTransform anchoredPosition [0, 180] within 0.001
expect /HUD/SafeArea/ShopPanel/Title scale [0.92, 0.92, 0.92] within 0.0001
)",
                           data.root, data.root.string());
  EXPECT_EQ(r.exitCode, 0) << r.error << "\n" << r.summary;
}

}  // namespace
