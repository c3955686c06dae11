#include "tutorial/TutorialWorldGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "tutorial/TutorialWidgets.h"

namespace Orvanta::Tutorial {
namespace {

using Quillmere::Tutorial::SetShown;

using engine::Vec3;
namespace math = engine::math;

constexpr float kNavSearchRadius = 3;    // metres around each end of a path
constexpr float kGroundProbe = 4;        // metres above and below a path point
constexpr float kWaveStep = 0.65f;       // radians between neighbouring arrows' bobs
constexpr float kMinDirection = 0.001f;  // squared length below which there is no heading
constexpr int kGroundLayer = 8;

// The world-space box around a primitive (its local box turned and placed by its transform).
void GrowByVisual(const engine::MeshVisual& visual, Vec3& min, Vec3& max) {
  const engine::Mat4 toWorld = visual.GetTransform().LocalToWorldMatrix();
  const engine::Quat turn = math::Euler(visual.rotation);
  const Vec3 half = visual.size * 0.5f;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                     corner & 4 ? half.z : -half.z);
    const Vec3 world(toWorld * engine::Vec4(visual.offset + math::Rotate(turn, local), 1.0f));
    min = glm::min(min, world);
    max = glm::max(max, world);
  }
}

}  // namespace

void TutorialWorldGuide::Awake() {
  ClampSettings();
  BuildArrowPool();
  CollectPieces();
  SetTarget(nullptr);
}

void TutorialWorldGuide::CollectPieces() {
  piecesByTree.clear();
  allPieces.clear();
  std::vector<WoodPickupPiece*> found;
  for (const engine::Ref<TreeCuttable>& ref : trees) {
    TreeCuttable* tree = ref.Get();
    if (!tree) continue;
    found.clear();
    tree->GetGameObject().GetComponentsInChildren<WoodPickupPiece>(found, true);
    TreePieces& entry = piecesByTree.emplace_back();
    entry.tree = tree;
    for (WoodPickupPiece* piece : found) {
      entry.pieces.emplace_back(piece);
      allPieces.emplace_back(piece);
    }
  }
}

void TutorialWorldGuide::ClampSettings() {
  lookDuration = std::max(0.1f, lookDuration);
  lookSmoothTime = std::max(0.05f, lookSmoothTime);
  lookMaxDegreesPerSecond = std::max(1.0f, lookMaxDegreesPerSecond);
  arrowPoolSize = std::clamp(arrowPoolSize, int32_t{3}, int32_t{40});
  arrowSpacing = std::max(0.25f, arrowSpacing);
  groundOffset = std::max(0.0f, groundOffset);
  refreshInterval = std::max(0.05f, refreshInterval);
  treeApproachDistance = std::max(0.0f, treeApproachDistance);
  bobHeight = std::max(0.0f, bobHeight);
  bobSpeed = std::max(0.0f, bobSpeed);
  targetMarkerHeight = std::max(0.0f, targetMarkerHeight);
  targetMarkerSpinSpeed = std::max(0.0f, targetMarkerSpinSpeed);
  pointerGap = std::max(0.0f, pointerGap);
  pointerFallbackHeight = std::max(0.0f, pointerFallbackHeight);
}

void TutorialWorldGuide::BuildArrowPool() {
  arrows.clear();
  basePositions.clear();
  if (arrowPrefab.empty()) return;
  engine::World& world = GetWorld();
  arrows.reserve(size_t(arrowPoolSize));
  basePositions.reserve(size_t(arrowPoolSize));
  for (int i = 1; i <= arrowPoolSize; ++i) {
    engine::GameObject* arrow = world.Instantiate(arrowPrefab, &GetTransform());
    if (!arrow) break;  // no template (logged by the loader): no arrows, the marker still works
    arrow->SetName("Tutorial Path Arrow " + std::to_string(i));
    arrow->SetActive(false);
    arrows.emplace_back(&arrow->GetTransform());
    basePositions.emplace_back(0.0f);
  }
}

void TutorialWorldGuide::Start() {
  if (autoWoodFlow) RefreshWoodTarget();
}

engine::Transform* TutorialWorldGuide::Arrow(int index) const {
  return index >= 0 && index < int(arrows.size()) ? arrows[size_t(index)].Get() : nullptr;
}

Vec3 TutorialWorldGuide::ArrowRestingPosition(int index) const {
  return index >= 0 && index < int(basePositions.size()) ? basePositions[size_t(index)]
                                                         : Vec3(0.0f);
}

void TutorialWorldGuide::Update() {
  const float now = engine::Time::Now();  // scaled: the guide waits while the game is paused
  if (target.IsAssigned() && !target) {
    // The target is gone (a burned piece): never point at what no longer exists.
    target.Reset();
    targetRenderers.clear();
    SetMarkerShown(false);
    DeactivateArrows();
    nextRefresh = 0;
  }
  if (now >= nextRefresh) {
    nextRefresh = now + refreshInterval;
    if (autoWoodFlow) RefreshWoodTarget();
    if (target) RebuildPath();
  }

  engine::Transform* t = target.Get();
  engine::Transform* marker = targetMarker.Get();
  if (t && marker) {
    const bool targetShown = t->GetGameObject().ActiveInHierarchy();
    if (!targetShown)
      SetMarkerShown(false);
    else if (!marker->GetGameObject().ActiveSelf())
      SetMarkerShown(true);
  }
  if (!t || !player) return;

  for (int i = 0; i < activeArrows; ++i) {
    engine::Transform* arrow = arrows[size_t(i)].Get();
    if (!arrow) continue;
    const float wave = std::sin(kWaveStep * float(i) + now * bobSpeed);
    arrow->SetPosition(basePositions[size_t(i)] + engine::Vec3Up * (bobHeight * wave));
  }
  if (marker) {
    marker->SetPosition(MarkerAnchor() +
                        engine::Vec3Up * (2 * bobHeight * std::sin(now * bobSpeed)));
    marker->Rotate(Vec3(0, targetMarkerSpinSpeed * engine::Time::Delta(), 0), true);
  }
}

void TutorialWorldGuide::Show(engine::Transform* newTarget) {
  autoWoodFlow = false;
  SetMode(false, true);
  SetTarget(newTarget);
}

void TutorialWorldGuide::Point(engine::Transform* newTarget, bool lookAt) {
  autoWoodFlow = false;
  SetMode(true, lookAt);
  SetTarget(newTarget);
}

void TutorialWorldGuide::Hide() {
  autoWoodFlow = false;
  SetTarget(nullptr);
}

void TutorialWorldGuide::SetMode(bool pointer, bool look) {
  lookOnPoint = look;
  if (pointer == pointerOnly) return;
  pointerOnly = pointer;
  nextRefresh = 0;
  if (pointer) DeactivateArrows();
}

void TutorialWorldGuide::SetTarget(engine::Transform* newTarget) {
  if (newTarget == target.Get()) {
    if (!newTarget) SetMarkerShown(false);
    return;
  }
  target = newTarget;
  nextRefresh = 0;
  CacheRenderers();
  SetMarkerShown(newTarget != nullptr);
  engine::Transform* marker = targetMarker.Get();
  if (newTarget && marker) marker->SetPosition(MarkerAnchor());

  if (GuidedCameraLook* look = playerLook.Get()) {
    const bool noLook =
        !newTarget || !lookAtNewTarget || (pointerOnly && !lookOnPoint) || IsWoodPiece(*newTarget);
    if (noLook)
      look->StopGuidedLook();
    else
      look->GuideLookAt(marker ? marker : newTarget, lookDuration, lookSmoothTime,
                        lookMaxDegreesPerSecond);
  }
  if (newTarget)
    RebuildPath();
  else
    DeactivateArrows();
}

void TutorialWorldGuide::SetMarkerShown(bool shown) {
  if (engine::Transform* marker = targetMarker.Get()) SetShown(marker->GetGameObject(), shown);
}

void TutorialWorldGuide::DeactivateArrows() {
  for (const engine::Ref<engine::Transform>& arrow : arrows)
    if (engine::Transform* a = arrow.Get()) SetShown(a->GetGameObject(), false);
  activeArrows = 0;
}

void TutorialWorldGuide::CacheRenderers() {
  targetRenderers.clear();
  const engine::Transform* t = target.Get();
  if (!t) return;
  // Only the model's own primitives: the guide's arrows and marker never count.
  std::vector<engine::MeshVisual*> found;
  t->GetGameObject().GetComponentsInChildren<engine::MeshVisual>(found, true);
  const engine::Transform& own = GetTransform();
  for (engine::MeshVisual* visual : found)
    if (!visual->GetTransform().IsChildOf(own)) targetRenderers.emplace_back(visual);
}

Vec3 TutorialWorldGuide::MarkerAnchor() const {
  const engine::Transform* t = target.Get();
  if (!t) return Vec3(0.0f);
  if (!pointerOnly) return t->Position() + engine::Vec3Up * targetMarkerHeight;
  constexpr float kHuge = std::numeric_limits<float>::max();
  Vec3 min(kHuge), max(-kHuge);
  bool any = false;
  for (const engine::Ref<engine::MeshVisual>& ref : targetRenderers) {
    const engine::MeshVisual* visual = ref.Get();
    if (!visual || !visual->IsActiveAndEnabled()) continue;
    GrowByVisual(*visual, min, max);
    any = true;
  }
  if (!any) return t->Position() + engine::Vec3Up * pointerFallbackHeight;
  const Vec3 centre = (min + max) * 0.5f;
  return Vec3(centre.x, max.y + pointerGap, centre.z);
}

void TutorialWorldGuide::RebuildPath() {
  const engine::Transform* t = target.Get();
  const engine::Transform* from = player.Get();
  if (!t || !from) return;
  if (pointerOnly) {
    DeactivateArrows();
    return;
  }
  const Vec3 start = from->Position();
  Vec3 end = t->Position();
  if (IsTree(*t)) {
    // The path ends in front of the trunk, on the player's side.
    end += treePathOffset;
    Vec3 h = start - end;
    h.y = 0;
    if (glm::dot(h, h) > 0.001f) end += glm::normalize(h) * treeApproachDistance;
  }

  const std::span<const Vec3> corners = PathCorners(start, end);
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  const int count = std::clamp(int(std::floor(length / arrowSpacing)), 0, int(arrows.size()));
  for (int i = 0; i < int(arrows.size()); ++i)
    if (engine::Transform* a = arrows[size_t(i)].Get()) SetShown(a->GetGameObject(), i < count);
  activeArrows = count;

  for (int i = 0; i < count; ++i) {
    Vec3 p, d;
    SamplePolyline(corners, std::min(length, arrowSpacing * float(i + 1)), p, d);
    basePositions[size_t(i)] = OnGround(p) + engine::Vec3Up * groundOffset;
    engine::Transform* arrow = arrows[size_t(i)].Get();
    if (!arrow) continue;
    arrow->SetPosition(basePositions[size_t(i)]);
    if (glm::dot(d, d) > kMinDirection)
      arrow->SetRotation(math::LookRotation(glm::normalize(d), engine::Vec3Up) *
                         math::Euler(arrowEulerOffset));
  }
}

void TutorialWorldGuide::FollowWoodFlow(TreeCuttable* preferredTree, int piecesToCollect,
                                        bool pointer) {
  autoWoodFlow = true;
  SetMode(pointer, true);
  pickupGoal = std::max(0, piecesToCollect);
  if (preferredTree && preferredTree != currentTree.Get() &&
      (preferredTree->CanChop() || !preferredTree->PiecesReleased()))
    currentTree = preferredTree;
  nextRefresh = 0;
  RefreshWoodTarget();
}

// The first rule that applies sets the target.
void TutorialWorldGuide::RefreshWoodTarget() {
  const Quillmere::Recovered::WoodCarryController* carrier = woodCarry.Get();
  if (!player || !carrier) return;
  if (carrier->IsFull() || carrier->IsBurning()) return SetTarget(campfire.Get());
  auto pieceTarget = [](WoodPickupPiece* piece) {
    return piece ? &piece->GetTransform() : nullptr;
  };
  TreeCuttable* tree = currentTree.Get();
  if (carrier->CarriedCount() <= 0) {
    if (TargetIsPickablePiece()) return;
    WoodPickupPiece* piece = FindNearestPiece(tree);
    if (!piece && tree) piece = FindNearestPiece(nullptr);
    if (piece) return SetTarget(pieceTarget(piece));
    // Falling, its pieces still to come. A tree with no pieces to give never releases any, so
    // it is no target once it has fallen.
    if (tree && !tree->CanChop() && !tree->PiecesReleased() && HasPieces(*tree))
      return SetTarget(&tree->GetTransform());
    if (tree && tree->CanChop()) return SetTarget(&tree->GetTransform());
    tree = FindNearestTree();
    currentTree = tree;
    return SetTarget(tree ? &tree->GetTransform() : nullptr);
  }
  if (pickupGoal <= 0) return SetTarget(nullptr);  // carried without a goal: nothing to show
  if (carrier->CarriedCount() >= pickupGoal) return SetTarget(campfire.Get());
  if (TargetIsPickablePiece()) return;
  WoodPickupPiece* piece = FindNearestPiece(tree);
  if (!piece && tree) piece = FindNearestPiece(nullptr);
  SetTarget(piece ? pieceTarget(piece) : campfire.Get());
}

bool TutorialWorldGuide::TargetIsPickablePiece() const {
  const engine::Transform* t = target.Get();
  const WoodPickupPiece* piece = t ? t->GetGameObject().GetComponent<WoodPickupPiece>() : nullptr;
  return piece && piece->CanPickup();
}

// Among the pieces of `source` (none when it is not a listed tree), or of every listed tree when
// there is no source: the nearest one to the player that can be picked up, the first of equally
// near ones. Destroyed pieces (burned ones) are skipped.
TutorialWorldGuide::WoodPickupPiece* TutorialWorldGuide::FindNearestPiece(
    const TreeCuttable* source) const {
  const engine::Transform* from = player.Get();
  if (!from) return nullptr;
  const std::vector<engine::Ref<WoodPickupPiece>>* candidates = &allPieces;
  if (source) {
    candidates = nullptr;
    for (const TreePieces& entry : piecesByTree)
      if (entry.tree.Get() == source) candidates = &entry.pieces;
    if (!candidates) return nullptr;
  }
  const Vec3 origin = from->Position();
  WoodPickupPiece* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::Ref<WoodPickupPiece>& ref : *candidates) {
    WoodPickupPiece* piece = ref.Get();
    if (!piece || !piece->CanPickup()) continue;
    const float d = glm::distance(piece->GetTransform().Position(), origin);
    if (d < best) best = d, nearest = piece;
  }
  return nearest;
}

TutorialWorldGuide::TreeCuttable* TutorialWorldGuide::FindNearestTree() const {
  const engine::Transform* from = player.Get();
  if (!from) return nullptr;
  const Vec3 origin = from->Position();
  TreeCuttable* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::Ref<TreeCuttable>& ref : trees) {
    TreeCuttable* tree = ref.Get();
    if (!tree || !tree->CanChop()) continue;
    const float d = glm::distance(tree->GetTransform().Position(), origin);
    if (d < best) best = d, nearest = tree;
  }
  return nearest;
}

bool TutorialWorldGuide::HasPieces(const TreeCuttable& tree) const {
  for (const TreePieces& entry : piecesByTree)
    if (entry.tree.Get() == &tree) return !entry.pieces.empty();
  return false;
}

bool TutorialWorldGuide::IsWoodPiece(const engine::Transform& t) {
  return t.GetGameObject().GetComponent<WoodPickupPiece>() != nullptr;
}

bool TutorialWorldGuide::IsTree(const engine::Transform& t) {
  return t.GetGameObject().GetComponent<TreeCuttable>() != nullptr;
}

// The first agent type whose mesh joins both ends (each within reach of the mesh) with a
// complete path of more than one corner gives the corners; without one, the straight line.
std::span<const Vec3> TutorialWorldGuide::PathCorners(const Vec3& start, const Vec3& end) {
  const int types = engine::NavMesh::GetSettingsCount();
  for (int i = 0; i < types; ++i) {
    engine::NavMeshQueryFilter filter;
    filter.agentTypeID = engine::NavMesh::GetSettingsByIndex(i).agentTypeID;
    filter.areaMask = navMeshAreaMask;
    engine::NavMeshHit from, to;
    if (!engine::NavMesh::SamplePosition(start, from, kNavSearchRadius, filter) ||
        !engine::NavMesh::SamplePosition(end, to, kNavSearchRadius, filter))
      continue;
    if (engine::NavMesh::CalculatePath(from.position, to.position, filter, path) &&
        path.Status() == engine::NavMeshPathStatus::PathComplete && path.CornerCount() > 1)
      return path.Corners();
  }
  straightLine = {start, end};
  return straightLine;
}

// The arrows lie on the ground: a path point (a mesh corner is only near the ground, a straight
// line not at all) is put on the ground below or above it.
Vec3 TutorialWorldGuide::OnGround(const Vec3& point) const {
  const std::optional<engine::RaycastHit> hit =
      engine::Physics::Raycast(point + engine::Vec3Up * kGroundProbe, -engine::Vec3Up,
                               2 * kGroundProbe, engine::LayerMask::Of({kGroundLayer}));
  return hit ? Vec3(point.x, hit->point.y, point.z) : point;
}

// Walks the segments from the first corner. Within a segment the direction is the segment's
// unit vector (world forward for a segment too short to have one); past the last corner, the
// last corner and the last segment as it is (not normalised); with fewer than two corners,
// the first corner (or the origin) and world forward.
void TutorialWorldGuide::SamplePolyline(std::span<const Vec3> corners, float distance,
                                        Vec3& position, Vec3& direction) {
  float remaining = distance;
  for (size_t i = 1; i < corners.size(); ++i) {
    const Vec3 segment = corners[i] - corners[i - 1];
    const float length = glm::length(segment);
    if (remaining <= length) {
      direction = length <= 0.001f ? engine::Vec3Forward : segment / length;
      position = corners[i - 1] + direction * remaining;
      return;
    }
    remaining -= length;
  }
  if (corners.size() >= 2) {
    position = corners.back();
    direction = corners.back() - corners[corners.size() - 2];
  } else {
    position = corners.empty() ? Vec3(0.0f) : corners.front();
    direction = engine::Vec3Forward;
  }
}

}  // namespace Orvanta::Tutorial

ENGINE_REGISTER_COMPONENT(Orvanta::Tutorial::TutorialWorldGuide);
