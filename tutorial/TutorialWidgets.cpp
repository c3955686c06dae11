#include "tutorial/TutorialWidgets.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Quillmere::Tutorial {

engine::tween::Tween FadeGroup(const engine::Ref<engine::ui::CanvasGroup>& group, float to,
                               float seconds) {
  return engine::tween::To([group, to] { return group ? group->alpha : to; },
                           [group](float a) {
                             if (engine::ui::CanvasGroup* g = group.Get()) g->alpha = a;
                           },
                           to, seconds);
}

void SetShown(engine::GameObject& object, bool shown) {
  if (!object.IsDestroyed() && object.ActiveSelf() != shown) object.SetActive(shown);
}

}  // namespace Quillmere::Tutorial
