// Data files are outside input: whatever they hold, a load fails cleanly with an error naming
// the file and what is wrong, and the scene already loaded stays.

#include <gtest/gtest.h>

#include <limits>

#include "Probe.h"
#include "TestData.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace loadertest {

// One field for each kind of target the loader has to range-check: a float, 32-bit and 64-bit
// integers, a vector and a layer mask. The names given in Fields are the ones the error messages
// must quote.
class Numbers final : public engine::Record<Numbers> {
 public:
  float speed = 1;
  int32_t count = 0;
  int64_t big = 0;
  engine::Vec3 offset{};
  engine::LayerMask mask{};
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("count", count);
    v("big", big);
    v("offset", offset);
    v("mask", mask);
  }
};
// Data files name this type without its namespace, as "type": "Numbers".
ENGINE_REGISTER_ASSET(loadertest::Numbers);

}  // namespace loadertest

namespace {

using enginetest::Probe;
using loadertest::Numbers;

// Labels come back in component order, and the callers compare them as ordered lists.
std::vector<std::string> ProbeLabels(const engine::GameObject& go) {
  std::vector<Probe*> probes;
  go.GetComponents(probes);
  std::vector<std::string> labels;
  for (const Probe* p : probes) labels.push_back(p->label);
  return labels;
}

struct MalformedData : ::testing::Test {
  void SetUp() override {
    // Instantiate reports through the log, so the log starts empty and its newest entry belongs to
    // this test.
    engine::Log::Clear();
    // "Keep" is the witness for ExpectRefused: as long as it can be found, the refused load has
    // not replaced this scene.
    data.Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    EXPECT_TRUE(world.LoadScene("Good"));
  }
  // The load fails, its error mentions every one of `mentions`, and the current scene stays.
  void ExpectRefused(const std::string& scene, const std::vector<std::string>& mentions) {
    EXPECT_FALSE(world.LoadScene(scene)) << scene;
    for (const std::string& m : mentions)
      EXPECT_NE(world.LastSceneError().find(m), std::string::npos)
          << "'" << m << "' not in: " << world.LastSceneError();
    // This holds only while Good is the current scene, so call ExpectRefused before the test loads
    // any other scene successfully.
    EXPECT_NE(world.FindObjectByPath("/Keep"), nullptr) << "the current scene stays";
  }
  enginetest::TempData data;
  engine::World world;
};

TEST_F(MalformedData, EachOverrideComponentOfANewTypeIsItsOwnComponent) {
  data.Write("prefabs/Bare.json", R"({"name": "Bare"})");
  data.Write(
      "prefabs/Tagged.json",
      R"({"name": "Tagged", "components": [{"type": "Probe", "fields": {"label": "base"}}]})");
  // Bare has no Probe, so both overrides on A become new components. Tagged has one labelled
  // "base", so b1 takes that one over, and b2 and b3 are added after it.
  data.Write("scenes/S.json", R"({"objects": [
      {"prefab": "Bare", "name": "A", "components": [
          {"type": "Probe", "fields": {"label": "a1"}}, {"type": "Probe", "fields": {"label": "a2"}}]},
      {"prefab": "Tagged", "name": "B", "components": [
          {"type": "Probe", "fields": {"label": "b1"}}, {"type": "Probe", "fields": {"label": "b2"}},
          {"type": "Probe", "fields": {"label": "b3"}}]}]})");
  ASSERT_TRUE(world.LoadScene("S")) << world.LastSceneError();
  EXPECT_EQ(ProbeLabels(*world.FindObjectByPath("/A")), (std::vector<std::string>{"a1", "a2"}));
  // The first override merges into the prefab's component; the others stand alone.
  EXPECT_EQ(ProbeLabels(*world.FindObjectByPath("/B")),
            (std::vector<std::string>{"b1", "b2", "b3"}));
}

TEST_F(MalformedData, MalformedPrefabComponentsAreLoadErrorsNamingFileObjectAndComponent) {
  // A case pairs a prefab text with the components its scene instance gives. The order of mentions
  // matters: "P.json" in first place marks a fault in the prefab itself, and the loop then tries
  // Instantiate too.
  struct Case {
    const char* prefab;
    const char* instanceComponents;
    std::vector<std::string> mentions;
  };
  // Components without a usable type are named by their place, counted from 1. Faults in the
  // prefab are expected under its file name, and faults in the override under the object's name,
  // 'Inst'.
  const Case cases[] = {
      {R"({"name": "P", "components": [{"type": 7}]})",
       R"([{"type": "Probe"}])",
       {"P.json", "prefab 'P'", "component 1"}},
      {R"({"name": "P", "components": ["Probe"]})",
       R"([{"type": "Probe"}])",
       {"P.json", "component 1"}},
      {R"({"name": "P", "components": "none"})",
       R"([{"type": "Probe"}])",
       {"P.json", "\"components\" must be a list"}},
      {R"({"name": "P", "components": [{"type": "Probe", "fields": ["label"]}]})",
       R"([{"type": "Probe", "fields": {"label": "x"}}])",
       {"P.json", "component 'Probe'", "fields"}},
      {R"({"name": "P", "components": [{"type": "Probe"}]})",
       R"([{"type": 3}])",
       {"object 'Inst'", "component 1"}},
      {R"({"name": "P", "components": [{"type": "Probe", "fields": {}}]})",
       R"([{"type": "Probe", "fields": [1]}])",
       {"object 'Inst'", "component 'Probe'", "fields"}},
      {R"({"name": "P", "components": [{"type": "Probe"}]})",
       R"([{"type": "Probe", "enabled": 1}])",
       {"object 'Inst'", "enabled"}},
      {R"({"name": "P", "components": [{"type": "Probe"}]})",
       R"("none")",
       {"object 'Inst'", "\"components\" must be a list"}},
      {R"({"name": "P", "children": "none"})", nullptr, {"P.json", "\"children\" must be a list"}},
  };
  for (const Case& c : cases) {
    data.Write("prefabs/P.json", c.prefab);
    // A null instanceComponents gives the instance a valid children list instead, so the prefab's
    // broken "children" meets a list it would have to be combined with.
    const std::string instance = c.instanceComponents
                                     ? std::string(R"(, "components": )") + c.instanceComponents
                                     : std::string(R"(, "children": [{"name": "Kid"}])");
    data.Write("scenes/Bad.json",
               R"({"objects": [{"prefab": "P", "name": "Inst")" + instance + "}]}");
    SCOPED_TRACE(c.prefab);
    ExpectRefused("Bad", c.mentions);
    if (c.mentions.front() == "P.json") {
      // Instantiate has no scene to refuse; it returns null and its error is read from the newest
      // log entry.
      EXPECT_EQ(world.Instantiate("P"), nullptr);
      EXPECT_NE(engine::Log::Entries().back().message.find("P.json"), std::string::npos);
    }
  }
}

TEST_F(MalformedData, PrefabAndIncludeCyclesAreLoadErrorsNamingTheChain) {
  data.Write("prefabs/Self.json",
             R"({"name": "Self", "children": [{"prefab": "Self", "name": "Again"}]})");
  data.Write("prefabs/Outer.json",
             R"({"name": "Outer", "children": [{"prefab": "Inner", "name": "In"}]})");
  // Inner holds Outer one level down, under the plain object Deep, so the cycle must be found
  // below the direct children too. Deep is no prefab and does not appear in the expected chain.
  data.Write("prefabs/Inner.json", R"({"name": "Inner", "children": [{"name": "Deep", "children": [
      {"prefab": "Outer", "name": "Back"}]}]})");
  data.Write("scenes/UsesSelf.json", R"({"objects": [{"prefab": "Self", "name": "S"}]})");
  data.Write("scenes/UsesOuter.json", R"({"objects": [{"prefab": "Outer", "name": "O"}]})");
  ExpectRefused("UsesSelf", {"Self -> Self"});
  ExpectRefused("UsesOuter", {"Outer -> Inner -> Outer"});
  // The same cycle entered from its other end is named from there: Inner -> Outer -> Inner.
  EXPECT_EQ(world.Instantiate("Inner"), nullptr);
  EXPECT_NE(engine::Log::Entries().back().message.find("Inner -> Outer -> Inner"),
            std::string::npos);

  data.Write("scenes/Loop.json", R"({"objects": [], "include": ["Loop"]})");
  data.Write("scenes/A.json", R"({"objects": [], "include": ["B"]})");
  // B reaches the next file through a folder rather than by name. The chain must cover both ways
  // of including, and it shows the folder's file as C/part.
  data.Write("scenes/B.json", R"({"objects": [], "includeFolder": "C"})");
  data.Write("scenes/C/part.json", R"({"objects": [], "include": ["A"]})");
  ExpectRefused("Loop", {"Loop -> Loop"});
  ExpectRefused("A", {"A -> B -> C/part -> A"});

  // The same prefab side by side, or a part taken twice, is no cycle.
  data.Write("prefabs/Leaf.json", R"({"name": "Leaf"})");
  // L2 is a child the scene adds to the instance L1. Leaf's own file names no prefab, so expanding
  // it ends, although a Leaf stands inside a Leaf.
  data.Write("scenes/Twice.json", R"({"objects": [{"name": "T", "children": [
      {"prefab": "Leaf", "name": "L1", "children": [{"prefab": "Leaf", "name": "L2"}]}]}]})");
  EXPECT_TRUE(world.LoadScene("Twice")) << world.LastSceneError();
  EXPECT_NE(world.FindObjectByPath("/T/L1/L2"), nullptr);
}

TEST_F(MalformedData, NumbersATargetCannotHoldAreLoadErrorsNamingTheField) {
  struct Case {
    const char* fields;
    const char* field;
  };
  // The values lie just past what each target holds, or far past it. 2147483648 is one above the
  // int32_t maximum, plain or with an exponent. 9.223372036854775807e18 equals the int64_t maximum
  // on paper but rounds to 2^63 as a double, so it is refused. 4294967304 is 2^32 + 8: cut to 32
  // bits it would pass for a plain 8.
  const Case refused[] = {
      {R"("speed": 1e39)", "speed"},
      {R"("speed": -3.5e38)", "speed"},
      {R"("offset": [0, 1e39, 0])", "offset"},
      {R"("count": 2147483648)", "count"},
      {R"("count": 2.147483648e9)", "count"},
      {R"("big": 9223372036854775808)", "big"},
      {R"("big": 9.223372036854775807e18)", "big"},
      {R"("big": -9.3e18)", "big"},
      {R"("mask": 4294967296)", "mask"},
      {R"("mask": ["Ground", 4294967304])", "mask"},
  };
  for (const Case& c : refused) {
    data.Write("assets/Nums.json",
               std::string(R"({"type": "Numbers", "fields": {)") + c.fields + "}}");
    // Each round rewrites the same asset file, so nothing kept under its name may answer for the
    // new text.
    engine::Assets::UnloadAll();
    std::string error;
    EXPECT_EQ(engine::Assets::Load<Numbers>("Nums", &error), nullptr) << c.fields;
    EXPECT_NE(error.find("field '" + std::string(c.field) + "'"), std::string::npos) << error;
    EXPECT_NE(error.find("Nums.json"), std::string::npos) << error;
  }

  data.Write("assets/Nums.json",
             R"({"type": "Numbers", "fields": {"speed": 3.4e38, "count": -2147483648,
      "big": 9223372036854775807, "mask": -1, "offset": [-1e-50, 0, 2.5]}})");
  // Nothing is unloaded between the last refusal and this load, so a failed load must not be
  // remembered under the asset's name.
  const Numbers* edge = engine::Assets::Load<Numbers>("Nums");
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->speed, 3.4e38f);
  EXPECT_EQ(edge->count, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(edge->big, std::numeric_limits<int64_t>::max());
  // -1 is accepted for a mask and means all 32 bits set.
  EXPECT_EQ(edge->mask.bits, 0xFFFFFFFFu);
  // -1e-50 is too small for a float and reads as zero: a value may lose precision on the way in,
  // but it may not overflow.
  EXPECT_EQ(edge->offset, engine::Vec3(0, 0, 2.5f));
  // The minimum is exactly -2^63, which a double holds without rounding, so the exponent form is
  // accepted here though it is refused for the maximum.
  data.Write("assets/Low.json",
             R"({"type": "Numbers", "fields": {"big": -9.223372036854775808e18}})");
  ASSERT_NE(engine::Assets::Load<Numbers>("Low"), nullptr);
  EXPECT_EQ(engine::Assets::Load<Numbers>("Low")->big, std::numeric_limits<int64_t>::min());

  data.Write("scenes/Far.json", R"({"objects": [{"name": "Far", "position": [1e39, 0, 0]}]})");
  ExpectRefused("Far", {"Far.json", "object '/Far'", "\"position\""});
  // Again 2^32 + 8, which must not wrap round to layer 8.
  data.Write("scenes/Wrap.json", R"({"objects": [{"name": "Wrap", "layer": 4294967304}]})");
  ExpectRefused("Wrap", {"object '/Wrap'", "unknown layer"});
}

// Nesting deep enough to exhaust the stack while the tree is copied, or to make object paths
// cost more than the objects, is refused up front.
TEST_F(MalformedData, NestingBeyondTheLimitIsALoadErrorAndDeepScenesWithinItBuild) {
  auto nestedArrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Each of the 10000 wrappers opens an object and a list, so the chain is about 20000 levels
  // deep.
  std::string chain;
  for (int i = 0; i < 10000; ++i) chain += R"({"name": "N", "children": [)";
  chain += R"({"name": "N"})";
  for (int i = 0; i < 10000; ++i) chain += "]}";
  // The depth comes once from a field's value, once from nested children and once from a prefab
  // file, which is reached through the scene UsesDeepPrefab.
  const std::pair<const char*, std::string> files[] = {
      {"scenes/Deep.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"label": )" +
           nestedArrays(100000) + "}}]}]}"},
      {"scenes/Deep.json", R"({"objects": [)" + chain + "]}"},
      {"prefabs/DeepPrefab.json", nestedArrays(100000)},
  };
  data.Write("scenes/UsesDeepPrefab.json",
             R"({"objects": [{"prefab": "DeepPrefab", "name": "D"}]})");
  for (const auto& [file, text] : files) {
    data.Write(file, text);
    ExpectRefused(std::string(file) == "scenes/Deep.json" ? "Deep" : "UsesDeepPrefab",
                  {"nested deeper than 256 levels"});
  }
  data.Write("assets/Nums.json",
             R"({"type": "Numbers", "fields": {"offset": )" + nestedArrays(100000) + "}}");
  std::string error;
  EXPECT_EQ(engine::Assets::Load<Numbers>("Nums", &error), nullptr);
  EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
  // Text given directly has no file to name, so the whole message can be compared. 300 levels are
  // enough to pass the limit of 256.
  Numbers record;
  EXPECT_EQ(
      engine::JsonUtility::FromJsonOverwrite(R"({"offset": )" + nestedArrays(300) + "}", record),
      "malformed JSON: nested deeper than 256 levels");

  // Brackets inside strings are text, not nesting.
  data.Write(
      "scenes/Brackets.json",
      R"({"objects": [{"name": "B", "components": [{"type": "Probe", "fields": {"label": ")" +
          std::string(300, '[') + R"(\"]"}}]}]})");
  // The label holds 300 opening brackets, more than the limit, and an escaped quote before a
  // closing one. A depth count that took \" for the end of the string would go wrong here.
  ASSERT_TRUE(world.LoadScene("Brackets")) << world.LastSceneError();

  // Each turn wraps the text built so far, so N119 ends up outermost and N0 innermost. The 120
  // objects and the 119 lists between them make 239 levels, and the scene's own object and list
  // bring that to 241, just under 256.
  std::string nested = R"({"name": "N0"})";
  std::string expectedPath = "/N0";
  for (int i = 1; i < 120; ++i) {
    nested = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + nested + "]}";
    // The new object is the parent of all earlier ones, so its name goes in front of the path.
    expectedPath = "/N" + std::to_string(i) + expectedPath;
  }
  data.Write("scenes/Nested.json", R"({"objects": [)" + nested + "]}");
  ASSERT_TRUE(world.LoadScene("Nested")) << world.LastSceneError();
  EXPECT_NE(world.FindObjectByPath(expectedPath), nullptr);
}

}  // namespace
