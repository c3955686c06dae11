#pragma once
// The UI of one world: pointer events, hit testing, selection and focus, the draw list.
//
// Pointers are fed from outside (the input module, the window, tests) with InjectPointer; the
// samples queue up and are handled in order at the start of the next frame (EarlyUpdate, after
// the input system), so every handler runs inside a frame, before components' Update. A
// pointer keeps its last state between samples; the UI under a still pointer is hit-tested
// again every frame, so hover follows panels that move or hide.
//
// Events per pointer (mouse left and touches; see PointerHandler.h for who receives them):
//  - enter/exit as the topmost raycast target under the pointer changes;
//  - down on pressing; up on release to the object that took the down;
//  - click on release when the release is over the object that took the down and no drag to
//    another object took the press over;
//  - begin drag once a pressed pointer has moved DragThreshold() pixels from where it pressed,
//    then drag on every move, end drag on release. When the drag goes to another object than
//    the press, the press object gets its up at once and no click follows.
//  - a touch that lifts ends its hover (exit) and disappears.
// Hit testing runs over the canvases from the top of the draw order down; only graphics with
// raycastTarget whose canvas groups all block raycasts are hit, whatever their alpha.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/System.h"
#include "platform/math/Types.h"
#include "platform/ui/DrawItem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandler.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class InputField;
class Selectable;

enum class UIKey { Backspace, Submit };

class UISystem final : public System {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;
  int Order() const override { return 100; }  // after the input system has fed the pointers
  void EarlyUpdate(World& world) override;

  // ---- Input (queued; handled at the start of the next frame)
  void InjectPointer(int pointerId, Vec2 screenPosition, bool pressed);
  void InjectText(std::string_view utf8);  // typed text for the focused input field
  void InjectKey(UIKey key);
  void SetDragThreshold(float pixels) { dragThreshold = pixels < 0 ? 0 : pixels; }
  float DragThreshold() const { return dragThreshold; }

  // ---- Queries
  // Whether the pointer was over a raycast target when the pointers were last handled. A touch
  // that has lifted is over nothing.
  bool IsPointerOverUI(int pointerId = kMouseLeftPointerId) const;
  GameObject* HoveredObject(int pointerId = kMouseLeftPointerId) const;
  GameObject* Raycast(Vec2 screenPoint) const;  // the topmost raycast target now, or none
  int PressedPointerCount() const;

  // ---- Selection (pressing a control selects it) and text focus
  Selectable* Selected() const;
  void SetSelected(Selectable* selectable);
  InputField* FocusedInputField() const;

  // ---- Drawing: every visible graphic of every active canvas, in draw order (see Canvas.h).
  // Reuses `out`'s storage; graphics whose final alpha is 0 are left out.
  void CollectDrawList(std::vector<DrawItem>& out) const;

  // ---- Registries kept by the components themselves
  uint64_t AddCanvas(Canvas& canvas);  // returns the canvas's enable serial
  void RemoveCanvas(Canvas& canvas);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  Camera* MainCamera() const;

 private:
  struct QueuedInput {
    enum class Kind { Pointer, Text, Key } kind;
    int pointerId = 0;
    Vec2 position{0.0f};
    bool pressed = false;
    UIKey key = UIKey::Submit;
    size_t textBegin = 0, textEnd = 0;  // into queuedText
  };
  struct PointerState {
    int id = 0;
    bool present = false;
    bool pressed = false;
    bool sampledThisFrame = false;
    bool overUI = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Ref<GameObject> hovered;
    Ref<GameObject> press;
    Ref<GameObject> drag;
  };
  // A canvas drawn as a unit: a root canvas, or a nested one that overrides sorting.
  struct Batch {
    const Canvas* canvas = nullptr;
    const Canvas* root = nullptr;
    bool overlay = true;
    int layer = 0;
    int order = 0;
    float distance = 0;  // world-space: from the event camera, drawn far to near
    uint64_t serial = 0;
  };

  PointerState& StateOf(int pointerId);
  const PointerState* FindState(int pointerId) const;
  void ProcessSample(int pointerId, Vec2 position, bool pressed, bool fresh);
  void Press(PointerState& s, GameObject* hit);
  void Release(PointerState& s, GameObject* hit);
  void MoveWhilePressed(PointerState& s, Vec2 delta);
  void UpdateHover(PointerState& s, GameObject* hit);
  void UpdateSelection(GameObject* hit);
  void FillEvent(const PointerState& s, Vec2 delta);
  GameObject* Dispatch(GameObject* from, PointerEvents event);  // bubbles up; who took it
  void Send(GameObject& target, PointerEvents event);
  static GameObject* FindHandlerObject(GameObject* from, uint32_t events);

  void BuildBatches() const;
  template <class Visitor>
  void WalkBatch(const Batch& batch, Visitor& visit) const;
  template <class Visitor>
  void WalkNode(GameObject& object, const Rect& parentRect, const Mat3& parentToCanvas, float alpha,
                bool blocks, bool batchRoot, Visitor& visit) const;

  World* world;
  float dragThreshold = 10;
  std::vector<QueuedInput> queue;
  std::string queuedText;
  std::vector<PointerState> pointers;
  PointerEventData event;
  Ref<Selectable> selected;
  std::vector<Canvas*> canvases;  // enabled, in enable order
  uint64_t nextCanvasSerial = 1;
  std::vector<Camera*> cameras;        // enabled, in enable order
  mutable std::vector<Batch> batches;  // scratch of the walks
};

}  // namespace engine::ui
