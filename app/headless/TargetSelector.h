#pragma once
// What `aim at` and `walk to` turn and walk towards: an object by its path, or the active object
// nearest the player that has a component (and, when asked, a field of it equal to a value).
//
//   /World/Trees/Tree_14            the object (a child path aims at a part: .../Tree_14/HitPoint)
//   nearest COMPONENT [FIELD VALUE] chosen when the command starts; VALUE is JSON or a bare word

#include <string>

namespace headless {

struct TargetSelector {
  std::string path;       // empty for the nearest form
  std::string component;  // nearest COMPONENT
  std::string field;      // empty: any object with the component
  std::string value;      // the field's wanted value as JSON

  bool Nearest() const { return path.empty(); }
  std::string Describe() const;  // as written: "/World/Trees/Tree_14", "nearest Pup fed false"
};

}  // namespace headless
