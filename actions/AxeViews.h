#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Quillmere::Recovered {

// Each interactor that fills the player's hands hides the first-person axe views it was given
// and later shows again only the ones it hid itself (`hidden` is its record of them), so a view
// another owner hid stays hidden.
inline void HideAxeViews(const std::vector<engine::Ref<engine::Transform>>& views,
                         std::vector<engine::Ref<engine::Transform>>& hidden) {
  hidden.clear();
  for (const engine::Ref<engine::Transform>& axe : views) {
    engine::Transform* t = axe.Get();
    if (!t || !t->GetGameObject().ActiveSelf()) continue;
    t->GetGameObject().SetActive(false);
    hidden.emplace_back(t);
  }
}

inline void ShowHiddenAxeViews(std::vector<engine::Ref<engine::Transform>>& hidden) {
  for (const engine::Ref<engine::Transform>& axe : hidden)
    if (engine::Transform* t = axe.Get()) t->GetGameObject().SetActive(true);
  hidden.clear();
}

}  // namespace Quillmere::Recovered
