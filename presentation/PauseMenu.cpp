/*
 * Runs the pause state from buttons and Escape, and the way out to another scene. Pause and Resume
 * are a pair guarded by the paused flag: one records the time scale and hides the HUD, the other
 * gives both back. GoHome saves, restores global time and audio and starts the load, which Update
 * then polls. While leaving is set, Escape does nothing; a failed load clears it and returns to
 * the paused state.
 */
#include "presentation/PauseMenu.h"

#include <exception>
#include <string>
#include <string_view>

#include "core/HudPanelTransition.h"
#include "core/HudVisibility.h"
#include "economy/HouseManager.h"
#include "family/RecoveredDayNightController.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace Quillmere::UI {

namespace {

constexpr float kHudShowFade = 0.15f;

// A save that throws must not keep the player in the scene: it is reported and the leave goes on.
void CallSaving(engine::Component* target, std::string_view operation) {
  if (!target) return;
  try {
    engine::TypeRegistry::Call(*target, operation);
  } catch (const std::exception& e) {
    engine::Log::Warning("Save before leaving failed (" + std::string(operation) + "): " + e.what(),
                         target);
  } catch (...) {
    engine::Log::Warning("Save before leaving failed (" + std::string(operation) + "): ", target);
  }
}

}  // namespace

void PauseMenu::Awake() {
  auto wire = [this](engine::ui::Button* button, void (PauseMenu::*action)()) {
    // An empty button reference is skipped, so a scene may lack some of the buttons. The
    // connections are kept in buttonLinks because the handlers capture this component.
    if (button)
      buttonLinks.push_back(button->onClick.Connect([this, action] { (this->*action)(); }));
  };
  wire(pauseButton.Get(), &PauseMenu::Pause);
  wire(resumeButton.Get(), &PauseMenu::Resume);
  if (!homeButton && view) {
    if (engine::Transform* card = view->GetTransform().FindChild("Card"))
      if (engine::Transform* home = card->FindChild("HomeButton"))
        homeButton = home->GetGameObject().GetComponent<engine::ui::Button>();
  }
  wire(homeButton.Get(), &PauseMenu::GoHome);
  if (view) view->SetActive(false);
}

void PauseMenu::Start() {
  player = GetWorld().FindFirstObjectByType<engine::FirstPersonController>();
}

void PauseMenu::Update() {
  if (homeLoad && homeLoad->IsDone()) {
    // A failed load clears leaving, so Escape and the buttons work again from this frame on.
    if (homeLoad->Failed()) StayAfterFailedLeave();
    homeLoad.reset();
  }
  // The control the player had through the last frame: a view that holds it and closes on
  // this same Escape has not given it back yet, whichever of us runs first.
  const bool hadControl = playerHadControl;
  const engine::FirstPersonController* p = player.Get();
  // With no player in the scene, control counts as held and Escape can still pause.
  playerHadControl = !p || p->CanControl();
  if (leaving || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (paused)
    Resume();
  else if (hadControl)
    Pause();
}

void PauseMenu::OnDisable() {
  // The time scale is global and would stay at 0 after this component is gone, so a pause in force
  // is undone here.
  if (paused) {
    paused = false;
    engine::Time::SetScale(resumeScale);
  }
  HudVisibility::Show(HudOwner(*this), 0);
}

void PauseMenu::Pause() {
  if (paused) return;
  paused = true;
  const float scale = engine::Time::Scale();
  // A game at scale 0.5 resumes at 0.5. If something else had already stopped time, 1 is stored
  // instead, since giving back 0 would leave the game frozen after Resume.
  resumeScale = scale > 0 ? scale : 1;
  engine::Time::SetScale(0);
  // Later siblings draw on top, so the menu moves above the rest of its parent's children.
  GetTransform().SetAsLastSibling();
  HudVisibility::Hide(HudOwner(*this), hudHiddenWhilePaused, 0);
  HudPanelTransition::SetVisible(view.Get(), true);
}

void PauseMenu::Resume() {
  if (!paused) return;
  paused = false;
  engine::Time::SetScale(resumeScale);
  HudPanelTransition::SetVisible(view.Get(), false);
  HudVisibility::Show(HudOwner(*this), kHudShowFade);
}

void PauseMenu::GoHome() {
  if (leaving) return;
  leaving = true;
  SetLeaveButtonsInteractable(false);
  // The saves run before the load begins, while the objects they look up are still in the scene.
  SaveBeforeLeaving();
  // Cleared before the load so that OnDisable, when the scene goes, does not put resumeScale over
  // the scale of 1 set below.
  paused = false;
  engine::Time::SetScale(1);
  engine::AudioListener::SetPause(false);
  homeLoad = GetWorld().LoadSceneAsync(homeScene);
  homeLoad->allowSceneActivation = true;
}

void PauseMenu::SaveBeforeLeaving() const {
  engine::World& world = GetWorld();
  CallSaving(world.FindFirstObjectByType<Recovered::RecoveredDayNightController>(), "SaveProgress");
  CallSaving(world.FindFirstObjectByType<Recovered::HouseManager>(), "OnApplicationQuit");
}

void PauseMenu::SetLeaveButtonsInteractable(bool interactable) const {
  if (engine::ui::Button* home = homeButton.Get()) home->interactable = interactable;
  if (engine::ui::Button* resume = resumeButton.Get()) resume->interactable = interactable;
}

// The card is still up and the HUD still hidden: only time and the buttons need giving back.
void PauseMenu::StayAfterFailedLeave() {
  engine::Log::Error(
      "The menu scene '" + homeScene + "' could not be loaded; the game stays paused.",
      &GetGameObject());
  leaving = false;
  SetLeaveButtonsInteractable(true);
  // GoHome had cleared the flag and restarted time. Both are put back, because Resume returns at
  // once when paused is false.
  paused = true;
  engine::Time::SetScale(0);
}

}  // namespace Quillmere::UI

ENGINE_REGISTER_COMPONENT(Quillmere::UI::PauseMenu);
