/*
 * Turns the colliders of marked objects into bake input, bakes one mesh per agent type and steps
 * the enabled agents on each update. Rebuild collects the sources, then replaces or removes the
 * mesh of each type, and only then has the agents bind again, because replacing a mesh destroys
 * the old one. OnSceneLoaded compares the active sources with those of the last bake to decide
 * whether a rebuild is due.
 */
#include "platform/nav/NavSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavAgentTypes.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldGround.h"

namespace engine {
namespace {

// A rotation that only turns about +y keeps a box's footprint a rectangle.
bool IsUpright(const Quat& rotation) {
  // The y of the up vector is the cosine of the tilt, so 0.9995 allows about 1.8 degrees. An
  // upside-down box has y = -1 and does not count as upright.
  return math::UpOf(rotation).y > 0.9995f;
}

float YawOf(const Quat& rotation) {
  const Vec3 forward = math::ForwardOf(rotation);
  // x comes first so that the angle follows NavObstacleBox: forward (0, 0, 1) gives 0 and (1, 0,
  // 0) gives 90.
  return std::atan2(forward.x, forward.z) * math::Rad2Deg;
}

// The box's footprint in the world, when it stands upright.
bool UprightBox(const BoxCollider& box, NavObstacleBox& out) {
  const Transform& t = box.GetTransform();
  if (!IsUpright(t.Rotation())) return false;
  out.center = t.TransformPoint(box.Center());
  // A mirrored scale must not yield a negative extent: size 2 with scale -3 gives 3.
  out.halfExtents = glm::abs(box.Size() * t.LossyScale()) * 0.5f;
  out.yawDegrees = YawOf(t.Rotation());
  return true;
}

void AddObstacle(NavMeshBuildInput& input, const Collider& collider) {
  NavObstacleBox footprint;
  const auto* box = dynamic_cast<const BoxCollider*>(&collider);
  if (box && UprightBox(*box, footprint)) {
    input.AddObstacle(footprint);
    return;
  }
  // Round or tilted shapes block the ground under their world bounds.
  const Aabb bounds = collider.Bounds();
  // World bounds are axis-aligned, hence the yaw of 0.
  input.AddObstacle({bounds.Center(), bounds.Extents(), 0.0f});
}

void AddBoxTop(NavMeshBuildInput& input, const BoxCollider& box, int area) {
  const Transform& t = box.GetTransform();
  const Vec3 c = box.Center(), h = box.Size() * 0.5f;
  Vec3 corners[4] = {
      t.TransformPoint(c + Vec3(-h.x, h.y, -h.z)), t.TransformPoint(c + Vec3(-h.x, h.y, h.z)),
      t.TransformPoint(c + Vec3(h.x, h.y, h.z)), t.TransformPoint(c + Vec3(h.x, h.y, -h.z))};
  // Scale or rotation may have turned the face over; walk on whichever side is up now.
  if (glm::cross(corners[1] - corners[0], corners[2] - corners[0]).y < 0.0f)
    std::swap(corners[1], corners[3]);
  // Both triangles share the diagonal from corner 0 to corner 2, which the swap above leaves in
  // place while it reverses the winding.
  input.AddTriangle(corners[0], corners[1], corners[2], area);
  input.AddTriangle(corners[0], corners[2], corners[3], area);
}

void AddGround(NavMeshBuildInput& input, const HeightfieldGround& ground, int area,
               std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) {
  // The buffers are reused for each ground collider of a bake, so the previous one's triangles
  // must go first.
  vertices.clear();
  indices.clear();
  ground.AppendTriangles(vertices, indices);
  // Ground is walked from above, whatever winding the triangles came in.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Indices are swapped rather than vertices, because neighbouring triangles may share a vertex.
    const Vec3& a = vertices[indices[i]];
    if (glm::cross(vertices[indices[i + 1]] - a, vertices[indices[i + 2]] - a).y < 0.0f)
      std::swap(indices[i + 1], indices[i + 2]);
  }
  input.AddTriangles(vertices, indices, area);
}

}  // namespace

NavSystem::NavSystem(World& world) : world(world) {}

NavSystem::~NavSystem() = default;

const NavMeshData* NavSystem::DefaultMesh() const {
  for (int i = 0; i < NavAgentTypes::Count(); ++i)
    if (const NavMeshData* mesh = meshes.Find(NavAgentTypes::At(i).agentTypeID)) return mesh;
  return nullptr;
}

void NavSystem::CollectSources(World& w) {
  input.Clear();
  bakedSources.clear();
  std::vector<Collider*> colliders;
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  for (NavMeshSource* source : w.FindObjectsByType<NavMeshSource>()) {
    if (!source->IsActiveAndEnabled()) continue;
    // Recorded before its colliders are looked at, so a source that adds no geometry is still
    // listed. OnSceneLoaded applies the same active test, which keeps the two lists comparable.
    bakedSources.push_back(source->GetHandle());
    int area = source->walkable ? source->area : NavAreas::kNotWalkable;
    if (!NavAreas::IsValid(area)) {
      Log::Warning(fmt::format("NavMeshSource: area {} is not a navigation area; its ground is "
                               "baked as not walkable",
                               area),
                   source);
      area = NavAreas::kNotWalkable;
    }
    colliders.clear();
    source->GetGameObject().GetComponents<Collider>(colliders);
    for (const Collider* collider : colliders) {
      if (!collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
      // Tested before the shape, so an obstacle never adds walkable ground. For other sources,
      // shapes besides heightfields and boxes add nothing.
      if (source->obstacle) {
        AddObstacle(input, *collider);
      } else if (const auto* ground = dynamic_cast<const HeightfieldGround*>(collider)) {
        AddGround(input, *ground, area, vertices, indices);
      } else if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        AddBoxTop(input, *box, area);
        // The box is solid under its top (a tilted one is left hollow).
        if (NavObstacleBox footprint; UprightBox(*box, footprint)) {
          // Without this flag the footprint would cut away the top face added just above.
          footprint.walkableTop = true;
          input.AddObstacle(footprint);
        }
      }
    }
  }
}

bool NavSystem::Rebuild() {
  CollectSources(world);
  bool baked = true;
  for (int i = 0; i < NavAgentTypes::Count(); ++i) {
    const NavMeshBuildSettings& settings = NavAgentTypes::At(i);
    if (input.Empty()) {
      // Having no input is not a failure: the mesh goes, but the return value stays true.
      meshes.Remove(settings.agentTypeID);  // a scene without navigation
      continue;
    }
    NavMeshBuildResult result = NavMeshBuilder::Build(input, settings);
    if (!result.mesh) {
      Log::Warning(fmt::format("NavSystem: no navigation mesh for agent type '{}': {}",
                               settings.name, result.error));
      // Drops the mesh of an earlier bake, which no longer matches the collected input.
      meshes.Remove(settings.agentTypeID);
      baked = false;
      continue;
    }
    meshes.Put(std::move(result.mesh));
  }
  // Agents enabled before the bake (during the scene's start-up) bind now.
  for (NavMeshAgent* component : agents) {
    // A listed component may have no agent; Update skips it too.
    if (NavAgent* agent = component->Agent()) {
      agent->SyncMesh();
      component->PushTransform(*agent);
    }
  }
  return baked;
}

void NavSystem::OnSceneLoaded(World& w, Scene&) {
  // Bake only when the set of sources changed: loading a scene without any keeps the mesh.
  std::vector<Handle> before = bakedSources;
  std::vector<Handle> now;
  for (NavMeshSource* source : w.FindObjectsByType<NavMeshSource>())
    if (source->IsActiveAndEnabled()) now.push_back(source->GetHandle());
  // The lists are compared in order: {A} against {A, B} rebuilds, {A} against {A} does not, unless
  // no mesh exists, as after a failed bake. Only handles are compared, so a moved collider or a
  // changed area needs an explicit Rebuild().
  if (now != before || (meshes.Empty() && !now.empty())) Rebuild();
}

void NavSystem::Update(World& w) {
  const float dt = w.GetTime().deltaTime;
  for (NavMeshAgent* component : agents) {
    NavAgent* agent = component->Agent();
    if (!agent) continue;
    // Tuning and transform are synchronised before the step so that it works on current values;
    // the transform is pushed again afterwards to carry the result.
    component->PushTuning(*agent);
    component->PullTransform(*agent);
    agent->Step(dt);
    component->PushTransform(*agent);
  }
}

void NavSystem::Register(NavMeshAgent& agent) {
  // Stored as a plain pointer without a duplicate check, so an agent added twice would be stepped
  // twice per update. The component must unregister before it is destroyed.
  agents.push_back(&agent);
}

void NavSystem::Unregister(NavMeshAgent& agent) {
  // Removes each entry of this agent and does nothing if there is none. Rebuild and Update iterate
  // over this vector, so it must not change while they run.
  std::erase(agents, &agent);
}

}  // namespace engine
