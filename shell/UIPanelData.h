#pragma once
// One row of the menu's panel table: a kind of panel and the object that shows it.

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "shell/UIPanelType.h"

struct UIPanelData {
  template <class V>
  void Fields(V& v) {
    v("panelType", panelType);
    v("panelObject", panelObject);
  }
  UIPanelType panelType = UIPanelType::None;
  engine::Ref<engine::GameObject> panelObject;
};
