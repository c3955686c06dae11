#pragma once
// The inspect view's touch area: forwards its pointer events to the pup interactor. A drag
// spins the inspected pup, a touch stops its coasting, a tap pets it; a two-finger pinch (the
// interactor's zoom) never spins it.

#include "actions/PupInspectInteractor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandler.h"

namespace Quillmere::Recovered {

class PupInspectDragSurface final : public engine::Component, public engine::ui::PointerHandler {
 public:
  template <class V>
  void Fields(V& v) {
    v("interactor", interactor);
  }

  PupInspectInteractor* Interactor() const { return interactor.Get(); }
  void SetInteractor(PupInspectInteractor* value) { interactor = value; }
  static bool Pinching();  // more than one touch on the screen

  void OnPointerDown(const engine::ui::PointerEventData& event) override;
  void OnBeginDrag(const engine::ui::PointerEventData& event) override;
  void OnDrag(const engine::ui::PointerEventData& event) override;
  void OnEndDrag(const engine::ui::PointerEventData& event) override;
  void OnPointerClick(const engine::ui::PointerEventData& event) override;

  engine::Ref<PupInspectInteractor> interactor;
};

}  // namespace Quillmere::Recovered
