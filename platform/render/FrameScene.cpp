/*
 * Empties a frame's scene for refilling and counts its mesh instances, opaque and transparent;
 * outlines are not in that count. Camera and lighting return to their defaults.
 */
#include "platform/render/FrameScene.h"

namespace engine::render {

void FrameScene::Clear() {
  camera = {};
  lighting = {};
  for (auto& list : opaque) list.clear();
  for (auto& list : transparent) list.clear();
  outlines.clear();
  shadows.clear();
  pointLights.clear();
  sprites.clear();
  labels.clear();
  particles.clear();
  grounds.clear();
}

size_t FrameScene::InstanceCount() const {
  size_t n = 0;
  for (const auto& list : opaque) n += list.size();
  for (const auto& list : transparent) n += list.size();
  return n;
}

}  // namespace engine::render
