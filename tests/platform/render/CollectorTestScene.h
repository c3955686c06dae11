/*
 * Builds a small world for a test, runs the scene collector over it and hands back the frame it
 * fills. A test adds objects, visuals and a main camera, changes them as it likes, then calls
 * Collect and looks at the frame directly or through the counting helpers. One frame is used for
 * every Collect, so results to be compared across calls must be copied first. The UI screen is
 * state outside the world, so it is reset before and after.
 */
#pragma once
// A world built in code for the scene collector: objects with visuals, a camera, and a collect
// call with the frame it fills.

#include <string>

#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/render/FrameScene.h"
#include "platform/render/SceneCollector.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"

namespace rendertest {

using namespace engine;
using namespace engine::render;

struct CollectorScene {
  CollectorScene() { ui::Screen::Reset(); }
  ~CollectorScene() { ui::Screen::Reset(); }

  // The position is set after the parent, so it counts in the parent's space: a leg at {0, -0.3,
  // 0} hangs 0.3 below its animal's origin, before the parent's scale.
  GameObject& Object(const std::string& name, Vec3 position = Vec3(0.0f),
                     GameObject* parent = nullptr) {
    GameObject& go = world.CreateObject(name);
    if (parent) go.GetTransform().SetParent(&parent->GetTransform(), false);
    go.GetTransform().SetLocalPosition(position);
    return go;
  }
  MeshVisual& Visual(GameObject& go, PrimitiveShape shape = PrimitiveShape::Box,
                     Vec3 size = Vec3(1.0f), Color color = {0.5f, 0.4f, 0.3f, 1}) {
    auto& v = go.AddComponent<MeshVisual>();
    v.shape = shape;
    v.size = size;
    v.color = color;
    return v;
  }
  // The object is placed before LookAt, as the direction depends on where the camera stands. The
  // tag is what sets this camera apart from others in the world.
  Camera& MainCamera(Vec3 position, Vec3 target) {
    GameObject& go = Object("Main Camera", position);
    go.SetTag("MainCamera");
    go.GetTransform().LookAt(target);
    return go.AddComponent<Camera>();
  }
  FrameScene& Collect(float aspect = 16.0f / 9) {
    collector.Collect(world, aspect, frame);
    return frame;
  }
  size_t Opaque() const { return Count(frame.opaque); }
  size_t Transparent() const { return Count(frame.transparent); }
  // The lists are indexed by mesh id, so this sums instances over all shapes and details.
  static size_t Count(const std::array<std::vector<MeshInstance>, kMeshIdCount>& lists) {
    size_t n = 0;
    for (const auto& l : lists) n += l.size();
    return n;
  }
  // Gives the first instance found and does not check that it is the only one; assert Opaque() ==
  // 1 first. With no instance it returns a default one that outlives the call.
  const MeshInstance& OnlyOpaque() const {
    for (const auto& l : frame.opaque)
      if (!l.empty()) return l.front();
    static const MeshInstance none;
    return none;
  }

  World world;
  SceneCollector collector;
  FrameScene frame;
};

}  // namespace rendertest
