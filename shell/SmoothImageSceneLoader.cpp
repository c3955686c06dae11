/*
 * Drives a loading bar by coroutine for two kinds of load. The Load methods store their request in
 * the fields and call StartLoading, which replaces a running panel load but turns the request away
 * while a scene load is unfinished. Loading() then moves the bar in two tweens, waits for the
 * scene between them and finally lets it activate, or shows the panel and switches its own object
 * off.
 */
#include "shell/SmoothImageSceneLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "shell/GenericUIManager.h"

using engine::tween::Ease;

namespace {

// The app's scenes in build order, for loads by index.
constexpr std::array<const char*, 3> kBuildScenes = {"Launch", "MainMenu", "RealGame"};

bool SceneFileExists(const std::string& name) {
  std::error_code ignored;
  // The error_code overload does not throw; a path that cannot be examined counts as no file.
  return std::filesystem::is_regular_file(
      std::filesystem::path(engine::Assets::DataRoot()) / "scenes" / (name + ".json"), ignored);
}

}  // namespace

void SmoothImageSceneLoader::LoadScene(const std::string& sceneName) {
  if (sceneName.empty()) {
    engine::Log::Error("Scene name is empty!", &GetGameObject());
    return;
  }
  sceneNameToLoad = sceneName;
  loadSceneByIndex = false;
  loadingType = LoadingType::Scene;
  StartLoading();
}

// The range is checked later, in Loading(): with three scenes, index 3 sets the bar to 0 and then
// ends in the error log.
void SmoothImageSceneLoader::LoadSceneByIndex(int sceneIndex) {
  sceneIndexToLoad = sceneIndex;
  loadSceneByIndex = true;
  loadingType = LoadingType::Scene;
  StartLoading();
}

void SmoothImageSceneLoader::LoadPanel(UIPanelType panel) {
  panelToOpen = panel;
  loadingType = LoadingType::Panel;
  StartLoading();
}

void SmoothImageSceneLoader::StartLoading() {
  // A scene already loaded and held would otherwise wait behind a second one for ever.
  if (sceneLoad && !sceneLoad->IsDone()) {
    engine::Log::Warning("A scene is loading already: this load is ignored.", &GetGameObject());
    return;
  }
  StopRoutine(loadingRoutine);
  loadingTween.Kill();
  // A finished panel load leaves the object inactive, so it is switched on again before the
  // coroutine starts.
  if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
  loadingRoutine = StartRoutine(Loading());
}

void SmoothImageSceneLoader::OnDisable() {
  loadingTween.Kill();
}

void SmoothImageSceneLoader::StartSceneLoad(const std::string& sceneName) {
  // An empty sceneLoad is how Loading() learns that the file is missing, so the previous handle is
  // dropped before the test.
  sceneLoad.reset();
  if (!SceneFileExists(sceneName)) return;
  sceneLoad = GetWorld().LoadSceneAsync(sceneName);
  sceneLoad->allowSceneActivation = false;
}

engine::Routine SmoothImageSceneLoader::Loading() {
  ShowProgress(0);
  // Copied once, because a request that StartLoading turns away has already overwritten
  // loadingType.
  const bool scene = loadingType == LoadingType::Scene;
  if (scene) {
    const bool inList = sceneIndexToLoad >= 0 && size_t(sceneIndexToLoad) < kBuildScenes.size();
    if (!loadSceneByIndex)
      StartSceneLoad(sceneNameToLoad);
    else if (inList)
      StartSceneLoad(kBuildScenes[size_t(sceneIndexToLoad)]);
    else
      sceneLoad.reset();
    if (!sceneLoad) {
      engine::Log::Error("Scene could not be loaded!", &GetGameObject());
      co_return;
    }
  }
  co_await TweenProgress(0.95f, loadingCompleteTime, Ease::InOutSine);
  // A load slower than the first tween leaves the bar at 95 % until it reports 0.9.
  if (scene) co_await engine::WaitUntil{[this] { return sceneLoad->Progress() >= 0.9f; }};
  co_await TweenProgress(1, 0.25f, Ease::OutSine);
  if (scene) {
    sceneLoad->allowSceneActivation = true;
    co_return;
  }
  if (GenericUIManager* menu = GenericUIManager::Instance()) {
    menu->ShowPanel(panelToOpen, true);
    menu->RefreshCoins();
  }
  GetGameObject().SetActive(false);
}

// Real time: the loading screen moves while the game is paused.
engine::Routine SmoothImageSceneLoader::TweenProgress(float to, float seconds, Ease ease) {
  const engine::Ref<SmoothImageSceneLoader> self(this);
  // Starts from the value now shown, so the second call runs from 0.95 to 1.
  loadingTween = engine::tween::FromTo(
                     [self](float p) {
                       if (self) self->ShowProgress(p);
                     },
                     progress, to, seconds)
                     .SetEase(ease)
                     .SetIgnoreTimeScale()
                     .SetLink(GetGameObject());
  co_await loadingTween.WaitForCompletion();
}

// Clamping comes first, so 1.2 gives 100; 0.375 gives 37.5 and goes to 38.
int SmoothImageSceneLoader::PercentOf(float progress) {
  // The default rounding mode rounds halves to the even neighbour.
  return int(std::nearbyint(double(std::clamp(progress, 0.0f, 1.0f)) * 100.0));
}

void SmoothImageSceneLoader::ShowProgress(float value) {
  progress = std::clamp(value, 0.0f, 1.0f);
  if (engine::ui::Image* fill = loadingFillImage.Get()) fill->SetFillAmount(progress);
  engine::ui::Text* label = loadingPercentText.Get();
  if (!label) return;
  // The clamp in PercentOf makes "100%" the longest text: four characters and the terminator.
  char text[8];
  const int length = std::snprintf(text, sizeof text, "%d%%", PercentOf(progress));
  label->SetText(std::string_view(text, size_t(std::max(0, length))));
}

ENGINE_REGISTER_COMPONENT(SmoothImageSceneLoader);
