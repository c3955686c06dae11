/*
 * Holds the GLSL text of four programs: lit meshes, their outlines, the sky and textured quads.
 * Each vertex source hands its outputs to the fragment source it is linked with, so the names and
 * types of those variables have to agree in both. The attribute locations written here have to
 * match the Location enum, and the uniform names those that Programs::Build looks up.
 */
#include "platform/render/detail/Shaders.h"

namespace engine::render::shaders {

// Draws instances: position, normal and vertex colour belong to the mesh, while the model matrix
// (locations 3 to 6), normal matrix (7 to 9) and colour belong to the instance. Normals have a
// matrix of their own because an unevenly scaled model matrix would tilt them off the surface. The
// world position goes on to the fragment stage, which needs it for point lights and fog.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aVertexColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = vec4(aVertexColor, 1.0) * aColor;
  gl_Position = uViewProj * world;
}
)";

// Sun (Lambert), three-colour ambient by the normal's height, up to four point lights with a
// smooth falloff to their range, then linear fog by distance from the camera.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec4 uPointLights[4];  // position, range
uniform vec3 uPointColors[4];
out vec4 oColor;
void main() {
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                            : mix(uAmbientEquator, uAmbientGround, -n.y);
  vec3 light = ambient + uSunColor * max(dot(n, uSunDirection), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointLights[i].xyz - vWorld;
    float distance = length(toLight);
    float falloff = clamp(1.0 - distance / uPointLights[i].w, 0.0, 1.0);
    light += uPointColors[i] * falloff * falloff *
             max(dot(n, toLight / max(distance, 1e-4)), 0.0);
  }
  vec3 color = vColor.rgb * light;
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCameraPosition);
    float keep = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color = mix(uFogColor, color, keep);
  }
  oColor = vec4(color, vColor.a);
}
)";

// Pushes every vertex outwards from the primitive's centre by uExtrude * width pixels on screen,
// so the rim is equally wide near and far.
const char* const kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in float aWidth;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uExtrude;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 clip = uViewProj * model * vec4(aPosition, 1.0);
  vec4 clipDirection = uViewProj * vec4(mat3(model) * aPosition, 0.0);
  vec2 screen = clipDirection.xy * clip.w - clip.xy * clipDirection.w;
  float len = length(screen);
  if (len > 1e-8 && uExtrude > 0.0)
    clip.xy += screen / len * (aWidth * uExtrude * 2.0 / uViewport) * clip.w;
  gl_Position = clip;
  vColor = aColor;
}
)";

// Writes the interpolated colour as it is, alpha included, without light or fog.
const char* const kFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Makes one triangle that covers the screen from gl_VertexID, without vertex attributes: ids 0, 1
// and 2 give (-1, -1), (3, -1) and (-1, 3). Draw it with exactly three vertices. With z equal to w
// it lies on the far plane, so a depth test against a cleared buffer has to accept equal depth.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes each pixel back to a view direction; the matrix must leave out the camera's position, or
// the sky would shift as the camera moves. Above the horizon the square root brings the zenith
// colour in early: y = 0.25 is already halfway. Below it the blend is complete at y = -0.2. The
// sun is a disc with a soft edge, between about 2.1 and 1.4 degrees from its centre, plus a wide
// faint glow, and the sum is capped at 1.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;  // of the camera's rotation only
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w);
  float y = direction.y;
  vec3 color = y >= 0.0 ? mix(uHorizon, uZenith, sqrt(y))
                        : mix(uHorizon, uBelow, clamp(-y * 5.0, 0.0, 1.0));
  float toSun = max(dot(direction, uSunDirection), 0.0);
  color += uSunColor * (smoothstep(0.9993, 0.9997, toSun) * 1.5 + pow(toSun, 12.0) * 0.12);
  oColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// Positions arrive already placed, in world units or in pixels, and uMatrix alone takes them to
// clip space. vWorld is the untransformed position, so it suits the fog distance only when the
// quads are in world units.
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The texture is multiplied by the colour, so a white texture gives a plain coloured quad. Fog
// fades linearly: with start 10 and end 50, a distance of 20 keeps (50 - 20) / 40 = 0.75 of the
// colour. The lower bound on the divisor covers equal start and end. Fog leaves alpha alone, so
// transparent parts stay transparent.
const char* const kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  vec4 color = texture(uTexture, vUv) * vColor;
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCameraPosition);
    float keep = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color.rgb = mix(uFogColor, color.rgb, keep);
  }
  oColor = color;
}
)";

}  // namespace engine::render::shaders
