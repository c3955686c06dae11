#pragma once
// What one frame of the 3-D scene consists of, gathered from the world by SceneCollector and
// drawn by SceneRenderer. Every list keeps its storage from frame to frame.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/PrimitiveMesh.h"

namespace engine {
class HeightfieldGround;
class ParticleSystem;
class Sprite;
class TextLabel;
}  // namespace engine

namespace engine::render {

// One primitive to draw: its world matrix (unit primitive to world), the matrix for its normals
// and its colour. Laid out as the instance stream of the mesh shader reads it.
struct MeshInstance {
  Mat4 model{1.0f};
  Mat3 normalMatrix{1.0f};
  Vec4 color{1.0f};
};

// One primitive of an outlined object, drawn again as a rim of `width` pixels.
struct OutlineInstance {
  Mat4 model{1.0f};
  Vec4 color{1.0f};
  float width = 2;
  int mode = 0;  // OutlineMode
  int meshId = 0;
};

struct BlobShadow {
  Vec3 groundPoint{0.0f};  // on the ground under the object
  float radius = 0.5f;
  float opacity = 0.5f;
};

struct PointLight {
  Vec3 position{0.0f};
  float range = 10;
  Vec3 color{1.0f};    // colour times intensity
  float distance = 0;  // from the camera, for picking the nearest
};

struct SpriteBillboard {
  const Sprite* sprite = nullptr;
  Vec3 centre{0.0f};
  Vec3 right{1, 0, 0};  // half width, world
  Vec3 up{0, 1, 0};     // half height, world
  Vec4 color{1.0f};
  int sortingOrder = 0;
  float distance = 0;
};

struct LabelBillboard {
  const TextLabel* label = nullptr;
  Vec3 centre{0.0f};
  Vec3 right{1, 0, 0};  // unit, world
  Vec3 up{0, 1, 0};     // unit, world
  float distance = 0;
};

struct Lighting {
  Vec3 sunDirection{0, 1, 0};  // towards the sun
  Vec3 sunColor{0.0f};         // colour times intensity; zero without a sun
  float shadowStrength = 1;
  Vec3 ambientSky{0.5f}, ambientEquator{0.4f}, ambientGround{0.3f};
  bool fog = false;
  Vec3 fogColor{0.5f};
  float fogStart = 0, fogEnd = 300;
  Vec3 skyTint{1.0f};  // the plain sky gradient unless the sky material says otherwise
  float skyExposure = 1;
};

struct CameraView {
  bool valid = false;
  Vec3 position{0.0f};
  Vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  float fieldOfView = 60;
  float nearPlane = 0.3f, farPlane = 1000;
};

struct FrameScene {
  CameraView camera;
  Lighting lighting;
  std::array<std::vector<MeshInstance>, kMeshIdCount> opaque;
  std::array<std::vector<MeshInstance>, kMeshIdCount> transparent;  // colour alpha below 1
  std::vector<OutlineInstance> outlines;
  std::vector<BlobShadow> shadows;
  std::vector<PointLight> pointLights;  // nearest first, at most kMaxPointLights
  std::vector<SpriteBillboard> sprites;
  std::vector<LabelBillboard> labels;
  std::vector<const ParticleSystem*> particles;
  std::vector<const HeightfieldGround*> grounds;

  static constexpr int kMaxPointLights = 4;

  void Clear();
  size_t InstanceCount() const;
};

}  // namespace engine::render
