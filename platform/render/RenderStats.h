#pragma once
// What the last frame cost the renderer, for the benchmark and the window's title.

#include <cstddef>

namespace engine::render {

struct RenderStats {
  int drawCalls = 0;
  size_t meshInstances = 0;
  size_t quads = 0;  // sprites, labels' glyphs, particles, shadows and UI
  size_t uiItems = 0;
  double collectSeconds = 0;  // walking the world and the UI (CPU)
  double submitSeconds = 0;   // issuing the GL work (CPU; the GPU may still be busy after)

  void Clear() { *this = {}; }
};

}  // namespace engine::render
