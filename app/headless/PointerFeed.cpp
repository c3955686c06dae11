#include "app/headless/PointerFeed.h"

#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#if BW_HEADLESS_UI
#include "platform/ui/UISystem.h"
#endif

namespace headless {
namespace {
// A cancelled touch lifts where nothing is, so it ends its press without clicking.
constexpr engine::Vec2 kNowhere{-1e6f, -1e6f};

#if BW_HEADLESS_UI
constexpr int kMousePointerIds[3] = {engine::ui::kMouseLeftPointerId,
                                     engine::ui::kMouseRightPointerId,
                                     engine::ui::kMouseMiddlePointerId};
#endif
}  // namespace

void PointerFeed::ToUI([[maybe_unused]] int pointerId, [[maybe_unused]] engine::Vec2 position,
                       [[maybe_unused]] bool pressed) const {
#if BW_HEADLESS_UI
  // Only a world with a canvas has the system; without one there is nothing to hit.
  if (auto* ui = world.FindSystem<engine::ui::UISystem>())
    ui->InjectPointer(pointerId, position, pressed);
#endif
}

void PointerFeed::MoveMouse(engine::Vec2 delta) {
  world.GetSystem<engine::InputSystem>().AddMouseDelta(delta);
  mouse += delta;
#if BW_HEADLESS_UI
  // The left pointer hovers even when up; the others exist only while held.
  for (int b = 0; b < 3; ++b)
    if (b == 0 || buttons[size_t(b)]) ToUI(kMousePointerIds[b], mouse, buttons[size_t(b)]);
#endif
}

void PointerFeed::SetMouseButton(int button, bool down) {
  world.GetSystem<engine::InputSystem>().QueueMouseButton(button, down);
  if (button < 0 || button > 2) return;
  buttons[size_t(button)] = down;
#if BW_HEADLESS_UI
  ToUI(kMousePointerIds[button], mouse, down);
#endif
}

void PointerFeed::TouchBegin(int fingerId, engine::Vec2 position) {
  world.GetSystem<engine::InputSystem>().QueueTouchBegin(fingerId, position);
  ToUI(fingerId, position, true);
}

void PointerFeed::TouchMove(int fingerId, engine::Vec2 position) {
  world.GetSystem<engine::InputSystem>().QueueTouchMove(fingerId, position);
  ToUI(fingerId, position, true);
}

void PointerFeed::TouchEnd(int fingerId, engine::Vec2 position) {
  world.GetSystem<engine::InputSystem>().QueueTouchEnd(fingerId, position);
  ToUI(fingerId, position, false);
}

void PointerFeed::TouchCancel(int fingerId) {
  world.GetSystem<engine::InputSystem>().QueueTouchCancel(fingerId);
  ToUI(fingerId, kNowhere, false);
}

}  // namespace headless
