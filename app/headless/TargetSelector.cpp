/*
 * Gives a selector's script wording: the path, or nearest, component and optional filter.
 */
#include "app/headless/TargetSelector.h"

namespace headless {

std::string TargetSelector::Describe() const {
  if (!Nearest()) return path;
  std::string s = "nearest " + component;
  if (!field.empty()) s += " " + field + " " + value;
  return s;
}

}  // namespace headless
