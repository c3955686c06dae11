#pragma once
// The renderer's shader programs with the uniform locations looked up once after linking.

#include <string>

#include "platform/render/ShaderProgram.h"

namespace engine::render::detail {

struct MeshProgram {
  ShaderProgram program;
  GLint viewProj = -1, sunDirection = -1, sunColor = -1, ambientSky = -1, ambientEquator = -1,
        ambientGround = -1, cameraPosition = -1, fog = -1, fogColor = -1, pointCount = -1,
        pointLights = -1, pointColors = -1;
};

struct OutlineProgram {
  ShaderProgram program;
  GLint viewProj = -1, viewport = -1, extrude = -1;
};

struct SkyProgram {
  ShaderProgram program;
  GLint inverseViewProj = -1, zenith = -1, horizon = -1, below = -1, sunDirection = -1,
        sunColor = -1;
};

struct QuadProgram {
  ShaderProgram program;
  GLint matrix = -1, texture = -1, cameraPosition = -1, fog = -1, fogColor = -1;
};

struct Programs {
  MeshProgram mesh;
  OutlineProgram outline;
  SkyProgram sky;
  QuadProgram quad;

  bool Build(std::string& error);  // false, with the first failure, when any does not build
};

}  // namespace engine::render::detail
