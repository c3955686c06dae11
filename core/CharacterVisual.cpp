/*
 * Passes speed to the animator and switches the mood objects, skipping references that resolve to
 * nothing.
 */
#include "core/CharacterVisual.h"

#include "platform/engine/TypeRegistry.h"

namespace Quillmere {

void CharacterVisual::SetSpeed(float speed) {
  if (engine::Animator* a = animator.Get()) a->SetFloat("Speed", speed);
}

void CharacterVisual::SetMood(int mood) {
  for (size_t i = 0; i < moodObjects.size(); ++i) {
    engine::GameObject* object = moodObjects[i].Get();
    if (!object) continue;
    const bool shown = mood >= 0 && size_t(mood) == i;
    // Calls SetActive just on a change, so repeating a mood leaves the objects untouched.
    if (object->ActiveSelf() != shown) object->SetActive(shown);
  }
}

}  // namespace Quillmere

ENGINE_REGISTER_COMPONENT(Quillmere::CharacterVisual);
