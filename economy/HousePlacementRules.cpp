/*
 * Decides whether a house may stand at a given centre and rotation, using downward rays, rectangle
 * geometry on the ground plane, an obstacle box query and the navigation mesh. Validate runs the
 * tests in sequence and returns at the first failure. The height taken from the ground rays feeds
 * the obstacle box and the mesh points, so the ground test has to come before both. The two
 * geometry functions keep no state and serve the campfire and neighbour tests. The collider buffer
 * is the only member, and its entries count only up to the number the latest query returned.
 */
#include "economy/HousePlacementRules.h"

#include <algorithm>
#include <cmath>

#include "economy/HouseInstance.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Quillmere::Recovered {
namespace {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

constexpr float kRayLift = 60;  // ground rays start this far above the centre
constexpr float kRayLength = 200;
constexpr float kVolumeLift = 0.15f;  // the obstacle box floats this far above the ground
constexpr float kVolumeShrink = 0.98f;
constexpr float kEntranceBeyondWall = 0.8f;

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

// All samples start from the centre's height, not their own: the ray runs from 60 above centerY to
// 140 below it.
std::optional<engine::RaycastHit> GroundHit(const Vec3& point, float centerY,
                                            engine::LayerMask mask) {
  return engine::Physics::Raycast(Vec3(point.x, centerY + kRayLift, point.z), Vec3(0, -1, 0),
                                  kRayLength, mask);
}

// The half width of a turned rectangle seen along the axis.
float ProjectedRadius(const Vec3& axisX, const Vec3& axisZ, Vec2 half, const Vec3& along) {
  // For half sizes 3 and 2 seen along a diagonal at 45 degrees, this gives 3 * 0.707 + 2 * 0.707,
  // about 3.54.
  return std::abs(half.x * glm::dot(axisX, along)) + std::abs(half.y * glm::dot(axisZ, along));
}

}  // namespace

bool HousePlacementRules::FootprintsOverlap(const Vec3& centerA, const engine::Quat& rotationA,
                                            Vec2 halfA, const Vec3& centerB,
                                            const engine::Quat& rotationB, Vec2 halfB) {
  const Vec3 xA = Flat(math::Rotate(rotationA, Vec3(1, 0, 0)));
  const Vec3 zA = Flat(math::Rotate(rotationA, Vec3(0, 0, 1)));
  const Vec3 xB = Flat(math::Rotate(rotationB, Vec3(1, 0, 0)));
  const Vec3 zB = Flat(math::Rotate(rotationB, Vec3(0, 0, 1)));
  const Vec3 between = Flat(centerB - centerA);
  // Opposite edges are parallel, so two directions per rectangle are enough. One axis with a gap
  // proves the rectangles apart; overlap needs all four to fail.
  for (const Vec3& axis : {xA, zA, xB, zB}) {
    const float apart = std::abs(glm::dot(between, axis));
    if (apart > ProjectedRadius(xA, zA, halfA, axis) + ProjectedRadius(xB, zB, halfB, axis))
      return false;
  }
  return true;
}

float HousePlacementRules::DistanceToFootprint(const Vec3& point, const Vec3& center,
                                               const engine::Quat& rotation, Vec2 half) {
  // In the rectangle's own frame the walls lie along the axes. With half sizes 3 and 2, a local
  // point at x 6, z 6 is 3 and 4 outside, so the distance is 5.
  const Vec3 local = math::Rotate(math::Inverse(rotation), point - center);
  const float dx = std::max(std::abs(local.x) - half.x, 0.0f);
  const float dz = std::max(std::abs(local.z) - half.y, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

bool HousePlacementRules::Validate(const Surroundings& around, const Vec3& center,
                                   const engine::Quat& rotation, HouseInstance& house,
                                   float& groundY, const char*& reason) {
  // Gives the caller a usable height even when a test fails before the ground is known.
  groundY = center.y;
  reason = "";
  // The config is read without a null check, so the caller must supply one.
  const HouseConfig& c = *around.config;
  const Vec2 half = house.HalfExtents();
  const auto fail = [&reason](const char* why) {
    reason = why;
    return false;
  };

  // 1. Home distance.
  if (const engine::Transform* home = around.homeAnchor) {
    const Vec3 offset = Flat(center - home->Position());
    if (glm::length(offset) > c.maxHomeDistance) {
      // This failure returns before the five samples, so one ray still puts the ghost on the
      // ground; on a miss the centre's height stays.
      if (const auto hit = GroundHit(center, center.y, c.groundMask)) groundY = hit->point.y;
      return fail(kTooFar);
    }
  }

  // 2. Ground under the centre and the four corners.
  const Vec3 samples[5] = {
      center,
      center + math::Rotate(rotation, Vec3(half.x, 0, -half.y)),
      center + math::Rotate(rotation, Vec3(-half.x, 0, -half.y)),
      center + math::Rotate(rotation, Vec3(half.x, 0, half.y)),
      center + math::Rotate(rotation, Vec3(-half.x, 0, half.y)),
  };
  float heights[5];
  Vec3 centerNormal(0.0f);
  for (int i = 0; i < 5; ++i) {
    const auto hit = GroundHit(samples[i], center.y, c.groundMask);
    if (!hit) return fail(kNoGround);
    heights[i] = hit->point.y;
    if (i == 0) centerNormal = hit->normal;
  }
  const auto [lowest, highest] = std::minmax_element(std::begin(heights), std::end(heights));
  // With the lowest sample no corner is left hanging; higher ground cuts into the house instead,
  // by no more than rule 4 allows.
  groundY = *lowest;

  // 3. Slope under the centre.
  const float slope = glm::length(centerNormal) > 0 ? math::Angle(centerNormal, engine::Vec3Up) : 0;
  if (slope > c.maxSlopeDegrees) return fail(kTooSteep);

  // 4. Unevenness across the footprint.
  if (*highest - *lowest > c.maxHeightDifference) return fail(kTooUneven);

  // 5. Campfire clearance from the walls.
  if (const engine::Transform* fire = around.campfire)
    if (DistanceToFootprint(fire->Position(), center, rotation, half) < c.campfireClearance)
      return fail(kNearFire);

  // 6. Other houses, each footprint grown by half the spacing.
  const Vec2 grow(c.houseSpacing * 0.5f);
  for (const auto& ref : around.placed) {
    HouseInstance* other = ref.Get();
    // A house must not block itself if it is in the list.
    if (!other || other == &house) continue;
    const engine::Transform& t = other->GetTransform();
    if (FootprintsOverlap(center, rotation, half + grow, t.Position(), t.Rotation(),
                          other->HalfExtents() + grow))
      return fail(kNearHouse);
  }

  // 7. Obstacles of the blocking layers inside the house's volume.
  const Vec3 volumeCenter(center.x, groundY + c.wallHeight * 0.5f + kVolumeLift, center.z);
  const Vec3 volumeHalf(half.x * kVolumeShrink, c.wallHeight * 0.5f, half.y * kVolumeShrink);
  const int found =
      engine::Physics::OverlapBox(volumeCenter, volumeHalf, rotation, c.blockingMask, overlap);
  for (int i = 0; i < found; ++i)
    if (const engine::Collider* collider = overlap[size_t(i)]; collider && !house.Owns(*collider))
      return fail(kInTheWay);

  // 8. The centre and the entrance on the navigation mesh.
  if (c.requireNavMesh) {
    const Vec3 centerPoint(center.x, groundY, center.z);
    const engine::Transform* door = house.Entrance();
    // Without an entrance the door is taken 0.8 beyond the wall on the local +z side: a half depth
    // of 2 gives 2.8.
    const float doorDistance = door ? door->LocalPosition().z : half.y + kEntranceBeyondWall;
    const Vec3 doorPoint = centerPoint + math::Rotate(rotation, Vec3(0, 0, doorDistance));
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(centerPoint, hit, c.navMeshSampleRadius,
                                         engine::NavMesh::AllAreas) ||
        !engine::NavMesh::SamplePosition(doorPoint, hit, c.navMeshSampleRadius,
                                         engine::NavMesh::AllAreas))
      return fail(kUnreachable);
  }
  return true;
}

}  // namespace Quillmere::Recovered
