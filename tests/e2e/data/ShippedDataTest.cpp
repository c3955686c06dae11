// The gameplay scene loaded from a copy of the shipped data with one file changed: a fault is
// reported against the file that holds it with the way there (scene part, prefab, asset), and
// the run-time fields that records and components store read from data as starting values.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRun.h"
#include "platform/engine/Asset.h"
#include "tests/support/ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Gives each test its own copy of the data to damage. GoogleTest builds a new fixture for each
// test, so edits made in one are gone before the next begins.
class ShippedData : public ::testing::Test {
 protected:
  ShippedData() {
    root = fs::temp_directory_path() / ("bw-shipped-data-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(engine::Assets::DataRoot(), root / "data", fs::copy_options::recursive);
  }
  ~ShippedData() override { fs::remove_all(root); }

  std::string PathOf(const std::string& relative) const {
    return (root / "data" / relative).string();
  }
  // Parses the file, lets the callback change the document and writes it back. The inner scope
  // closes the reader before the same path is opened for writing, and the temporary output stream
  // closes at the end of its statement, so the file is complete when Edit returns. The ordered
  // Json type keeps the keys in their original order.
  void Edit(const std::string& relative, const std::function<void(Json&)>& change) const {
    Json doc;
    {
      std::ifstream in(PathOf(relative));
      doc = Json::parse(in);
    }
    change(doc);
    std::ofstream(PathOf(relative)) << doc.dump(2);
  }
  // Returns a reference into the document, so assigning through it changes what Edit writes. With
  // no match it records a failure and hands back the entry itself, which keeps the reference valid
  // for the caller.
  static Json& ComponentOf(Json& entry, const std::string& type) {
    for (Json& c : entry["components"])
      if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type;
    return entry;
  }
  // Loads the gameplay scene from the copy. The exit code is left to the caller, because one test
  // expects 1 and the other 0; the summary is parsed in both cases, so a failed load must still
  // produce valid JSON.
  headless::RunOutcome Run(const std::string& script) {
    headless::HeadlessOptions o;
    o.scene = "RealGame";
    o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
    o.dataDir = (root / "data").string();
    o.prefsFile = (root / "prefs.sqlite").string();
    o.scriptText = script;
    o.quiet = true;
    std::ostringstream console;
    headless::RunOutcome r = headless::RunHeadless(o, console);
    summary = Json::parse(r.summary);
    return r;
  }

  fs::path root;
  Json summary;
};

TEST_F(ShippedData, AFaultIsReportedAgainstItsOwnFileWithTheWayThere) {
  const std::string family = PathOf("scenes/RealGame/40-family.json");
  const std::string pup = PathOf("prefabs/Pup.json");
  const std::string chirp = PathOf("assets/sfx/pupChirp.json");
  struct Case {
    std::string file;  // under data/
    std::function<void(Json&)> plant;
    std::string begins;
    std::string mentions;  // in the chain
  };
  // The first fault sits in the scene file itself, so no chain is expected. The chirp's chain has
  // two hops: the family's 'sounds' field leads to SfxLibrary, whose 'pupChirp' field leads to the
  // damaged asset.
  const Case cases[] = {
      {"scenes/RealGame/40-family.json",
       [](Json& d) { ComponentOf(d["objects"][0], "FamilyRuntimeManager")["fields"]["bogus"] = 1; },
       family + ": object '/Family' component 'FamilyRuntimeManager' unknown field 'bogus'", ""},
      {"prefabs/Pup.json",
       [](Json& d) { ComponentOf(d, "PupRuntimeActor")["fields"]["bogus"] = 1; },
       pup + ": object '/Family/PupPool/Pup_00' component 'PupRuntimeActor' unknown field 'bogus'",
       " (from " + family + " object 'Pup_00')"},
      {"assets/sfx/pupChirp.json", [](Json& d) { d["fields"]["bogus"] = 1; },
       chirp + ": asset 'sfx/pupChirp' unknown field 'bogus'",
       " (from " + family + " object '/Family' component 'FamilyRuntimeManager' field 'sounds' → " +
           PathOf("assets/SfxLibrary.json") + " asset 'SfxLibrary' field 'pupChirp')"},
  };
  for (const Case& c : cases) {
    // Kept as raw text, not as parsed Json, so the file goes back exactly as it was and the next
    // case holds a single fault.
    const std::string original = [&] {
      std::ifstream in(PathOf(c.file));
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    }();
    Edit(c.file, c.plant);
    engine::Assets::UnloadAll();  // loaded by the case before, from the file as it was
    const headless::RunOutcome r = Run("");
    EXPECT_EQ(r.exitCode, 1) << c.file;
    const std::string prefix = "scene 'RealGame' did not load: ";
    // Searching backwards from position 0 can match at the start and nowhere else, which makes
    // this a starts-with check.
    ASSERT_EQ(r.error.rfind(prefix + c.begins, 0), 0u) << r.error;
    if (!c.mentions.empty()) {
      EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
    std::ofstream(PathOf(c.file)) << original;
  }
}

TEST_F(ShippedData, RunTimeFieldsOfRecordsAndThePupsBodyReadFromDataAsStartingValues) {
  // Three of these seven fields are read back by the script: joyDuration, gait and animSpeed. The
  // other four must simply be accepted, since an unknown field would stop the scene from loading.
  Edit("prefabs/Pup.json", [](Json& d) {
    Json& fields = ComponentOf(d, "PupRuntimeActor")["fields"];
    fields["joyTimer"] = 0;
    fields["joyDuration"] = 0.8;
    fields["appliedGaitRevision"] = -1;
    fields["appliedGaitConfig"] = nullptr;
    fields["gait"] = 1.5;
    // A braced list of three numbers becomes a JSON array.
    fields["previousAnimationPosition"] = {0, 0, 0};
    fields["animSpeed"] = 0.25;
  });
  Edit("assets/sfx/pupChirp.json", [](Json& d) { d["fields"]["lastPlayTime"] = 0; });
  // Pup_40 is read before the first wait, while the planted values are still its starting ones;
  // the wait then shows that the scene runs on with them.
  const headless::RunOutcome r = Run(R"(
expect /Family/PupPool/Pup_40#PupRuntimeActor joyDuration 0.8
expect /Family/PupPool/Pup_40#PupRuntimeActor gait 1.5
expect /Family/PupPool/Pup_40#PupRuntimeActor animSpeed 0.25
wait 2s
expect /Family/PupPool/Pup_00 active true
)");
  EXPECT_EQ(r.exitCode, 0) << r.error;
}

}  // namespace
