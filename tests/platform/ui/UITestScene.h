#pragma once
// A world with an overlay canvas the size of the screen, element builders, pointer helpers and
// a component that records the pointer events it gets.

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

// Logs "name:Event" for each event it takes.
class Recorder final : public Component, public PointerHandler {
 public:
  std::vector<std::string>* log = nullptr;
  uint32_t events = kAllPointerEvents;
  std::vector<PointerEventData> received;

  uint32_t HandledPointerEvents() const override { return events; }
  void OnPointerEnter(const PointerEventData& e) override { Note("Enter", e); }
  void OnPointerExit(const PointerEventData& e) override { Note("Exit", e); }
  void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(const PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Note("EndDrag", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    received.push_back(e);
    if (log) log->push_back(GetGameObject().Name() + ":" + what);
  }
};

struct UIScene {
  UIScene() {
    Screen::Reset();
    canvasObject = &world.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }
  ~UIScene() { Screen::Reset(); }

  // An element under `parent` (the canvas by default), placed by anchors, pivot and size.
  RectTransform& Element(const std::string& name, GameObject* parent = nullptr,
                         Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f},
                         Vec2 position = {0, 0}, Vec2 size = {100, 100},
                         Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetParent(&(parent ? *parent : *canvasObject).GetTransform(), false);
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    rect.pivot = pivot;
    return rect;
  }
  // A full-stretch raycast-target image.
  Image& Panel(const std::string& name, GameObject* parent = nullptr) {
    return Element(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0})
        .GetGameObject()
        .AddComponent<Image>();
  }
  // A 100 x 100 image centred on screen pixel `center` of the full-screen canvas.
  Image& Box(const std::string& name, Vec2 center, GameObject* parent = nullptr) {
    return Element(name, parent, {0, 0}, {0, 0}, center, {100, 100})
        .GetGameObject()
        .AddComponent<Image>();
  }
  Recorder& Record(GameObject& go, uint32_t events = kAllPointerEvents) {
    auto& r = go.AddComponent<Recorder>();
    r.log = &log;
    r.events = events;
    return r;
  }

  void Step() { world.StepWith(1.0f / 60, 1.0f / 60); }
  void Pointer(Vec2 p, bool pressed, int id = 0) {
    ui.InjectPointer(id, p, pressed);
    Step();
  }
  void Tap(Vec2 p, int id = 0) {
    Pointer(p, true, id);
    Pointer(p, false, id);
  }
  // Press at `from`, move to `to` in `steps` frames, release there.
  void Swipe(Vec2 from, Vec2 to, int steps = 4, int id = 0) {
    Pointer(from, true, id);
    for (int i = 1; i <= steps; ++i) Pointer(from + (to - from) * (float(i) / steps), true, id);
    Pointer(to, false, id);
  }

  std::vector<std::string> log;  // before the world: teardown may still raise events
  World world;
  UISystem& ui = world.GetSystem<UISystem>();
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

// The screen-pixel bounds of an element on an overlay canvas.
inline Rect ScreenRect(const RectTransform& rect) {
  const auto c = rect.WorldCorners();
  Vec2 low(c[0]), high(c[0]);
  for (const Vec3& p : c) {
    low = glm::min(low, Vec2(p));
    high = glm::max(high, Vec2(p));
  }
  return Rect::MinMax(low, high);
}

}  // namespace uitest
