#pragma once
// A world with an overlay HUD canvas for the HUD framework tests: element builders and frames
// of real time, with scaled time at any time scale (0 included).

#include <cmath>
#include <string>

#include "core/HudVisibility.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

namespace hudtest {

using namespace engine;
using namespace engine::ui;

struct HudScene {
  static constexpr float kDt = 0.01f;

  HudScene() {
    Quillmere::UI::HudVisibility::ResetStatics();
    Screen::Reset();
    Random::Seed(1109);
    world.CreateScene("Hud");
    canvasObject = &world.CreateObject("HUD");
    canvas = &canvasObject->AddComponent<Canvas>();
  }
  ~HudScene() {
    Quillmere::UI::HudVisibility::ResetStatics();
    Screen::Reset();
  }
  HudScene(const HudScene&) = delete;
  HudScene& operator=(const HudScene&) = delete;

  // An element under `parent` (the canvas by default).
  RectTransform& Element(const std::string& name, GameObject* parent = nullptr,
                         Vec2 position = {0, 0}, Vec2 size = {100, 100},
                         Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f}) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetParent(&(parent ? *parent : *canvasObject).GetTransform(), false);
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
  }
  GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
    return Element(name, parent).GetGameObject();
  }

  // One frame of `realDt` real seconds; scaled time moves by timeScale of it.
  void Step(float realDt = kDt, float timeScale = 1) {
    Time::SetScale(timeScale);
    world.StepWith(realDt * timeScale, realDt);
  }
  void StepFor(float realSeconds, float timeScale = 1) {
    const int frames = int(std::lround(realSeconds / kDt));
    for (int i = 0; i < frames; ++i) Step(kDt, timeScale);
  }

  World world;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace hudtest
