#pragma once
// The 32 named layers of the world. Physics masks, the renderer and data all use these numbers.

#include <array>
#include <string>
#include <string_view>

#include "platform/math/Types.h"

namespace engine {

class Layers {
 public:
  static int NameToLayer(std::string_view name);      // -1 when no layer has that name
  static const std::string& LayerToName(int layer);   // empty for unnamed or out of range
  static void SetName(int layer, std::string name);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing
  static void ResetToDefaults();                      // the game's standard table

 private:
  static std::array<std::string, 32>& Table();
};

}  // namespace engine
