#pragma once
// Leads the player to the tutorial's objective in the world, on scaled time (it stands still
// while the game is paused). Path mode: a row of pooled arrows on the ground along a
// navigation-mesh path from the player to the target, bobbing in a travelling wave, with a
// spinning marker over the target. Pointer mode: no arrows, the marker just above the top of the
// target's visible model. A new target that is no wood piece starts the camera's guided look.
//
// Path queries run at most once per refreshInterval and on target changes; the arrows are made
// once at creation and then only moved and switched on or off.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "actions/TreeCuttable.h"
#include "actions/WoodCarryController.h"
#include "actions/WoodPickupPiece.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/scenefx/MeshVisual.h"
#include "tutorial/GuidedCameraLook.h"

namespace Orvanta::Tutorial {

class TutorialWorldGuide final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("player", player);
    v("arrowPrefab", arrowPrefab);
    v("targetMarker", targetMarker);
    v("autoWoodFlow", autoWoodFlow);
    v("trees", trees);
    v("woodCarry", woodCarry);
    v("campfire", campfire);
    v("playerLook", playerLook);
    v("lookAtNewTarget", lookAtNewTarget);
    v("lookDuration", lookDuration);
    v("lookSmoothTime", lookSmoothTime);
    v("lookMaxDegreesPerSecond", lookMaxDegreesPerSecond);
    v("arrowPoolSize", arrowPoolSize);
    v("arrowSpacing", arrowSpacing);
    v("groundOffset", groundOffset);
    v("refreshInterval", refreshInterval);
    v("navMeshAreaMask", navMeshAreaMask);
    v("arrowEulerOffset", arrowEulerOffset);
    v("treeApproachDistance", treeApproachDistance);
    v("treePathOffset", treePathOffset);
    v("bobHeight", bobHeight);
    v("bobSpeed", bobSpeed);
    v("targetMarkerHeight", targetMarkerHeight);
    v("targetMarkerSpinSpeed", targetMarkerSpinSpeed);
    v("pointerGap", pointerGap);
    v("pointerFallbackHeight", pointerFallbackHeight);
    v("target", target);
    v("nextRefresh", nextRefresh);
    v("currentTree", currentTree);
    v("pickupGoal", pickupGoal);
    v("pointerOnly", pointerOnly);
    v("lookOnPoint", lookOnPoint);
  }
  template <class O>
  void Operations(O& o) {
    o("Show", [this](engine::Transform* newTarget) { Show(newTarget); });
    o("Point", [this](engine::Transform* newTarget, bool lookAt) { Point(newTarget, lookAt); });
    o("FollowWoodFlow", [this](TreeCuttable* preferredTree, int piecesToCollect, bool pointer) {
      FollowWoodFlow(preferredTree, piecesToCollect, pointer);
    });
    o("Hide", [this] { Hide(); });
  }

  void Show(engine::Transform* newTarget);                // path mode; wood flow off
  void Point(engine::Transform* newTarget, bool lookAt);  // pointer mode; wood flow off
  void Hide();                                            // no target; wood flow off
  // The guide picks its own targets along the wood chain: the tree to chop (`preferredTree`
  // when it still has wood to give), its pieces until `piecesToCollect` are carried, then the
  // campfire.
  using TreeCuttable = Quillmere::Recovered::TreeCuttable;
  using WoodPickupPiece = Quillmere::Recovered::WoodPickupPiece;
  void FollowWoodFlow(TreeCuttable* preferredTree, int piecesToCollect, bool pointer);

  engine::Transform* Target() const { return target.Get(); }
  bool FollowsWoodFlow() const { return autoWoodFlow; }
  bool PointerOnly() const { return pointerOnly; }
  int ArrowCount() const { return int(arrows.size()); }
  int ActiveArrowCount() const { return activeArrows; }
  engine::Transform* Arrow(int index) const;
  engine::Vec3 ArrowRestingPosition(int index) const;  // on the path, before the bob
  engine::Vec3 MarkerAnchor() const;                   // where the marker hovers before its bob

  // The point `distance` along the corners and the direction there (see the .cpp).
  static void SamplePolyline(std::span<const engine::Vec3> corners, float distance,
                             engine::Vec3& position, engine::Vec3& direction);

  engine::Ref<engine::Transform> player;
  std::string arrowPrefab;  // prefab of one ground arrow, copied into the pool
  engine::Ref<engine::Transform> targetMarker;
  bool autoWoodFlow = true;                      // the guide picks its own wood-flow targets
  std::vector<engine::Ref<TreeCuttable>> trees;  // the trees of the wood flow
  engine::Ref<Quillmere::Recovered::WoodCarryController> woodCarry;
  engine::Ref<engine::Transform> campfire;
  engine::Ref<GuidedCameraLook> playerLook;
  bool lookAtNewTarget = true;
  float lookDuration = 1.8f;            // seconds, at least 0.1
  float lookSmoothTime = 0.35f;         // seconds, at least 0.05
  float lookMaxDegreesPerSecond = 180;  // at least 1
  int32_t arrowPoolSize = 16;           // 3..40
  float arrowSpacing = 1.4f;            // metres along the path, at least 0.25
  float groundOffset = 0.16f;           // metres above the path
  float refreshInterval = 0.2f;         // seconds, at least 0.05
  int32_t navMeshAreaMask = -1;         // all areas
  engine::Vec3 arrowEulerOffset{0.0f};  // degrees: fits the arrow model to its travel
  float treeApproachDistance = 1.4f;    // a path to a tree ends this far short of it
  engine::Vec3 treePathOffset{0.0f};    // added to a tree's position before planning
  float bobHeight = 0.08f;              // metres; the marker bobs twice as high
  float bobSpeed = 4;                   // radians per second
  float targetMarkerHeight = 2.4f;      // metres above the target in path mode
  float targetMarkerSpinSpeed = 100;    // degrees per second about the world vertical
  float pointerGap = 0.35f;             // metres above the top of the target's model
  float pointerFallbackHeight = 1;      // metres above a target without a visible model

 private:
  void Awake() override;
  void Start() override;
  void Update() override;

  void ClampSettings();
  void BuildArrowPool();
  void SetTarget(engine::Transform* newTarget);
  void SetMode(bool pointer, bool look);
  void RefreshWoodTarget();
  void RebuildPath();
  void CacheRenderers();
  void DeactivateArrows();
  void SetMarkerShown(bool shown);
  std::span<const engine::Vec3> PathCorners(const engine::Vec3& start, const engine::Vec3& end);
  engine::Vec3 OnGround(const engine::Vec3& point) const;
  void CollectPieces();
  WoodPickupPiece* FindNearestPiece(const TreeCuttable* source) const;
  TreeCuttable* FindNearestTree() const;
  bool HasPieces(const TreeCuttable& tree) const;
  bool TargetIsPickablePiece() const;
  static bool IsWoodPiece(const engine::Transform& t);
  static bool IsTree(const engine::Transform& t);

  // The pieces under each listed tree, found at creation (a falling tree throws them out of
  // its hierarchy).
  struct TreePieces {
    engine::Ref<TreeCuttable> tree;
    std::vector<engine::Ref<WoodPickupPiece>> pieces;
  };

  std::vector<engine::Ref<engine::Transform>> arrows;  // the pool, in creation order
  std::vector<engine::Vec3> basePositions;             // each arrow's rest on the path
  std::vector<engine::Ref<engine::MeshVisual>> targetRenderers;
  std::vector<TreePieces> piecesByTree;
  std::vector<engine::Ref<WoodPickupPiece>> allPieces;
  engine::Ref<TreeCuttable> currentTree;
  engine::NavMeshPath path;  // reused by every query
  std::array<engine::Vec3, 2> straightLine{};
  engine::Ref<engine::Transform> target;
  int activeArrows = 0;
  float nextRefresh = 0;  // scaled seconds
  int32_t pickupGoal = 0;
  bool pointerOnly = false;
  bool lookOnPoint = true;
};

}  // namespace Orvanta::Tutorial
