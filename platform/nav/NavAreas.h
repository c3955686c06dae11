#pragma once
// The project's navigation areas: index, name and traversal cost. The first three are built in
// ("Walkable" 0, "Not Walkable" 1, "Jump" 2); the rest are free for user areas. Ground baked as
// "Not Walkable" never becomes part of the mesh. Shared by every world, like project settings.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class NavAreas {
 public:
  NavAreas() = delete;

  // Detour keeps 16 flag bits per polygon, one per area.
  static constexpr int kMaxAreas = 16;
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  static constexpr int kJump = 2;

  static int GetAreaFromName(std::string_view name);  // -1 for an unknown name
  static std::string_view GetAreaName(int area);      // empty for an unused or invalid index
  static float GetAreaCost(int area);                 // 1 for an invalid index
  static void SetAreaCost(int area, float cost);      // clamped to at least 1; ignored if invalid
  // Names a user area (index 3 and up). False for a built-in or invalid index, an empty name,
  // or a name another area already has.
  static bool DefineArea(int area, std::string_view name, float cost = 1.0f);
  static int AreaMask(int area) { return IsValid(area) ? 1 << area : 0; }
  static bool IsValid(int area) { return area >= 0 && area < kMaxAreas; }
  static void ResetToDefaults();  // built-in areas only, default costs
  // Goes up with every change of a cost, so a query filter made from the costs can tell it is
  // still current.
  static uint32_t CostsRevision();
};

}  // namespace engine
