// The tutorial's step machine on a small HUD scene: counters from the scene's start, the step
// timing on real time, motion tracking, the typing wait, the HUD lock and reveal, the finale and
// the done flag.

#include <gtest/gtest.h>

#include "actions/TreeCuttable.h"
#include "core/HudVisibility.h"
#include "economy/HouseManager.h"
#include "platform/engine/Log.h"
#include "platform/input/InputFeed.h"
#include "platform/math/MathUtil.h"
#include "tests/tutorial/TutorialManagerScene.h"

namespace {

using namespace tutorialtest;
using Quillmere::Recovered::HouseManager;
using Quillmere::Recovered::TreeCuttable;
using Quillmere::UI::HudOwner;
using Quillmere::UI::HudVisibility;
using C = TutorialCondition;

TEST(TutorialManagerTest, ActionsDoneBeforeTheirStepCompleteItOnItsFirstFrame) {
  // The steps are written before Begin, because waking the manager and its first frame already
  // decide whether the tutorial runs.
  ManagerScene s;
  // Read for its signals only.
  HouseManager& houses = s.world.CreateObject("Houses", false).AddComponent<HouseManager>();
  TreeCuttable& tree = s.world.CreateObject("Tree", false).AddComponent<TreeCuttable>();
  s.manager->houses = &houses;
  s.config->steps = {Step("hello", C::BubbleButton), Step("fell", C::TreeFelled),
                     Step("buy", C::HouseBought), Step("place", C::HousePlaced),
                     Step("bye", C::BubbleButton)};
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  // Both events are raised while step 0 is on screen, before the steps that ask for them exist for
  // the player. They must be remembered, or those steps would wait for a second tree and a second
  // house.
  TreeCuttable::Felled()(tree);
  houses.HousePlaced(nullptr);  // a placement alone counts as a house bought too
  s.StepFor(1);
  EXPECT_EQ(s.manager->StepIndex(), 0) << "the button step waits for its button";
  s.PressBubble();
  ASSERT_TRUE(s.RunUntilShown(4, 2));
  EXPECT_EQ(s.shown, (std::vector<int>{0, 1, 2, 3, 4}));
  // Starts at 2 because the gap between steps 0 and 1 also holds the second spent waiting for the
  // button. The later gaps are the bare 0.35 s pause of a step without praise, which shows that
  // each condition was already met when its step appeared.
  for (size_t i = 2; i < s.shownAt.size(); ++i)
    EXPECT_NEAR(s.shownAt[i] - s.shownAt[i - 1], 0.35f, 0.02f) << "step " << i;
}

TEST(TutorialManagerTest, StepsRunOnRealTimeWhilePaused) {
  ManagerScene s;
  s.config->steps = {Step("praised", C::BubbleButton, "Nice!"), Step("quiet", C::BubbleButton),
                     Step("last", C::BubbleButton)};
  // Each wait is measured from the frame that sees the cause, to a frame's step.
  constexpr float kFrame = ManagerScene::kDt;
  // Taken before Begin, so the first expected wait is the frame that Begin runs plus the 0.4 s
  // before the opening step.
  const float begun = engine::Time::RealNow();
  s.Begin(0);
  const float scaled = engine::Time::Now();
  ASSERT_TRUE(s.RunUntilShown(0, 1, 0));
  EXPECT_NEAR(s.shownAt[0] - begun, kFrame + 0.4f, kFrame * 1.1f);
  // No time passes between the step being shown and this press, so shownAt also serves as the time
  // of the press. The manager sees it one frame later, hence the kFrame in each expected gap.
  s.PressBubble();
  ASSERT_TRUE(s.RunUntilShown(1, 2, 0));
  EXPECT_NEAR(s.shownAt[1] - s.shownAt[0], kFrame + 0.9f, kFrame * 1.1f) << "with a praise";
  s.PressBubble();
  ASSERT_TRUE(s.RunUntilShown(2, 2, 0));
  EXPECT_NEAR(s.shownAt[2] - s.shownAt[1], kFrame + 0.35f, kFrame * 1.1f) << "without one";
  EXPECT_EQ(engine::Time::Now(), scaled) << "no scaled time passed";
  // The time scale is shared by the whole process, so it is put back for the tests that follow.
  engine::Time::SetScale(1);
}

TEST(TutorialManagerTest, LookingSumsTheWrappedYawAndWalkingTheGroundDistance) {
  ManagerScene s;
  s.config->steps = {Step("look", C::LookedAround), Step("walk", C::Walked),
                     Step("bye", C::BubbleButton)};
  Transform& body = s.playerObject->GetTransform();
  // Set before Begin, so that the starting yaw is not itself counted as a turn.
  body.SetEulerAngles(Vec3(0, 350, 0));
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  const auto& look = s.manager;
  body.SetEulerAngles(Vec3(0, 10, 0));  // 20 degrees across north, not 340
  s.Step();
  // Back to the starting yaw: the net turn is 0, yet the step has to complete, because the size of
  // each frame's turn is added up whatever its direction.
  body.SetEulerAngles(Vec3(0, 350, 0));
  s.Step();
  EXPECT_EQ(look->StepIndex(), 0) << "40 degrees, but the 35 are summed from the step's start";
  ASSERT_TRUE(s.RunUntilShown(1, 1)) << "the second 20 made it 40 >= 35";

  body.SetPosition(Vec3(0, 5, 0));  // straight up: no walking
  s.Step();
  // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1. The height stays at 5, and
  // the climb one frame earlier must not have added to the sum.
  body.SetPosition(Vec3(0.6f, 5, 0.8f));  // 1 m across the ground
  s.Step();
  EXPECT_EQ(s.manager->StepIndex(), 1);
  body.SetPosition(Vec3(0.6f, 5, 1.1f));
  s.Step();
  EXPECT_EQ(s.manager->StepIndex(), 1) << "1.3 m, but completion is tested before the next frame";
  ASSERT_TRUE(s.RunUntilShown(2, 1));
}

TEST(TutorialManagerTest, AfterSecondsWaitsForTheTypingToFinish) {
  ManagerScene s;
  // The step needs both its seconds and the end of its typing, and the two run side by side from
  // the moment it is shown. So 1 s against 5 s of typing gives 5 s, not 6.
  TutorialStep wait = Step("wait", C::AfterSeconds);
  wait.text = std::string(190, 'a');  // 5 s at 38 characters a second
  wait.seconds = 1;
  // The opposite case: two characters are typed in about 0.05 s, so here the step's own second
  // decides.
  TutorialStep brief = Step("brief", C::AfterSeconds);
  brief.text = "Hi";
  brief.seconds = 1;
  s.config->steps = {wait, brief, Step("bye", C::BubbleButton)};
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  s.StepFor(3);
  EXPECT_EQ(s.manager->StepIndex(), 0) << "still typing";
  ASSERT_TRUE(s.RunUntilShown(1, 3));
  EXPECT_NEAR(s.shownAt[1] - s.shownAt[0], 5.0f + 0.35f, 0.1f);
  ASSERT_TRUE(s.RunUntilShown(2, 2));
  EXPECT_NEAR(s.shownAt[2] - s.shownAt[1], 1.0f + 0.35f, 0.05f);
}

TEST(TutorialManagerTest, TheHudIsHiddenAtTheStartAndRevealedStepByStep) {
  ManagerScene s;
  GameObject& shop = s.Object("ShopButton");
  GameObject& clock = s.Object("Clock");
  GameObject& other = s.Object("Other");
  // The three kinds of entry: one tied to a step's id, one with an empty id, and one whose id
  // matches no step and which lists no objects, which must do no harm.
  s.manager->hudReveals = {{"second", {&shop}}, {"", {&clock}}, {"nowhere", {}}};
  s.config->steps = {Step("first", C::BubbleButton), Step("second", C::BubbleButton)};
  s.Begin();
  // Checked after a single frame, well before the first step is shown at about 0.4 s, so the
  // player never sees the full HUD flash up.
  EXPECT_TRUE(HudVisibility::IsHidden(&shop));
  EXPECT_TRUE(HudVisibility::IsHidden(&clock));
  EXPECT_FALSE(HudVisibility::IsHidden(&other));
  ASSERT_TRUE(s.RunUntilShown(0));
  s.PressBubble();
  ASSERT_TRUE(s.RunUntilShown(1));
  // The reveal comes as the step is shown, not when it completes, so its text can point at the
  // control.
  EXPECT_FALSE(HudVisibility::IsHidden(&shop));
  EXPECT_TRUE(HudVisibility::IsHidden(&clock)) << "named no step: revealed only at the end";
  s.PressBubble();
  ASSERT_TRUE(s.RunUntilFinished());
  EXPECT_FALSE(HudVisibility::IsHidden(&clock));
}

// The HUD lock is given back only when it was taken: a done tutorial, an empty one or one that
// goes before its first frame leaves alone what other owners hide.
TEST(TutorialManagerTest, ReleasingALockNeverTakenTouchesNothing) {
  for (const char* road : {"done", "empty", "unloaded early"}) {
    SCOPED_TRACE(road);
    // A new scene on each pass empties the store, so the flag set for "done" cannot reach the two
    // passes after it.
    ManagerScene s;
    GameObject& shop = s.Object("ShopButton");
    s.manager->hudReveals = {{"", {&shop}}};
    if (std::string(road) != "empty") s.config->steps = {Step("first", C::BubbleButton)};
    if (std::string(road) == "done") PlayerPrefs::SetInt(s.config->savedKey, 1);
    const HudOwner pause = HudOwner::Unique();
    HudVisibility::Hide(pause, {&shop}, 0);
    // Wakes the manager without running a frame, while Begin does both. That separates being awake
    // from having taken the lock, which happens in the first frame.
    if (std::string(road) == "unloaded early")
      s.managerObject->SetActive(true);
    else
      s.Begin();
    EXPECT_FALSE(s.manager->IsRunning());
    // Deactivating is what makes a running manager give its lock back, so this is where a release
    // without a lock would show.
    s.managerObject->SetActive(false);
    EXPECT_TRUE(HudVisibility::IsHidden(&shop)) << "still hidden by its other owner";
    // Once the other owner lets go the button must appear; if it stayed hidden, the manager would
    // have left a hold of its own behind.
    HudVisibility::Show(pause, 0);
    EXPECT_FALSE(HudVisibility::IsHidden(&shop));
  }
}

TEST(TutorialManagerTest, TheFinaleStoresTheDoneFlagAndTheNextRunSkipsEverything) {
  {
    // The inner scope destroys this scene before the next one is built, as a restart of the game
    // would, leaving the store as the only link between the two runs.
    ManagerScene s;
    GameObject& panel = s.Object("Finale");
    Button& button = s.Object("Button", &panel).AddComponent<Button>();
    Text& title = s.Object("Title", &panel).AddComponent<Text>();
    GameObject& hint = s.Object("Hint");
    Text& hintText = s.Object("Text", &hint).AddComponent<Text>();
    s.manager->finalePanel = &panel;
    s.manager->finaleButton = &button;
    s.manager->finaleTitle = &title;
    s.manager->hintBox = &hint;
    s.manager->hintText = &hintText;
    s.config->steps = {Step("hello", C::BubbleButton), Step("finale", C::FinalePanel)};
    s.Begin();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(hint.ActiveSelf());
    ASSERT_TRUE(s.RunUntilShown(0));
    s.PressBubble();
    ASSERT_TRUE(s.RunUntilShown(1));
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(title.text, "You did it!");
    s.StepFor(2);
    EXPECT_EQ(s.manager->StepIndex(), 1) << "the card waits for its button";
    // The flag waits for the card's button, so a player who quits while the card is up gets the
    // tutorial again next time.
    EXPECT_NE(PlayerPrefs::GetInt(s.config->savedKey, 0), 1);
    button.onClick();
    ASSERT_TRUE(s.RunUntilFinished());
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_EQ(hintText.text, "Glowing tools can be bought with coins or ads.");
    EXPECT_EQ(PlayerPrefs::GetInt("Quillmere.Tutorial.v1", 0), 1);
    PlayerPrefs::SimulateCrashForTests();  // flushed at once: nothing unsaved is lost
  }
  // Passing false keeps the store, which the default constructor would empty together with the
  // flag this half depends on.
  ManagerScene next(false);
  GameObject& shop = next.Object("ShopButton");
  GameObject& hint = next.Object("Hint");
  next.manager->hintBox = &hint;
  next.manager->hudReveals = {{"", {&shop}}};
  next.config->steps = {Step("hello", C::BubbleButton)};
  next.Begin();
  next.StepFor(1);
  EXPECT_FALSE(next.manager->IsRunning());
  // No step was ever announced: the stored flag stops the run before its first step, so neither
  // the HUD lock nor the bubble comes into play.
  EXPECT_TRUE(next.shown.empty());
  EXPECT_FALSE(HudVisibility::IsHidden(&shop));
  EXPECT_FALSE(hint.ActiveSelf());
  EXPECT_FALSE(next.bubble->IsVisible());
}

TEST(TutorialManagerTest, WithoutAFinalePanelTheFinaleStepCompletesOnTheNextFrame) {
  ManagerScene s;
  // With no panel there is no button to wait for, and waiting would leave the tutorial running for
  // good. The praise still lengthens the closing gap from 0.35 to 0.9 s.
  s.config->steps = {Step("finale", C::FinalePanel, "Hooray!")};
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  const float shown = engine::Time::RealNow();
  ASSERT_TRUE(s.RunUntilFinished());
  EXPECT_NEAR(engine::Time::RealNow() - shown, 0.9f, 0.03f) << "its praise's gap still applies";
}

TEST(TutorialManagerTest, WithoutARecordItWarnsAndStaysOut) {
  ManagerScene s;
  // The scene has already assigned a record, so it is taken away before the manager wakes. The log
  // is cleared to be sure the warning comes from this run.
  s.manager->config = nullptr;
  engine::Log::Clear();
  s.Begin();
  EXPECT_TRUE(engine::Log::Contains("TutorialManager has no TutorialConfig; tutorial disabled."));
  EXPECT_FALSE(s.manager->Enabled());
  EXPECT_FALSE(s.manager->IsRunning());
}

#if BW_TUTORIAL_SKIP_KEY
// Built only where BW_TUTORIAL_SKIP_KEY is set, since other builds have no skip key to test.
TEST(TutorialManagerTest, TheSkipKeyCompletesAnyStepOncePerStep) {
  ManagerScene s;
  s.config->steps = {Step("walk", C::Walked), Step("finale", C::FinalePanel),
                     Step("bye", C::BubbleButton)};
  s.Begin();
  ASSERT_TRUE(s.RunUntilShown(0));
  // The key is down for exactly one frame and nobody walks, so the press alone completes the step.
  // The list of shown steps then proves that one press did not carry over into the next step.
  engine::InputFeed::SetKey(engine::KeyCode::F9, true);
  s.Step();
  engine::InputFeed::SetKey(engine::KeyCode::F9, false);
  ASSERT_TRUE(s.RunUntilShown(1));
  EXPECT_EQ(s.shown, (std::vector<int>{0, 1}));
  engine::InputFeed::SetKey(engine::KeyCode::F9, true);
  s.Step();
  engine::InputFeed::SetKey(engine::KeyCode::F9, false);
  ASSERT_TRUE(s.RunUntilShown(2));
  EXPECT_EQ(s.shown, (std::vector<int>{0, 1, 2}));
}
#endif

}  // namespace
