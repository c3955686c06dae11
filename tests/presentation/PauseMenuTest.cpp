// The pause menu on a small HUD built in code: time stands still and comes back as it was, the
// HUD hides behind the card, and leaving loads the menu scene once (a stand-in scene here), or
// keeps the game paused when that scene cannot be loaded.

#include <gtest/gtest.h>

#include <string>

#include "core/HudVisibility.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/Button.h"
#include "presentation/PauseMenu.h"
#include "tests/platform/engine/TestData.h"

namespace {

using engine::Time;
using Quillmere::UI::HudVisibility;
using Quillmere::UI::PauseMenu;

// Builds a small HUD and a pause menu in a test world, then drives the menu by raising button
// clicks or feeding the Escape key and stepping frames. The tests check that the clock, the card
// and the HUD change together on pausing and return together on resuming, disabling or leaving.
// The time scale, the listener's pause, the HUD's hidden state, the log and the fed keys are
// reached through static calls rather than the fixture, so they can outlast one test.
class PauseMenuTest : public ::testing::Test {
 protected:
  PauseMenuTest() {
    HudVisibility::ResetStatics();
    engine::Log::Clear();
    hud = &world.CreateObject("Controls");
    // Created inactive so the menu does not start before its fields are filled; activating it has
    // to stay the constructor's last step.
    engine::GameObject& menuObject = world.CreateObject("PauseMenu", false);
    view = &world.CreateObject("View");
    view->GetTransform().SetParent(&menuObject.GetTransform(), false);
    engine::GameObject& card = Child(*view, "Card");
    // Only the resume button is handed to the menu. This one is left for the menu to find under
    // the card, which the leaving tests depend on.
    home = &Child(card, "HomeButton").AddComponent<engine::ui::Button>();
    resume = &Child(card, "ResumeButton").AddComponent<engine::ui::Button>();
    menu = &menuObject.AddComponent<PauseMenu>();
    menu->resumeButton = resume;
    menu->view = view;
    menu->hudHiddenWhilePaused = {hud};
    data.Write("scenes/MainMenu.json", R"({"objects": [{"name": "MenuStandIn"}]})");
    // Each load appends its name and a semicolon, so a double load would read "MainMenu;MainMenu;"
    // and fail the comparison.
    loads = world.sceneLoaded.Connect([this](const std::string& name) { loaded += name + ";"; });
    menuObject.SetActive(true);
  }
  ~PauseMenuTest() override {
    // A test may end while paused; without this the next one would begin with a stopped clock.
    Time::SetScale(1);
    engine::AudioListener::SetPause(false);
  }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = world.CreateObject(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
  }
  void Frame() { world.Step(0.02f); }

  enginetest::TempData data;
  engine::World world;
  engine::GameObject* hud = nullptr;
  engine::GameObject* view = nullptr;
  engine::ui::Button* home = nullptr;
  engine::ui::Button* resume = nullptr;
  PauseMenu* menu = nullptr;
  std::string loaded;
  // Declared last and so destroyed first, before the string its callback appends to and before the
  // world.
  engine::Connection loads;
};

TEST_F(PauseMenuTest, ResumeGivesBackTheTimeScaleThePauseFound) {
  EXPECT_FALSE(view->ActiveSelf()) << "the card is hidden at creation";
  // A clock found at 0 comes back as 1, since restoring 0 would leave the game frozen after
  // resuming. One menu runs all four cases, so a scale kept from an earlier pause would show up
  // here as well.
  const struct { float before, after; } cases[] = {{0.5f, 0.5f}, {0, 1}, {1, 1}, {2, 2}};
  for (const auto& c : cases) {
    Time::SetScale(c.before);
    menu->Pause();
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_FLOAT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_TRUE(HudVisibility::IsHidden(hud));
    menu->Pause();  // a second pause must not take the stopped clock for the one to restore
    Frame();
    resume->onClick.Raise();
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FLOAT_EQ(Time::Scale(), c.after) << c.before;
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_FALSE(HudVisibility::IsHidden(hud));
    menu->Resume();  // nothing while running
    EXPECT_FLOAT_EQ(Time::Scale(), c.after);
  }
}

TEST_F(PauseMenuTest, EscapeTogglesThePauseUnlessAViewHasThePlayersControl) {
  auto& player = world.CreateObject("Player").AddComponent<engine::FirstPersonController>();
  menu->GetGameObject().SetActive(false);
  menu->GetGameObject().SetActive(true);  // the menu finds the player at its first frame
  Frame();
  // The release gets its own frame, so the next call is a new press and not a key still held down.
  auto escape = [this] {
    engine::InputFeed::SetKey(engine::KeyCode::Escape, true);
    Frame();
    engine::InputFeed::SetKey(engine::KeyCode::Escape, false);
    Frame();
  };
  escape();
  EXPECT_TRUE(menu->IsPaused());
  escape();
  EXPECT_FALSE(menu->IsPaused());

  // A close-up view holds the control and closes on the same Escape, giving control back.
  player.SetCanControl(false);
  // This frame lets the menu see the player without control. Control is back before the frame that
  // reads Escape, so a check of the current value alone would wrongly pause.
  Frame();
  engine::InputFeed::SetKey(engine::KeyCode::Escape, true);
  player.SetCanControl(true);
  Frame();
  engine::InputFeed::SetKey(engine::KeyCode::Escape, false);
  Frame();
  EXPECT_FALSE(menu->IsPaused());
  escape();
  EXPECT_TRUE(menu->IsPaused());
}

TEST_F(PauseMenuTest, HomeFoundUnderTheCardLeavesOnceWithTimeRunningAndTheListenerHeard) {
  menu->Pause();
  engine::AudioListener::SetPause(true);
  home->onClick.Raise();
  // The second click comes before any frame has run and must not ask for another load.
  home->onClick.Raise();
  EXPECT_FALSE(home->interactable);
  EXPECT_FALSE(resume->interactable);
  EXPECT_FLOAT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(engine::AudioListener::Pause());
  Frame();
  Frame();
  EXPECT_EQ(loaded, "MainMenu;");
  EXPECT_NE(world.FindObjectByName("MenuStandIn"), nullptr);
  EXPECT_FLOAT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(HudVisibility::IsHidden(hud));
}

TEST_F(PauseMenuTest, AMenuSceneThatFailsToLoadLeavesTheGamePausedWithAWorkingCard) {
  // The click has already disabled both buttons and started the clock by the time the load fails,
  // so all of that has to be undone.
  menu->homeScene = "NoSuchMenu";
  menu->Pause();
  home->onClick.Raise();
  Frame();
  Frame();
  EXPECT_TRUE(menu->IsPaused());
  EXPECT_FLOAT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(view->ActiveSelf());
  EXPECT_TRUE(home->interactable);
  EXPECT_TRUE(resume->interactable);
  EXPECT_TRUE(engine::Log::Contains(
      "The menu scene 'NoSuchMenu' could not be loaded; the game stays paused."));
  // The card still answers: the player can resume, or try to leave again.
  resume->onClick.Raise();
  EXPECT_FLOAT_EQ(Time::Scale(), 1);
}

TEST_F(PauseMenuTest, DisablingWhilePausedGivesBackTimeAndTheHud) {
  // A scale other than 1 tells restoring the found value from merely resetting the clock.
  Time::SetScale(0.5f);
  menu->Pause();
  menu->GetGameObject().SetActive(false);
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_FLOAT_EQ(Time::Scale(), 0.5f);
  EXPECT_FALSE(HudVisibility::IsHidden(hud));
}

}  // namespace
