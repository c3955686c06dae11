/*
 * Writes scene, prefab and asset files into a temporary data folder, loads them through a World
 * and checks the objects, fields, errors and event order that come out. The component and record
 * types registered here are the ones the files name by type. Probe and Linker report their
 * lifecycle steps to the shared Events() list, which the fixture clears together with the log
 * before each test. A refused load is judged by LastSceneError and, in some tests, by whether the
 * scene loaded before it is still there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "TestData.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace scenetest {

// Has one field for each kind of reference a file can set: an object, a component, a transform and
// a list of objects, besides a 64-bit integer. Its events carry no label, so tests that count or
// order them use a single Linker.
class Linker : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("probe", probe);
    v("self", self);
    v("bone", bone);
    v("count", count);
    v("many", many);
  }
  engine::Ref<engine::GameObject> target;
  engine::Ref<enginetest::Probe> probe;
  engine::Ref<engine::Transform> self;
  engine::Ref<engine::Transform> bone;
  int64_t count = 0;
  std::vector<engine::Ref<engine::GameObject>> many;
  std::vector<std::string>* trace = nullptr;

 protected:
  void Awake() override { enginetest::Events().push_back("Linker.Awake"); }
  void Start() override { enginetest::Events().push_back("Linker.Start"); }
};

// A record that may name another, and a component that names one: the way from a scene part to
// an asset file, and from one asset file to the next.
class FaultTune final : public engine::Record<FaultTune> {
 public:
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("next", next);
  }
  int32_t count = 0;
  engine::AssetRef<FaultTune> next;
};

class Tuned : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("tune", tune);
  }
  engine::AssetRef<FaultTune> tune;
};

}  // namespace scenetest

ENGINE_REGISTER_ASSET(scenetest::FaultTune);
ENGINE_REGISTER_COMPONENT(scenetest::Tuned);
ENGINE_REGISTER_COMPONENT(scenetest::Linker);
// Registered here and not in Probe.h, because several test files include that header.
ENGINE_REGISTER_COMPONENT(enginetest::Probe);

namespace {

using enginetest::Events;
using scenetest::Linker;

// Shows the path forms: "/Player" starts at the scene's roots, "." is the object that holds the
// component, and "./Arm/Hand" goes down from it. The Linker on Hub points to its own children,
// which the text lists after its components, so references cannot be resolved while the text is
// read from top to bottom.
const char* kScene = R"({
  "objects": [
    {"name": "Player", "position": [1, 2, 3], "tag": "Player", "layer": "Ground", "children": [
      {"name": "Camera", "components": [{"type": "Probe", "fields": {"label": "cam"}}]}
    ]},
    {"name": "Hub", "rotation": [0, 90, 0], "components": [{"type": "Linker", "fields": {
      "target": "/Player", "probe": "/Player/Camera", "self": ".", "bone": "./Arm/Hand",
      "count": 9007199254740993, "many": ["/Player", null, "/Hub"]}}],
     "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Probe", "fields": {"label": "off"}}]}
  ]
})";

struct SceneLoad : ::testing::Test {
  void SetUp() override {
    Events().clear();
    engine::Log::Clear();
  }
  enginetest::TempData data;
  engine::World world;
};

TEST_F(SceneLoad, BuildsObjectsResolvesPathsAndFieldsExactly) {
  data.Write("scenes/Main.json", kScene);
  ASSERT_TRUE(world.LoadScene("Main")) << world.LastSceneError();
  auto* hub = world.FindObjectByPath("/Hub");
  ASSERT_NE(hub, nullptr);
  auto* linker = hub->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_EQ(linker->target.Get(), world.FindObjectByPath("/Player"));
  // The path names the object Camera; the field's type picks the Probe on it.
  EXPECT_EQ(linker->probe->label, "cam");
  EXPECT_EQ(linker->self.Get(), &hub->GetTransform());
  EXPECT_EQ(&linker->bone->GetGameObject(), world.FindObjectByPath("/Hub/Arm/Hand"));
  // This is 2^53 + 1, the first whole number a double cannot hold, so the test fails if integers
  // are read by way of a double.
  EXPECT_EQ(linker->count, 9007199254740993);
  ASSERT_EQ(linker->many.size(), 3u);
  // A null in the list stays as an empty reference in its place, so the list keeps its three
  // entries.
  EXPECT_FALSE(linker->many[1]);
  // The leading slash may be left out.
  auto* player = world.FindObjectByPath("Player");
  EXPECT_EQ(player->GetTransform().Position(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(player->Tag(), "Player");
  // The file gives the layer by name; "Ground" is layer 8.
  EXPECT_EQ(player->Layer(), 8);
  // A quarter turn about y points forward along +x. The tolerance allows for rounding in the
  // rotation.
  EXPECT_NEAR(hub->GetTransform().Forward().x, 1.0f, 1e-5f);
  EXPECT_FALSE(world.FindObjectByPath("/Off")->ActiveInHierarchy());
}

TEST_F(SceneLoad, AllAwakeAndEnableRunBeforeTheSignalAndTheSignalBeforeAnyStart) {
  data.Write("scenes/Main.json", kScene);
  auto c = world.sceneLoaded.Connect(
      [](const std::string& name) { Events().push_back("loaded " + name); });
  ASSERT_TRUE(world.LoadScene("Main"));
  world.Step(0.016f);
  const auto& e = Events();
  // Gives an event's position in the list, or the size of the list if the event never came; the
  // last check relies on the latter.
  auto at = [&](const std::string& s) { return std::find(e.begin(), e.end(), s) - e.begin(); };
  EXPECT_LT(at("Linker.Awake"), at("loaded Main"));
  EXPECT_LT(at("cam.OnEnable"), at("loaded Main"));
  EXPECT_LT(at("loaded Main"), at("Linker.Start"));
  EXPECT_EQ(at("off.Awake"), long(e.size()));  // inactive: not created
}

TEST_F(SceneLoad, ABadSceneLoadsNothingAndNamesFileObjectAndField) {
  data.Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
  ASSERT_TRUE(world.LoadScene("Good"));
  struct Case {
    const char* text;
    const char* mention;
  };
  // In order: a path that leads nowhere, an unknown field, an unknown type, a path to an object
  // that lacks the wanted component (/A has no Probe), an unknown object key, and text that breaks
  // off.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"target": "/Nope"}}]}]})",
       "target"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"speed": 1}}]}]})",
       "unknown field 'speed'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", "NoSuchType"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"probe": "/A"}}]}]})",
       "probe"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "colour"},
      {R"({"objects": [{"name": "A"}, )", "malformed"},
  };
  for (const auto& c : cases) {
    data.Write("scenes/Bad.json", c.text);
    // The list must hold only what this load does, as it is expected to stay empty.
    Events().clear();
    EXPECT_FALSE(world.LoadScene("Bad"));
    EXPECT_NE(world.LastSceneError().find(c.mention), std::string::npos) << world.LastSceneError();
    EXPECT_NE(world.LastSceneError().find("Bad.json"), std::string::npos);
    EXPECT_TRUE(Events().empty()) << "a failed load must run no lifecycle step";
    EXPECT_NE(world.FindObjectByPath("/Keep"), nullptr) << "the current scene stays";
    // The faulty scenes with an object call it A, so finding /A would mean that part of a refused
    // scene was built.
    EXPECT_EQ(world.FindObjectByPath("/A"), nullptr);
  }
}

// Whichever file holds the fault comes first, then the way there: scene part, prefab, asset.
TEST_F(SceneLoad, AnErrorNamesTheFileThatHoldsTheFaultAndTheChainThatLedThere) {
  const std::string root = data.root.string();
  data.Write("scenes/Game.json", R"({"objects": [], "includeFolder": "Game"})");
  // A correct part that sorts after the faulty one, so an error that named the folder's last file
  // would be caught.
  data.Write("scenes/Game/90-last.json", R"({"objects": [{"name": "Last"}]})");
  // "cuont" here and "lable" below are misspelled on purpose: they are the unknown fields the
  // errors must name.
  data.Write("assets/sfx/Bad.json", R"({"type": "FaultTune", "fields": {"cuont": 1}})");
  data.Write("assets/Library.json", R"({"type": "FaultTune", "fields": {"next": "@sfx/Bad"}})");
  struct Case {
    const char* part;    // scenes/Game/10-first.json
    const char* prefab;  // prefabs/Pup.json, or nothing
    std::string begins;
    std::string chain;  // empty: none
  };
  const std::string part = root + "/scenes/Game/10-first.json";
  const std::string pup = root + "/prefabs/Pup.json";
  const std::string bad = root + "/assets/sfx/Bad.json";
  // The expected text starts with the file at fault, then gives the way there from the scene part
  // inwards. In the last case 10-first.json leads to Library.json and that to sfx/Bad.json, so the
  // error begins with Bad.json and the chain lists the other two in that order.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"lable": 1}}]}]})",
       nullptr, part + ": object '/A' component 'Probe' unknown field 'lable'", ""},
      {R"({"objects": [{"prefab": "Pup", "name": "Pup_1"}]})",
       R"({"name": "Pup", "components": [{"type": "Probe", "fields": {"lable": 1}}]})",
       pup + ": object '/Pup_1' component 'Probe'", " (from " + part + " object 'Pup_1')"},
      {R"({"objects": [{"prefab": "Pup", "name": "Pup_1"}]})",
       R"({"name": "Pup", "components": [{"type": "Tuned", "fields": {"tune": "@sfx/Bad"}}]})",
       bad + ": asset 'sfx/Bad' unknown field 'cuont'",
       " (from " + part + " object 'Pup_1' → " + pup +
           " object '/Pup_1' component 'Tuned' field 'tune')"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Tuned", "fields": {"tune": "@Library"}}]}]})",
       nullptr, bad + ": asset 'sfx/Bad' unknown field 'cuont'",
       " (from " + part + " object '/A' component 'Tuned' field 'tune' → " + root +
           "/assets/Library.json asset 'Library' field 'next')"},
  };
  for (const Case& c : cases) {
    data.Write("scenes/Game/10-first.json", c.part);
    // Where a case has no prefab, the Pup.json of an earlier round stays on disk; that case's
    // scene does not use it.
    if (c.prefab) data.Write("prefabs/Pup.json", c.prefab);
    EXPECT_FALSE(world.LoadScene("Game"));
    const std::string& error = world.LastSceneError();
    // rfind with position 0 only looks at the start, so this checks a prefix.
    EXPECT_EQ(error.rfind(c.begins, 0), 0u) << error;
    if (c.chain.empty())
      EXPECT_EQ(error.find(" (from "), std::string::npos) << error;
    else
      EXPECT_EQ(error.substr(error.size() - std::min(error.size(), c.chain.size())), c.chain)
          << error;
    // The next round must read the asset files itself and not meet records left over from this
    // one.
    engine::Assets::UnloadAll();
  }
}

TEST_F(SceneLoad, LoadingReplacesScenesButKeepsPersistentObjects) {
  data.Write(
      "scenes/One.json",
      R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "fields": {"label": "k"}}]}, {"name": "Temp"}]})");
  data.Write("scenes/Two.json", R"({"objects": [{"name": "New"}]})");
  ASSERT_TRUE(world.LoadScene("One"));
  world.DontDestroyOnLoad(*world.FindObjectByPath("/Keeper"));
  // Held across the load to show that the old scene's object is really destroyed, and not just out
  // of reach of a path search.
  engine::Ref<engine::GameObject> temp(world.FindObjectByPath("/Temp"));
  ASSERT_TRUE(world.LoadScene("Two"));
  EXPECT_FALSE(temp);
  // The object has moved out of its scene, yet its path is unchanged.
  EXPECT_NE(world.FindObjectByPath("/Keeper"), nullptr);
  EXPECT_NE(world.FindObjectByPath("/New"), nullptr);
  EXPECT_EQ(world.ActiveScene()->Name(), "Two");
}

TEST_F(SceneLoad, AsyncLoadWaitsForActivation) {
  data.Write("scenes/Next.json", R"({"objects": [{"name": "N"}]})");
  auto op = world.LoadSceneAsync("Next");
  // Must be set before the first step, or the scene could become active during the loop.
  op->allowSceneActivation = false;
  for (int i = 0; i < 3; ++i) world.Step(0.016f);
  EXPECT_FALSE(op->IsDone());
  // While activation is held back, progress stops at 0.9, so a loading screen must not wait for 1
  // before it allows activation.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(world.FindObjectByPath("/N"), nullptr);
  op->allowSceneActivation = true;
  // A single step after the permission completes the load.
  world.Step(0.016f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_NE(world.FindObjectByPath("/N"), nullptr);
}

TEST_F(SceneLoad, PrefabsInstantiateUnderAParentAndSceneEntriesOverrideThem) {
  // "~/Body" is a path from the prefab's root, so each instance binds to its own Body, whatever
  // the instance is called and wherever it hangs.
  data.Write("prefabs/Pup.json",
             R"({"name": "Pup", "components": [{"type": "Probe", "fields": {"label": "pup"}},
      {"type": "Linker", "fields": {"bone": "~/Body", "count": 1}}], "children": [{"name": "Body"}]})");
  data.Write("scenes/Pool.json", R"({"objects": [{"name": "Pool", "children": [
      {"prefab": "Pup", "name": "Pup_01", "active": false, "components": [{"type": "Linker", "fields": {"count": 2}}]}]}]})");
  ASSERT_TRUE(world.LoadScene("Pool")) << world.LastSceneError();
  auto* pup = world.FindObjectByPath("/Pool/Pup_01");
  ASSERT_NE(pup, nullptr);
  EXPECT_FALSE(pup->ActiveSelf());
  auto* linker = pup->GetComponent<Linker>();
  // The scene entry changes only the count. The bone and the Probe's label, checked next, still
  // come from the prefab.
  EXPECT_EQ(linker->count, 2);
  EXPECT_EQ(&linker->bone->GetGameObject(), world.FindObjectByPath("/Pool/Pup_01/Body"));
  EXPECT_EQ(pup->GetComponent<enginetest::Probe>()->label, "pup");

  auto* pool = world.FindObjectByPath("/Pool");
  // Instantiate works from the prefab file alone, so the new object is active and has count 1,
  // although Pup_01 in the scene is inactive and has 2.
  engine::GameObject* made = world.Instantiate("Pup", &pool->GetTransform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTransform().Parent(), &pool->GetTransform());
  EXPECT_TRUE(made->ActiveInHierarchy());
  EXPECT_EQ(made->GetComponent<Linker>()->count, 1);
  // Compared with the new object's own child, since Pup_01 under the same parent has a Body as
  // well.
  EXPECT_EQ(&made->GetComponent<Linker>()->bone->GetGameObject().GetTransform(),
            made->GetTransform().FindChild("Body"));
}

// Direct children only, in sibling order.
std::vector<std::string> ChildNames(const engine::GameObject& go) {
  std::vector<std::string> names;
  for (size_t i = 0; i < go.GetTransform().ChildCount(); ++i)
    names.push_back(go.GetTransform().GetChild(i)->GetGameObject().Name());
  return names;
}

// A prefab file is read once for all its instances in a load: what one instance overrides or
// adds must not show in the others, nor in the next load or instantiation.
TEST_F(SceneLoad, InstancesOfOnePrefabKeepTheirOwnOverridesAndChildren) {
  data.Write("prefabs/Ear.json",
             R"({"name": "Ear", "components": [{"type": "Probe", "fields": {"label": "ear"}}]})");
  data.Write("prefabs/Pup.json",
             R"({"name": "Pup", "components": [{"type": "Probe", "fields": {"label": "pup"}},
      {"type": "Linker", "fields": {"bone": "~/Body", "count": 1}}],
      "children": [{"name": "Body"}, {"prefab": "Ear", "name": "Ear"}]})");
  data.Write("scenes/Pool.json", R"({"objects": [{"name": "Pool", "children": [
      {"prefab": "Pup", "name": "Pup_01", "components": [{"type": "Linker", "fields": {"count": 2}}],
       "children": [{"name": "Collar"}]},
      {"prefab": "Pup", "name": "Pup_02"},
      {"prefab": "Pup", "name": "Pup_03", "components": [{"type": "Probe", "fields": {"label": "three"}},
       {"type": "Linker", "fields": {"count": 3}}, {"type": "Probe", "fields": {"label": "extra"}}]}]}]})");
  // The second pass loads the same files again and would show any override of the first that had
  // leaked into shared data.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(world.LoadScene("Pool")) << world.LastSceneError();
    // Children an instance adds come after the prefab's, so Collar is last. For Pup_03 the first
    // Probe override turns "pup" into "three" and the second adds "extra"; the Linker between them
    // does not disturb the matching, which goes by type.
    struct Expected {
      const char* name;
      int64_t count;
      std::vector<std::string> probes;
      std::vector<std::string> children;
    } expected[] = {{"Pup_01", 2, {"pup"}, {"Body", "Ear", "Collar"}},
                    {"Pup_02", 1, {"pup"}, {"Body", "Ear"}},
                    {"Pup_03", 3, {"three", "extra"}, {"Body", "Ear"}}};
    for (const Expected& e : expected) {
      SCOPED_TRACE(e.name);
      auto* pup = world.FindObjectByPath(std::string("/Pool/") + e.name);
      ASSERT_NE(pup, nullptr);
      EXPECT_EQ(pup->GetComponent<Linker>()->count, e.count);
      EXPECT_EQ(pup->GetComponent<Linker>()->bone.Get(), pup->GetTransform().FindChild("Body"));
      std::vector<std::string> probes;
      for (const auto& c : pup->Components())
        if (auto* probe = dynamic_cast<const enginetest::Probe*>(c.get()))
          probes.push_back(probe->label);
      EXPECT_EQ(probes, e.probes);
      EXPECT_EQ(ChildNames(*pup), e.children);
      auto* ear = pup->GetTransform().FindChild("Ear");
      ASSERT_NE(ear, nullptr);
      // Ear is a prefab inside Pup with a Probe of its own, which the overrides for the Probe on
      // the Pup_03 object must not reach.
      EXPECT_EQ(ear->GetGameObject().GetComponent<enginetest::Probe>()->label, "ear");
    }
  }
  engine::GameObject* made = world.Instantiate("Pup");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetComponent<Linker>()->count, 1);
  EXPECT_EQ(ChildNames(*made), (std::vector<std::string>{"Body", "Ear"}));
}

// Files may change while the game runs (tests rewrite them, a designer edits one): each load
// reads them again.
TEST_F(SceneLoad, AFileEditedBetweenTwoLoadsIsReadAgain) {
  data.Write("prefabs/Pup.json",
             R"({"name": "Pup", "components": [{"type": "Linker", "fields": {"count": 1}}]})");
  data.Write("scenes/Pool.json",
             R"({"objects": [{"prefab": "Pup", "name": "A"}, {"prefab": "Pup", "name": "B"}]})");
  ASSERT_TRUE(world.LoadScene("Pool")) << world.LastSceneError();
  EXPECT_EQ(world.FindObjectByPath("/B")->GetComponent<Linker>()->count, 1);

  // Both files change: the prefab gets a new count and a child, and the scene has C in place of B.
  // Keeping either old text would fail one of the checks below.
  data.Write("prefabs/Pup.json",
             R"({"name": "Pup", "components": [{"type": "Linker", "fields": {"count": 7}}],
      "children": [{"name": "Tail"}]})");
  data.Write("scenes/Pool.json",
             R"({"objects": [{"prefab": "Pup", "name": "A"}, {"prefab": "Pup", "name": "C"}]})");
  ASSERT_TRUE(world.LoadScene("Pool")) << world.LastSceneError();
  EXPECT_EQ(world.FindObjectByPath("/B"), nullptr);
  for (const char* path : {"/A", "/C"}) {
    EXPECT_EQ(world.FindObjectByPath(path)->GetComponent<Linker>()->count, 7) << path;
    EXPECT_NE(world.FindObjectByPath(std::string(path) + "/Tail"), nullptr) << path;
  }

  data.Write("prefabs/Pup.json",
             R"({"name": "Pup", "components": [{"type": "Linker", "fields": {"count": 9}}]})");
  // No scene is loaded after this last edit, so Instantiate has to read the file itself. Count 9
  // and no Tail show that nothing of the earlier text is left.
  engine::GameObject* made = world.Instantiate("Pup");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetComponent<Linker>()->count, 9);
  EXPECT_EQ(made->GetTransform().ChildCount(), 0u);
}

TEST_F(SceneLoad, PartsFromAFolderLoadInNameOrderAndHangUnderEarlierObjects) {
  data.Write("scenes/Game.json", R"({"objects": [{"name": "HUD"}], "includeFolder": "Game"})");
  // Written before 10-safe.json on purpose, so the order of writing cannot pass for name order.
  // Coins hangs under Safe, which exists only if the part numbered 10 is built first.
  data.Write("scenes/Game/20-coins.json", R"({"objects": [{"name": "Coins", "parent": "/HUD/Safe",
      "components": [{"type": "Linker", "fields": {"target": "/World"}}]}]})");
  data.Write("scenes/Game/10-safe.json",
             R"({"objects": [{"name": "Safe", "parent": "/HUD"}, {"name": "World"}]})");
  ASSERT_TRUE(world.LoadScene("Game")) << world.LastSceneError();
  auto* coins = world.FindObjectByPath("/HUD/Safe/Coins");
  ASSERT_NE(coins, nullptr);
  // A field in one part may point to an object from another.
  EXPECT_EQ(coins->GetComponent<Linker>()->target.Get(), world.FindObjectByPath("/World"));

  // A parent that no earlier part has built is an error, and it is reported under the part's name,
  // not under Game.json.
  data.Write("scenes/Game/30-bad.json", R"({"objects": [{"name": "X", "parent": "/Nowhere"}]})");
  EXPECT_FALSE(world.LoadScene("Game"));
  EXPECT_NE(world.LastSceneError().find("30-bad.json"), std::string::npos)
      << world.LastSceneError();
}

TEST_F(SceneLoad, APartExtendsAnObjectAnEarlierPartBuiltWithComponentsAndChildren) {
  data.Write("scenes/Game.json",
             R"({"objects": [{"name": "Player", "children": [{"name": "Camera"}]}],
      "includeFolder": "Game"})");
  // The target Axe is listed after the Linker that points to it, and it hangs under an object from
  // another file. This works only if references are resolved once all objects of the scene are
  // built.
  data.Write("scenes/Game/10-hands.json", R"({"objects": [{"extend": "/Player",
      "components": [{"type": "Linker", "fields": {"target": "./Camera/Axe"}}],
      "children": [{"name": "Stack"}]}, {"name": "Axe", "parent": "/Player/Camera"}]})");
  enginetest::Events().clear();
  ASSERT_TRUE(world.LoadScene("Game")) << world.LastSceneError();
  // A component added by an extension wakes exactly once, like any other.
  EXPECT_EQ(std::count(enginetest::Events().begin(), enginetest::Events().end(), "Linker.Awake"),
            1);
  auto* player = world.FindObjectByPath("/Player");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->GetComponent<Linker>(), nullptr);
  EXPECT_EQ(player->GetComponent<Linker>()->target.Get(),
            world.FindObjectByPath("/Player/Camera/Axe"));
  EXPECT_NE(world.FindObjectByPath("/Player/Stack"), nullptr);
  // Neither the extension nor Axe, which has a parent, adds a root, so Player stays the only one.
  EXPECT_EQ(world.ActiveScene()->Roots().size(), 1u);

  // Only objects this scene builds can be extended, and an extension has no name or pose.
  for (const char* bad : {R"({"objects": [{"extend": "/Nowhere", "components": []}]})",
                          R"({"objects": [{"extend": "/Player", "position": [0, 1, 0]}]})"}) {
    // The good part 10 stays in place, so in the second case /Player exists and the position is
    // what gets refused.
    data.Write("scenes/Game/20-bad.json", bad);
    EXPECT_FALSE(world.LoadScene("Game")) << bad;
    EXPECT_NE(world.LastSceneError().find("20-bad.json"), std::string::npos)
        << world.LastSceneError();
  }
}

struct Saver : engine::Component {
  int saves = 0;
  template <class V>
  void Fields(V&) {}
  // Operations are offered under a name in the same way as fields. The lambda holds this, so a
  // call acts on the one component it is made for.
  template <class O>
  void Operations(O& o) {
    o("SaveProgress", [this] { ++saves; });
  }
};

TEST_F(SceneLoad, NamedOperationsAreCallable) {
  // Saver is registered here and not by the macro, and this has to come before the calls by name.
  engine::TypeRegistry::Register<Saver>("Saver");
  auto& s = world.CreateObject("S").AddComponent<Saver>();
  EXPECT_TRUE(engine::TypeRegistry::Call(s, "SaveProgress"));
  // An unknown name is reported by the return value and runs nothing, so saves stays at 1.
  EXPECT_FALSE(engine::TypeRegistry::Call(s, "Nothing"));
  EXPECT_EQ(s.saves, 1);
}

}  // namespace
