/*
 * Drives a small test scene through headless scripts and checks the JSON summary, the dumps, the
 * console text and the exit code that come back. The fixture writes the scene into a temporary
 * directory, and its Run helper starts a new run per call and replaces the stored summary and
 * console text, so a test must read the results of one run before starting the next. Two probe
 * components make the effects visible: one counts frames and accepts operations, the other counts
 * key states. Device state outlives a run and is therefore reset around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless/HeadlessRun.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/Utf8.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/platform/engine/TestData.h"

namespace drivertest {

// Scripts and dumps use the names registered further down, such as "Busy", and not the numbers.
enum class Mood { Calm, Busy };

// A struct with its own Fields can be nested in a component, and a script reaches its members with
// a dotted path such as inner.b.
struct Inner {
  float a = 1;
  int32_t b = 2;
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("b", b);
  }
};

class Counter final : public engine::Component {
 public:
  // What is listed here is what set, expect, wait until and dump can reach, under exactly these
  // names.
  template <class V>
  void Fields(V& v) {
    v("updates", updates);
    v("count", count);
    v("speed", speed);
    v("mood", mood);
    v("offset", offset);
    v("inner", inner);
    v("roll", roll);
  }
  // The parameter types of each lambda decide which arguments a script may pass and how the
  // operation is described in errors, for example "Add(whole number)". Changing a type or the
  // order of this list changes the messages expected by the failure test.
  template <class O>
  void Operations(O& o) {
    o("Bump", [this] { ++count; });
    o("Remember", [] { engine::PlayerPrefs::SetInt("Driver.Test", 42); });
    o("Grumble", [this] { engine::Log::Warning("The counter grumbles.", this); });
    o("LeaveGame", [] { engine::Device::Quit(); });
    o("Add", [this](int32_t n) { count += n; });
    o("Configure", [this](double newSpeed, bool busy, const std::string& label) {
      speed = float(newSpeed);
      mood = busy ? Mood::Busy : Mood::Calm;
      engine::Log::Info("configured " + label);
    });
    // A script passes null as a null pointer. The offset of -1 on all axes makes that case
    // visible, since the counter's own position is [1, 2, 3].
    o("Follow", [this](engine::Transform* target) {
      offset = target ? target->Position() : engine::Vec3(-1.0f);
    });
  }
  int32_t updates = 0;
  int32_t count = 0;
  float speed = 1.5f;
  Mood mood = Mood::Calm;
  engine::Vec3 offset{0.0f};
  Inner inner;
  float roll = 0;  // a random draw at creation, to see the seed

 private:
  // The draw happens at creation, before the first update, so it depends on the random seed and
  // not on how many frames the script runs.
  void Awake() override { roll = engine::Random::Value(); }
  void Update() override { ++updates; }
};

// Adds each key query, true as 1 and false as 0, once per frame. The totals therefore count the
// frames in which the key went down, was held or came up.
class KeyProbe final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("downs", downs);
    v("heldFrames", heldFrames);
    v("ups", ups);
  }
  int32_t downs = 0, heldFrames = 0, ups = 0;

 private:
  void Update() override {
    downs += engine::Input::GetKeyDown(engine::KeyCode::Space);
    heldFrames += engine::Input::GetKey(engine::KeyCode::Space);
    ups += engine::Input::GetKeyUp(engine::KeyCode::Space);
  }
};

}  // namespace drivertest

// Without these names a script could not write "set ... mood Busy", nor would a dump show the mood
// as text.
ENGINE_ENUM_NAMES(drivertest::Mood, {"Calm", int(drivertest::Mood::Calm)},
                  {"Busy", int(drivertest::Mood::Busy)});
ENGINE_REGISTER_COMPONENT(drivertest::Counter);
ENGINE_REGISTER_COMPONENT(drivertest::KeyProbe);

namespace {

using Json = nlohmann::ordered_json;

// Three objects in all, which the summary's object count relies on. The speed of 2 replaces the
// component's own default of 1.5.
const char* kCamp = R"({"objects": [
  {"name": "Root", "children": [
    {"name": "Counter", "position": [1, 2, 3],
     "components": [{"type": "Counter", "fields": {"speed": 2}}]}
  ]},
  {"name": "Keys", "components": [{"type": "KeyProbe"}]}
]})";

class HeadlessRun : public ::testing::Test {
 protected:
  // Device state is shared by the whole process, so what an earlier test left, such as being
  // offline or a quit request, has to go before this one starts.
  HeadlessRun() {
    data.Write("scenes/Camp.json", kCamp);
    engine::Device::ResetForTests();
  }
  ~HeadlessRun() override { engine::Device::ResetForTests(); }

  headless::RunOutcome Run(const std::string& script, headless::HeadlessOptions o = {}) {
    // A scene name equal to the default counts as not given and becomes Camp. A test can therefore
    // not ask for the default scene through this helper.
    o.scene = o.scene == headless::HeadlessOptions{}.scene ? "Camp" : o.scene;
    o.scriptText = script;
    o.dataDir = data.root.string();
    o.quiet = true;
    if (!o.prefsFile) o.prefsFile = (data.root / "prefs.sqlite").string();  // never the user's
    std::ostringstream console;
    headless::RunOutcome r = headless::RunHeadless(o, console);
    consoleText = console.str();
    // Parsing throws on malformed text, so every call also checks that the summary is valid JSON,
    // after failed runs too.
    summary = Json::parse(r.summary);
    return r;
  }
  // Reads through a const object, which cannot create missing entries, so the run must have made
  // more than i dumps. Check the exit code first.
  Json Dumped(size_t i) const { return summary["dumps"][i]["state"]; }

  enginetest::TempData data;
  Json summary;
  std::string consoleText;
};

TEST_F(HeadlessRun, WaitsTimescaleCallSetAndDumpDriveTheScene) {
  // The updates add up as 10, then 120 for one scaled second at half speed, then 30 for half a
  // real second, which makes 160. The last 5 frames run with the component disabled, so the run
  // counts 165 frames but the component stays at 160. The speed of 4.25 passes as 4.2 because it
  // is 0.05 away and 0.1 is allowed.
  const auto r = Run(R"(
wait 10
expect /Root/Counter#Counter updates 10
timescale 0.5
wait 1s            # 120 frames of 1/60 s at half speed
expect /Root/Counter#Counter updates 130
timescale 1
wait 0.5rs
call /Root/Counter#Counter Bump
set /Root/Counter#Counter speed 4.25
set /Root/Counter#Counter inner.b 7
set /Root/Counter#Counter mood Busy
set /Root/Counter#Counter offset [0, 1, 0.5]
set /Root/Counter#Counter enabled false
wait 5
expect /Root/Counter#Counter updates 160
expect /Root/Counter#Counter enabled false
expect /Root/Counter position [1, 2, 3]
expect /Root/Counter#Counter speed 4.2 within 0.1
dump /Root/Counter#Counter
dump /Root/Counter
)");
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(summary["ok"], true);
  EXPECT_EQ(summary["scene"], "Camp");
  EXPECT_EQ(summary["frames"], 165);
  // Only the 120 half-speed frames differ between the two clocks: they count as 1 s of scaled time
  // but 2 s of real time. That gives 1.75 s scaled and 2.75 s real.
  EXPECT_NEAR(summary["scaledSeconds"].get<double>(), 10 / 60.0 + 1 + 35 / 60.0, 1e-4);
  EXPECT_NEAR(summary["realSeconds"].get<double>(), 165 / 60.0, 1e-4);
  EXPECT_EQ(summary["objects"], 3);
  ASSERT_EQ(summary["dumps"].size(), 2u);
  EXPECT_EQ(summary["dumps"][0]["line"], 20);
  const Json counter = Dumped(0);
  EXPECT_EQ(counter["type"], "Counter");
  EXPECT_EQ(counter["enabled"], false);
  EXPECT_EQ(counter["fields"]["count"], 1);
  EXPECT_EQ(counter["fields"]["speed"], 4.25);
  EXPECT_EQ(counter["fields"]["mood"], "Busy");
  EXPECT_EQ(counter["fields"]["offset"], Json::parse("[0, 1, 0.5]"));
  EXPECT_EQ(counter["fields"]["inner"], Json::parse(R"({"a": 1, "b": 7})"));
  const Json object = Dumped(1);
  EXPECT_EQ(object["path"], "/Root/Counter");
  EXPECT_EQ(object["active"], true);
  EXPECT_EQ(object["position"], Json::parse("[1, 2, 3]"));
  EXPECT_EQ(object["components"], Json::parse(R"(["Counter"])"));
}

TEST_F(HeadlessRun, KeysArePressedHeldAndReleasedFrameByFrame) {
  // A press lasts a single frame: down and held once, then released, within the three frames
  // waited. The hold adds one more down and two held frames, which gives 2 and 3, and the release
  // adds the second up.
  const auto r = Run(R"(
press Space
wait 3
expect /Keys#KeyProbe downs 1
expect /Keys#KeyProbe heldFrames 1
expect /Keys#KeyProbe ups 1
hold Space
wait 2
release Space
wait 1
expect /Keys#KeyProbe downs 2
expect /Keys#KeyProbe heldFrames 3
expect /Keys#KeyProbe ups 2
)");
  EXPECT_EQ(r.exitCode, 0) << r.error;
}

TEST_F(HeadlessRun, CallsTakeNumbersBooleansStringsAndObjectPaths) {
  // The quoted "two words" arrives as one argument. The dump is taken before Follow null, so it
  // still shows the position copied from the counter itself, while the expect after it sees the -1
  // values.
  const auto r = Run(R"(
call /Root/Counter#Counter Add 5
call /Root/Counter#Counter Add -2
call /Root/Counter#Counter Configure 0.25 true "two words"
call /Root/Counter#Counter Follow /Root/Counter
dump /Root/Counter#Counter
call /Root/Counter#Counter Follow null
expect /Root/Counter#Counter offset [-1, -1, -1]
)");
  ASSERT_EQ(r.exitCode, 0) << r.error;
  const Json fields = Dumped(0)["fields"];
  // 5 and then -2 leave 3, so a leading minus is read as part of the number.
  EXPECT_EQ(fields["count"], 3);
  EXPECT_EQ(fields["speed"], 0.25);
  EXPECT_EQ(fields["mood"], "Busy");
  EXPECT_EQ(fields["offset"], Json::parse("[1, 2, 3]"));
  EXPECT_TRUE(engine::Log::Contains("configured two words"));
}

TEST_F(HeadlessRun, WaitUntilStepsUntilTheFieldHoldsTheValue) {
  // The condition is tested before a frame is taken, so the second wait ends at once and the total
  // stays at 42. The timeout may be left out.
  const auto r = Run(R"(
wait until /Root/Counter#Counter updates 42 timeout 5
expect /Root/Counter#Counter updates 42
wait until /Root/Counter#Counter updates 42
children /Root
)");
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(summary["frames"], 42) << "an already true condition takes no frame";
  // The children command stores its list among the dumps, as an array with one entry per child.
  EXPECT_EQ(Dumped(0), Json::parse(R"([{"name": "Counter", "active": true,
                                        "components": ["Counter"]}])"));
}

// The record keeps the order in which things happened: first the dump, then the warning, then the
// failed expect. The warning also appears in the summary, in the same form but without the "kind"
// entry.
TEST_F(HeadlessRun, TheJsonLinesRecordHoldsDumpsLogMessagesAndTheFailureAsTheyHappen) {
  headless::HeadlessOptions o;
  const std::string file = (data.root / "run.jsonl").string();
  o.jsonlFile = file;
  const auto r =
      Run("dump /Root/Counter#Counter\ncall /Root/Counter#Counter Grumble\n"
          "expect /Root/Counter#Counter count 9\n",
          o);
  EXPECT_EQ(r.exitCode, 1);
  std::ifstream in(file);
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  // Exactly three lines are allowed, so a message that is written twice or an extra kind of entry
  // fails here.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "dump");
  EXPECT_EQ(lines[0]["line"], 1);
  EXPECT_EQ(lines[0]["state"]["fields"]["speed"], 2);
  // The custom delimiter is needed because the text contains a closing bracket followed by a
  // quote, which would end a plain raw string. The context is the object's name with the component
  // type in brackets.
  EXPECT_EQ(lines[1], Json::parse(R"j({"kind": "log", "level": "warning",
      "message": "The counter grumbles.", "context": "Counter (Counter)"})j"));
  EXPECT_EQ(lines[2]["kind"], "failure");
  EXPECT_EQ(lines[2]["error"], r.error);
  EXPECT_EQ(summary["messages"], Json::parse(R"j([{"level": "warning",
      "message": "The counter grumbles.", "context": "Counter (Counter)"}])j"));
}

TEST_F(HeadlessRun, FailingCommandsStopTheRunWithTheirLineAndAClearMessage) {
  // Each pair is a script and the start of the error it must give. Some limits shown here:
  // 3000000000 is refused because it exceeds the 32-bit maximum of 2147483647, and a wait until
  // accepts a missing object, since it may still appear, and complains only when the time is up. A
  // scaled wait at time scale 0 fails because it could never end.
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\nbogus 3\n", "script line 2: unknown command 'bogus'"},
      {"wait 2\ndump /Nope\nwait 5\n", "line 2: no object at '/Nope'"},
      {"dump /Root/Counter#Nope",
       "line 1: '/Root/Counter' has no component 'Nope' (it has: Counter)"},
      {"set /Root/Counter#Counter nope 1", "line 1: /Root/Counter#Counter has no field 'nope'"},
      {"set /Root/Counter#Counter inner.c 1",
       "line 1: /Root/Counter#Counter has no field 'inner.c'"},
      {"set /Root/Counter#Counter count \"many\"",
       "line 1: /Root/Counter#Counter: field 'count': expected a whole number"},
      {"set /Root/Counter speed 1", "line 1: set needs a component"},
      {"call /Root/Counter#Counter Fly",
       "line 1: /Root/Counter#Counter offers no operation 'Fly' (it offers: Bump, Remember, "
       "Grumble, LeaveGame, Add(whole number), Configure(number, boolean, string), "
       "Follow(object path))"},
      {"call /Root/Counter#Counter Add",
       "line 1: /Root/Counter#Counter Add(whole number) "
       "takes 1 argument, got 0"},
      {"call /Root/Counter#Counter Add 1.5",
       "line 1: /Root/Counter#Counter Add(whole number) argument 1 must be a whole number"},
      {"call /Root/Counter#Counter Add 3000000000",
       "line 1: /Root/Counter#Counter Add(whole number) argument 1 must be a whole number"},
      {"call /Root/Counter#Counter Configure 1 yes x",
       "line 1: /Root/Counter#Counter Configure(number, boolean, string) argument 2 must be a "
       "boolean"},
      {"call /Root/Counter#Counter Follow /Nowhere",
       "line 1: /Root/Counter#Counter Follow(object path) argument 1 must be an object path"},
      {"dump /Root/Counter\nchildren /Nope", "line 2: no object at '/Nope'"},
      {"wait until /Root/Counter#Counter count 1 timeout 0.5",
       "line 1: waited 0.5 s for /Root/Counter#Counter count to be 1, but it was 0"},
      {"wait until /Later#Counter count 1 timeout 0.1",
       "line 1: waited 0.1 s for /Later#Counter count to be 1, but no object at '/Later'"},
      {"expect /Root/Counter#Counter speed 3",
       "line 1: expected /Root/Counter#Counter speed to be 3, but it is 2"},
      {"timescale 0\nwait 1s", "line 2: wait waits for scaled time, which stood still"},
  };
  for (const auto& [script, message] : cases) {
    const auto r = Run(script);
    EXPECT_EQ(r.exitCode, 1) << script;
    EXPECT_EQ(r.error.rfind(message, 0), 0u) << script << " -> " << r.error;
    // The summary belongs to the run just made and repeats the same error text as the outcome.
    EXPECT_EQ(summary["ok"], false);
    EXPECT_EQ(summary["error"], r.error);
  }
}

TEST_F(HeadlessRun, AFailedExpectStillQuitsTheWorldSoPreferencesAreFlushed) {
  const std::string prefs = (data.root / "prefs.sqlite").string();
  headless::HeadlessOptions o;
  o.prefsFile = prefs;
  const auto r =
      Run("call /Root/Counter#Counter Remember\nexpect /Root/Counter#Counter count 5\n", o);
  EXPECT_EQ(r.exitCode, 1);
  // The store is opened again from its file, so the 42 can be found only if the failed run wrote
  // it out before ending.
  engine::PlayerPrefs::Open(prefs);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Driver.Test"), 42);
  engine::PlayerPrefs::Close();
}

TEST_F(HeadlessRun, SceneErrorsFailNamingTheFileAndField) {
  // The field name "sped" matches no field of the component. Loading has to fail and must not skip
  // it, and the frame count of 0 shows that nothing ran.
  data.Write("scenes/Broken.json", R"({"objects": [
    {"name": "Bad", "components": [{"type": "Counter", "fields": {"sped": 2}}]}]})");
  headless::HeadlessOptions o;
  o.scene = "Broken";
  auto r = Run("", o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.error.find("Broken.json"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("sped"), std::string::npos) << r.error;
  EXPECT_EQ(summary["frames"], 0);

  o.scene = "Missing";
  r = Run("", o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.error.find("Missing.json"), std::string::npos) << r.error;
}

TEST_F(HeadlessRun, InvalidUtf8InAScriptDataOrSceneNameIsEscapedAndTheSummaryStaysJson) {
  data.Write("scenes/Odd.json", "{\"objects\": [{\"name\": \"Bad\xFF\"}]}");
  struct Case {
    const char* script;
    const char* scene;
    const char* escaped;  // how the byte reads in the error
  };
  // The bytes are invalid in different ways: FF and FE never occur in UTF-8, C3 starts a two-byte
  // character that does not follow, and ED A0 80 encodes a surrogate. Each bad byte is written out
  // as \xNN, so the error remains readable and the summary remains valid.
  const Case cases[] = {
      {"wait 1\npr\xFFss Space", "Camp", "pr\\xFFss"},
      {"set /Root/Counter#Counter mood Busy\xC3", "Camp", "Busy\\xC3"},
      {"dump /Root/Counter\xFE", "Camp", "Counter\\xFE"},
      {"", "Odd", "\\xFF"},
      {"", "Camp\xED\xA0\x80", "Camp\\xED\\xA0\\x80"},
  };
  for (const Case& c : cases) {
    headless::HeadlessOptions o;
    o.scene = c.scene;
    const auto r = Run(c.script, o);  // parses the summary: it must be valid JSON
    EXPECT_EQ(r.exitCode, 1) << c.script;
    EXPECT_NE(r.error.find(c.escaped), std::string::npos) << r.error;
    EXPECT_EQ(summary["error"], r.error);
    EXPECT_TRUE(engine::utf8::IsValid(r.summary));
  }
}

// The length options only extend a run: 50 frames stretch a script of 10 but do not cut one of 80.
TEST_F(HeadlessRun, RunLengthIsAMinimumAndQuitEndsTheRunAtOnce) {
  headless::HeadlessOptions o;
  o.frames = 50;
  Run("wait 10", o);
  EXPECT_EQ(summary["frames"], 50);
  Run("wait 80", o);
  EXPECT_EQ(summary["frames"], 80);
  // Left in place, the 50 frames could hide a wrong result for the seconds option.
  o.frames.reset();
  // The seconds are scaled time: half a second at half speed takes one real second, which is 60
  // frames.
  o.seconds = 0.5;
  Run("timescale 0.5", o);
  EXPECT_EQ(summary["frames"], 60);
  // The half second would ask for 30 frames, yet the run ends at 3, so quit overrides the minimum
  // length and the rest of the script.
  Run("wait 3\nquit\nwait 100", o);
  EXPECT_EQ(summary["frames"], 3);
  EXPECT_EQ(summary["quitRequested"], true);
  Run("", {});
  EXPECT_EQ(summary["frames"], 1);  // no script, no length: one frame
}

TEST_F(HeadlessRun, ADayLastsTheDayCycleConfigsPhasesOrTheDefaultDay) {
  headless::HeadlessOptions o;
  o.day = true;
  // Long steps keep the day short to simulate: 300 s at 0.5 s per frame are 600 frames.
  o.dt = 0.5f;
  Run("", o);
  EXPECT_EQ(summary["daySeconds"], 300);
  EXPECT_EQ(summary["frames"], 600);
  // Only positive phases count and the night is left out: 2 + 1.5 = 3.5 s, which is 7 frames. The
  // negative evening adds nothing and takes nothing away.
  data.Write("assets/DayCycleConfig.json", R"({"type": "DayCycleConfig", "fields":
    {"morningSec": 2, "afternoonSec": 1.5, "eveningSec": -3, "nightSec": 60}})");
  Run("", o);
  EXPECT_EQ(summary["daySeconds"], 3.5);
  EXPECT_EQ(summary["frames"], 7);
}

TEST_F(HeadlessRun, TheSeedMakesRandomDrawsRepeatable) {
  // Returns the number drawn when the counter was created and checks on the way that the summary
  // names the seed, so a run can be repeated from its summary.
  auto roll = [&](uint32_t seed) {
    headless::HeadlessOptions o;
    o.seed = seed;
    Run("dump /Root/Counter#Counter", o);
    EXPECT_EQ(summary["seed"], seed);
    return Dumped(0)["fields"]["roll"].get<double>();
  };
  EXPECT_EQ(roll(7), roll(7));
  EXPECT_NE(roll(7), roll(8));

  // The order can be shuffled apart from the draws.
  auto rollApart = [&](uint32_t orderSeed, uint32_t randomSeed) {
    headless::HeadlessOptions o;
    o.orderSeed = orderSeed;
    o.randomSeed = randomSeed;
    Run("dump /Root/Counter#Counter", o);
    EXPECT_EQ(summary["orderSeed"], orderSeed);
    EXPECT_EQ(summary["randomSeed"], randomSeed);
    return Dumped(0)["fields"]["roll"].get<double>();
  };
  // A single seed of 7 sets the order to 7 too, while these runs use 1 and 2. Equal draws show
  // that shuffling the order takes nothing from the random sequence.
  EXPECT_EQ(rollApart(1, 7), roll(7));
  EXPECT_EQ(rollApart(2, 7), roll(7));
  EXPECT_NE(rollApart(1, 8), roll(7));
}

TEST_F(HeadlessRun, DeviceStateIsSetAndADeviceQuitEndsTheRun) {
  // The values are read after the run has returned, which works because the device state is not
  // reset at its end.
  auto r = Run("device offline\ndevice memory 512\n");
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(engine::Device::InternetReachability(), engine::NetworkReachability::NotReachable);
  EXPECT_EQ(engine::Device::SystemMemorySizeMB(), 512);
  // Needed to see the change back: the state still says offline from the run before.
  r = Run("device online\n");
  EXPECT_EQ(engine::Device::InternetReachability(),
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);

  r = Run("wait 2\ncall /Root/Counter#Counter LeaveGame\nwait 100\n");
  EXPECT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(summary["frames"], 2);  // the request ends the run before another frame
  EXPECT_EQ(summary["quitRequested"], true);
}

TEST_F(HeadlessRun, LogCommandPrintsTheEntriesSoFarAndTheSummaryCountsThem) {
  Run("log\ncall /Root/Counter#Counter Grumble\nlog\n");
  // The first log command finds no entries and prints nothing, so the line appears once. The
  // command prints even though the helper runs everything with quiet on.
  EXPECT_EQ(consoleText, "[warning] The counter grumbles. (Counter (Counter))\n");
  EXPECT_EQ(summary["warnings"], 1);
  EXPECT_EQ(summary["errors"], 0);
}

}  // namespace
