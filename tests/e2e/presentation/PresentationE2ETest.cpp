// The gameplay scene's presentation end to end: the shipped road through the driver (pause and
// resume, the morning and evening music, the crackle by the fire), the family readout's labels
// on the shipped scene, and leaving to the menu scene with both records saved before the load
// and the app's music given back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRun.h"
#include "economy/HouseManager.h"
#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "family/PupRuntimePool.h"
#include "family/RecoveredDayNightController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/PauseMenu.h"
#include "presentation/PupFamilyHud.h"
#include "shell/AudioManager.h"
#include "tests/support/ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace Quillmere::Recovered;

// A file that can't be opened gives an empty string rather than an error, so a wrong path shows up
// only in whatever the text is used for.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The directory name carries the process id, so test processes running side by side don't share
// stores. Within one process the tests reuse the name, which is why it is emptied both before and
// after each test.
class PresentationE2E : public ::testing::Test {
 protected:
  PresentationE2E() {
    scratch = fs::temp_directory_path() / ("bw-presentation-e2e-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  ~PresentationE2E() override { fs::remove_all(scratch); }

  // Keeps the order of the summary, so a target dumped twice gives its earlier state at index 0
  // and its later one at index 1. A target never dumped gives an empty array.
  static Json Dumps(const Json& summary, const std::string& target) {
    Json found = Json::array();
    for (const Json& d : summary["dumps"])
      if (d["target"] == target) found.push_back(d["state"]);
    return found;
  }

  fs::path scratch;
};

TEST_F(PresentationE2E, TheShippedRoadPausesResumesAndPlaysTheMusicOfTheDay) {
  headless::HeadlessOptions o;
  o.scene = "RealGame";
  o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
  o.scriptText = ReadText(fs::path(PRESENTATION_SCRIPT_DIR) / "GameScene.script");
  o.prefsFile = (scratch / "prefs.sqlite").string();
  o.seed = 1;
  o.quiet = true;
  std::ostringstream console;
  const headless::RunOutcome r = headless::RunHeadless(o, console);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  const Json summary = Json::parse(r.summary);

  // The script has to dump the day controller exactly twice; equal day times in the two dumps show
  // that the clock did not move between them.
  const Json days = Dumps(summary, "/DayCycle#RecoveredDayNightController");
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0]["fields"]["dayTime"], days[1]["fields"]["dayTime"])
      << "time stands still behind the pause card";

  const Json sounds = Dumps(summary, "sounds").at(0);
  // Minus one stands for "not heard yet". The check for a negative value below keeps only the
  // first start of each track, so a later repeat can't disturb the order being tested.
  float morningAt = -1, eveningAt = -1;
  bool crackleByTheFire = false;
  for (const Json& s : sounds) {
    const std::string clip = s["clip"];
    if (clip == "music_day_loop" && morningAt < 0) morningAt = s["time"];
    if (clip == "music_evening_loop" && eveningAt < 0) eveningAt = s["time"];
    if (clip == "fire_crackle_loop") {
      const Json& p = s["position"];
      // Assigned rather than accumulated, so the last crackle record decides. It must lie within 1
      // of x = 0 and of z = 4; the height is not looked at.
      crackleByTheFire = s["group"] == "World" && std::abs(p[0].get<float>()) < 1 &&
                         std::abs(p[2].get<float>() - 4) < 1;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (clip.rfind("music_", 0) == 0) {
      EXPECT_EQ(s["group"], "Music") << s;
    }
  }
  EXPECT_GE(morningAt, 0) << sounds;
  // With the morning at 0 or later, this also proves that the evening track was heard, since an
  // unheard one would still be at -1.
  EXPECT_GT(eveningAt, morningAt) << sounds;
  EXPECT_TRUE(crackleByTheFire) << sounds;
}

TEST_F(PresentationE2E, TheFamilyReadoutShowsTheHappyShareAndTheWholeFamily) {
  ASSERT_TRUE(engine::PlayerPrefs::Open(scratch / "readout.sqlite"));
  {
    // The world lives in an inner block so that it is destroyed while the store is still open.
    engine::World world;
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    for (int i = 0; i < 30; ++i) world.StepWith(1.0f / 30, 1.0f / 30);
    auto* family = world.FindFirstObjectByType<FamilyRuntimeManager>();
    auto* hud = world.FindFirstObjectByType<PupFamilyHud>();
    ASSERT_NE(family, nullptr);
    ASSERT_NE(hud, nullptr);
    auto label = [&](engine::Ref<engine::ui::Text>& text) { return text->text; };

    // Eight pups make shares that fall on half percents, which puts the rounding to the test.
    family->SetTotalPups(8, 8);
    world.StepWith(1.0f / 30, 1.0f / 30);
    const auto& pups = family->Pool()->Active();
    ASSERT_EQ(pups.size(), 8u);
    const struct {
      int happy;
      const char *happyText, *angryText;
    } cases[] = {{0, "Happy 0%", "Angry 100%"},
                 {1, "Happy 12%", "Angry 88%"},
                 {3, "Happy 38%", "Angry 62%"},
                 {8, "Happy 100%", "Angry 0%"}};
    for (const auto& c : cases) {
      for (int i = 0; i < 8; ++i) {
        const std::string needs = i < c.happy ? R"({"happiness01": 0.9, "health01": 1})"
                                              : R"({"happiness01": 0.2, "health01": 1})";
        // Writes the needs straight into the pup's fields through the type registry. No world step
        // follows before the refresh, so the readout sees exactly these values.
        engine::ReadFieldsFromJson(needs, [&](engine::FieldVisitor& v) {
          engine::TypeRegistry::VisitFields(*pups[size_t(i)].Get(), v);
        });
      }
      hud->Refresh();
      EXPECT_EQ(label(hud->happyText), c.happyText);
      EXPECT_EQ(label(hud->angryText), c.angryText);
      // The bar takes the exact share, not the rounded text: one happy pup fills 0.125 while the
      // label says 12%.
      EXPECT_FLOAT_EQ(hud->happyFill->fillAmount, float(c.happy) / 8);
    }

    // A family of 1000 with only 64 pups shown: both labels must count against the whole family,
    // not the visible pups.
    family->SetTotalPups(1000, 64);
    world.StepWith(1.0f / 30, 1.0f / 30);
    const auto& many = family->Pool()->Active();
    ASSERT_EQ(many.size(), 64u);
    for (int i = 0; i < 10; ++i) many[size_t(i)]->Feed(false);
    // Three seconds of frames, with no direct refresh this time: the readout has to pick up the
    // ten fed pups by itself.
    for (int i = 0; i < 90; ++i) world.StepWith(1.0f / 30, 1.0f / 30);
    ASSERT_EQ(family->FedCount(), 10);
    EXPECT_EQ(label(hud->totalPupsText), "Pups: 1000");
    EXPECT_EQ(label(hud->fedPupsText), "Fed: 10/1000");
  }
  engine::PlayerPrefs::Close();
}

TEST_F(PresentationE2E, GoingHomeSavesProgressAndHousesBeforeTheMenuLoadsAndItsMusicPlays) {
  ASSERT_TRUE(engine::PlayerPrefs::Open(scratch / "leave.sqlite"));
  {
    engine::World world;
    // The app's audio manager comes first, as the launch scene brings it, and stays.
    ASSERT_TRUE(world.LoadScene("Persistent")) << world.LastSceneError();
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    for (int i = 0; i < 60; ++i) world.StepWith(1.0f / 30, 1.0f / 30);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    // This pointer is used again after the menu has loaded, so it relies on the audio manager
    // outliving the gameplay scene.
    engine::AudioSource* appMusic = AudioManager::Instance()->MusicSource();
    ASSERT_NE(appMusic, nullptr);
    EXPECT_TRUE(appMusic->IsPaused()) << "the menu music is paused while the game scene lives";

    auto* menu = world.FindFirstObjectByType<Quillmere::UI::PauseMenu>();
    ASSERT_NE(menu, nullptr);
    menu->pauseButton->onClick.Raise();
    ASSERT_TRUE(menu->IsPaused());

    // Clears whatever the first two seconds may have saved. No frame runs between here and the key
    // checks, so only the clicks on the home button can bring the records back.
    engine::PlayerPrefs::DeleteKey(RecoveredDayNightController::ProgressKey);
    engine::PlayerPrefs::DeleteKey(HouseManager::SaveKey);
    std::string loaded;
    // Each loaded scene adds its name and a semicolon, so a double load would read
    // "MainMenu;MainMenu;".
    auto counted =
        world.sceneLoaded.Connect([&](const std::string& name) { loaded += name + ";"; });
    engine::ui::Button* home = world.FindObjectByPath("/HUD/PauseMenu/View/Card/HomeButton")
                                   ->GetComponent<engine::ui::Button>();
    home->onClick.Raise();
    // A second click before the next frame must not start a second load.
    home->onClick.Raise();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(RecoveredDayNightController::ProgressKey))
        << "the progress is saved before the load";
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(HouseManager::SaveKey)) << "and the houses";
    // The click itself loads nothing; the scene changes in the frames stepped below.
    EXPECT_EQ(loaded, "");
    // The game is still paused, so the first time step is zero and only the second advances:
    // leaving must not depend on game time.
    world.StepWith(0, 1.0f / 30);
    world.StepWith(0, 1.0f / 30);
    EXPECT_EQ(loaded, "MainMenu;");
    EXPECT_EQ(world.FindFirstObjectByType<Quillmere::UI::PauseMenu>(), nullptr);
    // The time scale is read statically, not from a scene object, so a pause left in force would
    // carry over into the menu.
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1);
    EXPECT_TRUE(appMusic->IsPlaying());
    EXPECT_FALSE(appMusic->IsPaused()) << "the menu has its music back";
  }
  engine::PlayerPrefs::Close();
}

}  // namespace
