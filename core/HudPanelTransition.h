#pragma once
// Shows or hides a HUD panel: through its UIPanelAnimator when it has one (intro and outro), by
// plain activation otherwise, with the sound bank's panel-open or panel-close sound. A panel
// already fully shown is left alone, so a repeated show neither sounds nor restarts.

namespace engine {
class GameObject;
}

namespace Quillmere::UI {

class HudPanelTransition {
 public:
  HudPanelTransition() = delete;

  static void SetVisible(engine::GameObject* view, bool visible);  // view may be none
  static bool HasAnimator(const engine::GameObject* view);
  static void PanelSound(bool open);  // nothing without a sound bank
};

}  // namespace Quillmere::UI
