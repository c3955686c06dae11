/*
 * Turns pointer events on the inspect view into spin, catch and pet calls on the pup interactor,
 * and withholds those calls while more than one finger is down. With no interactor set, the events
 * do nothing.
 */
#include "actions/PupInspectDragSurface.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/input/Input.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PupInspectDragSurface);

namespace Quillmere::Recovered {

bool PupInspectDragSurface::Pinching() {
  return engine::Input::TouchCount() > 1;
}

void PupInspectDragSurface::OnPointerDown(const engine::ui::PointerEventData&) {
  if (PupInspectInteractor* i = interactor.Get(); i && engine::Input::TouchCount() <= 1)
    i->CatchSpin();
}

void PupInspectDragSurface::OnBeginDrag(const engine::ui::PointerEventData&) {
  if (PupInspectInteractor* i = interactor.Get(); i && !Pinching()) i->BeginSpinDrag();
}

void PupInspectDragSurface::OnDrag(const engine::ui::PointerEventData& event) {
  PupInspectInteractor* i = interactor.Get();
  if (!i) return;
  // A second finger landing mid-drag ends the spin. Once it lifts, the next drag event starts a
  // new one, because RotateInspected begins a drag when none is running.
  if (Pinching())
    i->EndSpinDrag();
  else
    i->RotateInspected(event.delta.x);
}

void PupInspectDragSurface::OnEndDrag(const engine::ui::PointerEventData&) {
  if (PupInspectInteractor* i = interactor.Get()) i->EndSpinDrag();
}

void PupInspectDragSurface::OnPointerClick(const engine::ui::PointerEventData& event) {
  if (PupInspectInteractor* i = interactor.Get(); i && !event.dragging && !Pinching())
    i->TryPet(event.position);
}

}  // namespace Quillmere::Recovered
