#pragma once
// A loaded scene: a name and its root objects in order. The world owns the objects.

#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Transform;

class Scene final : public Object {
 public:
  explicit Scene(std::string name) : name(std::move(name)) {}
  const std::string& Name() const { return name; }
  std::string DebugName() const override { return "Scene " + name; }
  const std::vector<Transform*>& Roots() const { return roots; }
  bool IsLoaded() const { return loaded; }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  std::string name;
  std::vector<Transform*> roots;
  bool loaded = false;
};

}  // namespace engine
