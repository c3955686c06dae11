// The menu shell: the panel manager's switching with history and Back (animated or not, and an
// outro cut short), the menu's own coin count with its one-time grant, the panel buttons and the
// loading screen's timing into a panel or a held scene.

#include <gtest/gtest.h>

#include "core/UIPanelAnimator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/GenerUIPanelOpenButton.h"
#include "shell/GenericUIManager.h"
#include "shell/SmoothImageSceneLoader.h"
#include "tests/shell/ShellTestWorld.h"

namespace shelltest {
namespace {

using engine::ui::Image;
using engine::ui::Text;
using P = UIPanelType;

// A menu of four animated panels, a coin label and a loading screen.
struct MenuScene : ShellWorld {
  // The menu object stays inactive so that a test can store preferences or change the wiring
  // before its first frame. Only these four types are registered, so any other type, such as
  // royalpass, serves as an unknown panel.
  explicit MenuScene(bool useAnimation = true) {
    WriteScene("RealGame", R"({"objects": [{"name": "Game"}]})");
    GameObject& go = world->CreateObject("Menu", false);
    menu = &go.AddComponent<GenericUIManager>();
    menu->useAnimation = useAnimation;
    for (P type : {P::mainmenu, P::setting, P::exit, P::rewarded}) {
      GameObject& panel = world->CreateObject(std::string(PanelTypeName(type)));
      panel.AddComponent<engine::ui::CanvasGroup>();  // its fade makes the outro take time
      panel.AddComponent<UIPanelAnimator>();
      menu->panels.push_back({type, &panel});
    }
    coins = &world->CreateObject("Coins").AddComponent<Text>();
    menu->moneyText = {coins};
    GameObject& screen = world->CreateObject("Loading", false);
    loading = &screen.AddComponent<SmoothImageSceneLoader>();
    fill = &world->CreateObject("Fill").AddComponent<Image>();
    percent = &world->CreateObject("Percent").AddComponent<Text>();
    loading->loadingFillImage = fill;
    loading->loadingPercentText = percent;
    menu->loadingPanel = loading;
  }
  // The menu needs two frames: the first starts it, the second opens the main menu. The settling
  // time then lets the opening finish, so that a test begins with no switch under way.
  void Open() {
    menu->GetGameObject().SetActive(true);
    Step();
    Step();
    SettleSwitch();
  }
  // Long enough for a switch in these tests to finish. Call it between two switches, because a
  // request made during an outro is dropped.
  void SettleSwitch() { StepFor(0.5f); }
  GameObject& Panel(P type) const {
    for (const UIPanelData& e : menu->panels)
      if (e.panelType == type) return *e.panelObject.Get();
    // A type that is not registered fails the test here with an exception instead of handing back
    // a null reference.
    throw std::logic_error("no panel");
  }
  // Counts the panels active in their own right; a result of 1 after a switch shows that the old
  // panel was really hidden.
  int ShownPanels() const {
    int shown = 0;
    for (const UIPanelData& e : menu->panels) shown += e.panelObject->ActiveSelf() ? 1 : 0;
    return shown;
  }
  bool InGame() const { return world->FindObjectByPath("/Game") != nullptr; }

  GenericUIManager* menu = nullptr;
  Text* coins = nullptr;
  SmoothImageSceneLoader* loading = nullptr;
  Image* fill = nullptr;
  Text* percent = nullptr;
};

// The grant is made and logged in the first frame while the label still reads 0. The label and the
// main menu follow in the second frame.
TEST(GenericUIManager, OpensTheMainMenuOneFrameAfterStartWithTheFirstRunGrant) {
  MenuScene s;
  s.menu->GetGameObject().SetActive(true);
  s.Step();
  EXPECT_EQ(s.ShownPanels(), 0);
  EXPECT_EQ(s.coins->text, "0");
  EXPECT_TRUE(Log::Contains("Starting Coins Given: 500"));
  s.Step();
  EXPECT_EQ(s.menu->CurrentPanel(), P::mainmenu);
  EXPECT_TRUE(s.Panel(P::mainmenu).ActiveSelf());
  EXPECT_EQ(s.coins->text, "500");
  PlayerPrefs::SimulateCrashForTests();  // the grant was flushed
  EXPECT_EQ(PlayerPrefs::GetInt("GameItems.Coins", 0), 500);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeCoin", 0), 1);
}

TEST(GenericUIManager, LaterRunsNeverGrantAgainAndShowTheStoredCount) {
  MenuScene s;
  // Both values are stored before the menu opens, since it reads them while starting. 42 differs
  // from the grant of 500 and from 542, so a replaced count and an added grant would both show.
  PlayerPrefs::SetInt("FirstTimeCoin", 1);
  PlayerPrefs::SetInt("GameItems.Coins", 42);
  s.Open();
  EXPECT_FALSE(Log::Contains("Starting Coins Given: 500"));
  EXPECT_EQ(s.coins->text, "42");
}

// Going from mainmenu to setting to exit leaves the history {mainmenu, setting}, with the last
// entry as the previous panel. Each Back takes one entry off the end and does not push the panel
// it leaves, so two of them empty the list. Both modes must give the same history, though only the
// animated one takes time.
TEST(GenericUIManager, SwitchesKeepAHistoryThatBackWalksDown) {
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "animated" : "immediate");
    MenuScene s(animated);
    s.Open();
    s.menu->ShowPanel(P::mainmenu);  // the shown panel again: nothing, nothing pushed
    EXPECT_TRUE(s.menu->PanelHistory().empty());
    EXPECT_FALSE(s.menu->IsSwitching());

    s.menu->ShowPanel(P::setting);
    EXPECT_EQ(s.menu->IsSwitching(), animated);  // without animation the switch is immediate
    s.SettleSwitch();
    s.menu->ShowPanel(P::exit);
    s.SettleSwitch();
    EXPECT_EQ(s.menu->CurrentPanel(), P::exit);
    EXPECT_EQ(s.menu->PreviousPanel(), P::setting);
    EXPECT_EQ(s.menu->PanelHistory(), (std::vector<P>{P::mainmenu, P::setting}));
    EXPECT_EQ(s.ShownPanels(), 1);

    s.menu->Back();
    s.SettleSwitch();
    EXPECT_EQ(s.menu->CurrentPanel(), P::setting);
    s.menu->Back();
    s.SettleSwitch();
    EXPECT_EQ(s.menu->CurrentPanel(), P::mainmenu);
    EXPECT_TRUE(s.menu->PanelHistory().empty());
    // With an empty history, Back must leave the main menu open instead of closing the last panel.
    s.menu->Back();
    s.SettleSwitch();
    EXPECT_EQ(s.menu->CurrentPanel(), P::mainmenu);
    EXPECT_TRUE(s.Panel(P::mainmenu).ActiveSelf());
  }
}

TEST(GenericUIManager, AClickDuringTheOutroIsIgnoredAndTheFirstChoiceOpens) {
  MenuScene s;
  s.Open();
  s.menu->ShowPanel(P::setting);
  // One frame puts the outro under way but far from its end, so the two calls below arrive in the
  // middle of the switch.
  s.Step();
  ASSERT_TRUE(s.menu->IsSwitching());
  s.menu->ShowPanel(P::exit);
  s.menu->Back();
  s.SettleSwitch();
  EXPECT_EQ(s.menu->CurrentPanel(), P::setting);
  // One entry for one completed switch: neither the dropped request nor the dropped Back touched
  // the history.
  EXPECT_EQ(s.menu->PanelHistory(), (std::vector<P>{P::mainmenu}));
}

// A switch normally waits for the outro's callback to open the next panel. Hiding the old panel or
// killing its sequence takes that callback away, and without another way to finish, the menu would
// stay in its switching state and ignore every later request. Two frames after the cut, the chosen
// panel must be current.
TEST(GenericUIManager, AnOutroThatEndsWithoutItsCallbackStillEndsTheSwitch) {
  struct Case {
    const char* name;
    void (*cut)(MenuScene&);
  };
  const Case cases[] = {
      {"panel hidden", [](MenuScene& s) { s.menu->HidePanel(P::mainmenu); }},
      {"outro killed",
       [](MenuScene& s) { s.Panel(P::mainmenu).GetComponent<UIPanelAnimator>()->KillSequence(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuScene s;
    s.Open();
    s.menu->ShowPanel(P::setting);
    s.Step();
    c.cut(s);
    s.Step();
    s.Step();
    EXPECT_FALSE(s.menu->IsSwitching());
    EXPECT_EQ(s.menu->CurrentPanel(), P::setting);
    s.SettleSwitch();
    s.menu->ShowPanel(P::exit);  // the menu still answers
    s.SettleSwitch();
    EXPECT_EQ(s.menu->CurrentPanel(), P::exit);
  }
}

// An unknown type changes nothing. Hiding the current panel sets the current type to None, and a
// switch that starts from None pushes no entry, so Back can never lead to None.
TEST(GenericUIManager, UnknownPanelsWarnAndHidingTheCurrentOneLeavesNone) {
  MenuScene s;
  s.Open();
  s.menu->ShowPanel(P::royalpass);
  EXPECT_TRUE(Log::Contains("Panel not found: royalpass"));
  EXPECT_EQ(s.menu->CurrentPanel(), P::mainmenu);
  s.menu->HidePanel(P::mainmenu);
  EXPECT_EQ(s.menu->CurrentPanel(), P::None);
  EXPECT_FALSE(s.Panel(P::mainmenu).ActiveSelf());
  s.menu->ShowPanel(P::exit);
  s.SettleSwitch();
  EXPECT_EQ(s.menu->CurrentPanel(), P::exit);
  EXPECT_TRUE(s.menu->PanelHistory().empty());
}

TEST(GenericUIManager, ALaterCopyRemovesItsObjectAndExitQuits) {
  MenuScene s;
  s.Open();
  // The copy goes with its whole object, not just the component, and the first menu stays the
  // instance.
  GameObject& copy = s.world->CreateObject("MenuCopy");
  copy.AddComponent<GenericUIManager>();
  s.Step();
  EXPECT_EQ(GenericUIManager::Instance(), s.menu);
  EXPECT_EQ(s.world->FindObjectByName("MenuCopy"), nullptr);
  s.menu->Yes_Exit();
  EXPECT_TRUE(Device::QuitRequested());
}

// The fractions in eighths are exact in a float, so their percentages are true halves: 12.5 goes
// down to 12 and 37.5 up to 38, both even. Values outside 0 to 1 are clamped, so 1.5 gives 100 and
// -1 gives 0.
TEST(SmoothImageSceneLoader, PercentagesRoundHalvesToTheEvenNeighbour) {
  const std::pair<float, int> cases[] = {{0, 0},       {0.125f, 12}, {0.375f, 38},
                                         {0.625f, 62}, {0.875f, 88}, {0.5f, 50},
                                         {1, 100},     {1.5f, 100},  {-1, 0}};
  for (auto [p, percent] : cases) EXPECT_EQ(SmoothImageSceneLoader::PercentOf(p), percent) << p;
}

// Progress climbs evenly to 0.95 in 4 s, so after 2 s it is 0.95 * 2 / 4 = 0.475. The rest is
// filled in the last quarter second, after which the screen hides and the panel switch starts.
// Until then the main menu stays current.
TEST(SmoothImageSceneLoader, APanelButtonShowsFourPointTwoFiveSecondsBeforeThePanelOpens) {
  MenuScene s;
  s.Open();
  GameObject& go = s.world->CreateObject("SettingsButton", false);
  auto& button = go.AddComponent<GenerUIPanelOpenButton>();
  button.panelToShown = P::setting;
  go.SetActive(true);
  // The test adds no Button of its own; the click works because the open button's object has one
  // by the time it is active.
  go.GetComponent<engine::ui::Button>()->Click();
  EXPECT_TRUE(s.loading->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.percent->text, "0%");
  Time::SetScale(0);  // real time
  s.StepFor(2);
  EXPECT_NEAR(s.loading->Progress(), 0.475f, 0.01f);
  s.StepFor(2.01f);
  EXPECT_NEAR(s.loading->Progress(), 0.95f, 0.005f);
  EXPECT_EQ(s.percent->text, "95%");
  EXPECT_EQ(s.menu->CurrentPanel(), P::mainmenu);
  s.StepFor(0.26f);
  EXPECT_EQ(s.percent->text, "100%");
  EXPECT_FLOAT_EQ(s.fill->fillAmount, 1);
  EXPECT_FALSE(s.loading->GetGameObject().ActiveSelf());
  s.SettleSwitch();
  EXPECT_EQ(s.menu->CurrentPanel(), P::setting);
}

TEST(SmoothImageSceneLoader, ThePlayButtonHoldsTheGameUntilSixPointSevenFiveSeconds) {
  MenuScene s;
  s.Open();
  GameObject& go = s.world->CreateObject("PlayButton", false);
  go.AddComponent<GenerUIPanelOpenButton>().actionType = ActionType::LoadScene;
  go.SetActive(true);
  go.GetComponent<engine::ui::Button>()->Click();
  s.StepFor(6.7f);
  EXPECT_FALSE(s.InGame());
  EXPECT_GT(s.loading->Progress(), 0.95f);
  // If this call restarted the load, the 0.07 s left would not be enough and the scene would not
  // open at 6.77 s.
  s.loading->LoadScene("RealGame");  // a second load while one is held is ignored
  s.StepFor(0.07f);
  EXPECT_TRUE(s.InGame());
  // The menu went with its scene, and the instance must be cleared with it so that the game scene
  // finds no dead menu.
  EXPECT_EQ(GenericUIManager::Instance(), nullptr);
}

// The empty name is refused before the loading screen appears. A name without a scene file is
// found out only after the screen is up, so it stays visible at 0%. Eight seconds are more than
// the 6.75 s a held scene takes, which rules out a late load.
TEST(SmoothImageSceneLoader, AMissingSceneStaysAtZeroAndAnEmptyNameIsRefused) {
  MenuScene s;
  s.Open();
  s.loading->LoadScene("");
  EXPECT_TRUE(Log::Contains("Scene name is empty!"));
  EXPECT_FALSE(s.loading->GetGameObject().ActiveSelf());
  s.loading->LoadScene("Nowhere");
  EXPECT_TRUE(Log::Contains("Scene could not be loaded!"));
  s.StepFor(8);
  EXPECT_EQ(s.percent->text, "0%");
  EXPECT_TRUE(s.loading->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.menu->CurrentPanel(), P::mainmenu);
}

TEST(GenerUIPanelOpenButton, WithoutALoadingScreenAClickDoesNothing) {
  MenuScene s;
  // Cleared before the menu opens, so the menu never has a loading screen. The wait of 8 s again
  // outlasts the normal load time.
  s.menu->loadingPanel = nullptr;
  s.Open();
  GameObject& go = s.world->CreateObject("PlayButton", false);
  go.AddComponent<GenerUIPanelOpenButton>().actionType = ActionType::LoadScene;
  go.SetActive(true);
  go.GetComponent<engine::ui::Button>()->Click();
  s.StepFor(8);
  EXPECT_FALSE(s.InGame());
}

}  // namespace
}  // namespace shelltest
