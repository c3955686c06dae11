#pragma once
// The menu's panels by kind.

#include <string_view>

#include "platform/engine/Fields.h"

enum class UIPanelType {
  None = 0,
  royalpass = 1,
  mainmenu = 2,
  one = 3,
  two = 4,
  three = 5,
  four = 6,
  five = 7,
  six = 8,
  seven = 9,
  setting = 10,
  exit = 11,
  loading = 12,
  rewarded = 13,
};

ENGINE_ENUM_NAMES(UIPanelType, {"None", 0}, {"royalpass", 1}, {"mainmenu", 2}, {"one", 3},
                  {"two", 4}, {"three", 5}, {"four", 6}, {"five", 7}, {"six", 8}, {"seven", 9},
                  {"setting", 10}, {"exit", 11}, {"loading", 12}, {"rewarded", 13});

std::string_view PanelTypeName(UIPanelType type);  // as written in the enumeration
// The type of that name; None for a name the enumeration does not have.
UIPanelType PanelTypeFromName(std::string_view name);
