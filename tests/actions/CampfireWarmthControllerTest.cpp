// The campfire in a small world built in code: the real family with its pups, a HUD canvas with
// the bar, the label and the warning line, and a sound bank whose two cues are silent clips
// named after their slots, so the null audio device's record tells which cue sounded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actions/CampfireWarmthController.h"
#include "core/AudioEvent.h"
#include "core/FireConfig.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/family/FamilyTestScene.h"

namespace {

using namespace Quillmere;
using namespace Quillmere::Recovered;
using engine::ui::Image;
using engine::ui::Text;
using Fire = CampfireWarmthController;

// One simulated frame. Time tolerances below are written in multiples of it, so 2 * kDt allows
// about 0.033 s.
constexpr float kDt = 1.0f / 60;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The active sound bank with the campfire's two cues, on a throw-away preference store.
class CueSounds {
 public:
  // The preference store is opened and emptied before the bank is built, so no setting saved
  // earlier is there for the sounds to find.
  CueSounds() {
    Sfx::ResetStaticState();
    // The process id separates test runs going on side by side, and the counter separates the
    // scenes within one run. A loop that builds six scenes would otherwise reopen the same file
    // name six times.
    prefsFile = std::filesystem::temp_directory_path() /
                ("bw-campfire-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                 ".sqlite");
    engine::PlayerPrefs::Open(prefsFile);
    engine::PlayerPrefs::DeleteAll();
    bank = std::make_unique<SfxLibrary>();
    SfxLibrary::SetActive(bank.get());
    bank->uiHint = &Sound("uiHint");
    bank->stgFail = &Sound("stgFail");
  }
  // Taken down in an order that matters: the active pointer is cleared while the bank still
  // exists, and the store is closed before its file is removed.
  ~CueSounds() {
    SfxLibrary::SetActive(nullptr);
    // The bank's slots point at events held in the vector below. Members are destroyed in reverse
    // order of declaration, so without this reset the events would go first and the bank would
    // outlive what it points at.
    bank.reset();
    Sfx::ResetStaticState();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefsFile);
  }
  CueSounds(const CueSounds&) = delete;
  CueSounds& operator=(const CueSounds&) = delete;

  std::unique_ptr<SfxLibrary> bank;

 private:
  // Builds an event with a single silent clip, whose name is what the device's record shows later.
  // Both objects sit behind unique_ptr, so the returned reference stays good when a later call
  // makes the vectors grow.
  AudioEvent& Sound(const std::string& clipName) {
    clips.push_back(engine::AudioClip::Create(clipName, 1000, 1, std::vector<float>(100, 0.0f)));
    sounds.push_back(std::make_unique<AudioEvent>());
    sounds.back()->clips.emplace_back(clips.back().get());
    return *sounds.back();
  }
  std::filesystem::path prefsFile;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  // Declared after the clips so that it is destroyed before them: each event holds a pointer to
  // its clip.
  std::vector<std::unique_ptr<AudioEvent>> sounds;
  static inline int counter = 0;
};

// Each switch turned off leaves the matching references of the campfire unset, to show how it
// copes without them.
struct CampfireOptions {
  bool withConfig = true;
  bool withHud = true;
  bool withFamily = true;
};

// The family world with a campfire in it. The campfire object is built inactive and woken by
// Light(), after the test has tuned its record.
class CampfireScene {
 public:
  explicit CampfireScene(CampfireOptions options = {}) {
    configName = "test/FireConfig" + std::to_string(counter++);
    // The record is created even when withConfig is false and is then simply not attached, so
    // tests can write to it in either case.
    config = &engine::Assets::Create<FireConfig>(configName);
    engine::World& world = family.world;
    engine::GameObject& campfire = world.CreateObject("Campfire", false);
    fire = &campfire.AddComponent<Fire>();
    if (options.withConfig) fire->config = config;
    if (options.withFamily) fire->family = family.family;
    // Without the HUD, fill, label and warning stay null, so such a scene must not use them or
    // call WarningShown().
    if (options.withHud) {
      engine::GameObject& hud = world.CreateObject("HUD");
      hud.AddComponent<engine::ui::Canvas>();
      fill = &Element(hud, "TemperatureFill").AddComponent<Image>();
      label = &Element(hud, "TemperatureLabel").AddComponent<Text>();
      warning = &Element(hud, "WarningLine").AddComponent<Text>();
      fire->meterFillImage = fill;
      fire->meterLabel = label;
      fire->warningText = warning;
    }
  }
  ~CampfireScene() { engine::Assets::Unload(configName); }
  CampfireScene(const CampfireScene&) = delete;
  CampfireScene& operator=(const CampfireScene&) = delete;

  void Light() { fire->GetGameObject().SetActive(true); }
  // Steps the world once with both the scaled and the unscaled frame time. At scale 0 the frame
  // still runs, but its scaled time is zero. The scale is set anew each time, so a paused frame
  // does not affect the next one.
  void Frame(float timeScale = 1) {
    engine::Time::SetScale(timeScale);
    family.world.StepWith(kDt * timeScale, kDt);
  }
  // The length is in unscaled seconds: Run(10, 0) makes 600 frames in which no game time passes.
  void Run(float seconds, float timeScale = 1) {
    // Rounded rather than cut off, because dividing by a float 1/60 can land just under a whole
    // number and cost a frame.
    const int frames = int(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) Frame(timeScale);
  }

  // Clip names in the order the device recorded them. Nothing here clears the record, so tests
  // compare against everything played since the scene was built.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& r : family.world.GetSystem<engine::AudioSystem>().GetNullDevice()->Played())
      names.emplace_back(r.clip);
    return names;
  }
  bool WarningShown() const { return warning->GetGameObject().ActiveSelf(); }
  // The warm flag as the pups hold it: every visible pup agrees with the family.
  bool PupsWarm() const {
    // An empty pool also gives true, so the answer only means something while pups are visible.
    bool all = true;
    for (const auto& pup : family.pool->Active()) all = all && pup->Warm();
    return all;
  }

  CueSounds sounds;  // before the world, so the world's voices go first
  familytest::FamilyTestScene family;
  FireConfig* config = nullptr;
  Fire* fire = nullptr;
  Image* fill = nullptr;
  Text* label = nullptr;
  Text* warning = nullptr;

 private:
  engine::GameObject& Element(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = family.world.CreateObject(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    go.AddComponent<engine::ui::RectTransform>();
    return go;
  }
  std::string configName;
  static inline int counter = 0;
};

// Compares exactly, with no tolerance. The tests set the bar's colour against the controller's own
// constants, so even a slightly blended shade counts as different.
bool SameColor(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// ---------------------------------------------------------------- the fire left alone

TEST(CampfireDecay, WithTheDefaultsTheFamilyTurnsColdAfter25SecondsAndTheFireGoesOutAfter150) {
  CampfireScene scene;
  scene.Light();
  Fire& fire = *scene.fire;
  ASSERT_EQ(scene.family.family->VisiblePups(), 3) << "the first report initialises the family";
  EXPECT_EQ(fire.CurrentLevel(), 30);
  EXPECT_EQ(scene.label->text, "Temperature 30%");
  EXPECT_FALSE(scene.WarningShown());
  EXPECT_TRUE(SameColor(scene.fill->color, Fire::kWarmColor));
  EXPECT_EQ(scene.fill->type, engine::ui::ImageType::Filled);
  EXPECT_EQ(scene.fill->fillMethod, engine::ui::FillMethod::Horizontal);
  EXPECT_EQ(scene.fill->fillOrigin, engine::ui::FillOrigin::LeftOrBottom);
  // Level 30 out of 100.
  EXPECT_FLOAT_EQ(scene.fill->fillAmount, 0.3f);

  // Frame by frame: when the state changes, and the family's flag with it.
  std::vector<std::pair<int32_t, float>> changes;
  int32_t state = fire.WarningState();
  // Negative until the family's flag is first seen cold.
  float coldFlagAt = -1;
  // Runs about ten seconds past the expected end, so a further change of state after the fire is
  // out would be caught as well.
  for (int frame = 1; frame <= int(160 / kDt); ++frame) {
    scene.Frame();
    const float now = frame * kDt;
    // The assignment inside the call records the new state and also makes it the one the next
    // frame is compared with, so each change is stored once.
    if (fire.WarningState() != state) changes.emplace_back(state = fire.WarningState(), now);
    if (coldFlagAt < 0 && !scene.family.family->FireWarm()) coldFlagAt = now;
    if (frame == int(26 / kDt)) {
      EXPECT_EQ(scene.warning->text, Fire::kColdLine);
      EXPECT_TRUE(SameColor(scene.fill->color, Fire::kColdColor));
      EXPECT_FALSE(scene.PupsWarm());
      EXPECT_EQ(scene.label->text, "Temperature 25%");  // 24.8 rounds up
    }
  }
  // Exactly two changes, warm to cold and cold to out: the state must not flicker around a
  // threshold. The level sinks 0.2 a second, so (30 - 25) / 0.2 gives 25 s and 30 / 0.2 gives 150
  // s.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].first, Fire::Cold);
  EXPECT_NEAR(changes[0].second, 25.0f, 2 * kDt);
  // The tolerance is far smaller than a frame, so the flag and the state have to change in the
  // same frame.
  EXPECT_NEAR(coldFlagAt, changes[0].second, 1e-4f);
  EXPECT_EQ(changes[1].first, Fire::Out);
  EXPECT_NEAR(changes[1].second, 150.0f, 2 * kDt);

  EXPECT_EQ(fire.CurrentLevel(), 0.0f) << "decay stops at exactly zero";
  EXPECT_FALSE(fire.IsFamilyWarm());
  // One cue for each step down: uiHint on turning cold, stgFail on going out.
  EXPECT_EQ(scene.Played(), (std::vector<std::string>{"uiHint", "stgFail"}));
  EXPECT_EQ(scene.warning->text, Fire::kOutLine);
  EXPECT_TRUE(scene.WarningShown());
  EXPECT_FALSE(scene.fill->Enabled()) << "the bar is hidden while the fire is out";
  EXPECT_TRUE(SameColor(scene.fill->color, Fire::kOutColor));
  EXPECT_EQ(scene.label->text, "Temperature 0%");
}

TEST(CampfireDecay, PupsLoseHealthOnlyWhileTheFireIsCold) {
  CampfireScene scene;
  scene.config->startLevel = 25.05f;  // cold a quarter of a second in
  scene.Light();
  scene.Run(10);
  ASSERT_FALSE(scene.family.family->FireWarm());
  const auto& pups = scene.family.pool->Active();
  ASSERT_EQ(pups.size(), 3u);
  const float coldHealth = pups[0]->Health01();
  EXPECT_LT(coldHealth, 1.0f);

  scene.fire->AddBurnedWoodPiece();  // 24.x + 8: warm again
  ASSERT_TRUE(scene.family.family->FireWarm());
  EXPECT_TRUE(scene.PupsWarm());
  // The wood brings about 23.05 up to 31.05, and these ten seconds take off 2. The fire ends near
  // 29, still above 25, so cold cannot drain any health here.
  scene.Run(10);
  EXPECT_FLOAT_EQ(pups[0]->Health01(), coldHealth) << "warm and not yet starving";
}

TEST(CampfireDecay, TheColdFlagIsSentOnTheCrossingNotEveryFrame) {
  CampfireScene scene;
  // One frame takes off about 0.0033, which leaves 24.998: warm when lit, cold after the first
  // frame.
  scene.config->startLevel = 25.001f;
  scene.Light();
  scene.Frame();
  ASSERT_FALSE(scene.fire->IsFamilyWarm());
  ASSERT_FALSE(scene.family.family->FireWarm());
  // Anyone else may set the family's flag; the campfire only speaks again at the next crossing.
  scene.family.family->SetFireWarmth(true);
  scene.Run(2);
  EXPECT_TRUE(scene.family.family->FireWarm());
  EXPECT_EQ(scene.Played(), std::vector<std::string>{"uiHint"});
}

TEST(CampfireDecay, NothingSinksWhileTheGameIsPaused) {
  CampfireScene scene;
  scene.Light();
  // 600 frames with no scaled time; decay that used the unscaled time would lose 2 here.
  scene.Run(10, 0);
  EXPECT_EQ(scene.fire->CurrentLevel(), 30.0f);
  scene.Run(1, 1);
  EXPECT_NEAR(scene.fire->CurrentLevel(), 29.8f, 1e-3f);
}

TEST(CampfireDecay, DecayTooSlowToSeeInOneFrameStillAddsUp) {
  struct Case {
    float start, rate;
  };
  // At 100 one frame's step of these is below a millionth of the level, so it is never taken on
  // its own.
  for (const Case c : {Case{100, 0.003f}, Case{100, 0.0001f}, Case{40, 0.0012f}}) {
    // No HUD or family is needed, since only the level is read.
    CampfireScene scene({.withHud = false, .withFamily = false});
    scene.config->startLevel = c.start;
    // At 0.0001 a second one frame is worth about 0.0000017, less than half the gap between
    // neighbouring floats near 100. Subtracting it directly would leave the level at 100 for good,
    // so small steps have to be saved up until they count.
    scene.config->decayPerSecDay = c.rate;
    scene.Light();
    scene.Run(100);
    const float expected = c.start - 100 * c.rate;
    // At most what is still owed: under a millionth of the level.
    EXPECT_NEAR(scene.fire->CurrentLevel(), expected, 1.5e-6f * c.start)
        << c.start << " at " << c.rate;
  }
}

TEST(CampfireDecay, AFireAHairAboveZeroStillGoesOut) {
  CampfireScene scene;
  // Less than a single frame's decay of about 0.0033, so the level has to stop at zero instead of
  // passing it. The fire is cold from the start and the first showing is silent, which leaves
  // stgFail as the only cue.
  scene.config->startLevel = 5e-7f;
  scene.Light();
  scene.Run(0.5f);
  EXPECT_EQ(scene.fire->CurrentLevel(), 0.0f);
  EXPECT_EQ(scene.fire->WarningState(), Fire::Out);
  EXPECT_EQ(scene.Played(), std::vector<std::string>{"stgFail"});
}

TEST(CampfireDecay, TheLabelIsRebuiltOnlyWhenTheWholePercentageChanges) {
  CampfireScene scene;
  scene.Light();
  // A marker that any rewrite of the label would wipe out.
  scene.label->text = "untouched";
  scene.Run(1);  // 30 -> 29.8: still 30 per cent
  EXPECT_EQ(scene.label->text, "untouched");
  EXPECT_EQ(scene.fire->DisplayedPercent(), 30);
  // 5.1 seconds in all bring the level to 28.98, which rounds up to 29.
  scene.Run(4.1f);  // below 29
  EXPECT_EQ(scene.label->text, "Temperature 29%");
}

// ---------------------------------------------------------------- thresholds and start levels

TEST(CampfireStart, StartLevelsAreClampedAndShownWithoutACue) {
  struct Case {
    float start;
    float level;
    int32_t state;
    bool warm;
    const char* label;
    bool barShown;
    const char* line;  // nullptr: hidden
  };
  // The edges: exactly 25 still counts as warm, while 24.999 is cold although its label also reads
  // 25%. Rounding up keeps 0.01 at 1%, so 0% and the hidden bar are left to a fire that is really
  // out.
  for (const Case c : {
           Case{30, 30, Fire::Warm, true, "Temperature 30%", true, nullptr},
           Case{25, 25, Fire::Warm, true, "Temperature 25%", true, nullptr},
           Case{24.999f, 24.999f, Fire::Cold, false, "Temperature 25%", true, Fire::kColdLine},
           Case{0.01f, 0.01f, Fire::Cold, false, "Temperature 1%", true, Fire::kColdLine},
           Case{150, 100, Fire::Warm, true, "Temperature 100%", true, nullptr},
           Case{-5, 0, Fire::Out, false, "Temperature 0%", false, Fire::kOutLine},
       }) {
    CampfireScene scene;
    scene.config->startLevel = c.start;
    scene.Light();
    const Fire& fire = *scene.fire;
    EXPECT_FLOAT_EQ(fire.CurrentLevel(), c.level) << c.start;
    EXPECT_EQ(fire.WarningState(), c.state) << c.start;
    EXPECT_EQ(fire.IsFamilyWarm(), c.warm) << c.start;
    EXPECT_EQ(scene.family.family->FireWarm(), c.warm) << c.start << ": the family is told";
    EXPECT_EQ(scene.label->text, c.label) << c.start;
    EXPECT_EQ(scene.fill->Enabled(), c.barShown) << c.start;
    EXPECT_EQ(scene.WarningShown(), c.line != nullptr) << c.start;
    if (c.line) {
      EXPECT_EQ(scene.warning->text, c.line) << c.start;
    }
    scene.Frame(0);  // the sounds of the creation step reach the device; no decay yet
    EXPECT_TRUE(scene.Played().empty()) << c.start << ": the first showing plays nothing";
  }
}

// ---------------------------------------------------------------- wood and restore

TEST(CampfireWood, APieceOnADeadFireShowsEightPerCentColdWithoutACue) {
  CampfireScene scene;
  scene.config->startLevel = 0.5f;  // out two and a half seconds in
  scene.Light();
  scene.Run(3);
  ASSERT_EQ(scene.fire->WarningState(), Fire::Out);
  // The fire began below 25, so it was cold from the first showing and there was no crossing to
  // sound uiHint.
  ASSERT_EQ(scene.Played(), std::vector<std::string>{"stgFail"});

  scene.fire->AddBurnedWoodPiece();
  // Exactly 8: the time spent out leaves no decay to be taken from the new wood.
  EXPECT_EQ(scene.fire->CurrentLevel(), 8.0f);
  EXPECT_EQ(scene.label->text, "Temperature 8%");
  EXPECT_TRUE(scene.fill->Enabled());
  EXPECT_FLOAT_EQ(scene.fill->fillAmount, 0.08f);
  EXPECT_TRUE(SameColor(scene.fill->color, Fire::kColdColor));
  EXPECT_EQ(scene.fire->WarningState(), Fire::Cold);
  EXPECT_EQ(scene.warning->text, Fire::kColdLine);
  EXPECT_FALSE(scene.fire->IsFamilyWarm());
  EXPECT_FALSE(scene.family.family->FireWarm());
  // Sounds reach the device when the world steps, so without this frame a wrongly played cue would
  // go unnoticed.
  scene.Frame();
  EXPECT_EQ(scene.Played(), std::vector<std::string>{"stgFail"}) << "getting better is silent";
}

TEST(CampfireWood, PiecesAddTheirShareUpToTheTop) {
  CampfireScene scene;
  scene.config->startLevel = 90;
  scene.Light();
  scene.fire->AddBurnedWoodPiece();
  EXPECT_EQ(scene.fire->CurrentLevel(), 98.0f);
  scene.fire->AddBurnedWoodPiece();
  // 98 + 8 would be 106; the level stops at 100.
  EXPECT_EQ(scene.fire->CurrentLevel(), 100.0f);
  scene.label->text = "untouched";
  scene.fire->AddBurnedWoodPiece();  // nothing to add at the top
  EXPECT_EQ(scene.fire->CurrentLevel(), 100.0f);
  EXPECT_EQ(scene.label->text, "untouched");

  scene.config->levelPerPiece = -8;  // counts as nothing
  scene.fire->RestoreLevel(50);
  scene.fire->AddBurnedWoodPiece();
  EXPECT_EQ(scene.fire->CurrentLevel(), 50.0f);
}

TEST(CampfireRestore, ASavedLevelIsClampedAndShownAfreshAndOneThatIsNotFiniteIsIgnored) {
  struct Case {
    float saved;
    float level;  // NaN: unchanged
  };
  // NaN as the expected level marks the inputs that must be ignored. The infinities belong with
  // them and are not clamped to the ends of the range, unlike 150 and -20.
  for (const Case c : {Case{kNaN, kNaN}, Case{kInf, kNaN}, Case{-kInf, kNaN}, Case{150, 100},
                       Case{-20, 0}, Case{26, 26}}) {
    CampfireScene scene;
    scene.Light();
    // Moves the level to about 29.8, so that an ignored restore can be told from one that fell
    // back to the start level of 30.
    scene.Run(1);
    const float before = scene.fire->CurrentLevel();
    // The family's flag and the label disagree with the fire; a restore puts both right.
    scene.family.family->SetFireWarmth(false);
    scene.label->text = "untouched";
    scene.fire->RestoreLevel(c.saved);
    if (std::isnan(c.level)) {
      EXPECT_EQ(scene.fire->CurrentLevel(), before) << c.saved;
      EXPECT_EQ(scene.label->text, "untouched") << c.saved;
      EXPECT_FALSE(scene.family.family->FireWarm()) << c.saved;
      continue;
    }
    EXPECT_EQ(scene.fire->CurrentLevel(), c.level) << c.saved;
    const bool warm = c.level >= 25;
    EXPECT_EQ(scene.family.family->FireWarm(), warm) << c.saved << ": the flag is sent again";
    // The expected levels are whole numbers, so the cast agrees with the label's rounding up.
    EXPECT_EQ(scene.label->text, "Temperature " + std::to_string(int(c.level)) + "%") << c.saved;
    scene.Frame();
    EXPECT_TRUE(scene.Played().empty()) << c.saved << ": a restore plays no cue";
  }
}

// ---------------------------------------------------------------- missing pieces

TEST(CampfireMissing, WithoutAUsableRecordTheCampfireSaysSoAndStaysOut) {
  // Two ways to have no usable record: none attached at all, or one attached whose maxLevel is 0.
  for (const bool withRecord : {false, true}) {
    CampfireScene scene({.withConfig = withRecord});
    scene.config->maxLevel = 0;
    scene.label->text = "untouched";
    scene.Light();
    Fire& fire = *scene.fire;
    EXPECT_TRUE(engine::Log::Contains("Campfire warmth needs a valid FireConfig.")) << withRecord;
    EXPECT_FALSE(fire.Enabled());
    // Being disabled does not stop direct calls, so both of these must leave the level alone by
    // themselves.
    fire.AddBurnedWoodPiece();
    fire.RestoreLevel(50);
    scene.Run(1);
    EXPECT_EQ(fire.CurrentLevel(), 0.0f);
    // Must be a plain 0 even when maxLevel is 0, where dividing level by maximum would give NaN.
    EXPECT_EQ(fire.NormalizedLevel(), 0.0f);
    EXPECT_EQ(fire.WarningState(), -1) << "nothing shown";
    EXPECT_EQ(scene.label->text, "untouched");
    EXPECT_TRUE(scene.family.family->FireWarm()) << "no flag sent: the family keeps its default";
    fire.SetEnabled(true);  // switched on by hand, it still has nothing to work with
    scene.Run(1);
    EXPECT_EQ(fire.CurrentLevel(), 0.0f);
  }
}

TEST(CampfireMissing, WithoutHudOrFamilyTheLevelStillRunsItsCourse) {
  CampfireScene scene({.withHud = false, .withFamily = false});
  // Cold after 2.5 seconds and at 24.9 after three; one piece then lifts it to 32.9, warm again.
  scene.config->startLevel = 25.5f;
  scene.Light();
  scene.Run(3);
  EXPECT_EQ(scene.fire->WarningState(), Fire::Cold);
  EXPECT_FALSE(scene.fire->IsFamilyWarm());
  scene.fire->AddBurnedWoodPiece();
  EXPECT_TRUE(scene.fire->IsFamilyWarm());
  EXPECT_EQ(scene.Played(), std::vector<std::string>{"uiHint"});
}

TEST(CampfireMissing, WithoutASoundBankTheFireGoesOutSilently) {
  CampfireScene scene;
  // Only the active pointer is cleared, before the fire is lit. The bank itself still belongs to
  // the scene and is freed with it.
  SfxLibrary::SetActive(nullptr);
  // Burns out after one second, well within the two that are run.
  scene.config->startLevel = 0.2f;
  scene.Light();
  scene.Run(2);
  EXPECT_EQ(scene.fire->WarningState(), Fire::Out);
  EXPECT_TRUE(scene.Played().empty());
}

}  // namespace
