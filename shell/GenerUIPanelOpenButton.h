#pragma once
// A menu button that opens a panel, or starts the game, through the loading screen: 4 s to 95 %
// for a panel, 6.5 s for the game.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "platform/ui/Button.h"
#include "shell/UIPanelType.h"

enum class ActionType { OpenPanel = 0, LoadScene = 1 };
ENGINE_ENUM_NAMES(ActionType, {"OpenPanel", 0}, {"LoadScene", 1});

class GenerUIPanelOpenButton final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("actionType", actionType);
    v("panelToShown", panelToShown);
  }
  template <class O>
  void Operations(O& o) {
    o("Click", [this] { OnClick(); });
  }

  void OnClick();

  ActionType actionType = ActionType::OpenPanel;
  UIPanelType panelToShown = UIPanelType::None;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  engine::Ref<engine::ui::Button> button;  // the one on this object
  engine::Connection clicked;
};
