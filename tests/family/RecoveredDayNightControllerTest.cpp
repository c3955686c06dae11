// The day cycle through the engine and the preference store: start-up and its record, the clock,
// bedtime and the sleep button, the sleep transition, the saves and what the next run restores.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "family/PupRuntimeActor.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "tests/family/DayCycleTestScene.h"

namespace daycycletest {
namespace {

using Json = nlohmann::ordered_json;
using State = MamaRuntimeController::MamaState;

// The largest day an int32_t can hold. A night slept on this day has nowhere to count to, which
// TheDayNumberStopsAtItsLargestValue relies on.
constexpr int32_t kMaxDay = std::numeric_limits<int32_t>::max();

// Builds a stored record through ProgressSnapshot's own ToJson, so it has the format the game
// writes. Fields not passed in, such as the version, keep the snapshot's defaults; records with a
// wrong version or a wrong type are therefore written out as raw JSON in the tests that need them.
std::string Record(int32_t day, float dayTime, bool bedtime, const std::string& totalPups,
                   float temperature, std::vector<PupSnapshot> pups = {}) {
  ProgressSnapshot s;
  s.day = day;
  s.dayTime = dayTime;
  s.bedtime = bedtime;
  s.totalPups = totalPups;
  s.temperature = temperature;
  s.pups = std::move(pups);
  return s.ToJson();
}

// Parses into ordered_json, which keeps keys in the order they were written;
// TheRecordKeepsItsKeysInOrder depends on that. Text that does not parse throws and so fails the
// calling test.
Json StoredRecord() {
  return Json::parse(TempPrefs::Record());
}

// Tests delete the key and then ask this, so a true answer means something has written the record
// since.
bool HasRecord() {
  return engine::PlayerPrefs::HasKey(Controller::ProgressKey);
}

// Compared with exact counts, so an unexpected extra warning fails a test just as a missing one
// does.
size_t Warnings() {
  return engine::Log::Count(engine::LogLevel::Warning);
}

// A day of three seconds (one per phase), so bedtime comes quickly.
void ShortDay(DayCycleConfig& c) {
  // Called before Begin in these tests. It leaves the fade and black times alone, so a test that
  // wants a quick night sets those itself.
  c.morningSec = c.afternoonSec = c.eveningSec = 1;
}

// GoogleTest builds a new fixture for each test, so each one gets its own TempPrefs. Tests that
// loop over cases share that one store and have to empty it themselves.
class DayCycleTest : public ::testing::Test {
 protected:
  // Belongs to the fixture, not to the test body, so it outlives the scenes a test creates,
  // including anything they write while being torn down.
  TempPrefs prefs;
};

// ---------------------------------------------------------------- start-up

TEST_F(DayCycleTest, WithoutARecordTheFirstMorningBegins) {
  DayCycleTestScene s;
  s.Begin();
  EXPECT_TRUE(s.controller->Ready());
  EXPECT_EQ(s.controller->Day(), 1);
  // The default day is 120 + 105 + 75 = 300 seconds, shown as 05:00 when none of it has passed.
  EXPECT_EQ(s.ClockText(), "Day 1  -  05:00 until sleep");
  EXPECT_EQ(Warnings(), 0u);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(s.TotalPups(), 3);
  // Signal 0 marks the start of a day; signal 1 comes at the end of the afternoon and signal 2 at
  // bedtime.
  EXPECT_EQ(s.Raised(0), 1);
  EXPECT_FALSE(HasRecord());  // start-up itself writes nothing
  // The fader is there, but clear and out of the way; the button and the caption wait.
  EXPECT_TRUE(s.fader->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.fader->alpha, 0);
  EXPECT_FALSE(s.fader->interactable);
  EXPECT_FALSE(s.fader->blocksRaycasts);
  EXPECT_FALSE(s.ButtonShown());
  EXPECT_FALSE(s.CaptionShown());
  EXPECT_EQ(s.Environment().ambientSkyColor, s.config->morning.ambientSky);
}

// Each case takes away one thing before Begin. The controller must then log its setup error,
// disable itself and leave both the scene and the stored record as they were.
TEST_F(DayCycleTest, MissingEssentialsLeaveTheDayCycleOffForGood) {
  const std::vector<std::pair<const char*, std::function<void(DayCycleTestScene&)>>> cases = {
      {"no config", [](DayCycleTestScene& s) { s.controller->config.Reset(); }},
      {"a day of no length",
       [](DayCycleTestScene& s) {
         s.config->morningSec = s.config->afternoonSec = s.config->eveningSec = 0;
       }},
      {"no family", [](DayCycleTestScene& s) { s.controller->family.Reset(); }},
      {"no Mama", [](DayCycleTestScene& s) { s.controller->mama.Reset(); }},
      {"Mama without a bed", [](DayCycleTestScene& s) { s.mama->bed.Reset(); }},
      {"no sleep button", [](DayCycleTestScene& s) { s.controller->sleepButton.Reset(); }},
      {"no fader", [](DayCycleTestScene& s) { s.controller->screenFader.Reset(); }},
  };
  for (const auto& [name, breakIt] : cases) {
    // The cases share the fixture's store, so it is emptied before the next record goes in.
    engine::PlayerPrefs::DeleteAll();
    // Day 5 with 20 pups differs from the scene's own start of day 1 with 3, so a restore that
    // happened anyway would show.
    TempPrefs::Store(Record(5, 100, false, "20", 50));
    const std::string stored = TempPrefs::Record();
    DayCycleTestScene s;
    breakIt(s);
    s.Begin();
    EXPECT_TRUE(engine::Log::Contains(Controller::kSetupError)) << name;
    EXPECT_FALSE(s.controller->Enabled()) << name;
    EXPECT_FALSE(s.controller->Ready()) << name;
    // Longer than the ten-second autosave interval. The pause and the quit that follow try two
    // more of the save triggers.
    s.Run(11);
    s.family.world.SendApplicationPause(true);
    s.family.world.Quit();
    EXPECT_EQ(s.ClockText(), "") << name;
    EXPECT_EQ(s.TotalPups(), 3) << name;             // nothing was restored
    EXPECT_EQ(TempPrefs::Record(), stored) << name;  // nor saved
    EXPECT_EQ(s.Raised(0), 0) << name;
  }
}

// Two kinds of rejection are told apart: text that can be read but holds unacceptable values, and
// text or field types that cannot be read. Both start the scene from its defaults, with one
// warning, and keep the old text for the first save to set aside.
TEST_F(DayCycleTest, RejectedRecordsStartFromSceneDefaultsAndAreKeptAside) {
  const std::string invalid = Controller::kInvalidProgressWarning;
  const std::string unreadable = Controller::kUnreadableProgressWarning;
  // Has no braces, so a case can add its own totalPups, close it with the field missing, or leave
  // it unclosed to make a parse error.
  const std::string valid = R"("version":1,"day":4,"dayTime":100,"bedtime":false,"temperature":50)";
  // The numbers sit just past a limit: 1e39 fits a double but not a float, 1e999 not even a
  // double, 9223372036854775808 is one more than the largest int64_t, and 3000000000 is beyond
  // int32_t. The NaN and -Infinity tokens are not standard JSON, yet they count as invalid values
  // here and not as unreadable text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"version":2,"day":4,"dayTime":100,"totalPups":"20","temperature":50})", invalid},
      {R"({"version":1,"day":0,"dayTime":100,"totalPups":"20","temperature":50})", invalid},
      {R"({"version":1,"day":4,"dayTime":NaN,"totalPups":"20","temperature":50})", invalid},
      {R"({"version":1,"day":4,"dayTime":null,"totalPups":"20","temperature":50})", invalid},
      {R"({"version":1,"day":4,"dayTime":1e39,"totalPups":"20","temperature":50})", invalid},
      {R"({"version":1,"day":4,"dayTime":100,"totalPups":"20","temperature":-Infinity})", invalid},
      {R"({"version":1,"day":4,"dayTime":100,"totalPups":"20","temperature":1e999})", invalid},
      {"{" + valid + R"(,"totalPups":"-1"})", invalid},
      {"{" + valid + R"(,"totalPups":""})", invalid},
      {"{" + valid + R"(,"totalPups":"abc"})", invalid},
      {"{" + valid + R"(,"totalPups":"9223372036854775808"})", invalid},
      {"{" + valid + "}", invalid},  // no family size at all
      {"null", invalid},
      {"[1, 2]", invalid},
      {"5", invalid},
      {"{" + valid, unreadable + "[json.exception.parse_error.101]"},
      {"", unreadable + "[json.exception.parse_error.101]"},
      {R"({"day":"four"})", unreadable + "field 'day': expected a whole number"},
      {R"({"day":3000000000})", unreadable + "field 'day': number out of range"},
  };
  for (const auto& [text, warning] : cases) {
    engine::PlayerPrefs::DeleteAll();
    TempPrefs::Store(text);
    DayCycleTestScene s;
    s.Begin();
    ASSERT_EQ(Warnings(), 1u) << text;
    const std::string& message = engine::Log::Entries().back().message;
    // Only the start of the message is compared, because a parse error goes on with the parser's
    // own details after its id.
    EXPECT_EQ(message.substr(0, warning.size()), warning) << text << "\n" << message;
    EXPECT_EQ(s.controller->Day(), 1) << text;
    EXPECT_EQ(s.controller->DayTime(), 0) << text;
    EXPECT_EQ(s.TotalPups(), 3) << text;
    // Zero restores shows that a rejected record is refused as a whole: its temperature does not
    // reach the campfire even where that value alone was fine.
    EXPECT_EQ(s.campfire->restores, 0) << text;
    EXPECT_EQ(TempPrefs::Record(), text) << text;  // untouched until the next save

    s.controller->SaveProgress();
    s.Frame();
    prefs.Reopen();  // what is on disk
    // The first save moves the rejected text to its own key before the new record takes its place,
    // so the player's old data is not lost.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Controller::RejectedProgressKey), text) << text;
    EXPECT_EQ(StoredRecord()["day"], 1) << text;
  }
}

// The preference store can hold a number under the key where text belongs. Such a record is
// rejected without being parsed, and its value is kept aside as text.
TEST_F(DayCycleTest, ARecordStoredUnderAnotherKindIsRejectedAndItsValueKeptAside) {
  const std::string warning =
      Controller::kUnreadableProgressWarning + std::string("it is not stored as text");
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] { engine::PlayerPrefs::SetInt(Controller::ProgressKey, 42); }, "42"},
      {[] { engine::PlayerPrefs::SetFloat(Controller::ProgressKey, 2.5f); }, "2.5"},
  };
  for (const auto& [store, keptAside] : cases) {
    engine::PlayerPrefs::DeleteAll();
    store();
    // Written out and reopened so that the controller meets the number as loaded from disk, which
    // also shows that the kind of the value survives the reload.
    engine::PlayerPrefs::Save();
    prefs.Reopen();
    // Clears what storing and reopening may have logged, so the count of one below concerns this
    // start alone.
    engine::Log::Clear();
    DayCycleTestScene s;
    s.Begin();
    ASSERT_EQ(Warnings(), 1u) << keptAside;
    EXPECT_EQ(engine::Log::Entries().back().message, warning);
    EXPECT_EQ(s.controller->Day(), 1);
    s.controller->SaveProgress();
    s.Frame();
    prefs.Reopen();
    EXPECT_EQ(engine::PlayerPrefs::GetString(Controller::RejectedProgressKey), keptAside);
    EXPECT_EQ(StoredRecord()["day"], 1);
  }
}

TEST_F(DayCycleTest, TheRejectedCopyIsWrittenOnceAndAValidRecordLeavesItAlone) {
  // Version 2 makes the record invalid, which leaves a rejected text waiting to be copied at the
  // next save.
  TempPrefs::Store("{\"version\":2}");
  {
    DayCycleTestScene s;
    s.Begin();
    s.controller->SaveProgress();
    // Stands in the place of the copy the first save made. If the second save copied again, this
    // text would be overwritten.
    engine::PlayerPrefs::SetString(Controller::RejectedProgressKey, "moved elsewhere");
    s.controller->SaveProgress();  // only the first save after the rejection copies it
  }
  // The first scene is gone by now, so whatever it saved while closing is part of what is read
  // back.
  prefs.Reopen();
  EXPECT_EQ(engine::PlayerPrefs::GetString(Controller::RejectedProgressKey), "moved elsewhere");
  // This run starts from the valid record the first one saved. It has nothing to reject, so its
  // save must not touch the old copy.
  DayCycleTestScene next;
  next.Begin();
  next.controller->SaveProgress();
  EXPECT_EQ(Warnings(), 0u);
  EXPECT_EQ(engine::PlayerPrefs::GetString(Controller::RejectedProgressKey), "moved elsewhere");
}

TEST_F(DayCycleTest, AFamilyBeyondThe32BitRangeIsRestoredExactly) {
  // 5000000000 is more than 4294967295, the most that 32 unsigned bits can hold. 55.5 has an exact
  // binary form, so the temperature can be compared with plain equality.
  TempPrefs::Store(Record(4, 100, false, "5000000000", 55.5f));
  DayCycleTestScene s({.poolSize = 64});
  s.Begin();
  EXPECT_EQ(Warnings(), 0u);
  EXPECT_EQ(s.controller->Day(), 4);
  EXPECT_EQ(s.controller->DayTime(), 100);
  EXPECT_EQ(s.TotalPups(), 5000000000);
  // The pool limits how many pups are shown, not how many are counted: 64 actors stand for the
  // whole family.
  EXPECT_EQ(s.VisiblePups(), 64);
  EXPECT_EQ(s.campfire->level, 55.5f);
  // 300 - 100 = 200 seconds are left, which is 3 minutes and 20 seconds.
  EXPECT_EQ(s.ClockText(), "Day 4  -  03:20 until sleep");
  s.controller->SaveProgress();
  // The count is stored as text, so no JSON reader can round it as a floating-point number.
  EXPECT_EQ(StoredRecord()["totalPups"], "5000000000");
  // Needs are saved per visible pup, so the list is as long as the pool allows and not as long as
  // the family.
  EXPECT_EQ(StoredRecord()["pups"].size(), 64u);
}

TEST_F(DayCycleTest, ASaveTakenAtBedtimeGoesBackToBedAndGrowsNothingUntilTheNightIsSlept) {
  struct Case {
    bool bedtime;
    float dayTime;
    float expectedTime;
  };
  // A record flagged as bedtime keeps its own time, 120, although the day has 300 seconds. One
  // without the flag but with a time past the end, 500, is cut to 300 and counts as bedtime too.
  for (const Case c : {Case{true, 120, 120}, Case{false, 500, 300}}) {
    engine::PlayerPrefs::DeleteAll();
    TempPrefs::Store(Record(2, c.dayTime, c.bedtime, "6", 40));
    DayCycleTestScene s;
    s.Begin();
    EXPECT_TRUE(s.controller->IsBedtime()) << c.dayTime;
    EXPECT_EQ(s.controller->DayTime(), c.expectedTime) << c.dayTime;
    EXPECT_EQ(s.ClockText(), "Day 2  -  Mama sleeping") << c.dayTime;
    EXPECT_EQ(s.mama->State(), State::GoingToBed) << c.dayTime;
    EXPECT_TRUE(s.family.family->Bedtime()) << c.dayTime;
    EXPECT_EQ(s.Environment().ambientSkyColor, s.config->night.ambientSky) << c.dayTime;
    // Restoring into bedtime still raises the bedtime signal, so its listeners learn of it as they
    // would in an ordinary evening.
    EXPECT_EQ(s.Raised(2), 1) << c.dayTime;
    EXPECT_TRUE(StoredRecord()["bedtime"].get<bool>()) << c.dayTime;  // bedtime saved again
    EXPECT_FALSE(s.ButtonShown()) << c.dayTime;
    ASSERT_TRUE(s.UntilMamaSleeps()) << c.dayTime;
    // The button follows Mama's state in the controller's update, so it takes a frame after she
    // falls asleep to appear.
    s.Frame();
    EXPECT_TRUE(s.ButtonShown()) << c.dayTime;
    // Time alone must not end the night: the family stays at 6 and the day at 2 until the button
    // is clicked.
    s.Run(2);
    EXPECT_EQ(s.TotalPups(), 6) << c.dayTime;
    EXPECT_EQ(s.controller->Day(), 2) << c.dayTime;
  }
}

// ---------------------------------------------------------------- the clock

TEST_F(DayCycleTest, TheClockRoundsTheSecondsLeftUp) {
  struct Case {
    int32_t day;
    float dayTime;  // of a 300 s day; negative: no record and a one-hour morning
    const char* text;
  };
  // The first case leaves 59.01 seconds, which round up to 60 and must carry into the minutes as
  // 01:00, not 00:60. With 0.4 seconds left the clock still says 00:01, so 00:00 does not show
  // while the day runs. 299.5 left gives a full 05:00 again, and 3600 gives 60:00 because minutes
  // do not turn into hours.
  for (const Case c :
       {Case{1, 240.99f, "Day 1  -  01:00 until sleep"},
        Case{1, 299.6f, "Day 1  -  00:01 until sleep"}, Case{3, 235, "Day 3  -  01:05 until sleep"},
        Case{12, 0.5f, "Day 12  -  05:00 until sleep"},
        Case{1, -1, "Day 1  -  60:00 until sleep"}}) {
    engine::PlayerPrefs::DeleteAll();
    // The negative time is a marker and is never stored; that case starts without a record.
    if (c.dayTime >= 0) TempPrefs::Store(Record(c.day, c.dayTime, false, "3", 30));
    DayCycleTestScene s;
    if (c.dayTime < 0) {
      // The whole hour goes into the morning and the other two phases have no length, which the
      // day must accept as long as the sum is positive.
      s.config->morningSec = 3600;
      s.config->afternoonSec = s.config->eveningSec = 0;
    }
    s.Begin();
    EXPECT_EQ(s.ClockText(), c.text);
  }
}

TEST_F(DayCycleTest, PausingStopsTheClockButNotTheAutosave) {
  DayCycleTestScene s;
  s.Begin();
  // Real time runs while the time scale is zero. After 9.8 seconds the ten-second autosave is
  // still due.
  s.Run(9.8f, /*scale=*/0);
  EXPECT_FALSE(HasRecord());
  EXPECT_EQ(s.controller->DayTime(), 0);
  // 10.1 seconds in all, just past the interval.
  s.Run(0.3f, 0);
  ASSERT_TRUE(HasRecord());
  EXPECT_EQ(StoredRecord()["dayTime"], 0);
  EXPECT_EQ(s.ClockText(), "Day 1  -  05:00 until sleep");
  // Removing the record makes the next autosave visible as its return.
  engine::PlayerPrefs::DeleteKey(Controller::ProgressKey);
  // 19.6 seconds in all, short of the second autosave at about 20; the 0.6 that follow take it
  // past.
  s.Run(9.5f, 0);
  EXPECT_FALSE(HasRecord());  // the next one comes ten seconds later
  s.Run(0.6f, 0);
  EXPECT_TRUE(HasRecord());
}

// Each trigger must save by itself and flush to disk. The run before it is kept shorter than the
// autosave interval, so the autosave cannot be what wrote the record.
TEST_F(DayCycleTest, EachSaveTriggerWritesTheRecord) {
  const std::vector<std::pair<const char*, std::function<void(DayCycleTestScene&)>>> triggers = {
      {"application pause",
       [](DayCycleTestScene& s) { s.family.world.SendApplicationPause(true); }},
      {"quit", [](DayCycleTestScene& s) { s.family.world.Quit(); }},
      {"disable", [](DayCycleTestScene& s) { s.controller->SetEnabled(false); }},
      {"by name",
       [](DayCycleTestScene& s) {
         // Calls the method through the type registry, which must know it under this exact name;
         // renaming the method breaks such calls.
         EXPECT_TRUE(engine::TypeRegistry::Call(*s.controller, "SaveProgress"));
       }},
  };
  for (const auto& [name, trigger] : triggers) {
    engine::PlayerPrefs::DeleteAll();
    DayCycleTestScene s;
    s.Begin();
    s.Run(2);
    engine::PlayerPrefs::DeleteKey(Controller::ProgressKey);
    s.family.world.SendApplicationPause(false);  // coming back saves nothing
    s.family.world.SendApplicationFocus(true);
    EXPECT_FALSE(HasRecord()) << name;
    // Changed after the last frame, so finding 27.25 in the record proves the save reads the
    // campfire at that moment and not a value remembered earlier.
    s.campfire->level = 27.25f;
    trigger(s);
    prefs.Reopen();  // flushed at once
    ASSERT_TRUE(HasRecord()) << name;
    // The clock moves in whole frames, so the time after two seconds is compared with some room.
    EXPECT_NEAR(StoredRecord()["dayTime"].get<float>(), 2, 0.05) << name;
    EXPECT_EQ(StoredRecord()["temperature"], 27.25) << name;
  }
}

// The campfire is not among the essentials: without it the cycle runs and restores, but every way
// of saving tried here writes nothing.
TEST_F(DayCycleTest, WithoutACampfireTheDayRunsButNothingIsKept) {
  TempPrefs::Store(Record(3, 10, false, "12", 70));
  DayCycleTestScene s({.campfire = false});
  // The restored time of 10 lies past this three-second day, so the run goes to bedtime.
  ShortDay(*s.config);
  s.Begin();
  EXPECT_EQ(s.controller->Day(), 3);  // the record still restores the day and the family
  EXPECT_EQ(s.TotalPups(), 12);
  // Empties the store after the restore, so a record found at the end could only have been written
  // by this run.
  engine::PlayerPrefs::DeleteAll();
  s.Run(12);  // bedtime (the restored time is past the short day) and an autosave
  s.family.world.SendApplicationPause(true);
  s.controller->SaveProgress();
  s.family.world.Quit();
  EXPECT_TRUE(s.controller->IsBedtime());
  EXPECT_FALSE(HasRecord());
}

// ---------------------------------------------------------------- bedtime and the night

TEST_F(DayCycleTest, TheSleepButtonWaitsUntilMamaIsAsleep) {
  // The distance gives Mama a real walk, so there is a stretch of bedtime in which she is not yet
  // asleep.
  DayCycleTestScene s({.bedDistance = 6});
  ShortDay(*s.config);
  s.Begin();
  s.Run(3.1f);
  ASSERT_TRUE(s.controller->IsBedtime());
  EXPECT_EQ(s.ClockText(), "Day 1  -  Mama sleeping");  // from the first frame of bedtime
  ASSERT_EQ(s.mama->State(), State::GoingToBed);
  EXPECT_FALSE(s.ButtonShown());
  s.controller->OnSleepClicked();  // a click that reaches the handler anyway
  s.Frame();
  // The handler checks Mama's state itself; hiding the button is not the only guard against an
  // early night.
  EXPECT_FALSE(s.controller->IsTransitioning());
  EXPECT_EQ(s.controller->Day(), 1);

  ASSERT_TRUE(s.UntilMamaSleeps());
  s.Frame();
  ASSERT_TRUE(s.ButtonShown());
  // The transition begins inside the click, without waiting for a frame, and the button is hidden
  // at once so that a second click cannot start another night.
  EXPECT_TRUE(s.button->Click());
  EXPECT_TRUE(s.controller->IsTransitioning());
  EXPECT_FALSE(s.ButtonShown());
}

TEST_F(DayCycleTest, TheSleepTransitionRunsOnRealTimeAndSavesTheNewDayOnBlack) {
  DayCycleTestScene s;
  ShortDay(*s.config);  // fades of 1 s, 1.2 s of black
  s.Begin();
  s.Run(3.1f);
  ASSERT_TRUE(s.UntilMamaSleeps());
  s.Frame();
  // Taken just before the click, so the check on black measures what this night alone adds.
  const int startedBefore = s.Raised(0);
  ASSERT_TRUE(s.button->Click());
  // The game is paused for the whole night: the fades run all the same.
  s.Run(0.5f, 0);
  EXPECT_NEAR(s.fader->alpha, 0.5f, 0.05f);
  EXPECT_TRUE(s.fader->blocksRaycasts);
  // 0.9 seconds in, the screen is almost black but the day must not have changed: the player would
  // see the jump.
  s.Run(0.4f, 0);
  EXPECT_EQ(s.controller->Day(), 1);
  EXPECT_TRUE(s.controller->IsBedtime());

  // 1.1 seconds in, past the one-second fade. The day change, the growth of the family and the
  // save all happen at this point, hidden by the black screen.
  s.Run(0.2f, 0);  // on black
  EXPECT_EQ(s.fader->alpha, 1);
  EXPECT_EQ(s.controller->Day(), 2);
  EXPECT_EQ(s.controller->DayTime(), 0);
  EXPECT_FALSE(s.controller->IsBedtime());
  // The night takes the family from 3 to 6; this comes with the day change, not with bedtime.
  EXPECT_EQ(s.TotalPups(), 6);
  EXPECT_FALSE(s.family.family->Bedtime());
  EXPECT_NE(s.mama->State(), State::Sleeping);
  for (const auto& pup : s.family.pool->Active()) EXPECT_FALSE(pup->Fed());
  EXPECT_EQ(s.Raised(0), startedBefore + 1);
  EXPECT_EQ(s.ClockText(), "Day 2  -  00:03 until sleep");
  EXPECT_TRUE(s.CaptionShown());
  EXPECT_EQ(s.caption->text, "Day 2");
  EXPECT_EQ(s.Environment().ambientSkyColor, s.config->morning.ambientSky);
  // Read while the screen is still black, which shows the new day is on record before the fade
  // back begins. Quitting during the rest of the night loses nothing.
  const Json saved = StoredRecord();
  EXPECT_EQ(saved["day"], 2);
  EXPECT_EQ(saved["dayTime"], 0);
  EXPECT_FALSE(saved["bedtime"].get<bool>());
  EXPECT_EQ(saved["totalPups"], "6");
  EXPECT_EQ(saved["pups"].size(), 6u);

  // The black lasts from 1.0 to 2.2 seconds after the click.
  s.Run(1.0f, 0);  // 2.1 s: still black
  EXPECT_EQ(s.fader->alpha, 1);
  EXPECT_TRUE(s.controller->IsTransitioning());
  // 2.7 seconds is the middle of the fade back, which runs from 2.2 to 3.2.
  s.Run(0.6f, 0);  // half-way back
  EXPECT_NEAR(s.fader->alpha, 0.5f, 0.1f);
  // 3.4 seconds, past the end of the fade: the overlay lets clicks through again and the caption
  // is gone.
  s.Run(0.7f, 0);
  EXPECT_FALSE(s.controller->IsTransitioning());
  EXPECT_EQ(s.fader->alpha, 0);
  EXPECT_FALSE(s.fader->blocksRaycasts);
  EXPECT_FALSE(s.CaptionShown());
  EXPECT_EQ(s.controller->DayTime(), 0);  // the clock stood still all night
  // With the transition over and the time scale back at 1, the clock moves again from zero.
  s.Run(1, 1);
  EXPECT_NEAR(s.controller->DayTime(), 1, 0.05f);
}

// The night's sound when the black ends (nothing without a bank), the new day's cue above Mama
// once the screen is clear, and no autosave while the night runs, however long it is black.
TEST_F(DayCycleTest, TheNightSoundsOnlyWithABankAndTheNewDayCueShowsAboveMama) {
  for (const bool withBank : {true, false}) {
    DayCycleTestScene s;
    ShortDay(*s.config);
    // Twelve seconds of black, longer than the ten-second autosave interval, so an autosave would
    // fall due within the night if it were not held back.
    s.config->blackMinSeconds = Controller::SaveIntervalSeconds + 2;
    // Sfx keeps static state, so it is reset before and after each case to stop one from affecting
    // the next.
    Quillmere::Sfx::ResetStaticState();
    // These two vectors own the clips and events that the bank and the director merely refer to.
    // Holding them by unique_ptr keeps their addresses fixed while the vectors grow.
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::vector<std::unique_ptr<Quillmere::AudioEvent>> sounds;
    // Makes a silent clip and an event around it, and returns a reference to the event. The clip's
    // name matters more than its content: it is what the played list is searched for later.
    auto sound = [&](const std::string& clip) {
      clips.push_back(engine::AudioClip::Create(clip, 1000, 1, std::vector<float>(100, 0.0f)));
      sounds.push_back(std::make_unique<Quillmere::AudioEvent>());
      sounds.back()->clips.emplace_back(clips.back().get());
      return engine::AssetRef<Quillmere::AudioEvent>(sounds.back().get());
    };
    Quillmere::SfxLibrary bank;
    bank.stgNightPasses = sound("night_passes");
    // The active bank is a static pointer to a local object, so it has to be set back to null
    // before this pass of the loop ends.
    Quillmere::SfxLibrary::SetActive(withBank ? &bank : nullptr);
    // The new day's cue is heard where it is shown.
    engine::GameObject& effects = s.family.world.CreateObject("Effects", false);
    // The object is created inactive and switched on once its cue sounds are in place, so the
    // director does not start without them.
    auto& director = effects.AddComponent<Quillmere::Recovered::GameplayVfxDirector>();
    director.cueSounds = {{Quillmere::Recovered::GameplayVfxCue::NewDay, {sound("new_day")}}};
    effects.SetActive(true);
    // The null device plays nothing but records each clip and its position, which is what the
    // checks at the end read.
    auto* device = s.family.world.GetSystem<engine::AudioSystem>().GetNullDevice();

    engine::PlayerPrefs::DeleteKey(Controller::ProgressKey);  // each case from the first morning
    s.Begin();
    s.Run(3.1f);
    ASSERT_TRUE(s.UntilMamaSleeps());
    s.Frame();
    ASSERT_TRUE(s.button->Click());
    s.Run(1.1f, 0);  // faded out: the new day is saved on black
    ASSERT_EQ(s.controller->Day(), 2);
    // Drops the record saved on black, so one that turns up during the next eleven seconds would
    // have to be an autosave.
    engine::PlayerPrefs::DeleteKey(Controller::ProgressKey);
    // About 12.1 seconds after the click; the black lasts until 13, so the night is still running.
    s.Run(Controller::SaveIntervalSeconds + 1, 0);
    EXPECT_TRUE(s.controller->IsTransitioning());
    EXPECT_FALSE(HasRecord()) << "no autosave during the night";
    // Cleared while still black, so what remains afterwards was played when the black ended or
    // later.
    device->ClearPlayed();
    ASSERT_TRUE(s.UntilTransitionEnds());
    s.Frame();

    std::vector<std::string> played;
    // A start far from the scene, so the distance check fails if the cue never sounded.
    Vec3 cueAt(-100.0f);
    for (const engine::AudioPlayRecord& r : device->Played()) {
      played.emplace_back(r.clip);
      if (r.clip == "new_day") cueAt = r.position;
    }
    // The cue belongs 0.8 units above Mama. She may have moved a little since it was placed, hence
    // the tolerance in the check.
    const Vec3 aboveMama = s.mama->GetTransform().Position() + Vec3(0, 0.8f, 0);
    EXPECT_LT(glm::distance(cueAt, aboveMama), 0.05f) << "a frame of her walk";
    EXPECT_EQ(std::count(played.begin(), played.end(), "night_passes"), withBank ? 1 : 0);
    Quillmere::SfxLibrary::SetActive(nullptr);
    Quillmere::Sfx::ResetStaticState();
  }
}

TEST_F(DayCycleTest, WithoutFadeOutOrBlackTheDayChangesAtTheClick) {
  DayCycleTestScene s;
  ShortDay(*s.config);
  // With no fade out and no black there is nothing to wait for, so the day change runs inside the
  // click itself, before another frame. Only the one-second fade back remains.
  s.config->fadeOutSeconds = 0;
  s.config->blackMinSeconds = 0;
  s.Begin();
  s.Run(3.1f);
  ASSERT_TRUE(s.UntilMamaSleeps());
  s.Frame();
  ASSERT_TRUE(s.button->Click());
  EXPECT_EQ(s.controller->Day(), 2);
  EXPECT_TRUE(s.CaptionShown());
  EXPECT_GT(s.fader->alpha, 0.95f);  // the fade back has taken its first step
  s.Run(0.5f);
  EXPECT_TRUE(s.controller->IsTransitioning());
  // 1.05 seconds in all, just past the fade back.
  s.Run(0.55f);
  EXPECT_FALSE(s.controller->IsTransitioning());
}

TEST_F(DayCycleTest, DisablingStopsTheNightAndEnablingListensToTheButtonAgain) {
  DayCycleTestScene s;
  ShortDay(*s.config);
  s.Begin();
  s.Run(3.1f);
  ASSERT_TRUE(s.UntilMamaSleeps());
  s.Frame();
  ASSERT_TRUE(s.button->Click());
  // Between 1.0 and 2.2 seconds after the click, so the day has already changed to 2 when the
  // cycle is disabled.
  s.Run(1.5f);  // on black, caption showing
  ASSERT_TRUE(s.CaptionShown());
  // Disabling in the middle of the black must leave nothing behind: a screen left dark and
  // blocking clicks would have no running transition to clear it.
  s.controller->SetEnabled(false);
  EXPECT_FALSE(s.controller->IsTransitioning());
  EXPECT_EQ(s.fader->alpha, 0);
  EXPECT_FALSE(s.fader->blocksRaycasts);
  EXPECT_FALSE(s.CaptionShown());
  s.Run(3);
  EXPECT_EQ(s.fader->alpha, 0);  // the stopped fade does not come back
  // Raises the event directly, past any check the button makes in Click, to show that the listener
  // itself has been removed.
  s.button->onClick.Raise();     // a disabled cycle does not listen
  EXPECT_FALSE(s.controller->IsTransitioning());

  // Enabled again, day 2 runs on to its bedtime and the button answers once more.
  s.controller->SetEnabled(true);
  // The day starts from zero here because the clock did not run while the cycle was disabled; 3.1
  // seconds bring it to bedtime.
  s.Run(3.1f);
  ASSERT_TRUE(s.controller->IsBedtime());
  ASSERT_TRUE(s.UntilMamaSleeps());
  s.Frame();
  ASSERT_TRUE(s.button->Click());
  EXPECT_TRUE(s.controller->IsTransitioning());
  ASSERT_TRUE(s.UntilTransitionEnds());
  EXPECT_EQ(s.controller->Day(), 3);
}

TEST_F(DayCycleTest, TheDayNumberStopsAtItsLargestValue) {
  // Already at bedtime on the last possible day, so sleeping is the next step.
  TempPrefs::Store(Record(kMaxDay, 0, true, "3", 30));
  {
    DayCycleTestScene s;
    ShortDay(*s.config);
    // With all three times at zero the whole night passes within the click, so its result can be
    // checked right after it.
    s.config->fadeOutSeconds = s.config->blackMinSeconds = s.config->fadeInSeconds = 0;
    s.Begin();
    ASSERT_TRUE(s.UntilMamaSleeps());
    s.Frame();
    ASSERT_TRUE(s.button->Click());
    // Adding one to the largest int32_t would be signed overflow, which is undefined in C++; the
    // number has to stay where it is.
    EXPECT_EQ(s.controller->Day(), kMaxDay);
    EXPECT_EQ(StoredRecord()["day"], kMaxDay);
  }
  prefs.Reopen();
  DayCycleTestScene next;
  next.Begin();
  // The largest day must also pass the checks at loading, or the record the game itself wrote
  // would be rejected.
  EXPECT_EQ(Warnings(), 0u);
  EXPECT_EQ(next.controller->Day(), kMaxDay);
}

TEST_F(DayCycleTest, TheThreeSignalsComeOncePerDayEach) {
  DayCycleTestScene s;
  ShortDay(*s.config);
  s.config->fadeOutSeconds = s.config->blackMinSeconds = s.config->fadeInSeconds = 0;
  s.Begin();
  EXPECT_EQ(s.Raised(0), 1);
  // Just short of the 2-second mark where the afternoon ends; the 0.1 that follow cross it.
  s.Run(1.95f);
  EXPECT_EQ(s.Raised(1), 0);
  s.Run(0.1f);  // the afternoon ends at 2 s
  EXPECT_EQ(s.Raised(1), 1);
  EXPECT_EQ(s.Raised(2), 0);
  s.Run(1.1f);
  EXPECT_EQ(s.Raised(1), 1);
  EXPECT_EQ(s.Raised(2), 1);
  ASSERT_TRUE(s.UntilMamaSleeps());
  s.Frame();
  ASSERT_TRUE(s.button->Click());
  // The second morning is signalled during the click because the fades have no length in this
  // test.
  EXPECT_EQ(s.Raised(0), 2);
  // Covers the whole second day and must add one evening and one bedtime signal, but no further
  // morning.
  s.Run(3.2f);
  EXPECT_EQ(s.Raised(0), 2);
  EXPECT_EQ(s.Raised(1), 2);
  EXPECT_EQ(s.Raised(2), 2);
}

// ---------------------------------------------------------------- saving and restoring

TEST_F(DayCycleTest, TheRecordKeepsItsKeysInOrder) {
  DayCycleTestScene s;
  s.Begin();
  s.Run(1);
  s.controller->SaveProgress();
  std::vector<std::string> keys, pupKeys;
  const Json saved = StoredRecord();
  // The order can be checked because StoredRecord keeps it; plain nlohmann::json would sort the
  // keys by name.
  for (const auto& [key, value] : saved.items()) keys.push_back(key);
  for (const auto& [key, value] : saved["pups"][0].items()) pupKeys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "day", "dayTime", "bedtime", "totalPups",
                                            "temperature", "pups"}));
  EXPECT_EQ(pupKeys,
            (std::vector<std::string>{"poolIndex", "hunger", "happiness", "health", "fed"}));
  EXPECT_EQ(saved["version"], 1);
  EXPECT_EQ(saved["totalPups"], "3");
  // Entries are saved in the order of their pool index, which is what ties the needs to a
  // particular pup when they are restored.
  std::vector<int> indices;
  for (const Json& pup : saved["pups"]) indices.push_back(pup["poolIndex"]);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
}

TEST_F(DayCycleTest, OnlyVisiblePupsInRangeTakeTheirSavedNeeds) {
  // With a family of 3, the pups at indices 0 to 2 are visible. The entries for 5, 99 and -1 must
  // be ignored without a warning, and must not stop the entry for 2 that comes after them.
  const std::vector<PupSnapshot> pups = {
      {1, 0.25f, 0.75f, 0.5f, true}, {5, 0.9f, 0.1f, 0.1f, true},  // in the pool but not visible
      {99, 0.9f, 0.1f, 0.1f, true},                                // beyond the pool
      {-1, 0.9f, 0.1f, 0.1f, true},  {2, 3, -1, 0.5f, false},      // clamped by the pup
  };
  std::string text = Record(1, 5, false, "3", 30, pups);
  // The first bracket opens the pups list, the only array in the record, so the null becomes its
  // first entry. It has to be skipped without rejecting the whole record.
  text.insert(text.find("[") + 1, "null,");  // an empty entry
  TempPrefs::Store(text);
  DayCycleTestScene s;
  s.Begin();
  EXPECT_EQ(Warnings(), 0u);
  const PupRuntimeActor* one = s.family.pups[1];
  EXPECT_EQ(one->Hunger01(), 0.25f);
  EXPECT_EQ(one->Happiness01(), 0.75f);
  EXPECT_EQ(one->Health01(), 0.5f);
  EXPECT_TRUE(one->Fed());
  // The saved 3 and -1 come out as 1 and 0: needs are limited to that range when they are
  // restored.
  EXPECT_EQ(s.family.pups[2]->Hunger01(), 1);
  EXPECT_EQ(s.family.pups[2]->Happiness01(), 0);
  EXPECT_FALSE(s.family.pups[5]->GetGameObject().ActiveSelf());
  // An entry for a pup that is not shown must not leave its mark on the pooled actor either, or
  // the pup would appear already fed once the family grows.
  EXPECT_FALSE(s.family.pups[5]->Fed());
}

// Two runs of the game on one store: what the first leaves at quitting, the second starts with.
TEST_F(DayCycleTest, ASecondRunResumesTheDayTheFamilyTheFireAndTheNeeds) {
  // The defaulted comparison tests the floats for exact equality, so the needs have to come back
  // from the record bit for bit.
  struct Needs {
    float hunger, happiness, health;
    bool fed;
    bool operator==(const Needs&) const = default;
  };
  // Declared outside the block because the first scene is destroyed before the second run is
  // compared with it.
  std::vector<Needs> before;
  float dayTime = 0;
  {
    DayCycleTestScene s;
    ShortDay(*s.config);
    s.config->fadeOutSeconds = s.config->blackMinSeconds = s.config->fadeInSeconds = 0.1f;
    s.Begin();
    // Two nights take the family from 3 to 6 and then to 12, and the day from 1 to 3.
    for (int night = 0; night < 2; ++night) {
      s.Run(3.1f);
      ASSERT_TRUE(s.UntilMamaSleeps());
      s.Frame();
      ASSERT_TRUE(s.button->Click());
      ASSERT_TRUE(s.UntilTransitionEnds());
    }
    // Moves the clock off zero, so restoring the time can be told apart from starting the day
    // afresh.
    s.Run(0.5f);
    ASSERT_EQ(s.controller->Day(), 3);
    ASSERT_EQ(s.TotalPups(), 12);
    // These differ from pup to pup, so needs restored to the wrong pup would show.
    s.family.pups[0]->RestoreNeeds(0.125f, 0.875f, 0.625f, true);
    s.family.pups[3]->RestoreNeeds(0.5f, 0.25f, 0.75f, false);
    s.campfire->level = 42.5f;
    // Taken with the clock right before quitting, with no frame in between, so the record should
    // hold the same values.
    for (const auto& pup : s.family.pool->Active())
      before.push_back({pup->Hunger01(), pup->Happiness01(), pup->Health01(), pup->Fed()});
    dayTime = s.controller->DayTime();
    s.family.world.Quit();
  }
  prefs.Reopen();
  // This scene keeps the default day of 300 seconds. The saved time is well inside its morning, so
  // no bedtime gets in the way.
  DayCycleTestScene s;
  s.Begin();
  EXPECT_EQ(Warnings(), 0u);
  EXPECT_EQ(s.controller->Day(), 3);
  EXPECT_EQ(s.controller->DayTime(), dayTime);
  EXPECT_EQ(s.TotalPups(), 12);
  // The pool shows 8 of the 12 pups, so the comparison of needs covers those 8.
  EXPECT_EQ(s.VisiblePups(), 8);
  EXPECT_EQ(s.campfire->level, 42.5f);
  std::vector<Needs> after;
  for (const auto& pup : s.family.pool->Active())
    after.push_back({pup->Hunger01(), pup->Happiness01(), pup->Health01(), pup->Fed()});
  EXPECT_EQ(after, before);
  // The growth for day 3 counts as done; otherwise starting the game again would enlarge the
  // family each time.
  EXPECT_EQ(s.family.family->LastGrowthDay(), 3);  // the restored family does not grow again
}

// ---------------------------------------------------------------- lighting

TEST_F(DayCycleTest, TheLightMovesFromLookToLookThroughTheDay) {
  struct Case {
    float dayTime;
    int from, to;  // 0 morning .. 3 night
    float t;
    bool smooth;
  };
  // In the 300-second day, 60 is half of the 120-second morning. The evening holds its look for
  // its first half, so 262.5 still gives 0; at 281.25 it is 56.25 / 75 = 0.75 through, and (0.75 -
  // 0.5) / 0.5 = 0.5. With smoothing, 30 is a quarter of the morning and becomes 3 x 0.0625 - 2 x
  // 0.015625 = 0.15625, while a half stays a half.
  for (const Case c : {Case{60, 0, 1, 0.5f, false}, Case{225, 2, 3, 0, false},
                       Case{262.5f, 2, 3, 0, false}, Case{281.25f, 2, 3, 0.5f, false},
                       Case{30, 0, 1, 0.15625f, true}, Case{172.5f, 1, 2, 0.5f, true}}) {
    engine::PlayerPrefs::DeleteAll();
    TempPrefs::Store(Record(1, c.dayTime, false, "3", 30));
    DayCycleTestScene s;
    s.config->smoothTransitions = c.smooth;
    s.Begin();
    const PhaseLook* looks[] = {&s.config->morning, &s.config->afternoon, &s.config->evening,
                                &s.config->night};
    const float strengths[] = {s.config->morningShadowStrength, s.config->afternoonShadowStrength,
                               s.config->eveningShadowStrength, s.config->nightShadowStrength};
    // The expected look comes from the controller's own Lerp, so this test checks which looks are
    // chosen and how far between them, not the blending arithmetic.
    const PhaseLook want = Controller::Lerp(*looks[c.from], *looks[c.to], c.t);
    const engine::RenderEnvironment& env = s.Environment();
    const std::string at = std::to_string(c.dayTime);
    EXPECT_NEAR(env.ambientSkyColor.r, want.ambientSky.r, 1e-5f) << at;
    EXPECT_NEAR(env.ambientEquatorColor.g, want.ambientEquator.g, 1e-5f) << at;
    EXPECT_NEAR(env.ambientGroundColor.b, want.ambientGround.b, 1e-5f) << at;
    EXPECT_NEAR(env.fogColor.r, want.fogColor.r, 1e-5f) << at;
    EXPECT_NEAR(s.sun->intensity, want.sunIntensity, 1e-5f) << at;
    EXPECT_NEAR(s.sun->color.g, want.sunColor.g, 1e-5f) << at;
    // The shadow strength is not part of a look, so it is blended separately, by the same amount.
    EXPECT_NEAR(s.sun->shadowStrength,
                strengths[c.from] + (strengths[c.to] - strengths[c.from]) * c.t, 1e-5f)
        << at;
    const engine::Material* copy = env.skybox.Get();
    EXPECT_NEAR(copy->GetFloat("_Exposure"), want.skyExposure, 1e-5f) << at;
    EXPECT_NEAR(copy->GetColor("_Tint").g, want.skyTint.g, 1e-5f) << at;
  }
}

TEST(DayCycleLightingTest, PhasesOfNoLengthAreSkipped) {
  DayCycleConfig c;
  // Four different looks, though the checks compare addresses: the blend points into the config it
  // was given, which must outlive it.
  c.morning = MakeLook(0.2f);
  c.afternoon = MakeLook(0.4f);
  c.evening = MakeLook(0.6f);
  c.night = MakeLook(0.8f);
  struct Case {
    float morning, afternoon, evening, dayTime;
    const PhaseLook* from;
    const PhaseLook* to;
    float progress;
  };
  // A phase of no length passes its moment to the next: with no afternoon, second 120 is the start
  // of the evening. With no evening there is no next phase, so the blend sits at its end, fully
  // night. A negative length counts as zero, so 52.5 is half of a 105-second afternoon.
  for (const Case k : {Case{0, 105, 75, 0, &c.afternoon, &c.evening, 0},  // afternoon at once
                       Case{120, 0, 75, 120, &c.evening, &c.night, 0},
                       Case{120, 105, 0, 225, &c.evening, &c.night, 1},  // night at once
                       Case{-5, 105, 75, 52.5f, &c.afternoon, &c.evening, 0.5f}}) {
    c.morningSec = k.morning;
    c.afternoonSec = k.afternoon;
    c.eveningSec = k.evening;
    const DayCycleLighting::Blend b = DayCycleLighting::BlendAt(c, k.dayTime);
    EXPECT_EQ(b.from, k.from) << k.morning << " " << k.afternoon << " " << k.evening;
    EXPECT_EQ(b.to, k.to) << k.morning << " " << k.afternoon << " " << k.evening;
    EXPECT_FLOAT_EQ(b.progress, k.progress) << k.morning << " " << k.afternoon << " " << k.evening;
  }
}

TEST_F(DayCycleTest, BedtimeBringsTheNightLookWithItsShadowStrength) {
  DayCycleTestScene s;
  ShortDay(*s.config);
  s.Begin();
  s.Run(3.1f);
  ASSERT_TRUE(s.controller->IsBedtime());
  // Exact equality: at bedtime the night look is applied as it is, not as the last step of a
  // blend.
  EXPECT_EQ(s.Environment().ambientSkyColor, s.config->night.ambientSky);
  EXPECT_EQ(s.sun->shadowStrength, s.config->nightShadowStrength);
  EXPECT_EQ(s.sun->intensity, s.config->night.sunIntensity);
}

TEST_F(DayCycleTest, ALookIsKnownByItsValues) {
  DayCycleTestScene s;
  // With both looks equal, the strength used tells which one was matched: the night is tried
  // before the morning.
  s.config->morning = s.config->night;  // a morning equal to the night in every value
  s.config->nightShadowStrength = 0.2f;
  s.Begin();
  s.controller->ApplyLook(s.config->morning);
  EXPECT_EQ(s.sun->shadowStrength, 0.2f);
  // A copy at another address still gets the evening's strength, so looks are compared by value
  // and not by pointer.
  PhaseLook other = s.config->evening;
  s.controller->ApplyLook(other);
  EXPECT_EQ(s.sun->shadowStrength, s.config->eveningShadowStrength);
  other.skyTint.a = 0.5f;  // one value of 27 off: no configured look
  s.controller->ApplyLook(other);
  // A look that matches none of the four falls back to the afternoon's shadow strength.
  EXPECT_EQ(s.sun->shadowStrength, s.config->afternoonShadowStrength);
  // A strength passed in explicitly replaces the lookup and is limited to 1.
  s.controller->ApplyLook(other, 7);
  EXPECT_EQ(s.sun->shadowStrength, 1);  // clamped
}

TEST_F(DayCycleTest, TheSunFogAndSkyFollowTheConfig) {
  DayCycleTestScene s;
  // The end lies before the start on purpose. It is pushed to 60 + 1 = 61, so the fog keeps a
  // range of at least one unit.
  s.config->fogStart = 60;
  s.config->fogEnd = 50;
  s.config->distanceFog = true;
  s.config->sunAzimuth = -35;
  s.config->sunShadows = engine::LightShadows::Hard;
  // Negative intensity and exposure are cut to zero when applied, as the checks below show; the
  // config itself may hold them.
  s.config->morning.sunIntensity = -2;
  s.config->morning.skyExposure = -1;
  s.Begin();
  const engine::RenderEnvironment& env = s.Environment();
  EXPECT_EQ(env.sun.Get(), s.sun);
  EXPECT_TRUE(env.fog);
  EXPECT_EQ(env.fogStartDistance, 60);
  EXPECT_EQ(env.fogEndDistance, 61);
  EXPECT_EQ(s.sun->intensity, 0);
  EXPECT_EQ(s.sun->shadows, engine::LightShadows::Hard);
  // The configured elevation is turned into a pitch of 90 minus its value, with the azimuth as the
  // yaw.
  const engine::Quat want = engine::math::Euler(90 - s.config->morning.sunElevation, -35.0f, 0.0f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(s.sun->GetTransform().Rotation(), want)), 1, 1e-5f);

  // The scene shows a tinted copy; the shared material stays as it was.
  ASSERT_NE(env.skybox.Get(), nullptr);
  EXPECT_NE(env.skybox.Get(), s.sky);
  EXPECT_EQ(env.skybox->Name(), s.sky->Name() + " (Day Night Runtime)");
  EXPECT_EQ(env.skybox->GetFloat("_Exposure"), 0);
  EXPECT_EQ(s.sky->GetFloat("_Exposure"), 1);
  EXPECT_EQ(s.sky->GetColor("_Tint"), (engine::Color{1, 1, 1, 1}));
  // The tinted copy belongs to the controller, so the scene has to get its shared sky back when
  // the controller goes. The frame lets the destruction take effect.
  s.family.world.Destroy(s.controller->GetGameObject());
  s.Frame();
  EXPECT_EQ(env.skybox.Get(), s.sky);
}

TEST_F(DayCycleTest, WithoutSunOrSkyOnlyAmbientAndFogChange) {
  DayCycleTestScene s({.skyMaterial = false, .sceneSun = false});
  // The scene has no sun set either, so the controller has no light to fall back on and must leave
  // the existing one alone.
  s.controller->sun.Reset();
  s.sky = nullptr;
  const float before = s.sun->intensity;
  s.Begin();
  EXPECT_EQ(s.Environment().skybox.Get(), nullptr);
  EXPECT_EQ(s.sun->intensity, before);
  EXPECT_EQ(s.Environment().ambientSkyColor, s.config->morning.ambientSky);
  // A sky whose shader has neither property keeps its own values.
  engine::Material plain;
  plain.SetFloat("_Rotation", 3);
  // Used directly, without a controller, so the sky can be a bare material and the sun null.
  DayCycleLighting lighting;
  engine::RenderEnvironment env;
  env.skybox = &plain;
  // Called before Apply so that the changes go to a copy of the sky and not to the material
  // itself.
  lighting.PrepareSky(env);
  lighting.Apply(*s.config, s.config->night, 0.5f, nullptr, env);
  // Applying must not add the two properties to a material that lacks them; its own rotation value
  // is carried over unchanged.
  EXPECT_FALSE(env.skybox->HasProperty("_Exposure"));
  EXPECT_FALSE(env.skybox->HasProperty("_Tint"));
  EXPECT_EQ(env.skybox->GetFloat("_Rotation"), 3);
}

}  // namespace
}  // namespace daycycletest
