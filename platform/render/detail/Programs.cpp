/*
 * Builds the renderer's four shader programs and stores their uniform locations. Each is checked
 * before its uniforms are looked up, and the first failure ends the build, leaving the programs
 * after it unbuilt with locations of -1 on a first call.
 */
#include "platform/render/detail/Programs.h"

#include "platform/render/detail/Shaders.h"

namespace engine::render::detail {

// The names must match the GLSL sources exactly. OpenGL gives -1 for a uniform that is missing or
// optimised away and ignores writes to it, so a misspelt name shows as a missing effect, not as an
// error.
bool Programs::Build(std::string& error) {
  mesh.program = ShaderProgram::Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
  if (!mesh.program.Valid()) return false;
  const ShaderProgram& m = mesh.program;
  mesh.viewProj = m.Uniform("uViewProj");
  mesh.sunDirection = m.Uniform("uSunDirection");
  mesh.sunColor = m.Uniform("uSunColor");
  mesh.ambientSky = m.Uniform("uAmbientSky");
  mesh.ambientEquator = m.Uniform("uAmbientEquator");
  mesh.ambientGround = m.Uniform("uAmbientGround");
  mesh.cameraPosition = m.Uniform("uCameraPosition");
  mesh.fog = m.Uniform("uFog");
  mesh.fogColor = m.Uniform("uFogColor");
  mesh.pointCount = m.Uniform("uPointCount");
  // The bare name of an array gives the location of its first element; the shader holds four
  // lights.
  mesh.pointLights = m.Uniform("uPointLights");
  mesh.pointColors = m.Uniform("uPointColors");

  // The outline needs no lighting, so its fragment stage just passes the vertex colour on.
  outline.program =
      ShaderProgram::Build("outline", shaders::kOutlineVertex, shaders::kFlatFragment, error);
  if (!outline.program.Valid()) return false;
  outline.viewProj = outline.program.Uniform("uViewProj");
  outline.viewport = outline.program.Uniform("uViewport");
  outline.extrude = outline.program.Uniform("uExtrude");

  sky.program = ShaderProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!sky.program.Valid()) return false;
  sky.inverseViewProj = sky.program.Uniform("uInverseViewProj");
  sky.zenith = sky.program.Uniform("uZenith");
  sky.horizon = sky.program.Uniform("uHorizon");
  sky.below = sky.program.Uniform("uBelow");
  sky.sunDirection = sky.program.Uniform("uSunDirection");
  sky.sunColor = sky.program.Uniform("uSunColor");

  quad.program = ShaderProgram::Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, error);
  if (!quad.program.Valid()) return false;
  quad.matrix = quad.program.Uniform("uMatrix");
  quad.texture = quad.program.Uniform("uTexture");
  quad.cameraPosition = quad.program.Uniform("uCameraPosition");
  quad.fog = quad.program.Uniform("uFog");
  quad.fogColor = quad.program.Uniform("uFogColor");
  return true;
}

}  // namespace engine::render::detail
