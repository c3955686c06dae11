#pragma once
// The menu's loading screen: a bar and a percentage tweened over loadingCompleteTime seconds of
// real time to 95 %, then 0.25 s to 100 %. A scene loads meanwhile and is held until the bar is
// nearly full, then replaces the menu; a panel opens once the bar is full.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/UIPanelType.h"

enum class LoadingType { Panel = 0, Scene = 1 };
ENGINE_ENUM_NAMES(LoadingType, {"Panel", 0}, {"Scene", 1});

class SmoothImageSceneLoader final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("loadingFillImage", loadingFillImage);
    v("loadingPercentText", loadingPercentText);
    v("panelToOpen", panelToOpen);
    v("sceneNameToLoad", sceneNameToLoad);
    v("sceneIndexToLoad", sceneIndexToLoad);
    v("loadSceneByIndex", loadSceneByIndex);
    v("loadingType", loadingType);
  }
  template <class O>
  void Operations(O& o) {
    o("StartLoading", [this] { StartLoading(); });
    o("LoadScene", [this](const std::string& sceneName) { LoadScene(sceneName); });
    o("LoadSceneByIndex", [this](int sceneIndex) { LoadSceneByIndex(sceneIndex); });
    o("LoadPanel", [this](const std::string& panel) { LoadPanel(PanelTypeFromName(panel)); });
  }

  void StartLoading();
  void LoadScene(const std::string& sceneName);  // held until the bar is nearly full
  void LoadSceneByIndex(int sceneIndex);         // the scene listed at that build index
  void LoadPanel(UIPanelType panel);

  float Progress() const { return progress; }  // 0..1, as shown
  // The whole percentage shown for `progress`: halves go to the even neighbour (0.125: 12).
  static int PercentOf(float progress);
  bool IsLoading() const { return IsRunning(loadingRoutine); }

  engine::Ref<engine::ui::Image> loadingFillImage;  // a filled image
  engine::Ref<engine::ui::Text> loadingPercentText;
  float loadingCompleteTime = 3;  // seconds to 95 %; set by the caller before each load
  UIPanelType panelToOpen = UIPanelType::None;
  std::string sceneNameToLoad;
  int sceneIndexToLoad = 0;
  bool loadSceneByIndex = false;
  LoadingType loadingType = LoadingType::Panel;

 private:
  void OnDisable() override;
  engine::Routine Loading();
  engine::Routine TweenProgress(float to, float seconds, engine::tween::Ease ease);
  void ShowProgress(float value);
  void StartSceneLoad(const std::string& sceneName);

  float progress = 0;
  engine::tween::Tween loadingTween;
  engine::RoutineHandle loadingRoutine;
  std::shared_ptr<engine::AsyncSceneLoad> sceneLoad;  // held until the bar is nearly full
};
