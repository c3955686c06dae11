// Data files are outside input: whatever they hold, a load fails cleanly with an error naming
// the file and what is wrong, and the scene already loaded stays.

#include <gtest/gtest.h>

#include "Probe.h"
#include "TestData.h"
#include "platform/engine/Log.h"

namespace {

using enginetest::Probe;

std::vector<std::string> ProbeLabels(const engine::GameObject& go) {
  std::vector<Probe*> probes;
  go.GetComponents(probes);
  std::vector<std::string> labels;
  for (const Probe* p : probes) labels.push_back(p->label);
  return labels;
}

struct MalformedData : ::testing::Test {
  void SetUp() override {
    engine::Log::Clear();
    data.Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    EXPECT_TRUE(world.LoadScene("Good"));
  }
  // The load fails, its error mentions every one of `mentions`, and the current scene stays.
  void ExpectRefused(const std::string& scene, const std::vector<std::string>& mentions) {
    EXPECT_FALSE(world.LoadScene(scene)) << scene;
    for (const std::string& m : mentions)
      EXPECT_NE(world.LastSceneError().find(m), std::string::npos)
          << "'" << m << "' not in: " << world.LastSceneError();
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
  struct Case {
    const char* prefab;
    const char* instanceComponents;
    std::vector<std::string> mentions;
  };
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
    const std::string instance = c.instanceComponents
                                     ? std::string(R"(, "components": )") + c.instanceComponents
                                     : std::string(R"(, "children": [{"name": "Kid"}])");
    data.Write("scenes/Bad.json",
               R"({"objects": [{"prefab": "P", "name": "Inst")" + instance + "}]}");
    SCOPED_TRACE(c.prefab);
    ExpectRefused("Bad", c.mentions);
    if (c.mentions.front() == "P.json") {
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
  data.Write("prefabs/Inner.json", R"({"name": "Inner", "children": [{"name": "Deep", "children": [
      {"prefab": "Outer", "name": "Back"}]}]})");
  data.Write("scenes/UsesSelf.json", R"({"objects": [{"prefab": "Self", "name": "S"}]})");
  data.Write("scenes/UsesOuter.json", R"({"objects": [{"prefab": "Outer", "name": "O"}]})");
  ExpectRefused("UsesSelf", {"Self -> Self"});
  ExpectRefused("UsesOuter", {"Outer -> Inner -> Outer"});
  EXPECT_EQ(world.Instantiate("Inner"), nullptr);
  EXPECT_NE(engine::Log::Entries().back().message.find("Inner -> Outer -> Inner"),
            std::string::npos);

  data.Write("scenes/Loop.json", R"({"objects": [], "include": ["Loop"]})");
  data.Write("scenes/A.json", R"({"objects": [], "include": ["B"]})");
  data.Write("scenes/B.json", R"({"objects": [], "includeFolder": "C"})");
  data.Write("scenes/C/part.json", R"({"objects": [], "include": ["A"]})");
  ExpectRefused("Loop", {"Loop -> Loop"});
  ExpectRefused("A", {"A -> B -> C/part -> A"});

  // The same prefab side by side, or a part taken twice, is no cycle.
  data.Write("prefabs/Leaf.json", R"({"name": "Leaf"})");
  data.Write("scenes/Twice.json", R"({"objects": [{"name": "T", "children": [
      {"prefab": "Leaf", "name": "L1", "children": [{"prefab": "Leaf", "name": "L2"}]}]}]})");
  EXPECT_TRUE(world.LoadScene("Twice")) << world.LastSceneError();
  EXPECT_NE(world.FindObjectByPath("/T/L1/L2"), nullptr);
}

}  // namespace
