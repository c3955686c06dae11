/*
 * Combines the canvas groups around an element into one alpha and two permission flags. EffectOn
 * walks upwards from an object, while Apply adds one group to a result already known from above,
 * which suits a top-down walk. Both clamp alpha and multiply it.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"

namespace engine::ui {

// Enabled() is not checked here, so a caller must leave out disabled groups to agree with
// EffectOn.
CanvasGroup::Effect CanvasGroup::Apply(const Effect& above) const {
  const Effect base = ignoreParentGroups ? Effect{} : above;
  return {base.alpha * math::Clamp01(alpha), base.interactable && interactable,
          base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
  // Walk upwards and fold from the nearest group outwards; a group that ignores its parents
  // ends the walk.
  Effect effect;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const CanvasGroup* g = t->GetGameObject().GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) continue;
    effect.alpha *= math::Clamp01(g->alpha);
    effect.interactable = effect.interactable && g->interactable;
    effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
    // Tested after folding, so this group's own values still count.
    if (g->ignoreParentGroups) break;
  }
  return effect;
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::CanvasGroup);
