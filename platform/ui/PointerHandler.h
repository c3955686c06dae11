#pragma once
// Implemented by components that take pointer events. An event goes to the nearest object,
// from the hit raycast target up through its parents, that has a handler for that event; every
// handler on that object gets it. Enter and exit go to every object on the way between the
// old and the new hovered object.
//
// A handler answers every event by default; narrowing HandledPointerEvents() lets an event it
// does not want go on to a parent (a button inside a drag surface leaves the drag to it).

#include <cstdint>

#include "platform/ui/PointerEventData.h"

namespace engine::ui {

enum PointerEvents : uint32_t {
  kPointerEnter = 1u << 0,
  kPointerExit = 1u << 1,
  kPointerDown = 1u << 2,
  kPointerUp = 1u << 3,
  kPointerClick = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
  kAllPointerEvents = 0xFFu,
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual uint32_t HandledPointerEvents() const { return kAllPointerEvents; }

  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}  // down and up on the same object
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine::ui
