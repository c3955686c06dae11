#pragma once
// A tutorial manager on the widget scene's HUD: bubble, hand and marker, a camera on a player,
// and a fresh tutorial record per scene whose steps each test writes. The preference store is
// emptied first, so no done flag from another test leaks in. Frames are real time at any time
// scale.

#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/tutorial/TutorialWidgetScene.h"
#include "tutorial/TutorialManager.h"

namespace tutorialtest {

using Quillmere::Tutorial::HandGesture;
using Quillmere::Tutorial::TutorialCondition;
using Quillmere::Tutorial::TutorialConfig;
using Quillmere::Tutorial::TutorialManager;
using Quillmere::Tutorial::TutorialStep;
using Quillmere::Tutorial::WorldTarget;

inline TutorialStep Step(std::string id, TutorialCondition when, std::string praise = {}) {
  TutorialStep s;
  s.id = std::move(id);
  s.text = "Step " + s.id;
  s.completeWhen = when;
  s.praise = std::move(praise);
  if (when == TutorialCondition::BubbleButton) s.buttonLabel = "OK!";
  return s;
}

struct ManagerScene : WidgetScene {
  explicit ManagerScene(bool clearStore = true) {
    if (clearStore) PlayerPrefs::DeleteAll();
    config = &engine::Assets::Create<TutorialConfig>("test/Tutorial" + std::to_string(counter++));
    playerObject = &world.CreateObject("Player");
    camera = &MainCamera(Vec3(0, 1.6f, 0), Vec3(0, 1.6f, 10));
    camera->GetTransform().SetParent(&playerObject->GetTransform(), true);
    bubble = &Bubble();
    hand = &Hand();
    marker = &Marker(camera);
    managerObject = &world.CreateObject("Tutorial", false);
    manager = &managerObject->AddComponent<TutorialManager>();
    manager->config = config;
    manager->aimCamera = camera;
    manager->player = &playerObject->GetTransform();
    manager->bubble = bubble;
    manager->hand = hand;
    manager->marker = marker;
    started = manager->StepStarted.Connect([this](int i) {
      shown.push_back(i);
      shownAt.push_back(engine::Time::RealNow());
    });
  }

  // Wakes the manager and runs its first frame.
  void Begin(float timeScale = 1) {
    managerObject->SetActive(true);
    Step(kDt, timeScale);
  }
  void PressBubble() { bubble->button->onClick(); }
  // Frames until step `i` is shown, at most `seconds` of real time.
  bool RunUntilShown(int i, float seconds = 3, float timeScale = 1) {
    for (int f = 0; f < int(seconds / kDt) && manager->StepIndex() != i; ++f) Step(kDt, timeScale);
    return manager->StepIndex() == i;
  }
  bool RunUntilFinished(float seconds = 3) {
    for (int f = 0; f < int(seconds / kDt) && manager->IsRunning(); ++f) Step();
    return !manager->IsRunning();
  }

  static inline int counter = 0;
  TutorialConfig* config = nullptr;
  GameObject* playerObject = nullptr;
  Camera* camera = nullptr;
  TutorialBubble* bubble = nullptr;
  TutorialHand* hand = nullptr;
  TutorialTargetMarker* marker = nullptr;
  GameObject* managerObject = nullptr;
  TutorialManager* manager = nullptr;
  std::vector<int> shown;
  std::vector<float> shownAt;
  engine::Connection started;
};

}  // namespace tutorialtest
