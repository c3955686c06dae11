/*
 * Turns queued input into pointer events, selection changes and typing, and walks the canvases to
 * find what lies under a point or to list what is drawn. EarlyUpdate drains the queue; a pointer
 * sample is hit-tested with Raycast and then goes to Press, to Release, or to UpdateHover and
 * MoveWhilePressed, whose events leave through Send. Raycast and CollectDrawList share
 * BuildBatches and WalkBatch, so hits agree with the draw order. Handlers read one shared event
 * record, which FillEvent has to bring up to date before a send.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/detail/Layout.h"

namespace engine::ui {

namespace {

// Size of the fixed array in Send; handlers beyond it on the same object get no event.
constexpr size_t kMaxHandlersPerObject = 16;

// HasHandler and Send share this test, so finding a target and delivering to it follow one rule.
bool Accepts(const Component& c, const PointerHandler& h, uint32_t events) {
  return c.IsActiveAndEnabled() && !c.IsDestroyed() && (h.HandledPointerEvents() & events) != 0;
}

bool HasHandler(const GameObject& object, uint32_t events) {
  for (const auto& c : object.Components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Accepts(*c, *h, events)) return true;
  return false;
}

void Call(PointerHandler& h, PointerEvents event, const PointerEventData& data) {
  switch (event) {
    case kPointerEnter:
      h.OnPointerEnter(data);
      break;
    case kPointerExit:
      h.OnPointerExit(data);
      break;
    case kPointerDown:
      h.OnPointerDown(data);
      break;
    case kPointerUp:
      h.OnPointerUp(data);
      break;
    case kPointerClick:
      h.OnPointerClick(data);
      break;
    case kBeginDrag:
      h.OnBeginDrag(data);
      break;
    case kDrag:
      h.OnDrag(data);
      break;
    case kEndDrag:
      h.OnEndDrag(data);
      break;
    default:
      break;
  }
}

PointerButton ButtonOf(int pointerId) {
  if (pointerId == kMouseRightPointerId) return PointerButton::Right;
  if (pointerId == kMouseMiddlePointerId) return PointerButton::Middle;
  return PointerButton::Left;
}

// The mouse's right and middle buttons share the left one's hover.
bool TracksHover(int pointerId) {
  return pointerId >= 0 || pointerId == kMouseLeftPointerId;
}

// Walks up from the hit object, so pressing a label inside a button finds the button. A control
// that is not interactable is still returned, which keeps the search from going on to another
// control above it.
Selectable* FindSelectable(GameObject* from) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
    for (const auto& c : t->GetGameObject().Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get());
          s && s->IsActiveAndEnabled() && !s->IsDestroyed())
        return s;
  return nullptr;
}

// Root-canvas point under a screen point, or false when the canvas faces away or lies behind.
bool CanvasPointUnder(const Canvas& root, const RectTransform& rootRect, Vec2 screen,
                      Vec2& canvasPoint) {
  const Mat4 toWorld = detail::CanvasToWorld(root, rootRect);
  if (root.renderMode == RenderMode::ScreenSpaceOverlay) {
    canvasPoint = Vec2(glm::inverse(toWorld) * Vec4(screen, 0, 1));
    return true;
  }
  const Camera* camera = root.EventCamera();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen);
  const Vec3 origin(toWorld[3]);
  // The normal's length need not be 1, since it cancels out in the distance below.
  const Vec3 normal = glm::cross(Vec3(toWorld[0]), Vec3(toWorld[1]));
  const float facing = glm::dot(normal, ray.direction);
  // A ray almost parallel to the plane has no usable crossing, and the division below would blow
  // up.
  if (std::abs(facing) < 1e-9f) return false;
  // Distance along the ray to the plane: with the ray starting at z = 0 along +z, the plane at z =
  // 10 and the normal (0, 0, 1), it is 10 / 1 = 10. Zero or less means the plane is not in front
  // of the ray's origin.
  const float distance = glm::dot(origin - ray.origin, normal) / facing;
  if (distance <= 0) return false;
  canvasPoint = Vec2(glm::inverse(toWorld) * Vec4(ray.GetPoint(distance), 1));
  return true;
}

// Takes the point back into the element's own space, so a rotated or scaled element needs only a
// plain rectangle test. With scale 2 and offset (100, 50), canvas point (140, 70) becomes local
// (20, 10). A determinant near 0 means the element is collapsed and has no inverse, so it cannot
// be hit.
bool ContainsCanvasPoint(const Rect& rect, const Mat3& toCanvas, Vec2 canvasPoint) {
  const glm::mat2 linear(toCanvas);
  if (std::abs(glm::determinant(linear)) < 1e-12f) return false;
  const Vec2 local = glm::inverse(linear) * (canvasPoint - Vec2(toCanvas[2]));
  return rect.Contains(local);
}

}  // namespace

UISystem::UISystem(World& world) : world(&world) {
  // Starting capacities, not limits.
  queue.reserve(32);
  queuedText.reserve(64);
  pointers.reserve(12);
  canvases.reserve(16);
  cameras.reserve(4);
  batches.reserve(16);
}

UISystem::~UISystem() = default;

// ------------------------------------------------------------------------------- input queue

void UISystem::InjectPointer(int pointerId, Vec2 screenPosition, bool pressed) {
  QueuedInput in{QueuedInput::Kind::Pointer};
  in.pointerId = pointerId;
  in.position = screenPosition;
  in.pressed = pressed;
  queue.push_back(in);
}

void UISystem::InjectText(std::string_view utf8) {
  QueuedInput in{QueuedInput::Kind::Text};
  // Offsets are stored instead of a view because a later append may move the buffer of queuedText.
  in.textBegin = queuedText.size();
  queuedText.append(utf8);
  in.textEnd = queuedText.size();
  queue.push_back(in);
}

void UISystem::InjectKey(UIKey key) {
  QueuedInput in{QueuedInput::Kind::Key};
  in.key = key;
  queue.push_back(in);
}

void UISystem::EarlyUpdate(World&) {
  // Tells the last loop which pointers got a real sample, so that it repeats only the others.
  for (PointerState& s : pointers) s.sampledThisFrame = false;
  // Handlers may inject more input; that waits for the next frame.
  const size_t count = queue.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, since a handler that injects input can make the queue reallocate.
    const QueuedInput in = queue[i];
    switch (in.kind) {
      case QueuedInput::Kind::Pointer:
        ProcessSample(in.pointerId, in.position, in.pressed, true);
        break;
      case QueuedInput::Kind::Text:
        // Focus is looked up for each entry, because a press earlier in the same queue may have
        // moved it. Text that finds no focused field is dropped.
        if (InputField* field = FocusedInputField())
          field->AppendText(
              std::string_view(queuedText).substr(in.textBegin, in.textEnd - in.textBegin));
        break;
      case QueuedInput::Kind::Key:
        if (InputField* field = FocusedInputField()) {
          if (in.key == UIKey::Backspace)
            field->Backspace();
          else
            field->Submit();
        }
        break;
    }
  }
  queue.erase(queue.begin(), queue.begin() + ptrdiff_t(count));
  // Text entries still waiting hold offsets into queuedText, so it can be emptied only when no
  // entry is left.
  if (queue.empty()) queuedText.clear();
  // Still pointers: the UI under them may have moved.
  for (size_t i = 0; i < pointers.size(); ++i) {
    // Repeating the stored position and pressed flag gives a zero delta and no edge, so this pass
    // can change the hover but does not press, release or drag.
    const PointerState& s = pointers[i];
    if (s.present && !s.sampledThisFrame) ProcessSample(s.id, s.position, s.pressed, false);
  }
}

// ---------------------------------------------------------------------------------- pointers

UISystem::PointerState& UISystem::StateOf(int pointerId) {
  for (PointerState& s : pointers)
    if (s.id == pointerId) return s;
  // A state stays in the list after its touch lifts, merely marked not present, and is reused when
  // the id returns. Adding one may move the vector, so a PointerState reference must not be held
  // across this call.
  pointers.push_back(PointerState{});
  pointers.back().id = pointerId;
  return pointers.back();
}

const UISystem::PointerState* UISystem::FindState(int pointerId) const {
  for (const PointerState& s : pointers)
    if (s.id == pointerId) return &s;
  return nullptr;
}

// Call this again after changing `s` in a way the handlers should see. Callers without a movement
// of their own pass event.delta back in, which keeps the delta of the current sample.
void UISystem::FillEvent(const PointerState& s, Vec2 delta) {
  event.pointerId = s.id;
  event.button = ButtonOf(s.id);
  event.position = s.position;
  event.delta = delta;
  event.pressPosition = s.pressPosition;
  event.dragging = s.dragging;
  event.eligibleForClick = s.eligibleForClick;
  event.hovered = s.hovered.Get();
  event.pressTarget = s.press.Get();
}

void UISystem::ProcessSample(int pointerId, Vec2 position, bool pressed, bool fresh) {
  PointerState& s = StateOf(pointerId);
  if (!s.present && !pressed && pointerId >= 0) return;  // a lift of a touch we never saw
  // A pointer that was not present has no earlier position to compare with, so it starts with no
  // movement and not with a jump from where it was last seen.
  const Vec2 delta = s.present ? position - s.position : Vec2(0.0f);
  s.present = true;
  s.sampledThisFrame = s.sampledThisFrame || fresh;
  s.position = position;
  GameObject* hit = Raycast(position);
  s.overUI = hit != nullptr;
  FillEvent(s, delta);
  // Only a change of the pressed flag presses or releases. The flag is stored first, so
  // PressedPointerCount is already right inside the handlers.
  if (pressed && !s.pressed) {
    s.pressed = true;
    Press(s, hit);
  } else if (!pressed && s.pressed) {
    s.pressed = false;
    Release(s, hit);
  } else {
    UpdateHover(s, hit);
    if (pressed) MoveWhilePressed(s, delta);
  }
}

void UISystem::Press(PointerState& s, GameObject* hit) {
  // The press position and flags are reset and the hover and selection updated before the down
  // event goes out, so its handler finds them all current.
  s.pressPosition = s.position;
  s.eligibleForClick = true;
  s.dragging = false;
  UpdateHover(s, hit);
  UpdateSelection(hit);
  FillEvent(s, event.delta);
  GameObject* pressTarget = Dispatch(hit, kPointerDown);
  // When nobody takes the down, the nearest click handler becomes the press target; without this,
  // an object that handles only clicks would not get one.
  if (!pressTarget) pressTarget = FindHandlerObject(hit, kPointerClick);
  s.press = pressTarget;
  // Looked up apart from the press target and possibly a different object, such as a container
  // around the pressed button. It hears nothing until the pointer has moved far enough.
  s.drag = FindHandlerObject(hit, kBeginDrag | kDrag | kEndDrag);
}

// Sends up, click and end drag in that order, before the hover is brought up to date. The press
// and drag targets are cleared only afterwards, so the handlers can still read the press target
// from the event.
void UISystem::Release(PointerState& s, GameObject* hit) {
  GameObject* pressTarget = s.press.Get();
  FillEvent(s, event.delta);
  if (pressTarget) Send(*pressTarget, kPointerUp);
  // The nearest click handler at or above the release point must be the press target itself.
  // Releasing over a label inside the pressed button therefore clicks the button, while sliding
  // off to a neighbour clicks neither.
  if (pressTarget && s.eligibleForClick && FindHandlerObject(hit, kPointerClick) == pressTarget)
    Send(*pressTarget, kPointerClick);
  if (GameObject* dragTarget = s.drag.Get(); dragTarget && s.dragging) Send(*dragTarget, kEndDrag);
  s.dragging = false;
  s.eligibleForClick = false;
  s.press.Reset();
  s.drag.Reset();
  // A lifted touch is gone, while the mouse stays on the screen and only needs its hover tested
  // against the new hit.
  if (s.id >= 0) {
    UpdateHover(s, nullptr);
    s.present = false;
    s.overUI = false;
  } else {
    UpdateHover(s, hit);
  }
}

void UISystem::MoveWhilePressed(PointerState& s, Vec2 delta) {
  GameObject* dragTarget = s.drag.Get();
  if (!dragTarget || delta == Vec2(0.0f)) return;
  // Measured from the press point and not summed over moves, so small jitter does not add up to a
  // drag. With the default threshold of 10, moving from (0, 0) to (6, 0) does nothing, and going
  // on to (6, 8) is a distance of 10 and begins the drag.
  if (!s.dragging && glm::distance(s.position, s.pressPosition) >= dragThreshold) {
    // `dragging` is set only after this send, so the begin handler still reads it as false in the
    // event.
    FillEvent(s, delta);
    Send(*dragTarget, kBeginDrag);
    s.dragging = true;
  }
  if (!s.dragging) return;
  // An object that is both pressed and dragged keeps its press, and can still be clicked when
  // released over itself.
  if (GameObject* pressTarget = s.press.Get(); pressTarget && pressTarget != dragTarget) {
    // The drag takes the gesture over: the pressed control lets go and will not click.
    s.eligibleForClick = false;
    FillEvent(s, delta);
    Send(*pressTarget, kPointerUp);
    s.press.Reset();
  }
  // The sample that begins a drag also reaches this point, so begin drag is followed at once by a
  // first drag with the same delta.
  FillEvent(s, delta);
  Send(*dragTarget, kDrag);
}

// Exits are sent from the old object upwards, then enters from the new object upwards. Moving
// between two sibling buttons sends an exit to one and an enter to the other, and their shared
// panel hears nothing.
void UISystem::UpdateHover(PointerState& s, GameObject* hit) {
  if (!TracksHover(s.id)) return;
  GameObject* old = s.hovered.Get();
  if (old == hit) return;
  // Stored before the events, so HoveredObject already gives the new object inside the handlers.
  s.hovered = hit;
  FillEvent(s, event.delta);
  // Only the objects on one side of the common ancestor change hover.
  for (Transform* t = old ? &old->GetTransform() : nullptr; t; t = t->Parent()) {
    if (hit && hit->GetTransform().IsChildOf(*t)) break;
    Send(t->GetGameObject(), kPointerExit);
  }
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    if (old && old->GetTransform().IsChildOf(*t)) break;
    Send(t->GetGameObject(), kPointerEnter);
  }
}

void UISystem::UpdateSelection(GameObject* hit) {
  Selectable* target = FindSelectable(hit);
  if (target == selected.Get()) return;
  // Pressing empty space clears the selection, and so does pressing another control that is not
  // interactable.
  SetSelected(target && target->IsInteractable() ? target : nullptr);
}

// The nearest object at or above `from` with a matching handler wins, and nothing above it is
// asked. Both bubbling and the search for click and drag targets rest on this.
GameObject* UISystem::FindHandlerObject(GameObject* from, uint32_t events) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
    if (HasHandler(t->GetGameObject(), events)) return &t->GetGameObject();
  return nullptr;
}

GameObject* UISystem::Dispatch(GameObject* from, PointerEvents e) {
  GameObject* target = FindHandlerObject(from, e);
  if (target) Send(*target, e);
  return target;
}

void UISystem::Send(GameObject& target, PointerEvents e) {
  // Take the handlers first: a handler may add or destroy components.
  std::array<Handle, kMaxHandlersPerObject> handlers;
  size_t count = 0;
  for (const auto& c : target.Components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && Accepts(*c, *h, e) && count < handlers.size()) handlers[count++] = c->GetHandle();
  }
  // Each handle is resolved and checked again just before its call, since an earlier handler may
  // have disabled or removed a later one. Components added meanwhile miss this event.
  for (size_t i = 0; i < count; ++i) {
    auto* c = static_cast<Component*>(Object::Resolve(handlers[i]));
    auto* h = c ? dynamic_cast<PointerHandler*>(c) : nullptr;
    if (h && Accepts(*c, *h, e)) Call(*h, e, event);
  }
}

bool UISystem::IsPointerOverUI(int pointerId) const {
  const PointerState* s = FindState(pointerId);
  return s && s->present && s->overUI;
}

// Gives null for the right and middle mouse ids, because UpdateHover skips them.
GameObject* UISystem::HoveredObject(int pointerId) const {
  const PointerState* s = FindState(pointerId);
  return s && s->present ? s->hovered.Get() : nullptr;
}

int UISystem::PressedPointerCount() const {
  int n = 0;
  // Counts pointer ids, so a mouse with two buttons held counts as two.
  for (const PointerState& s : pointers) n += s.present && s.pressed;
  return n;
}

// --------------------------------------------------------------------------------- selection

Selectable* UISystem::Selected() const {
  return selected.Get();
}

void UISystem::SetSelected(Selectable* selectable) {
  Selectable* old = selected.Get();
  if (old == selectable) return;
  // Stored before the callbacks, so OnDeselect sees the new selection and may replace it by
  // calling SetSelected itself.
  selected = selectable;
  if (old) old->OnDeselect();
  if (selected.Get() != selectable) return;  // a deselect handler chose another
  if (selectable) selectable->OnSelect();
}

InputField* UISystem::FocusedInputField() const {
  auto* field = dynamic_cast<InputField*>(selected.Get());
  return field && field->IsFocused() ? field : nullptr;
}

// -------------------------------------------------------------------------------- registries

uint64_t UISystem::AddCanvas(Canvas& canvas) {
  // A canvas is listed once, but every call hands out a new serial. A canvas that is enabled again
  // thus sorts after its equals and is drawn over them.
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end())
    canvases.push_back(&canvas);
  return nextCanvasSerial++;
}

void UISystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases, &canvas);
}

void UISystem::AddCamera(Camera& camera) {
  if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end())
    cameras.push_back(&camera);
}

void UISystem::RemoveCamera(Camera& camera) {
  std::erase(cameras, &camera);
}

Camera* UISystem::MainCamera() const {
  // With several tagged cameras, the first in enable order wins.
  for (Camera* c : cameras)
    if (c->IsActiveAndEnabled() && !c->IsDestroyed() && c->GetGameObject().CompareTag("MainCamera"))
      return c;
  return nullptr;
}

// ------------------------------------------------------------------------------------- walks

void UISystem::BuildBatches() const {
  // `batches` is scratch shared by Raycast and CollectDrawList, so a visitor must call neither:
  // that would rebuild the list while it is being walked.
  batches.clear();
  for (const Canvas* c : canvases) {
    if (!c->IsActiveAndEnabled() || c->IsDestroyed() || !c->GetRectTransform()) continue;
    const bool isRoot = c->IsRootCanvas();
    // A nested canvas without its own sorting gets no batch, since the walk of the canvas around
    // it draws it in place.
    if (!isRoot && !c->overrideSorting) continue;
    Batch b;
    b.canvas = c;
    b.root = isRoot ? c : c->RootCanvas();
    b.overlay = b.root->renderMode == RenderMode::ScreenSpaceOverlay;
    b.layer = c->sortingLayer;
    b.order = c->sortingOrder;
    b.serial = c->EnableSerial();
    if (!b.overlay)
      if (const Camera* camera = b.root->EventCamera())
        b.distance = glm::distance(camera->GetTransform().Position(), c->GetTransform().Position());
    batches.push_back(b);
  }
  // Later means on top. Of two world-space canvases with equal layer and order, one 12 units away
  // comes before one 5 units away, so the nearer covers it. The serial comes last because
  // std::sort does not keep the order of equal elements, and ties could otherwise change places
  // between frames.
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    if (a.overlay != b.overlay) return !a.overlay;  // world-space first, overlays on top
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (!a.overlay && a.distance != b.distance) return a.distance > b.distance;
    return a.serial < b.serial;
  });
}

template <class Visitor>
void UISystem::WalkBatch(const Batch& batch, Visitor& visit) const {
  GameObject& object = batch.canvas->GetGameObject();
  const detail::Placement start = detail::Place(*batch.canvas->GetRectTransform());
  const Transform* parent = object.GetTransform().Parent();
  // A batch may start at a nested canvas, so the effect of the groups above it has to be gathered
  // here. It is read from the parent because WalkNode applies the canvas object's own group;
  // counting that twice would turn an alpha of 0.5 into 0.25.
  const CanvasGroup::Effect above =
      parent ? CanvasGroup::EffectOn(parent->GetGameObject()) : CanvasGroup::Effect{};
  WalkNode(object, start.rect, start.toCanvas, above.alpha, above.blocksRaycasts, true, visit);
}

template <class Visitor>
void UISystem::WalkNode(GameObject& object, const Rect& parentRect, const Mat3& parentToCanvas,
                        float alpha, bool blocks, bool batchRoot, Visitor& visit) const {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const detail::Parts parts = detail::ReadParts(object);
  if (parts.canvas && !batchRoot) {
    if (!parts.canvas->Enabled()) return;       // a disabled canvas draws nothing
    if (parts.canvas->overrideSorting) return;  // drawn as a batch of its own
  }
  // An object without a RectTransform hands its parent's rectangle and transform on to its
  // children unchanged.
  Rect rect = parentRect;
  Mat3 toCanvas = parentToCanvas;
  // WalkBatch has already placed the batch root, and laying it out again would apply its offset
  // twice.
  if (parts.rect && !batchRoot) {
    Mat3 toParent;
    detail::LayoutChild(parentRect, *parts.rect, rect, toParent);
    // The child's transform stands on the right because it acts on a point first.
    toCanvas = parentToCanvas * toParent;
  }
  if (parts.group) {
    // Interactability matters neither for drawing nor for hits, hence the fixed true.
    const CanvasGroup::Effect e = parts.group->Apply({alpha, true, blocks});
    alpha = e.alpha;
    blocks = e.blocksRaycasts;
  }
  // An object is visited before its children and siblings in their order, so a later visit lies on
  // top. Raycast relies on this when it keeps the last hit.
  if (parts.graphic && parts.rect) visit(*parts.graphic, rect, toCanvas, alpha, blocks);
  for (Transform* child : object.GetTransform().Children())
    WalkNode(child->GetGameObject(), rect, toCanvas, alpha, blocks, false, visit);
}

GameObject* UISystem::Raycast(Vec2 screenPoint) const {
  BuildBatches();
  GameObject* top = nullptr;  // the last hit in draw order is the one on top
  for (const Batch& batch : batches) {
    Vec2 canvasPoint;
    // The point is worked out once per batch in the root canvas's space, and the elements are then
    // tested against it in 2D.
    if (!CanvasPointUnder(*batch.root, *batch.root->GetRectTransform(), screenPoint, canvasPoint))
      continue;
    auto visit = [&](Graphic& g, const Rect& rect, const Mat3& toCanvas, float, bool blocks) {
      if (g.raycastTarget && blocks && ContainsCanvasPoint(rect, toCanvas, canvasPoint))
        top = &g.GetGameObject();
    };
    WalkBatch(batch, visit);
  }
  return top;
}

void UISystem::CollectDrawList(std::vector<DrawItem>& out) const {
  out.clear();
  BuildBatches();
  for (const Batch& batch : batches) {
    const Mat4 canvasToWorld = detail::CanvasToWorld(*batch.root, *batch.root->GetRectTransform());
    const RenderMode mode = batch.root->renderMode;
    auto visit = [&](Graphic& g, const Rect& rect, const Mat3& toCanvas, float alpha, bool) {
      DrawItem item;
      item.color = g.color;
      // Alphas multiply: 0.8 on the graphic under groups that give 0.5 makes 0.4. A graphic that
      // ends at 0 is left out, but the walk still goes on to its children.
      item.color.a *= alpha;
      if (item.color.a <= 0) return;
      item.graphic = &g;
      item.image = dynamic_cast<const Image*>(&g);
      item.text = item.image ? nullptr : dynamic_cast<const Text*>(&g);
      item.rootCanvas = batch.root;
      item.sortingCanvas = batch.canvas;
      item.renderMode = mode;
      item.size = rect.Size();
      // Reads from right to left: element space to root canvas space, then to the world, which for
      // an overlay is screen pixels.
      const Mat4 toWorld = canvasToWorld * detail::Embed(toCanvas);
      // Clockwise from the lower left, with y pointing up.
      const Vec2 local[4] = {{rect.XMin(), rect.YMin()},
                             {rect.XMin(), rect.YMax()},
                             {rect.XMax(), rect.YMax()},
                             {rect.XMax(), rect.YMin()}};
      for (int i = 0; i < 4; ++i) item.corners[size_t(i)] = Vec3(toWorld * Vec4(local[i], 0, 1));
      out.push_back(item);
    };
    WalkBatch(batch, visit);
  }
}

}  // namespace engine::ui
