#pragma once
// GLSL sources of the renderer's programs (GLSL 3.30 core).

namespace engine::render::shaders {

// Attribute locations shared by the C++ side and the sources.
enum Location {
  kPosition = 0,
  kNormal = 1,
  kVertexColor = 2,
  kModel = 3,         // four columns: 3..6
  kNormalMatrix = 7,  // three columns: 7..9
  kInstanceColor = 10,
  // Outline instances
  kOutlineModel = 3,  // 3..6
  kOutlineColor = 7,
  kOutlineWidth = 8,
  // Quads
  kQuadPosition = 0,
  kQuadUv = 1,
  kQuadColor = 2,
};

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kOutlineVertex;
extern const char* const kFlatFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::render::shaders
