/*
 * Draws the collected 3-D frame in two halves: DrawOpaque lays down primitives, terrain, sky and
 * blob shadows, and DrawTransparent blends see-through primitives, billboards and outlines over
 * them. Primitives and outlines are instanced: their data is staged in CPU vectors, uploaded into
 * one buffer for each kind and drawn slice by slice per mesh. Meshes are built on first use, and
 * terrain is rebuilt when its fingerprint changes. The helpers rely on GL state set by their
 * callers, so both their order and the state they restore matter.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/physics/HeightfieldGround.h"
#include "platform/render/FontTextures.h"
#include "platform/render/TextureCache.h"
#include "platform/render/detail/Programs.h"
#include "platform/render/detail/Shaders.h"
#include "platform/scenefx/Outline.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/scenefx/TextLabel.h"

namespace engine::render {

namespace loc = shaders;

// One mesh on the GPU. Two vertex arrays read the same vertex and index buffers, because the mesh
// and outline programs take different per-instance inputs.
struct SceneRenderer::GpuMesh {
  GlVertexArray vao, outlineVao;
  GlBuffer vertices, indices;
  GLsizei indexCount = 0;
};

namespace {

constexpr int kPlaneMesh = int(PrimitiveShape::Plane);
constexpr float kShadowLift = 0.03f;  // above the ground, against z-fighting

// The sky gradient before tint and exposure: deep blue overhead, pale at the horizon.
constexpr Vec3 kZenith{0.33f, 0.53f, 0.85f};
constexpr Vec3 kHorizon{0.78f, 0.86f, 0.94f};

void Uniform3(GLint location, const Vec3& v) {
  glUniform3f(location, v.x, v.y, v.z);
}

// Points the instance inputs of the bound vertex array at `buffer`, starting with instance
// `first`. OpenGL 3.3 has no draw call with a base instance, so the slice is chosen by shifting
// the byte offsets instead. A matrix takes one input per column: four for the model, three for the
// normals.
void SetInstancePointers(GLuint buffer, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(MeshInstance);
  const size_t base = first * sizeof(MeshInstance);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(
        GLuint(loc::kModel + c), 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + size_t(c) * sizeof(Vec4)));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(GLuint(loc::kNormalMatrix + c), 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, normalMatrix) +
                                                  size_t(c) * sizeof(Vec3)));
  glVertexAttribPointer(loc::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
}

// Copies `data` to the start of the buffer and leaves the buffer bound. Storage at least doubles
// when it is too small: a capacity of 1000 bytes becomes 2000 for 1200 bytes, but 5000 for 5000.
// Steady frames therefore reallocate nothing. `capacity` must belong to this buffer alone, or the
// copy could run past its end.
template <class T>
void Upload(GLuint buffer, const std::vector<T>& data, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const size_t bytes = data.size() * sizeof(T);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data.data());
}

}  // namespace

// Making the buffers needs a current GL context. They get their storage from the first Upload,
// which finds a capacity too small for its data.
SceneRenderer::SceneRenderer(const detail::Programs& programs, TextureCache& textures,
                             const FontTextures& fonts)
    : programs(programs),
      textures(textures),
      fonts(fonts),
      instanceBuffer(MakeBuffer()),
      outlineBuffer(MakeBuffer()) {}

// Defined here because GpuMesh is incomplete in the header, and destroying the owned meshes needs
// its full definition.
SceneRenderer::~SceneRenderer() = default;

// Builds the mesh on first request and returns the kept one afterwards. A build leaves no vertex
// array bound, so callers must bind theirs after this call, not before.
SceneRenderer::GpuMesh& SceneRenderer::Mesh(int meshId) {
  auto& slot = meshes[size_t(meshId)];
  if (slot) return *slot;
  slot = std::make_unique<GpuMesh>();
  GpuMesh& m = *slot;
  const MeshData data = BuildMeshById(meshId);
  m.vertices = MakeBuffer();
  m.indices = MakeBuffer();
  m.indexCount = GLsizei(data.indices.size());
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices.Get());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);

  // Shared by both vertex arrays. The element buffer binding is part of the vertex array's state,
  // so it has to be made once inside each of them.
  auto describeVertices = [&] {
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.Get());
    glEnableVertexAttribArray(loc::kPosition);
    glVertexAttribPointer(loc::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  };

  m.vao = MakeVertexArray();
  glBindVertexArray(m.vao.Get());
  describeVertices();
  // The indices go up while the first vertex array is bound; the second refers to the same buffer
  // and needs no upload of its own.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(loc::kNormal);
  glVertexAttribPointer(loc::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // Everything numbered from kModel to kInstanceColor advances once per instance, not per vertex,
  // so no per-vertex input may lie within that range.
  for (GLuint a = loc::kModel; a <= GLuint(loc::kInstanceColor); ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  SetInstancePointers(instanceBuffer.Get(), 0);

  m.outlineVao = MakeVertexArray();
  glBindVertexArray(m.outlineVao.Get());
  describeVertices();
  // The outline inputs are enabled here, but their pointers are left to DrawOutlineRun, which sets
  // them before each draw.
  for (GLuint a = loc::kOutlineModel; a <= GLuint(loc::kOutlineWidth); ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return m;
}

// Tint and exposure scale the fixed gradient and each channel is capped at 1: with a white tint
// and exposure 1.3, the zenith's blue is 0.85 * 1.3 = 1.105 and becomes 1. `below` is mixed from
// the horizon after the fog has tinted it, so fog colours the lower half too.
SceneRenderer::SkyColors SceneRenderer::SkyColorsFor(const Lighting& l) {
  const Vec3 base = l.skyTint * l.skyExposure;
  SkyColors c;
  c.zenith = glm::min(base * kZenith, Vec3(1.0f));
  c.horizon = glm::min(base * kHorizon, Vec3(1.0f));
  // Fogged distance meets the sky at the horizon, so far hills fade into it.
  if (l.fog) c.horizon = glm::mix(c.horizon, l.fogColor, 0.6f);
  c.below = glm::mix(c.horizon, l.ambientGround, 0.5f);
  return c;
}

// Leaves the mesh program in use, which DrawInstances and DrawTerrain count on, since neither
// selects a program.
void SceneRenderer::SetMeshUniforms(const FrameScene& scene) {
  const detail::MeshProgram& p = programs.mesh;
  const Lighting& l = scene.lighting;
  // glUniform calls act on the program in use, so this must come before them.
  p.program.Use();
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(scene.camera.viewProjection));
  Uniform3(p.sunDirection, glm::normalize(l.sunDirection));
  Uniform3(p.sunColor, l.sunColor);
  Uniform3(p.ambientSky, l.ambientSky);
  Uniform3(p.ambientEquator, l.ambientEquator);
  Uniform3(p.ambientGround, l.ambientGround);
  Uniform3(p.cameraPosition, scene.camera.position);
  // The third component is the on/off switch for fog.
  glUniform3f(p.fog, l.fogStart, l.fogEnd, l.fog ? 1.0f : 0.0f);
  Uniform3(p.fogColor, l.fogColor);
  // Capped again here because the two arrays below have a fixed size, whatever length the scene's
  // list has.
  const int count = int(std::min(scene.pointLights.size(), size_t(FrameScene::kMaxPointLights)));
  glUniform1i(p.pointCount, count);
  Vec4 positions[FrameScene::kMaxPointLights];
  Vec3 colors[FrameScene::kMaxPointLights];
  for (int i = 0; i < count; ++i) {
    const PointLight& light = scene.pointLights[size_t(i)];
    // The range travels in the fourth component next to the position.
    positions[i] = Vec4(light.position, light.range);
    colors[i] = light.color;
  }
  if (count) {
    glUniform4fv(p.pointLights, count, glm::value_ptr(positions[0]));
    glUniform3fv(p.pointColors, count, glm::value_ptr(colors[0]));
  }
}

// Sets its depth, blend and culling state in full instead of trusting what the previous frame's UI
// left behind. Without a valid camera it draws nothing, and the target keeps its clear colour.
void SceneRenderer::DrawOpaque(const FrameScene& scene, RenderStats& stats) {
  if (!scene.camera.valid) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our triangles turn counter-clockwise about their outward normal in the game's left-handed
  // world, which puts them clockwise on the screen.
  glFrontFace(GL_CW);
  SetMeshUniforms(scene);
  // Nearer things first, so the depth test spares the pixels they cover from being shaded
  // again: the primitives stand on the ground, and the sky lies behind everything. Nothing here
  // blends, so the order changes no pixel; the shadows blend onto what lies under them.
  DrawInstances(scene.opaque, stats);
  DrawTerrain(scene, stats);
  DrawSky(scene, stats);
  DrawShadows(scene, stats);
}

// Tests depth but does not write it, so see-through things are hidden by solid ones without hiding
// each other. Blending, depth writes and culling are put back into a plain state at the end for
// the UI that follows.
void SceneRenderer::DrawTransparent(const FrameScene& scene, Vec2 viewport, RenderStats& stats) {
  if (!scene.camera.valid) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // The sky and other draws have put their own programs in use since DrawOpaque, so the mesh
  // program has to be selected again.
  SetMeshUniforms(scene);
  DrawInstances(scene.transparent, stats);
  DrawBillboards(scene, stats);
  DrawOutlines(scene, viewport, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawSky(const FrameScene& scene, RenderStats& stats) {
  const detail::SkyProgram& p = programs.sky;
  const SkyColors colors = SkyColorsFor(scene.lighting);
  // At the far plane, so only the pixels nothing else covers are shaded.
  glEnable(GL_DEPTH_TEST);
  // The depth buffer is cleared to 1, the far plane's own depth, so the test has to accept equal
  // values or the sky would fail everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  p.program.Use();
  // Cutting the view down to its 3 x 3 part removes the camera's position, so the inverse yields
  // pure directions and the sky does not shift as the camera moves.
  const Mat4 inverse = glm::inverse(scene.camera.projection * Mat4(Mat3(scene.camera.view)));
  glUniformMatrix4fv(p.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
  Uniform3(p.zenith, colors.zenith);
  Uniform3(p.horizon, colors.horizon);
  Uniform3(p.below, colors.below);
  Uniform3(p.sunDirection, glm::normalize(scene.lighting.sunDirection));
  Uniform3(p.sunColor, scene.lighting.sunColor);
  // A vertex array must be bound in a core context even when nothing is read from it.
  glBindVertexArray(Mesh(kPlaneMesh).vao.Get());
  // Three vertices, a single triangle, with no index buffer and no instances.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
  // DrawShadows comes next and later mesh draws expect culling, so both settings go back to what
  // DrawOpaque chose.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Keeps one GPU copy per ground, found by its handle. Entries are first marked unused, those met
// in the scene are marked used, and the rest are dropped at the end. Needs the mesh program in use
// with its uniforms set.
void SceneRenderer::DrawTerrain(const FrameScene& scene, RenderStats& stats) {
  for (GpuTerrain& t : terrains) t.used = false;
  for (const HeightfieldGround* ground : scene.grounds) {
    const uint64_t fingerprint = TerrainFingerprint(*ground);
    GpuTerrain* gpu = nullptr;
    for (GpuTerrain& t : terrains)
      if (t.ground == ground->GetHandle()) gpu = &t;
    if (!gpu) {
      gpu = &terrains.emplace_back();
      gpu->ground = ground->GetHandle();
      gpu->vao = MakeVertexArray();
      gpu->vertices = MakeBuffer();
      gpu->indices = MakeBuffer();
      glBindVertexArray(gpu->vao.Get());
      glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices.Get());
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices.Get());
      const GLsizei stride = sizeof(TerrainVertex);
      glEnableVertexAttribArray(loc::kPosition);
      glVertexAttribPointer(loc::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(TerrainVertex, position)));
      glEnableVertexAttribArray(loc::kNormal);
      glVertexAttribPointer(loc::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(TerrainVertex, normal)));
      glEnableVertexAttribArray(loc::kVertexColor);
      glVertexAttribPointer(loc::kVertexColor, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(TerrainVertex, color)));
      glBindVertexArray(0);
    }
    gpu->used = true;
    // The index count covers a new entry, whose starting fingerprint might happen to match. A
    // ground whose mesh has no indices is therefore built again each frame.
    if (gpu->fingerprint != fingerprint || gpu->indexCount == 0) {
      gpu->fingerprint = fingerprint;
      BuildTerrainMesh(*ground, terrainScratch);
      glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices.Get());
      glBufferData(GL_ARRAY_BUFFER,
                   GLsizeiptr(terrainScratch.vertices.size() * sizeof(TerrainVertex)),
                   terrainScratch.vertices.data(), GL_STATIC_DRAW);
      // The element buffer is reached through the vertex array, so that must be bound for the
      // index upload; the vertex upload above does not need it.
      glBindVertexArray(gpu->vao.Get());
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   GLsizeiptr(terrainScratch.indices.size() * sizeof(uint32_t)),
                   terrainScratch.indices.data(), GL_STATIC_DRAW);
      glBindVertexArray(0);
      gpu->indexCount = GLsizei(terrainScratch.indices.size());
    }
    // The ground is already in world space: the instance inputs stay at their constant values.
    for (int c = 0; c < 4; ++c)
      glVertexAttrib4f(GLuint(loc::kModel + c), c == 0, c == 1, c == 2, c == 3);
    // The comparisons give 1 on the diagonal and 0 elsewhere, so together the columns form an
    // identity matrix. Such constants apply because this vertex array leaves the instance inputs
    // disabled.
    for (int c = 0; c < 3; ++c)
      glVertexAttrib3f(GLuint(loc::kNormalMatrix + c), c == 0, c == 1, c == 2);
    glVertexAttrib4f(loc::kInstanceColor, 1, 1, 1, 1);
    glBindVertexArray(gpu->vao.Get());
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
  }
  // A ground that is missing for one frame loses its GPU copy and is built anew when it returns.
  std::erase_if(terrains, [](const GpuTerrain& t) { return !t.used; });
}

// Joins the lists in order of mesh id, uploads them once and draws one slice per mesh. Lists of 3,
// 0 and 5 instances make two draws, starting at instances 0 and 3.
void SceneRenderer::DrawInstances(const std::array<std::vector<MeshInstance>, kMeshIdCount>& lists,
                                  RenderStats& stats) {
  staging.clear();
  for (const auto& list : lists) staging.insert(staging.end(), list.begin(), list.end());
  if (staging.empty()) return;
  Upload(instanceBuffer.Get(), staging, instanceCapacity);
  // The mesh vertex arrays have no colour per vertex, so the constant white leaves the instance
  // colour unchanged. DrawTerrain reads real colours from its own array.
  glVertexAttrib3f(loc::kVertexColor, 1, 1, 1);
  // `first` is right only while this loop visits the lists in the same order as the staging loop
  // above.
  size_t first = 0;
  for (int id = 0; id < kMeshIdCount; ++id) {
    const auto& list = lists[size_t(id)];
    if (list.empty()) continue;
    GpuMesh& mesh = Mesh(id);
    glBindVertexArray(mesh.vao.Get());
    SetInstancePointers(instanceBuffer.Get(), first);
    // The plane is drawn from both sides; culling returns straight after it for the other shapes.
    if (id == kPlaneMesh) glDisable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(list.size()));
    if (id == kPlaneMesh) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    stats.meshInstances += list.size();
    first += list.size();
  }
  glBindVertexArray(0);
}

// Prepares the quad program for world-space quads and leaves it in use, as QuadBatch::Draw
// requires. Fog is applied when both the caller and the scene's lighting ask for it.
void SceneRenderer::UseQuadProgram(const FrameScene& scene, bool fog) {
  const detail::QuadProgram& p = programs.quad;
  const Lighting& l = scene.lighting;
  p.program.Use();
  glUniformMatrix4fv(p.matrix, 1, GL_FALSE, glm::value_ptr(scene.camera.viewProjection));
  glUniform1i(p.texture, 0);
  Uniform3(p.cameraPosition, scene.camera.position);
  glUniform3f(p.fog, l.fogStart, l.fogEnd, fog && l.fog ? 1.0f : 0.0f);
  Uniform3(p.fogColor, l.fogColor);
}

// Lays a flat square over the ground for each shadow, black with the opacity as its alpha, and
// blends them in one batch. The changed state is undone at the end, since DrawTransparent follows
// later.
void SceneRenderer::DrawShadows(const FrameScene& scene, RenderStats& stats) {
  if (scene.shadows.empty()) return;
  quads.Clear();
  const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const BlobShadow& s : scene.shadows) {
    const Vec3 c = s.groundPoint + Vec3(0, kShadowLift, 0);
    const float r = s.radius;
    const Vec3 corners[4] = {c + Vec3(-r, 0, -r), c + Vec3(-r, 0, r), c + Vec3(r, 0, r),
                             c + Vec3(r, 0, -r)};
    quads.Add(textures.SoftSpot(), corners, uvs, Vec4(0, 0, 0, s.opacity));
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Shadows that overlap must not hide one another, so they leave the depth buffer alone.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the quads towards the viewer in depth, on top of kShadowLift, so they win
  // against the ground they lie on.
  glPolygonOffset(-1, -4);
  UseQuadProgram(scene, false);
  stats.drawCalls += quads.Draw();
  stats.quads += quads.QuadCount();
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// Gathers particles, then sprites, then labels into one batch. The batch keeps that order, so
// labels blend over sprites and sprites over particles, whatever their distances. Blending and the
// depth settings come from DrawTransparent.
void SceneRenderer::DrawBillboards(const FrameScene& scene, RenderStats& stats) {
  const CameraView& cam = scene.camera;
  quads.Clear();
  const Vec2 spotUvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const ParticleSystem* system : scene.particles) {
    for (const Particle& p : system->Particles()) {
      const float half = p.size * 0.5f;
      const Vec3 r = cam.right * half, u = cam.up * half;
      const Vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u,
                               p.position + r - u};
      // Fades out over the last third of its life rather than vanishing at once.
      const float left = p.lifetime > 0 ? 1 - p.age / p.lifetime : 0;
      Vec4 color = p.color.ToVec4();
      // For a lifetime of 3, age 1.5 leaves 0.5, which times 3 is capped at full alpha; age 2.7
      // leaves 0.1 and gives 0.3. A lifetime of 0 gives alpha 0.
      color.a *= std::clamp(left * 3, 0.0f, 1.0f);
      quads.Add(textures.SoftSpot(), corners, spotUvs, color);
    }
  }
  const Vec2 pictureUvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};  // pictures run top down
  for (const SpriteBillboard& s : scene.sprites) {
    const Vec3 corners[4] = {s.centre - s.right - s.up, s.centre - s.right + s.up,
                             s.centre + s.right + s.up, s.centre + s.right - s.up};
    quads.Add(textures.ForSprite(*s.sprite), corners, pictureUvs, s.color);
  }
  for (const LabelBillboard& l : scene.labels) {
    const TextLabel& label = *l.label;
    const FontAtlas* font = fonts.Face(false);
    // Without a font the labels are left out, while the particles and sprites already gathered are
    // still drawn.
    if (!font) break;
    TextLayoutInput in;
    in.text = label.text;
    in.color = label.color.ToVec4();
    in.fontSize = label.fontSize;
    // An empty box, centred alignment and no wrapping set the text around the label's own centre.
    in.size = Vec2(0.0f);
    in.alignment = ui::TextAlignment::MiddleCenter;
    in.wordWrap = false;
    layout.Layout(*font, in, laid);
    for (const LaidGlyph& g : laid.glyphs) {
      // `right` and `up` have length 1, so glyph coordinates act as world units: a min.x of -0.5
      // lies half a unit to the left of the centre.
      const Vec3 corners[4] = {l.centre + l.right * g.min.x + l.up * g.min.y,
                               l.centre + l.right * g.min.x + l.up * g.max.y,
                               l.centre + l.right * g.max.x + l.up * g.max.y,
                               l.centre + l.right * g.max.x + l.up * g.min.y};
      const Vec2 uvs[4] = {{g.uvMin.x, g.uvMin.y},
                           {g.uvMin.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMin.y}};
      quads.Add(fonts.Texture(false), corners, uvs, g.color);
    }
  }
  if (quads.Empty()) return;
  // A flipped sprite has a negative half width, which reverses the turn of its corners; with
  // culling on, it or its unflipped twin would vanish.
  glDisable(GL_CULL_FACE);
  UseQuadProgram(scene, true);
  stats.drawCalls += quads.Draw();
  stats.quads += quads.QuadCount();
}

// Draws `count` outlines from `first` on, with one call for each stretch of equal mesh ids: ids 0,
// 0, 2 take two calls. Positions in sortedOutlines double as positions in outlineBuffer, so both
// must hold the same order. The caller chooses program, depth and stencil state.
void SceneRenderer::DrawOutlineRun(size_t first, size_t count, RenderStats& stats) {
  for (size_t i = first; i < first + count;) {
    const int meshId = sortedOutlines[i].meshId;
    size_t end = i;
    while (end < first + count && sortedOutlines[end].meshId == meshId) ++end;
    // Fetched before the vertex array is bound, because building a mesh for the first time unbinds
    // it.
    GpuMesh& mesh = Mesh(meshId);
    glBindVertexArray(mesh.outlineVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, outlineBuffer.Get());
    const GLsizei stride = sizeof(OutlineVertex);
    // The byte offset of the stretch's first instance plays the same part here as the shifted
    // offsets in SetInstancePointers.
    const size_t base = i * sizeof(OutlineVertex);
    for (int c = 0; c < 4; ++c)
      glVertexAttribPointer(GLuint(loc::kOutlineModel + c), 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(OutlineVertex, model) +
                                                    size_t(c) * sizeof(Vec4)));
    glVertexAttribPointer(loc::kOutlineColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(OutlineVertex, color)));
    glVertexAttribPointer(loc::kOutlineWidth, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(OutlineVertex, width)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(end - i));
    ++stats.drawCalls;
    i = end;
  }
  glBindVertexArray(0);
}

// Works through the stencil buffer. A first pass marks the pixels of every outlined object with 1;
// then each mode draws its rims where there is no mark, or fills the hidden parts, or does both.
// Since all marks are made before any rim, one object's rim does not run across another outlined
// object.
void SceneRenderer::DrawOutlines(const FrameScene& scene, Vec2 viewport, RenderStats& stats) {
  if (scene.outlines.empty()) return;
  sortedOutlines.assign(scene.outlines.begin(), scene.outlines.end());
  // Sorting by mode keeps each mode in one unbroken range, and sorting by mesh within it lets
  // neighbours share a draw call.
  std::sort(sortedOutlines.begin(), sortedOutlines.end(),
            [](const OutlineInstance& a, const OutlineInstance& b) {
              return a.mode != b.mode ? a.mode < b.mode : a.meshId < b.meshId;
            });
  outlineStaging.clear();
  // Uploaded in sorted order, which DrawOutlineRun depends on for its offsets.
  for (const OutlineInstance& o : sortedOutlines)
    outlineStaging.push_back({o.model, o.color, o.width});
  Upload(outlineBuffer.Get(), outlineStaging, outlineCapacity);

  const detail::OutlineProgram& p = programs.outline;
  p.program.Use();
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(scene.camera.viewProjection));
  glUniform2f(p.viewport, viewport.x, viewport.y);
  glDisable(GL_CULL_FACE);

  // Mark every outlined object's whole silhouette, so rims never cover the objects themselves.
  glEnable(GL_STENCIL_TEST);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // The mark is written where the fragment passes both tests. Colour writes are off, so this pass
  // leaves no visible trace.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // With the depth test off, parts behind other things are marked as well, so the mark covers the
  // full shape.
  glDisable(GL_DEPTH_TEST);
  glUniform1f(p.extrude, 0);
  DrawOutlineRun(0, sortedOutlines.size(), stats);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // From here on the marks are read but no longer changed, so one mode's drawing cannot disturb
  // the next.
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

  for (size_t i = 0; i < sortedOutlines.size();) {
    const int mode = sortedOutlines[i].mode;
    size_t end = i;
    while (end < sortedOutlines.size() && sortedOutlines[end].mode == mode) ++end;
    const auto m = OutlineMode(mode);
    if (m != OutlineMode::SilhouetteOnly) {
      // Passes where the mark is absent, which leaves just the part of the enlarged shape that
      // sticks out past the marked silhouettes.
      glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
      if (m == OutlineMode::OutlineVisible || m == OutlineMode::OutlineHidden) {
        glEnable(GL_DEPTH_TEST);
        // OutlineVisible keeps the rim where it is nearest, and OutlineHidden where something lies
        // in front of it. The remaining modes that reach this block drop the depth test and show
        // the rim everywhere.
        glDepthFunc(m == OutlineMode::OutlineVisible ? GL_LEQUAL : GL_GREATER);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      glUniform1f(p.extrude, 1);
      DrawOutlineRun(i, end - i, stats);
    }
    if (m == OutlineMode::OutlineAndSilhouette || m == OutlineMode::SilhouetteOnly) {
      // The parts of the object something else hides.
      glStencilFunc(GL_ALWAYS, 0, 0xFF);
      glEnable(GL_DEPTH_TEST);
      // Passes where the fragment lies behind the depth already stored, that is, where something
      // nearer covers the object. The shape is not enlarged here.
      glDepthFunc(GL_GREATER);
      glUniform1f(p.extrude, 0);
      DrawOutlineRun(i, end - i, stats);
    }
    i = end;
  }
  // The overlay UI is drawn after this, and a stencil test left on would cut holes into it.
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

}  // namespace engine::render
