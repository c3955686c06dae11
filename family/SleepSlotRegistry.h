#pragma once
// The sleeping places of the campfire ring, in slot order. The family numbers them after the
// house slots; a pup whose sleep slot lands here sleeps at that place and is warm while the fire
// is.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Quillmere {

class SleepSlotRegistry final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("fireSlots", fireSlots);
    v("fireSlotRadius", fireSlotRadius);
  }

  std::vector<engine::Ref<engine::Transform>> fireSlots;
  std::vector<float> fireSlotRadius;  // stored only: editor data carries it, nothing reads it
};

}  // namespace Quillmere
