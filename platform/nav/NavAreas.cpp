/*
 * Holds a fixed table of area names and costs, filled with the defaults on first use. SetAreaCost,
 * DefineArea and ResetToDefaults each raise a revision counter after writing, which lets NavAgent
 * remake its query filter only when needed.
 */
#include "platform/nav/NavAreas.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct AreaEntry {
  std::string name;
  float cost = 1.0f;
};

std::array<AreaEntry, NavAreas::kMaxAreas> MakeDefaults() {
  std::array<AreaEntry, NavAreas::kMaxAreas> areas;
  areas[NavAreas::kWalkable] = {"Walkable", 1.0f};
  areas[NavAreas::kNotWalkable] = {"Not Walkable", 1.0f};
  areas[NavAreas::kJump] = {"Jump", 2.0f};
  return areas;
}

std::array<AreaEntry, NavAreas::kMaxAreas>& Areas() {
  static std::array<AreaEntry, NavAreas::kMaxAreas> areas = MakeDefaults();
  return areas;
}

// Starts at 1 because NavAgent uses 0 for a filter that was never made.
uint32_t costsRevision = 1;

}  // namespace

uint32_t NavAreas::CostsRevision() {
  return costsRevision;
}

int NavAreas::GetAreaFromName(std::string_view name) {
  // Unused slots have empty names, so an empty search would otherwise match one of them.
  if (name.empty()) return -1;
  const auto& areas = Areas();
  for (int i = 0; i < kMaxAreas; ++i)
    if (areas[i].name == name) return i;
  return -1;
}

std::string_view NavAreas::GetAreaName(int area) {
  return IsValid(area) ? std::string_view(Areas()[area].name) : std::string_view();
}

float NavAreas::GetAreaCost(int area) {
  return IsValid(area) ? Areas()[area].cost : 1.0f;
}

void NavAreas::SetAreaCost(int area, float cost) {
  // Detour's A* heuristic assumes no area is cheaper than plain distance.
  if (!IsValid(area)) return;
  Areas()[area].cost = std::max(1.0f, cost);
  ++costsRevision;
}

bool NavAreas::DefineArea(int area, std::string_view name, float cost) {
  if (area <= kJump || area >= kMaxAreas || name.empty()) return false;
  const int existing = GetAreaFromName(name);
  // The same index may be defined again under its own name, for example to change its cost.
  if (existing >= 0 && existing != area) return false;
  Areas()[area] = {std::string(name), std::max(1.0f, cost)};
  ++costsRevision;
  return true;
}

void NavAreas::ResetToDefaults() {
  Areas() = MakeDefaults();
  ++costsRevision;
}

}  // namespace engine
