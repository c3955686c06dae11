/*
 * Turns a world into flat lists for drawing. Walk goes down the loaded scenes and sorts active
 * components into the frame's lists, setting aside sprites, labels and blob shadows, which depend
 * on things known once the walk is done. The finishing steps then settle the camera, drop
 * primitives outside the view, pick coarse meshes, set the lighting and complete what was set
 * aside. The result holds plain pointers to sprites, labels, particle systems and grounds, so it
 * must be used before the world destroys them.
 */
#include "platform/render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/render/VegetationSway.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/scenefx/Outline.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/scenefx/TextLabel.h"
#include "platform/ui/Camera.h"

namespace engine::render {
namespace {

Vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

Vec3 Translation(const Mat4& m) {
  return Vec3(m[3]);
}

// Half the largest horizontal reach of a unit primitive under `model`.
float FootprintRadius(const Mat4& model) {
  // Each column of `model` is where a unit axis lands, and its x and z parts are its reach along
  // the ground. A box scaled 2 x 1 x 4 gives lengths 2, 0 and 4, so the radius is 2.
  float reach = 0;
  for (int axis = 0; axis < 3; ++axis)
    reach = std::max(reach, glm::length(Vec2(model[axis].x, model[axis].z)));
  return reach * 0.5f;
}

// The six planes of the view (x, y, z: inward normal; w: offset) from its view-projection
// matrix; with OpenGL's clip range every plane is a sum or difference of two rows.
void FrustumPlanes(const Mat4& m, Vec4 (&planes)[6]) {
  // glm indexes a matrix by column first, so each row has to be picked out across the four
  // columns.
  const Vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                       {m[0][1], m[1][1], m[2][1], m[3][1]},
                       {m[0][2], m[1][2], m[2][2], m[3][2]},
                       {m[0][3], m[1][3], m[2][3], m[3][3]}};
  for (int i = 0; i < 3; ++i) {
    // A point is in view when -w <= x <= w in clip space, that is w + x >= 0 and w - x >= 0; the
    // same holds for y and z. The sum gives the low side and the difference the high side.
    planes[i * 2] = row[3] + row[i];
    planes[i * 2 + 1] = row[3] - row[i];
  }
  // Unit normals make a plane's value at a point a distance in world units, which MayShow compares
  // with a radius. The floor keeps a degenerate matrix from dividing by zero.
  for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
}

// The radius of the sphere around a unit primitive under `model`.
float BoundingRadius(const Mat4& model) {
  // Half the diagonal of the scaled unit box, which rotation does not change: a scale of 2 x 2 x 1
  // gives 0.5 * sqrt(4 + 4 + 1) = 1.5.
  return 0.5f * std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) +
                          glm::dot(Vec3(model[1]), Vec3(model[1])) +
                          glm::dot(Vec3(model[2]), Vec3(model[2])));
}

// Whether a unit primitive under `model` may show: its bounding sphere is not wholly outside.
bool MayShow(const Mat4& model, const Vec4 (&planes)[6]) {
  const Vec3 centre(model[3]);
  const float radius = BoundingRadius(model);
  // The test errs towards drawing: a sphere near a corner of the view can miss it without being
  // wholly behind any single plane, and is then kept.
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// The bottom of the upright box around a unit cube under `model`. Half of each axis's vertical
// part may point down: centred at height 3 and 2 tall, it ends at 3 - 2 * 0.5 = 2.
float LowestPoint(const Mat4& model) {
  float extent = 0;
  for (int axis = 0; axis < 3; ++axis) extent += std::abs(model[axis].y);
  return model[3].y - extent * 0.5f;
}

}  // namespace

// Keeps the scene list between frames and rebuilds it when the world is another one, a scene has
// loaded or the active scene has changed. The callback captures `this`, so the collector must not
// move while connected.
void SceneCollector::RefreshScenes(World& w) {
  if (world != &w) {
    world = &w;
    sceneLoaded = w.sceneLoaded.Connect([this](const std::string&) { scenesDirty = true; });
    scenesDirty = true;
  }
  const Scene* active = w.ActiveScene();
  const Handle activeHandle = active ? active->GetHandle() : Handle{};
  if (!scenesDirty && activeHandle == activeScene) return;
  scenesDirty = false;
  activeScene = activeHandle;
  scenes.clear();
  for (Scene* s : w.LoadedScenes()) scenes.emplace_back(s);
}

// The order of the steps matters. The camera comes first because culling, detail, light distances
// and billboards read it. Culling precedes the choice of detail, so fewer items are measured.
// Shadows come after the walk has found every ground and FinishLighting has set the shadow
// strength.
void SceneCollector::Collect(World& w, float aspect, FrameScene& out) {
  out.Clear();
  RefreshScenes(w);
  firstCamera = nullptr;
  firstDirectional = nullptr;
  pendingShadows.clear();
  pendingSprites.clear();
  pendingLabels.clear();
  sway.Begin(w);
  const Mat4 identity(1.0f);
  // A scene held from an earlier frame may be gone by now, in which case Get gives null and it is
  // passed over.
  for (const Ref<Scene>& ref : scenes)
    if (const Scene* scene = ref.Get())
      for (const Transform* root : scene->Roots()) Walk(*root, identity, nullptr, out);
  FinishCamera(w, aspect, out);
  CullOutsideView(out);
  ChooseDetail(out);
  FinishLighting(w, out);
  FinishBillboards(out);
  FinishShadows(out);
}

// Visits an object before its children, so `parent` is already the finished world matrix of what
// lies above. `outline` is the nearest enabled one on the way down, or null.
void SceneCollector::Walk(const Transform& t, const Mat4& parent, const Outline* outline,
                          FrameScene& out) {
  const GameObject& go = t.GetGameObject();
  if (!go.ActiveInHierarchy() || go.IsDestroyed()) return;  // also objects still being loaded
  const Mat4 matrix = parent * t.LocalMatrix();

  // Outlines are looked up in a pass of their own, so one applies whatever its place among the
  // components. It replaces the inherited outline for this object and its children; with width 0
  // it switches the outline off for them.
  for (const auto& owned : go.Components()) {
    const Component* c = owned.get();
    if (!c->IsActiveAndEnabled()) continue;
    if (typeid(*c) == typeid(Outline)) outline = static_cast<const Outline*>(c);
  }

  for (const auto& owned : go.Components()) {
    const Component* c = owned.get();
    if (!c->IsActiveAndEnabled()) continue;
    // The comparison is of exact types, so a class derived from one of these would match no
    // branch.
    const std::type_info& type = typeid(*c);
    if (type == typeid(MeshVisual)) {
      const auto& visual = *static_cast<const MeshVisual*>(c);
      const Mat4 local = glm::translate(Mat4(1.0f), visual.offset) *
                         glm::mat4_cast(math::Euler(visual.rotation)) *
                         glm::scale(Mat4(1.0f), visual.size);
      MeshInstance instance;
      instance.model = matrix * local;
      // The sway goes in before the normal matrix is taken, so the normals follow the bent shape.
      if (sway.Sways(go.Layer())) sway.Apply(instance.model, Translation(matrix));
      const Mat3 linear(instance.model);
      const float det = glm::determinant(linear);
      // A flattened matrix has no inverse for the normals. Writing the test as "not greater" also
      // catches NaN. The skipped visual gets no outline and no blob shadow either.
      if (!(std::abs(det) > 1e-12f) || visual.color.a <= 0) continue;
      instance.normalMatrix = glm::transpose(glm::inverse(linear));
      instance.color = visual.color.ToVec4();
      const int meshId = MeshIdFor(visual.shape, visual.size);
      (visual.color.a < 0.999f ? out.transparent : out.opaque)[size_t(meshId)].push_back(instance);
      if (outline && outline->width > 0)
        out.outlines.push_back({instance.model, outline->color.ToVec4(),
                                std::clamp(outline->width, 0.0f, 10.0f), int(outline->mode),
                                meshId});
      if (visual.blobShadow)
        pendingShadows.push_back({Translation(instance.model), FootprintRadius(instance.model),
                                  LowestPoint(instance.model)});
    } else if (type == typeid(Light)) {
      const auto& light = *static_cast<const Light*>(c);
      if (light.type == LightType::Directional) {
        if (!firstDirectional) firstDirectional = &light;
      } else if (light.intensity > 0 && light.range > 0) {
        out.pointLights.push_back(
            {Translation(matrix), light.range, Rgb(light.color) * light.intensity, 0});
      }
    } else if (type == typeid(SpriteRenderer)) {
      const auto& renderer = *static_cast<const SpriteRenderer*>(c);
      const Sprite* sprite = renderer.sprite.Get();
      if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) continue;
      const float halfHeight = renderer.size * 0.5f;
      // `size` is the full height and the picture's shape gives the width: size 2 with a 64 x 32
      // sprite has half height 1 and half width 2.
      const float halfWidth = halfHeight * float(sprite->Width()) / float(sprite->Height());
      SpriteBillboard b;
      b.sprite = sprite;
      b.centre = Translation(matrix);
      // Normalizing drops the object's scale, so scaling the object does not change the size of
      // its sprite.
      b.right = glm::normalize(Vec3(matrix[0])) * (renderer.flipX ? -halfWidth : halfWidth);
      b.up = glm::normalize(Vec3(matrix[1])) * halfHeight;
      b.color = renderer.color.ToVec4();
      b.sortingOrder = renderer.sortingOrder;
      const float signedHalfWidth = renderer.flipX ? -halfWidth : halfWidth;
      pendingSprites.push_back({b, renderer.billboard, signedHalfWidth, halfHeight});
    } else if (type == typeid(TextLabel)) {
      const auto& label = *static_cast<const TextLabel*>(c);
      if (label.text.empty() || label.fontSize <= 0) continue;
      LabelBillboard b;
      b.label = &label;
      b.centre = Translation(matrix);
      b.right = glm::normalize(Vec3(matrix[0]));
      b.up = glm::normalize(Vec3(matrix[1]));
      pendingLabels.push_back({b, label.billboard});
    } else if (type == typeid(ParticleSystem)) {
      const auto& system = *static_cast<const ParticleSystem*>(c);
      if (system.ParticleCount() > 0) out.particles.push_back(&system);
    } else if (type == typeid(HeightfieldGround)) {
      out.grounds.push_back(static_cast<const HeightfieldGround*>(c));
    } else if (type == typeid(Camera)) {
      if (!firstCamera) firstCamera = static_cast<const Camera*>(c);
    }
  }

  for (const Transform* child : t.Children()) Walk(*child, matrix, outline, out);
}

// Falls back on the first camera met in the walk when the world has no main one. With neither, the
// view stays as Clear left it, and the steps that need a valid view do nothing.
void SceneCollector::FinishCamera(World& w, float aspect, FrameScene& out) {
  const Camera* camera = Camera::Main(w);
  if (!camera) camera = firstCamera;
  CameraView& view = out.camera;
  if (!camera) return;
  const Transform& t = camera->GetTransform();
  view.valid = true;
  view.position = t.Position();
  const Quat rotation = t.Rotation();
  view.forward = rotation * Vec3(0, 0, 1);
  view.right = rotation * Vec3(1, 0, 0);
  view.up = rotation * Vec3(0, 1, 0);
  view.view = camera->ViewMatrix();
  // These limits keep the projection finite and the far plane beyond the near one: near 0.3 with
  // far 0.1 gives far 0.301.
  view.fieldOfView = math::Clamp(camera->fieldOfView, 1e-3f, 179.0f);
  view.nearPlane = std::max(camera->nearClipPlane, 1e-4f);
  view.farPlane = std::max(camera->farClipPlane, view.nearPlane + 1e-3f);
  // The camera's own projection follows the screen; this one follows the target being drawn.
  view.projection = glm::perspectiveLH_NO(glm::radians(view.fieldOfView), std::max(aspect, 1e-4f),
                                          view.nearPlane, view.farPlane);
  view.viewProjection = view.projection * view.view;
}

// Applies to primitives and their outlines. Blob shadows were set aside during the walk and stay,
// as the shadow of something above the view can still fall inside it.
void SceneCollector::CullOutsideView(FrameScene& out) {
  if (!out.camera.valid) return;
  Vec4 planes[6];
  FrustumPlanes(out.camera.viewProjection, planes);
  auto outside = [&](const auto& item) { return !MayShow(item.model, planes); };
  for (auto& list : out.opaque) std::erase_if(list, outside);
  for (auto& list : out.transparent) std::erase_if(list, outside);
  std::erase_if(out.outlines, outside);
}

void SceneCollector::ChooseDetail(FrameScene& out) {
  if (!out.camera.valid) return;
  // Below this share of the view's height across, the coarse mesh's outline lies within about
  // a pixel of the full one's at 720 lines (its 8 segments against 16).
  constexpr float kCoarseBelow = 0.035f;
  // The view's height at distance 1. At a field of view of 60 degrees it is 1.155, so a unit
  // primitive, 1.732 across its bounding sphere, turns coarse beyond about 1.732 / (0.035 * 1.155)
  // = 42.9 units.
  const float viewHeightPerDistance =
      2 * std::tan(glm::radians(std::clamp(out.camera.fieldOfView, 1.0f, 179.0f)) / 2);
  const Vec3 eye = out.camera.position;
  auto small = [&](const MeshInstance& item) {
    const float across = 2 * BoundingRadius(item.model);
    const float distance = glm::length(Translation(item.model) - eye);
    return across < kCoarseBelow * viewHeightPerDistance * distance;
  };
  for (auto* lists : {&out.opaque, &out.transparent}) {
    for (int id = 0; id < kShapeMeshCount; ++id) {
      const int coarse = CoarseMeshId(id);
      // Shapes without a coarse version map to themselves. Skipping them also ensures that the
      // list being appended to is not the one being erased from.
      if (coarse == id) continue;
      auto& far = (*lists)[size_t(coarse)];
      // The predicate moves items as a side effect, which works because the erasing algorithm
      // calls it exactly once per element.
      std::erase_if((*lists)[size_t(id)], [&](const MeshInstance& item) {
        if (!small(item)) return false;
        far.push_back(item);
        return true;
      });
    }
  }
}

void SceneCollector::FinishLighting(World& w, FrameScene& out) {
  Lighting& l = out.lighting;
  const RenderSettings* settings = w.FindSystem<RenderSettings>();
  const RenderEnvironment defaults;
  const RenderEnvironment& env = settings ? settings->environment : defaults;
  const Light* sun = env.sun.Get();
  // The sun named in the settings wins while it is active; otherwise the first directional light
  // of the walk takes over. With neither, the sun fields keep the values they had after Clear.
  if (!sun || !sun->IsActiveAndEnabled() || !sun->GetGameObject().ActiveInHierarchy())
    sun = firstDirectional;
  if (sun) {
    // A light shines along its own +z, so the negated axis points from the scene towards the sun.
    l.sunDirection = -(sun->GetTransform().Rotation() * Vec3(0, 0, 1));
    l.sunColor = Rgb(sun->color) * std::max(0.0f, sun->intensity);
    l.shadowStrength = math::Clamp01(sun->shadowStrength);
  }
  l.ambientSky = Rgb(env.ambientSkyColor);
  l.ambientEquator = Rgb(env.ambientEquatorColor);
  l.ambientGround = Rgb(env.ambientGroundColor);
  l.fog = env.fog;
  l.fogColor = Rgb(env.fogColor);
  l.fogStart = env.fogStartDistance;
  // Keeps the fog range above zero: start and end both at 50 become 50 and 50.01.
  l.fogEnd = std::max(env.fogEndDistance, env.fogStartDistance + 0.01f);
  if (const Material* sky = env.skybox.Get()) {
    if (sky->HasProperty("_Tint")) l.skyTint = Rgb(sky->GetColor("_Tint"));
    if (sky->HasProperty("_Exposure")) l.skyExposure = std::max(0.0f, sky->GetFloat("_Exposure"));
  }

  auto& lights = out.pointLights;
  for (PointLight& p : lights) p.distance = glm::length(p.position - out.camera.position);
  // Nearest first, so that the cut to kMaxPointLights drops the farthest lights.
  std::sort(lights.begin(), lights.end(),
            [](const PointLight& a, const PointLight& b) { return a.distance < b.distance; });
  if (lights.size() > size_t(FrameScene::kMaxPointLights))
    lights.resize(size_t(FrameScene::kMaxPointLights));
}

void SceneCollector::FinishBillboards(FrameScene& out) {
  const CameraView& cam = out.camera;
  for (PendingSprite& p : pendingSprites) {
    SpriteBillboard b = p.sprite;
    // A billboard takes the camera's axes in place of its own. The signed half width carries the
    // flip over.
    if (p.billboard) {
      b.right = cam.right * p.halfWidth;
      b.up = cam.up * p.halfHeight;
    }
    b.distance = glm::length(b.centre - cam.position);
    out.sprites.push_back(b);
  }
  // The sorting order decides first; within one order the farther sprite is drawn earlier, so
  // nearer ones blend over it.
  std::sort(out.sprites.begin(), out.sprites.end(),
            [](const SpriteBillboard& a, const SpriteBillboard& b) {
              if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
              return a.distance > b.distance;
            });
  for (PendingLabel& p : pendingLabels) {
    LabelBillboard b = p.label;
    if (p.billboard) {
      b.right = cam.right;
      b.up = cam.up;
    }
    b.distance = glm::length(b.centre - cam.position);
    out.labels.push_back(b);
  }
  std::sort(
      out.labels.begin(), out.labels.end(),
      [](const LabelBillboard& a, const LabelBillboard& b) { return a.distance > b.distance; });
}

// Drops each shadow onto the highest ground beneath the visual's centre. With no ground at all,
// the visual's own lowest point serves as the ground, so the shadow has its full strength.
void SceneCollector::FinishShadows(FrameScene& out) {
  // Strongest right on the ground, gone by this height above it.
  constexpr float kFadeHeight = 3;
  for (const PendingShadow& p : pendingShadows) {
    float ground = p.bottom;
    bool onGround = false;
    for (const HeightfieldGround* g : out.grounds) {
      const float h = g->HeightAt(p.centre.x, p.centre.z);
      if (!onGround || h > ground) ground = h;
      onGround = true;
    }
    // A visual sunk into the ground counts as height 0. One that hovers at 1.5 fades to 1 - 1.5 /
    // 3 = 0.5, which makes its opacity 0.25 times the shadow strength.
    const float height = std::max(0.0f, p.bottom - ground);
    const float fade = 1 - math::Clamp01(height / kFadeHeight);
    if (fade <= 0 || p.radius <= 0) continue;
    out.shadows.push_back({Vec3(p.centre.x, ground, p.centre.z), p.radius * 1.15f,
                           0.5f * fade * out.lighting.shadowStrength});
  }
}

}  // namespace engine::render
