/*
 * Maps panel types to names and back by searching the enumeration's name table; names must match
 * exactly, case included.
 */
#include "shell/UIPanelType.h"

std::string_view PanelTypeName(UIPanelType type) {
  for (const engine::EnumName& n : engine::EnumNames<UIPanelType>::Get())
    if (n.value == int(type)) return n.name;
  return "None";
}

UIPanelType PanelTypeFromName(std::string_view name) {
  for (const engine::EnumName& n : engine::EnumNames<UIPanelType>::Get())
    if (name == n.name) return UIPanelType(n.value);
  return UIPanelType::None;
}
