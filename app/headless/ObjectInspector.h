#pragma once
// Finds scene objects and components by script path ("/Player", "/Player#FirstPersonBody") and
// reads and writes their state as JSON through the components' declared fields, so the driver
// needs to know no component type.

#include <string>
#include <string_view>

#include "platform/math/Types.h"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace headless {

struct InspectTarget {
  engine::GameObject* object = nullptr;
  engine::Component* component = nullptr;  // null for a plain object path
};

class ObjectInspector {
 public:
  explicit ObjectInspector(const engine::World& world) : world(world) {}

  // False with a message naming the missing object or component.
  bool Resolve(std::string_view path, InspectTarget& out, std::string& error) const;

  // The active object nearest `from` on the ground plane with a component of type `component`
  // (and when `field` is given, whose field reads as the JSON `value`); ties go to scene order.
  // False with a message saying what was looked for and what stood in the way.
  bool FindNearest(std::string_view component, std::string_view field, std::string_view value,
                   const engine::Vec3& from, InspectTarget& out, std::string& error) const;

  // An object: name, path, active flags, layer, tag, world position, rotation (Euler degrees)
  // and scale, and its components' names. A component: its type, enabled flag and fields.
  std::string Dump(const InspectTarget& target) const;

  // A field of the component (dotted for nested records and list entries), or of the object's
  // dump. "enabled" means the component's flag unless the component has a field of that name.
  bool ReadField(const InspectTarget& target, std::string_view field, std::string& json,
                 std::string& error) const;
  // Writes a component field from JSON through the component's own field reader.
  bool WriteField(const InspectTarget& target, std::string_view field, std::string_view json,
                  std::string& error) const;

  static std::string PathOf(const engine::GameObject& object);
  static std::string Describe(const InspectTarget& target);  // "/Player#Mover"

 private:
  const engine::World& world;
};

}  // namespace headless
