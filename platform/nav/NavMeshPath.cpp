/*
 * Sums a path's length and resets it to empty and invalid.
 */
#include "platform/nav/NavMeshPath.h"

#include <glm/geometric.hpp>

namespace engine {

float NavMeshPath::Length() const {
  float length = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

void NavMeshPath::ClearCorners() {
  // clear() keeps the reserved storage for the next query.
  corners.clear();
  status = NavMeshPathStatus::PathInvalid;
}

}  // namespace engine
