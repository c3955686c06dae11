// Each screen of the app shell as the window draws it, from scripted runs of the shipped scenes
// starting at the launch scene: the privacy panel, the splash, the main menu, the settings, the
// loading screen and the gameplay scene behind it. Each run writes its last frame as a PNG.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/desktop/DesktopRun.h"
#include "platform/render/RgbaImage.h"
#include "tests/platform/window/PixelProbe.h"

namespace windowtest {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::render::RgbaImage;

class ShellScreens : public testing::Test {
 protected:
  ShellScreens()
      : folder(std::filesystem::temp_directory_path() /
               ("bw-shell-shots-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
  }
  ~ShellScreens() override { std::filesystem::remove_all(folder); }

  // A first run of the app (a fresh preference store) up to the end of `script`, at 640 x 360.
  RgbaImage Shot(const std::string& name, const std::string& script) {
    desktop::DesktopOptions o;
    o.run.quiet = true;
    o.run.prefsFile = (folder / (name + ".sqlite")).string();
    o.run.scriptText = script;
    o.screenshot = (folder / (name + ".png")).string();
    o.width = 640;
    o.height = 360;
    std::ostringstream console;
    EXPECT_EQ(desktop::RunDesktop(o, console), 0) << name << ": " << console.str();
    return engine::render::ReadPng(*o.screenshot);
  }

  std::filesystem::path folder;
};

// Colours as the scenes author them (0..255), sampled beside the buttons' captions.
const Vec3 kGreenButton(0x5F, 0xA0, 0x52);
const Vec3 kBarFill(0xF2, 0xB2, 0x4C);

void ExpectColour(const RgbaImage& shot, Vec2 at, Vec3 colour, const char* what) {
  const Vec3 seen = Average(shot, at, 2);
  EXPECT_NEAR(seen.r, colour.r, 20) << what;
  EXPECT_NEAR(seen.g, colour.g, 20) << what;
  EXPECT_NEAR(seen.b, colour.b, 20) << what;
}

TEST_F(ShellScreens, EveryScreenFromTheLaunchSceneIntoTheGameIsDrawn) {
  const std::string accept = "wait 0.5s\nclick /LaunchCanvas/PrivacyPanel/Card/OkButton\n";
  const std::string toMenu = accept + "wait 6s\n";

  const RgbaImage privacy = Shot("privacy", "wait 0.5s\n");
  ExpectColour(privacy, {340, 87}, kGreenButton, "the privacy panel's OK button");

  const RgbaImage splash = Shot("splash", accept + "wait 3.8s\n");
  ExpectColour(splash, {200, 40}, kBarFill, "the splash's bar, three quarters full");

  const RgbaImage menu = Shot("menu", toMenu);
  ExpectColour(menu, {245, 227}, kGreenButton, "the main menu's PLAY button");

  const RgbaImage settings = Shot(
      "settings", toMenu + "click /MenuCanvas/Panels/MainMenuPanel/Buttons/Settings\nwait 5.5s\n");
  ExpectColour(settings, {353, 237}, kGreenButton, "the music switch, on");

  const std::string play = toMenu + "click /MenuCanvas/Panels/MainMenuPanel/Buttons/Play\n";
  const RgbaImage loading = Shot("loading", play + "wait 3s\n");
  ExpectColour(loading, {170, 60}, kBarFill, "the loading screen's bar");

  const RgbaImage game = Shot("game", play + "wait 8s\n");
  std::set<int> colours;
  for (int y = 0; y < game.height; y += 3)
    for (int x = 0; x < game.width; x += 3) {
      const engine::render::Rgba c = game.At(x, y);
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  EXPECT_GT(colours.size(), 30u) << "the gameplay scene's world is drawn";
  const Vec3 where = Average(game, {170, 60}, 2);
  EXPECT_GT(std::abs(where.r - kBarFill.r) + std::abs(where.g - kBarFill.g), 40)
      << "the loading screen has gone";
}

}  // namespace
}  // namespace windowtest
