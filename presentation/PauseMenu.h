#pragma once
// The gameplay scene's pause: stops the game (time scale 0), hides the gameplay HUD and shows
// the pause card; resumes at the time scale the game had, or saves the progress and the houses
// and leaves to the menu scene through an asynchronous load. In the window Escape toggles it
// once the mouse is free (the first Escape only frees the mouse); it does not pause while a
// view has taken the player's control.
//
// A menu scene that fails to load leaves the game paused behind a working card, with an error
// in the log, rather than running on behind buttons that no longer answer.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"

namespace engine {
class AsyncSceneLoad;
class FirstPersonController;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace Quillmere::UI {

class PauseMenu final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("pauseButton", pauseButton);
    v("resumeButton", resumeButton);
    v("homeButton", homeButton);
    v("homeScene", homeScene);
    v("view", view);
    v("hudHiddenWhilePaused", hudHiddenWhilePaused);
    v("resumeScale", resumeScale);
    v("paused", paused);
    v("leaving", leaving);
  }
  template <class O>
  void Operations(O& o) {
    o("Pause", [this] { Pause(); });
    o("Resume", [this] { Resume(); });
    o("GoHome", [this] { GoHome(); });
  }

  bool IsPaused() const { return paused; }
  void Pause();   // stops time and shows the card; nothing while paused
  void Resume();  // gives back the time scale and the HUD; nothing while running
  void GoHome();  // saves, then loads the menu scene; at most once

  engine::Ref<engine::ui::Button> pauseButton;
  engine::Ref<engine::ui::Button> resumeButton;
  engine::Ref<engine::ui::Button> homeButton;  // empty: the view's "Card/HomeButton"
  std::string homeScene = "MainMenu";
  engine::Ref<engine::GameObject> view;  // the pause card, shown while paused
  std::vector<engine::Ref<engine::GameObject>> hudHiddenWhilePaused;

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void SaveBeforeLeaving() const;
  void SetLeaveButtonsInteractable(bool interactable) const;
  void StayAfterFailedLeave();

  float resumeScale = 1;  // the time scale Resume gives back
  bool paused = false;
  bool leaving = false;  // the leave has started
  std::shared_ptr<engine::AsyncSceneLoad> homeLoad;
  // Escape pauses only if the player had control through the last frame: a view that takes
  // control (the pup close-up) closes on the same Escape, whatever order the frame runs in.
  engine::Ref<engine::FirstPersonController> player;
  bool playerHadControl = true;
  std::vector<engine::Connection> buttonLinks;
};

}  // namespace Quillmere::UI
