#pragma once
// The house shop list and the placement rules of build mode.

#include <string_view>
#include <vector>

#include "core/HouseData.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class HouseConfig final : public engine::Record<HouseConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("houses", houses);
    v("rotationStep", rotationStep);
    v("ghostAheadDistance", ghostAheadDistance);
    v("ghostFollowSpeed", ghostFollowSpeed);
    v("maxHomeDistance", maxHomeDistance);
    v("campfireClearance", campfireClearance);
    v("houseSpacing", houseSpacing);
    v("groundMask", groundMask);
    v("blockingMask", blockingMask);
    v("maxSlopeDegrees", maxSlopeDegrees);
    v("maxHeightDifference", maxHeightDifference);
    v("wallHeight", wallHeight);
    v("requireNavMesh", requireNavMesh);
    v("navMeshSampleRadius", navMeshSampleRadius);
    v("validColor", validColor);
    v("invalidColor", invalidColor);
    v("houseMenuReach", houseMenuReach);
  }

  // The first house in list order whose id equals `id` exactly (case-sensitive); empty entries
  // are skipped. Nothing for an empty id or when no entry matches.
  const HouseData* Find(std::string_view id) const;

  std::vector<engine::AssetRef<HouseData>> houses;  // the shop, in card order
  float rotationStep = 45;                          // degrees per press of the rotate button
  float ghostAheadDistance = 2.5f;                  // player to the near edge of the ghost house
  float ghostFollowSpeed = 14;
  float maxHomeDistance = 30;   // house centre to home anchor, horizontal metres
  float campfireClearance = 3;  // campfire centre to a house wall
  float houseSpacing = 0.6f;    // kept free between two houses
  engine::LayerMask groundMask = engine::LayerMask::Of({8});  // Ground
  // Structures, the fire, trees and water.
  engine::LayerMask blockingMask = engine::LayerMask::Of({14, 16, 17, 19});
  float maxSlopeDegrees = 18;
  float maxHeightDifference = 0.8f;  // between the footprint corners
  float wallHeight = 2.6f;           // height of the overlap test volume
  bool requireNavMesh = true;        // centre and entrance on the navigation mesh
  float navMeshSampleRadius = 1.5f;
  engine::Color validColor{0.35f, 1, 0.45f, 0.38f};   // ghost tint
  engine::Color invalidColor{1, 0.25f, 0.2f, 0.42f};  // ghost tint
  float houseMenuReach = 7;  // how close the player must look at a placed house to open its menu
};

}  // namespace Quillmere
