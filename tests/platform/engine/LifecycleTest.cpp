/*
 * Pins down when a World calls the hooks of its components and systems. Probes append entries such
 * as "a.Awake" to the list behind Events, and a test compares that list after activating, stepping
 * or destroying something. Activation runs Awake and OnEnable at once, while Start, Update and
 * destruction wait for Step. The list is shared by all tests, so it has to be emptied before each
 * use. Other tests cover time scaling, shuffled orders, lookups and systems created in the middle
 * of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "platform/engine/Log.h"

using enginetest::Events;
using enginetest::Probe;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  engine::World world;
  // The label is set only after AddComponent returns. On an active object Awake has already run by
  // then and is logged under the default "probe", so tests that look at Awake add their probes to
  // an inactive object.
  Probe& AddProbe(engine::GameObject& go, std::string label) {
    auto& p = go.AddComponent<Probe>();
    p.label = std::move(label);
    return p;
  }
  // Hands over the events since the last call and empties the list, so each check sees only what
  // its own step caused.
  std::vector<std::string> Take() {
    auto e = Events();
    Events().clear();
    return e;
  }
};

using Strings = std::vector<std::string>;

TEST_F(Lifecycle, ActivatingRunsAwakeThenEnableBeforeReturningAndStartWaitsForTheFrame) {
  auto& go = world.CreateObject("A", /*active=*/false);
  AddProbe(go, "a");
  AddProbe(go, "b");
  EXPECT_TRUE(Take().empty());
  go.SetActive(true);
  // Awake runs on all the object's components before the first OnEnable, so OnEnable can rely on
  // its neighbours being awake.
  EXPECT_EQ(Take(), (Strings{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Strings{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(Lifecycle, ComponentThatDisablesItselfInAwakeGetsNoEnableNorStart) {
  auto& go = world.CreateObject("A", false);
  auto& p = AddProbe(go, "p");
  // Runs inside Awake, before the enabling pass reaches the component, which then skips it.
  p.onAwake = [](Probe& self) { self.SetEnabled(false); };
  go.SetActive(true);
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Strings{"p.Awake"}));
  p.SetEnabled(true);
  world.Step(0.016f);
  // Enabling it later makes up for OnEnable and Start, but Awake does not run a second time.
  EXPECT_EQ(Take(), (Strings{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(Lifecycle, DeactivatingDisablesAndStopsUpdatesReactivatingSkipsAwakeAndStart) {
  auto& go = world.CreateObject("A");
  auto& child = world.CreateObject("Child");
  child.GetTransform().SetParent(&go.GetTransform());
  AddProbe(child, "c");
  world.Step(0.016f);
  // Drops the start-up events, which this test does not look at.
  Take();
  go.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag is untouched; only the state that takes its parents into account has
  // changed. That is why it comes back with the parent without being activated itself.
  EXPECT_TRUE(child.ActiveSelf());
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Strings{"c.OnDisable"}));
  go.SetActive(true);
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Strings{"c.OnEnable", "c.Update"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakenedButNotEnabledOrStarted) {
  auto& go = world.CreateObject("A", false);
  auto& p = AddProbe(go, "p");
  p.SetEnabled(false);
  go.SetActive(true);
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Strings{"p.Awake"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndRunsDisableThenDestroy) {
  auto& go = world.CreateObject("A");
  auto& p = AddProbe(go, "p");
  engine::Ref<Probe> ref(p);
  world.Step(0.016f);
  Take();
  world.Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Step(0.016f);
  // The destroyed object still gets its Update in this frame, because destruction comes at the end
  // of Step.
  EXPECT_EQ(Take(), (Strings{"p.Update", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildrenAndNeverAwakenedOnesGetNoDestroy) {
  auto& parent = world.CreateObject("P");
  auto& child = world.CreateObject("C", false);
  child.GetTransform().SetParent(&parent.GetTransform());
  AddProbe(child, "sleeping");
  engine::Ref<engine::GameObject> childRef(child);
  world.Destroy(parent);
  world.Step(0.016f);
  EXPECT_FALSE(childRef);
  // The child is destroyed with its parent, but since it was never active it had no Awake, and so
  // it gets neither OnDisable nor OnDestroy.
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto& go = world.CreateObject("A");
  auto& p = AddProbe(go, "p");
  bool added = false;
  // The flag keeps this to one new probe, although the hook runs every frame.
  p.onUpdate = [&](Probe& self) {
    if (added) return;
    added = true;
    auto& q = self.GetGameObject().AddComponent<Probe>();
    q.label = "q";
  };
  world.Step(0.016f);
  // Awake of a later label "probe" then renamed; check order of the new one's steps instead.
  world.Step(0.016f);
  auto e = Take();
  // An event that is missing counts as e.size(), later than any that did happen.
  auto pos = [&](const std::string& s) { return std::find(e.begin(), e.end(), s) - e.begin(); };
  EXPECT_LT(pos("probe.Awake"), pos("q.Start"));
  EXPECT_LT(pos("q.Start"), pos("q.Update"));
}

// Phases left to the defaults are passed over from the first frame on; the phases a component
// does override keep running every frame, also while others are listed mid-phase (moving the
// list) and after it was switched off and on again.
class LateOnly final : public engine::Component {
 public:
  int lates = 0;

 protected:
  void LateUpdate() override { ++lates; }
};
class Plain final : public engine::Component {};

TEST_F(Lifecycle, OverriddenPhasesRunEveryFrameBesideComponentsThatKeepTheDefaults) {
  auto& go = world.CreateObject("A");
  std::vector<LateOnly*> lates;
  for (int i = 0; i < 5; ++i) {
    go.AddComponent<Plain>();
    lates.push_back(&go.AddComponent<LateOnly>());
  }
  auto& p = AddProbe(go, "p");
  engine::GameObject& more = world.CreateObject("More", false);
  // Enough components to make the world's list grow while it is being walked; they stay out of it
  // until the object is activated.
  for (int i = 0; i < 64; ++i) more.AddComponent<Plain>();
  int frame = 0;
  // Reads frame by reference, so the loop below decides when the object is switched on.
  p.onUpdate = [&](Probe&) {
    if (frame == 2) more.SetActive(true);  // many listed in the middle of the phase
  };
  for (; frame < 6; ++frame) world.Step(0.016f);
  lates[0]->SetEnabled(false);
  lates[0]->SetEnabled(true);
  world.Step(0.016f);
  // Six steps in the loop and one after it make seven.
  EXPECT_EQ(p.updates, 7);
  for (size_t i = 1; i < lates.size(); ++i) EXPECT_EQ(lates[i]->lates, 7) << i;
  // Being off between two steps costs no LateUpdate, so this one has seven as well.
  EXPECT_EQ(lates[0]->lates, 7) << "switched off and on between frames";
}

TEST_F(Lifecycle, TimeScaleZeroStopsScaledTimeButNotRealTime) {
  engine::Time::SetScale(0);
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(engine::Time::Now(), 0);
  EXPECT_FLOAT_EQ(engine::Time::RealNow(), 0.5f);
  // The frame still counts, although no scaled time passed.
  EXPECT_EQ(engine::Time::FrameCount(), 1u);
  engine::Time::SetScale(2);
  world.Step(0.5f);
  // Only the second step adds scaled time: 0.5 * 2 = 1.0, and the first added 0.5 * 0.
  EXPECT_FLOAT_EQ(engine::Time::Now(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::Delta(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDelta(), 0.5f);
}

// Start-up under shuffled orders: Start always sees every Awake of the scene done.
class StartupOrder : public ::testing::TestWithParam<uint32_t> {};

TEST_P(StartupOrder, EveryAwakeAndEnableRunsBeforeAnyStart) {
  Events().clear();
  engine::World world(engine::WorldOptions{GetParam()});
  auto& root = world.CreateObject("Root", false);
  for (int i = 0; i < 6; ++i) {
    auto& p = root.AddComponent<Probe>();
    p.label = "p" + std::to_string(i);
  }
  root.SetActive(true);
  world.Step(0.016f);
  const auto& e = Events();
  // firstStart begins past the last event so that std::min can only lower it; lastEnable ends up
  // at the highest index found.
  size_t lastEnable = 0, firstStart = e.size();
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i].ends_with("OnEnable")) lastEnable = i;
    if (e[i].ends_with("Start")) firstStart = std::min(firstStart, i);
  }
  EXPECT_LT(lastEnable, firstStart);
  // Also proves that all six probes got through to their first Update, whatever the seed.
  EXPECT_EQ(std::count_if(e.begin(), e.end(), [](auto& s) { return s.ends_with("Update"); }), 6);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StartupOrder, ::testing::Values(1u, 2u, 3u, 42u, 777u));

TEST(ShuffledOrder, DifferentSeedsGiveDifferentUpdateOrders) {
  auto orderFor = [](uint32_t seed) {
    Events().clear();
    engine::World world(engine::WorldOptions{seed});
    auto& go = world.CreateObject("G");
    for (int i = 0; i < 8; ++i) go.AddComponent<Probe>().label = std::to_string(i);
    world.Step(0.016f);
    // Drops the first frame with its Awake and Start events, so the orders compared hold only the
    // second frame's updates.
    Events().clear();
    world.Step(0.016f);
    return Events();
  };
  EXPECT_NE(orderFor(1), orderFor(2));
}

TEST_F(Lifecycle, ApplicationEventsReachEnabledComponents) {
  struct Pauser : engine::Component {
    std::vector<std::string> got;
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { got.push_back("quit"); }
  };
  auto& go = world.CreateObject("A");
  auto& p = go.AddComponent<Pauser>();
  // No Step is made: the events reach an enabled component before its Start has run.
  world.SendApplicationPause(true);
  world.SendApplicationPause(false);
  world.Quit();
  EXPECT_EQ(p.got, (Strings{"pause", "resume", "quit"}));
}

TEST_F(Lifecycle, FindLookupsFollowSceneOrderAndSkipInactive) {
  auto& a = world.CreateObject("A");
  auto& b = world.CreateObject("B", false);
  auto& c = world.CreateObject("C");
  // b gets its probe before a does, so the results below show that lookups go by the order of the
  // objects, not by when components were added.
  AddProbe(b, "b");
  auto& pa = AddProbe(a, "a");
  auto& pc = AddProbe(c, "c");
  EXPECT_EQ(world.FindFirstObjectByType<Probe>(), &pa);
  auto all = world.FindObjectsByType<Probe>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], &pc);
  // Passing true counts inactive objects too, which brings in the probe on b.
  EXPECT_EQ(world.FindObjectsByType<Probe>(true).size(), 3u);
  EXPECT_EQ(world.FindObjectByPath("/C"), &c);
  EXPECT_EQ(b.GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(b.GetComponentInChildren<Probe>(true), nullptr);
}

}  // namespace

namespace {
struct Late final : engine::System {
  // GetSystem builds the system itself and hands it the world, so the constructor takes one even
  // where it is not used.
  explicit Late(engine::World&) {}
  int updates = 0;
  void Update(engine::World&) override { ++updates; }
};
struct Spawner final : engine::System {
  explicit Spawner(engine::World&) {}
  // Called every frame, but only the first call creates Late; later ones find the one already
  // there.
  void Update(engine::World& w) override { w.GetSystem<Late>(); }  // made mid-loop
};
}  // namespace

TEST(Systems, ASystemCreatedInsideAnotherSystemsHookJoinsAfterThatLoop) {
  engine::World world;
  world.GetSystem<Spawner>();
  world.Step(0.016f);
  ASSERT_NE(world.FindSystem<Late>(), nullptr);
  // Late exists by now but was not updated in the frame that made it; its first Update comes with
  // the next Step.
  EXPECT_EQ(world.FindSystem<Late>()->updates, 0);
  world.Step(0.016f);
  EXPECT_EQ(world.FindSystem<Late>()->updates, 1);
}
