// What the tutorial points at: the tree it picks (and marks), HUD controls found by name for
// the hand, the world guide kept hidden when there is nothing to teach; and, in the chicken and
// house scenes, the feeding loop and the free house.

#include <gtest/gtest.h>

#include "actions/TreeCuttable.h"
#include "platform/scenefx/Outline.h"
#include "tests/actions/ChickenTestScene.h"
#include "tests/economy/HouseTestScene.h"
#include "tests/tutorial/TutorialManagerScene.h"
#include "tutorial/TutorialWorldGuide.h"

namespace {

using namespace tutorialtest;
using Orvanta::Tutorial::TutorialWorldGuide;
using Quillmere::Recovered::TreeCuttable;
using C = TutorialCondition;

// Builds the tree while its object is inactive, so both children are in place before TreeCuttable
// first wakes. Nothing here assigns the tree's standing reference, yet the felled-tree test
// dereferences it, so the child has to exist, under this name, before SetActive(true).
TreeCuttable& MakeTree(ManagerScene& s, const std::string& name, const Vec3& at) {
  GameObject& go = s.world.CreateObject(name, false);
  go.GetTransform().SetPosition(at);
  GameObject& standing = s.world.CreateObject("Standing");
  standing.GetTransform().SetParent(&go.GetTransform(), false);
  GameObject& hit = s.world.CreateObject("HitPoint");
  hit.GetTransform().SetParent(&go.GetTransform(), false);
  hit.GetTransform().SetLocalPosition(Vec3(0, 1.2f, 0));
  TreeCuttable& tree = go.AddComponent<TreeCuttable>();
  go.SetActive(true);
  return tree;
}

// The marker asks for a tree, but the step ends on the bubble's button, so a test can move on with
// PressBubble without chopping anything.
TutorialStep TreeStep() {
  TutorialStep s = Step("tree", C::BubbleButton);
  s.marker = WorldTarget::NearestTree;
  return s;
}

// The player stands at the origin looking along +z.
TEST(TutorialPointingTest, TheTreeAheadBeatsOneAsNearToTheSideAndTheRingLimitsTheChoice) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, Vec3>> trees;
    const char* chosen;  // none: no marker and no glow
  };
  // The lowest weighted distance wins: a tree straight ahead counts its plain distance, one behind
  // counts 1.8 times, one to the side something between. So 10 m behind weighs 18 and loses to
  // 17.5 ahead, while 10 m to the side still beats 14.5 ahead. Trees at 2.4 m and 60.5 m fall
  // outside the ring. The one at 2.6 m along the ground is accepted although it stands 30 m up,
  // because height is left out of the distance.
  const std::vector<Case> cases = {
      {"ahead beats side", {{"Side", {10, 0, 0}}, {"Ahead", {0, 0, 10}}}, "Ahead"},
      {"side beats far ahead", {{"Side", {10, 0, 0}}, {"Ahead", {0, 0, 14.5f}}}, "Side"},
      {"first met wins a tie", {{"Left", {-10, 0, 0}}, {"Right", {10, 0, 0}}}, "Left"},
      {"behind counts 1.8 times", {{"Behind", {0, 0, -10}}, {"Ahead", {0, 0, 17.5f}}}, "Ahead"},
      {"outside the ring", {{"Close", {0, 0, 2.4f}}, {"Far", {0, 0, 60.5f}}}, nullptr},
      {"the ring is horizontal", {{"High", {0, 30, 2.6f}}}, "High"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so trees from the previous case can't compete in this one.
    ManagerScene s;
    // Trees are made in the order listed, which is what the tie case depends on: Left and Right
    // weigh the same, and Left is met first.
    for (const auto& [name, at] : c.trees) MakeTree(s, name, at);
    s.manager->treeOutlineColor = Color(0.2f, 0.9f, 0.4f, 1);
    s.config->steps = {TreeStep(), Step("after", C::BubbleButton)};
    s.Begin();
    ASSERT_TRUE(s.RunUntilShown(0));
    // With no tree expected, chosen is null, and the comparison in the loop below then demands
    // that not one of the trees has an outline.
    GameObject* chosen = c.chosen ? s.world.FindObjectByName(c.chosen) : nullptr;
    for (const auto& [name, at] : c.trees) {
      const GameObject* tree = s.world.FindObjectByName(name);
      const Outline* outline = tree->GetComponent<Outline>();
      EXPECT_EQ(outline != nullptr, tree == chosen) << name;
      if (outline) {
        EXPECT_EQ(outline->mode, OutlineMode::OutlineVisible);
        EXPECT_EQ(outline->color, Color(0.2f, 0.9f, 0.4f, 1));
        EXPECT_EQ(outline->width, 4);
      }
    }
    EXPECT_EQ(s.marker->IsShown(), chosen != nullptr);
    // The next step points at nothing in the world: the outline goes.
    s.PressBubble();
    ASSERT_TRUE(s.RunUntilShown(1));
    s.Step();  // destruction is deferred to the frame's end
    if (chosen) {
      EXPECT_EQ(chosen->GetComponent<Outline>(), nullptr);
    }
  }
}

TEST(TutorialPointingTest, AFelledTutorialTreeGivesWayToTheNextBest) {
  ManagerScene s;
  TreeCuttable& near = MakeTree(s, "Near", {0, 0, 5});
  MakeTree(s, "Next", {0, 0, 8});
  // Two identical steps: the second makes its own choice of tree, so it shows whether the first
  // pick is kept after that tree can no longer be chopped.
  s.config->steps = {TreeStep(), TreeStep()};
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  EXPECT_NE(near.GetGameObject().GetComponent<Outline>(), nullptr);
  near.standing->GetGameObject().SetActive(false);  // it can be chopped no more
  s.PressBubble();
  ASSERT_TRUE(s.RunUntilShown(1));
  // The old outline is removed by deferred destruction, so one more frame has to pass before its
  // absence can be checked.
  s.Step();
  EXPECT_EQ(near.GetGameObject().GetComponent<Outline>(), nullptr);
  EXPECT_NE(s.world.FindObjectByName("Next")->GetComponent<Outline>(), nullptr);
}

TEST(TutorialPointingTest, TheHandTapsTheFirstVisibleNamedControl) {
  struct Case {
    const char* targets;
    const char* expected;  // none: no tap
  };
  // "Bubble" is not among the registered hand targets below, yet it resolves to the object called
  // Button, and Shop after it is not reached. In the last case the empty entry between the two
  // commas matches nothing, just like the unknown names.
  const std::vector<Case> cases = {
      {"Hidden, Shop", "Shop"},         // the first visible one wins
      {" Missing ,Hidden", "Hidden"},   // none visible: the first hidden one, names trimmed
      {"Bubble, Shop", "Button"},       // the bubble's button ends the list, shown or not
      {"Missing,,Also missing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targets);
    ManagerScene s;
    RectTransform& shop = s.Element("Shop");
    RectTransform& hidden = s.Element("Hidden");
    // Hidden stays registered while inactive, so it can still be picked as a fallback when the
    // list offers no visible control.
    hidden.GetGameObject().SetActive(false);
    s.manager->handTargets = {{"Shop", &shop}, {"Hidden", &hidden}};
    TutorialStep tap = Step("tap", C::BubbleButton);
    tap.hand = HandGesture::TapButton;
    tap.handTargets = c.targets;
    s.config->steps = {tap};
    s.Begin();
    ASSERT_TRUE(s.RunUntilShown(0));
    const RectTransform* target = s.hand->Target();
    // A missing target and a missing expectation both become "none", so one comparison covers the
    // tap and the no-tap cases.
    EXPECT_EQ(target ? target->GetGameObject().Name() : "none", c.expected ? c.expected : "none");
  }
}

TEST(TutorialPointingTest, TheFreeHouseStepTapsTheFreeButtonOrElseTheShopButton) {
  ManagerScene s;
  RectTransform& shop = s.Element("ShopButton");
  RectTransform& buy = s.Element("BuyButton");
  // Both controls are registered, but only ShopButton is visible, so the tap has to land there.
  buy.GetGameObject().SetActive(false);
  s.manager->handTargets = {{"ShopButton", &shop}, {"BuyButton", &buy}};
  TutorialStep get = Step("free", C::HouseBought);  // no hand, no targets: the free-house step
  get.buttonLabel.clear();
  s.config->steps = {get};
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  EXPECT_EQ(s.hand->Target(), &shop) << "no house UI: the shop button";
  EXPECT_EQ(s.hand->Gesture(), HandGesture::TapButton);
}

TEST(TutorialPointingTest, TheHandFollowsTheShopOpening) {
  ManagerScene s;
  RectTransform& shop = s.Element("ShopButton");
  RectTransform& buy = s.Element("BuyButton");
  buy.GetGameObject().SetActive(false);
  s.manager->handTargets = {{"ShopButton", &shop}, {"BuyButton", &buy}};
  TutorialStep tap = Step("tap", C::BubbleButton);
  tap.hand = HandGesture::TapButton;
  // BuyButton is named first but starts hidden, so the hand begins on ShopButton. Once BuyButton
  // becomes active it takes over within a frame and in the same step, which shows that the target
  // is looked up again while the step runs and not only when it starts.
  tap.handTargets = "BuyButton,ShopButton";
  s.config->steps = {tap};
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  EXPECT_EQ(s.hand->Target(), &shop);
  buy.GetGameObject().SetActive(true);
  s.Step();
  EXPECT_EQ(s.hand->Target(), &buy);
}

// A guide left showing with no lesson behind it would lead the player, and turn the camera, for
// the rest of the game.
TEST(TutorialPointingTest, WithNothingToTeachTheWorldGuideIsHidden) {
  for (const char* road : {"no record", "no steps", "done"}) {
    SCOPED_TRACE(road);
    ManagerScene s;
    GameObject& go = s.world.CreateObject("Guide", false);
    TutorialWorldGuide& guide = go.AddComponent<TutorialWorldGuide>();
    guide.player = &s.playerObject->GetTransform();
    // With the automatic wood flow off, the guide's target comes only from Show below, so a null
    // target at the end means the manager cleared it.
    guide.autoWoodFlow = false;
    go.SetActive(true);
    Transform& somewhere = s.world.CreateObject("Somewhere").GetTransform();
    somewhere.SetPosition(Vec3(5, 0, 5));
    // The guide must really be pointing at something before the manager starts, or the final check
    // would pass without anything having been hidden.
    guide.Show(&somewhere);
    ASSERT_EQ(guide.Target(), &somewhere);
    s.manager->worldGuide = &guide;
    // The "no steps" pass matches neither condition and runs with the config just as the scene
    // made it.
    if (std::string(road) == "no record") s.manager->config = nullptr;
    if (std::string(road) == "done") {
      // A step is present here so that the saved flag, and not an empty list, is the reason there
      // is nothing to teach.
      s.config->steps = {Step("hello", C::BubbleButton)};
      PlayerPrefs::SetInt(s.config->savedKey, 1);
    }
    s.Begin();
    EXPECT_EQ(guide.Target(), nullptr);
  }
}

// ---------------------------------------------------------------- the feeding loop

struct FeedingScene {
  // Saved progress is wiped first, because a finished flag left by another test would keep the
  // lesson from starting. The manager sits on an inactive object until Begin, so a test can still
  // fill in config->steps. The StepStarted handler captures this, so a FeedingScene must not be
  // copied or moved.
  FeedingScene() {
    PlayerPrefs::DeleteAll();
    config = &Assets::Create<TutorialConfig>("test/FeedingTutorial" + std::to_string(counter++));
    GameObject& go = s.fam.world.CreateObject("Tutorial", false);
    manager = &go.AddComponent<TutorialManager>();
    manager->config = config;
    manager->aimCamera = s.camera;
    manager->player = &s.player->GetTransform();
    manager->hunt = s.hunter;
    manager->family = s.fam.family;
    started = manager->StepStarted.Connect([this](int i) { shown.push_back(i); });
  }
  // Steps have to be set before this call, since activating the object is what starts the manager.
  void Begin() {
    manager->GetGameObject().SetActive(true);
    s.Run(0.6f);
  }
  // Feeds one pup from start to finish: puts it 1.5 m in front of the camera along +z, aims just
  // above its origin, waits 0.4 s so the aim and the pup's nearness can register, then presses.
  void Feed(chickentest::PupRuntimeActor& pup) {
    const Vec3 eye = s.camera->GetTransform().Position();
    pup.GetTransform().SetPosition(Vec3(eye.x, 0, eye.z + 1.5f));
    s.AimAt(pup.GetTransform().Position() + Vec3(0, 0.2f, 0));
    s.Run(0.4f);
    s.Press();
    // The pup goes 20 m aside and the aim turns the other way, so it can't count as in reach for
    // the step that follows.
    pup.GetTransform().SetPosition(Vec3(eye.x + 20, 0, eye.z));  // out of the way
    s.AimAt(Vec3(0, 1.6f, -20));
    s.Run(1.2f);
  }

  // Shared with the house test, so each config asset made in this file gets its own name.
  static inline int counter = 0;
  chickentest::ChickenTestScene s;
  TutorialConfig* config = nullptr;
  TutorialManager* manager = nullptr;
  std::vector<int> shown;
  // Declared last, so it is destroyed first, before the shown list its handler writes to and the
  // scene that holds the manager.
  engine::Connection started;
};

TEST(TutorialPointingTest, MeatInHandAndAHungryPupLeftSendThePlayerBackToFeedIt) {
  FeedingScene f;
  TutorialStep fed = Step("feed", C::PupFed, "Yum!");
  fed.praiseFinal = "All fed!";
  f.config->steps = {Step("hunt", C::ChickenHunted), Step("pick", C::MeatPickedUp),
                     Step("bring", C::HungryPupInReach), fed, Step("bye", C::BubbleButton)};
  for (auto* pup : f.s.fam.pups) pup->SetFed(false);
  f.Begin();
  auto& chicken = *f.s.chickens[0];
  ASSERT_TRUE(f.s.HuntAndWait(chicken));
  ASSERT_TRUE(f.s.PickUpMeat(chicken));
  f.s.Run(1.5f);
  ASSERT_EQ(f.manager->StepIndex(), 2);
  const auto& active = f.s.fam.pool->Active();
  // Two pups get fed, so a third hungry one must remain. Otherwise the jump to the last step could
  // come from having nobody left to feed instead of from the meat running out.
  ASSERT_GE(active.size(), 3u);
  f.Feed(*active[0].Get());
  EXPECT_EQ(f.manager->StepIndex(), 2) << "one serving left: back to bringing it";
  // The first feeding completes steps 2 and 3, then goes back to 2 because a serving remains. The
  // second passes through 3 again and ends at 4.
  EXPECT_EQ(f.shown, (std::vector<int>{0, 1, 2, 3, 2}));
  f.Feed(*active[1].Get());
  EXPECT_EQ(f.manager->StepIndex(), 4) << "the meat is used up";
  EXPECT_EQ(f.shown, (std::vector<int>{0, 1, 2, 3, 2, 3, 4}));
}

// With every pup fed already there is nobody to bring the meat to: the lesson goes on.
TEST(TutorialPointingTest, TheFeedingStepsDoNotStallWhenEveryPupIsFed) {
  FeedingScene f;
  TutorialStep bring = Step("bring", C::HungryPupInReach);
  bring.marker = WorldTarget::NearestHungryPup;
  f.config->steps = {bring, Step("feed", C::PupFed), Step("bye", C::BubbleButton)};
  for (auto* pup : f.s.fam.pups) pup->SetFed(true);
  f.Begin();
  f.s.Run(1.5f);
  // Steps 0 and 1 were passed without any meat or feeding, and step 2 holds because it waits for a
  // button press.
  EXPECT_EQ(f.manager->StepIndex(), 2);
}

TEST(TutorialPointingTest, WithAHungryPupLeftTheFeedingStepsWait) {
  FeedingScene f;
  f.config->steps = {Step("bring", C::HungryPupInReach), Step("bye", C::BubbleButton)};
  for (auto* pup : f.s.fam.pups) pup->SetFed(true);
  // One hungry pup among fed ones is enough to hold the step, over the same running time in which
  // the previous test passes two.
  f.s.fam.pool->Active()[0]->SetFed(false);
  f.Begin();
  f.s.Run(1.5f);
  EXPECT_EQ(f.manager->StepIndex(), 0);
}

// ---------------------------------------------------------------- the free house

TEST(TutorialPointingTest, TheFreeHouseIsGivenOnceAcrossRuns) {
  PlayerPrefs::DeleteAll();
  // Each call builds a whole new scene, so only PlayerPrefs carries anything from the first run to
  // the second. That is why the prefs are cleared once, before both runs, and not in here.
  auto run = [](int64_t& coinsAfterBuy, std::string& offer) {
    housetest::HouseTestScene h({.coins = 100});
    TutorialConfig& config = Assets::Create<TutorialConfig>(
        "test/HouseTutorial" + std::to_string(FeedingScene::counter++));
    config.steps = {Step("buy", C::HouseBought), Step("bye", C::BubbleButton)};
    GameObject& go = h.world.CreateObject("Tutorial", false);
    TutorialManager& m = go.AddComponent<TutorialManager>();
    m.config = &config;
    m.houses = h.manager;
    m.freeHouse = h.hut;
    go.SetActive(true);
    h.Start();
    // Read before TryBuy, because buying uses the offer up.
    offer = h.manager->FreeOfferId();
    std::string message;
    EXPECT_TRUE(h.manager->TryBuy(h.hut, message, false)) << message;
    h.manager->CancelPlacement();
    coinsAfterBuy = h.wallet->Coins();
    // Quit before the finale: the tutorial is not done.
  };
  int64_t coins = 0;
  std::string offer;
  run(coins, offer);
  EXPECT_EQ(offer, "Hut");
  EXPECT_EQ(coins, 100) << "the first Hut is free";
  // The tutorial must still count as unfinished here. Otherwise the second run could lack an offer
  // simply because the lesson was over, and would prove nothing about the taken flag.
  EXPECT_NE(PlayerPrefs::GetInt("Quillmere.Tutorial.v1", 0), 1);
  PlayerPrefs::SimulateCrashForTests();  // the taken flag was flushed at once
  run(coins, offer);
  EXPECT_EQ(offer, "") << "taken once: no second free house";
}

}  // namespace
