#pragma once
// Small steps the tutorial's widgets and guide share.

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {
class GameObject;
}

namespace Quillmere::Tutorial {

// A canvas group's alpha tweened towards `to`. The tween holds the group weakly, so a group
// destroyed mid-fade is left alone. The caller picks the time base (the widgets: real time).
engine::tween::Tween FadeGroup(const engine::Ref<engine::ui::CanvasGroup>& group, float to,
                               float seconds);

// Shows or hides an object only when that changes it. Scene teardown disables everything at
// once, so objects already on their way out are left be.
void SetShown(engine::GameObject& object, bool shown);

}  // namespace Quillmere::Tutorial
