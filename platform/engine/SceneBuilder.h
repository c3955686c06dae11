#pragma once
// Internal: builds scenes and prefabs from data. World uses it; nothing else should.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

class SceneBuilder {
 public:
  // Builds data/scenes/NAME.json into `scene` without running any lifecycle step. On failure
  // everything built is discarded and `error` names the file, object and field.
  static bool BuildScene(World& world, Scene& scene, const std::string& name,
                         std::vector<GameObject*>& built, std::string& error);
  // Builds data/prefabs/NAME.json under `parent` in `scene`; returns its root or nullptr.
  static GameObject* BuildPrefab(World& world, Scene& scene, const std::string& name,
                                 Transform* parent, std::vector<GameObject*>& built,
                                 std::string& error);
  static void Discard(World& world, std::vector<GameObject*>& built);
};

}  // namespace engine
