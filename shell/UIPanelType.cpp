#include "shell/UIPanelType.h"

std::string_view PanelTypeName(UIPanelType type) {
  for (const engine::EnumName& n : engine::EnumNames<UIPanelType>::Get())
    if (n.value == int(type)) return n.name;
  return "None";
}
