#pragma once
// Gathers a frame of the 3-D scene from a world: the camera, the lighting environment and every
// visible MeshVisual (those wholly outside the view left out, round ones small on screen at the
// coarse detail), outline, blob shadow, point light, sprite, label, particle system and
// heightfield ground of the loaded scenes. It walks the hierarchy once from the scene roots,
// skipping inactive subtrees and composing world matrices on the way down, and allocates nothing
// once its lists have grown to the scene's size.

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/math/Types.h"
#include "platform/render/FrameScene.h"
#include "platform/render/VegetationSway.h"

namespace engine {
class Camera;
class Light;
class Outline;
class Scene;
class Transform;
class World;
}  // namespace engine

namespace engine::render {

class SceneCollector {
 public:
  // `aspect` is the render target's width over its height.
  void Collect(World& world, float aspect, FrameScene& out);

 private:
  struct PendingShadow {
    Vec3 centre;
    float radius;
    float bottom;  // lowest point of the visual's bounds
  };
  struct PendingSprite {
    SpriteBillboard sprite;
    bool billboard;
    float halfWidth;  // negative when flipped
    float halfHeight;
  };
  struct PendingLabel {
    LabelBillboard label;
    bool billboard;
  };

  void RefreshScenes(World& world);
  void Walk(const Transform& t, const Mat4& parent, const Outline* outline, FrameScene& out);
  void FinishCamera(World& world, float aspect, FrameScene& out);
  void CullOutsideView(FrameScene& out);  // primitives wholly outside the view are not drawn
  void ChooseDetail(FrameScene& out);     // round ones small on screen take the coarse mesh
  void FinishLighting(World& world, FrameScene& out);
  void FinishBillboards(FrameScene& out);
  void FinishShadows(FrameScene& out);

  World* world = nullptr;
  Connection sceneLoaded;
  bool scenesDirty = true;
  Handle activeScene;
  std::vector<Ref<Scene>> scenes;

  // Found during the walk.
  const Camera* firstCamera = nullptr;
  const Light* firstDirectional = nullptr;
  std::vector<PendingShadow> pendingShadows;
  std::vector<PendingSprite> pendingSprites;
  std::vector<PendingLabel> pendingLabels;
  VegetationSway sway;
};

}  // namespace engine::render
