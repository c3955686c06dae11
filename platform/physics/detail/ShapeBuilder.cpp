/*
 * Turns collider descriptions into Bullet shapes, world bounds and point tests, all under the
 * owner's scale. Building, bounding and testing take box, sphere and capsule sizes from the same
 * scaling helpers, so the three agree on how large a collider is. BuildShape hands back the shape
 * with an offset that the caller still has to rotate and add to the owner's position, while
 * ShapeBounds applies the pose itself. Heightfields take their own branch, because their origin
 * follows from the range of their heights.
 */
#include "platform/physics/detail/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/detail/BulletMath.h"

namespace engine::detail {
namespace {

// Bullet misbehaves on degenerate shapes; a collider scaled to nothing keeps a speck of size.
constexpr float kMinDimension = 1e-4f;

struct ScaledCapsule {
  float radius;
  float halfSegment;  // half the distance between the two cap centres
  int axis;
};

// Sizes ignore the sign of the scale: a mirrored owner still needs positive extents.
Vec3 AbsScale(const Vec3& s) {
  return glm::abs(s);
}

Vec3 ScaledHalfExtents(const BoxShape& box, const Vec3& scale) {
  return glm::max(glm::abs(box.size) * AbsScale(scale) * 0.5f, Vec3(kMinDimension));
}

// A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 3, 2) becomes 1.5.
float ScaledRadius(const SphereShape& sphere, const Vec3& scale) {
  const Vec3 s = AbsScale(scale);
  return std::max(std::abs(sphere.radius) * std::max({s.x, s.y, s.z}), kMinDimension);
}

// The height includes both caps. Radius 0.5 and height 2 along y under scale (1, 3, 2) give radius
// 1, height 6 and half segment 3 - 1 = 2. A height below the diameter leaves a segment of 0, which
// is a sphere.
ScaledCapsule Scaled(const CapsuleShape& capsule, const Vec3& scale) {
  const Vec3 s = AbsScale(scale);
  const int axis = std::clamp(capsule.direction, 0, 2);
  // The two axes across the capsule; the modulo wraps them, so axis 2 looks at 0 and 1.
  const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float radius = std::max(std::abs(capsule.radius) * radial, kMinDimension);
  const float height = std::abs(capsule.height) * s[axis];
  return {radius, std::max(0.0f, height * 0.5f - radius), axis};
}

// Adds the field's vertical shift to offset, which the caller passes in as zero.
std::unique_ptr<btCollisionShape> MakeHeightfield(const HeightfieldShape& field, const Vec3& scale,
                                                  Vec3& offset) {
  assert(field.samplesX >= 2 && field.samplesZ >= 2 &&
         field.heights.size() == size_t(field.samplesX) * size_t(field.samplesZ));
  const auto [low, high] = std::minmax_element(field.heights.begin(), field.heights.end());
  // Bullet centres the field on the middle of its height range, so the object sits there.
  const float minHeight = *low;
  const float maxHeight = *high;
  // Bullet keeps the pointer to the heights and does not copy them, so the field's buffer must
  // outlive the shape and stay where it is. The 1 makes y the up axis.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(
      field.samplesX, field.samplesZ, field.heights.data(), minHeight, maxHeight, 1, false);
  const Vec3 s = AbsScale(scale);
  // N samples span N - 1 cells: a size of 100 with 51 samples gives cells of 2. Bullet's own grid
  // has a spacing of 1, so the cell size goes into the local scaling.
  const float cellX = std::max(field.size.x / float(field.samplesX - 1), kMinDimension);
  const float cellZ = std::max(field.size.y / float(field.samplesZ - 1), kMinDimension);
  shape->setLocalScaling(btVector3(cellX * s.x, std::max(s.y, kMinDimension), cellZ * s.z));
  // Heights from -2 to 6 under a y scale of 3 raise the object by 2 * 3 = 6, which puts each
  // sample back at its own scaled height.
  offset.y += (minHeight + maxHeight) * 0.5f * s.y;
  shape->buildAccelerator();  // coarse height bounds per chunk: long rays skip most cells
  return shape;
}

Aabb Around(const Vec3& centre, const Vec3& extents) {
  return {centre - extents, centre + extents};
}

// Extents of a local box after rotation: each world axis gathers the absolute projections.
Vec3 RotatedExtents(const Quat& rotation, const Vec3& halfExtents) {
  // GLM stores columns, so basis[axis] is where that local axis points in the world. A quarter
  // turn about y takes half extents (1, 2, 3) to (3, 2, 1).
  const Mat3 basis = glm::mat3_cast(rotation);
  Vec3 extents(0.0f);
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(basis[axis]) * halfExtents[axis];
  return extents;
}

}  // namespace

Aabb ShapeBounds(const ColliderShape& shape, const Vec3& position, const Quat& rotation,
                 const Vec3& lossyScale) {
  // A quaternion that is not of unit length would stretch the basis, and the bounds with it.
  const Quat q = glm::normalize(rotation);
  return std::visit(
      [&](const auto& s) -> Aabb {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, HeightfieldShape>) {
          const auto [low, high] = std::minmax_element(s.heights.begin(), s.heights.end());
          const Vec3 scale = AbsScale(lossyScale);
          // The iterators may be read only when there are heights; an empty field gets a flat box
          // at height 0.
          const float minHeight = s.heights.empty() ? 0.0f : *low;
          const float maxHeight = s.heights.empty() ? 0.0f : *high;
          const Vec3 half(s.size.x * 0.5f * scale.x, (maxHeight - minHeight) * 0.5f * scale.y,
                          s.size.y * 0.5f * scale.z);
          const Vec3 middle(0.0f, (minHeight + maxHeight) * 0.5f * scale.y, 0.0f);
          return Around(position + q * middle, RotatedExtents(q, half));
        } else {
          // The centre keeps the sign of the scale, unlike the sizes, so mirroring moves the
          // collider to the other side of its owner.
          const Vec3 centre = position + q * (s.center * lossyScale);
          if constexpr (std::is_same_v<T, BoxShape>) {
            return Around(centre, RotatedExtents(q, ScaledHalfExtents(s, lossyScale)));
          } else if constexpr (std::is_same_v<T, SphereShape>) {
            return Around(centre, Vec3(ScaledRadius(s, lossyScale)));
          } else {
            const ScaledCapsule c = Scaled(s, lossyScale);
            Vec3 segment(0.0f);
            segment[c.axis] = c.halfSegment;
            // Only the segment turns; the caps reach one radius in every direction, so that is
            // added after the rotation.
            return Around(centre, RotatedExtents(q, segment) + Vec3(c.radius));
          }
        }
      },
      shape);
}

// Half extents of 0.05 at the thinnest give a margin of 0.01; from 0.2 upwards Bullet's default of
// 0.04 applies.
float BoxMarginFor(const Vec3& halfExtents) {
  const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  return std::min(CONVEX_DISTANCE_MARGIN, smallest * 0.2f);
}

BuiltShape BuildShape(const ColliderShape& shape, const Vec3& lossyScale) {
  BuiltShape built;
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, BoxShape>) {
          const Vec3 half = ScaledHalfExtents(s, lossyScale);
          auto box = std::make_unique<btBoxShape>(ToBt(half));
          box->setMargin(BoxMarginFor(half));
          built.shape = std::move(box);
          built.offset = s.center * lossyScale;
        } else if constexpr (std::is_same_v<T, SphereShape>) {
          built.shape = std::make_unique<btSphereShape>(ScaledRadius(s, lossyScale));
          built.offset = s.center * lossyScale;
        } else if constexpr (std::is_same_v<T, CapsuleShape>) {
          const ScaledCapsule c = Scaled(s, lossyScale);
          // Bullet wants the full distance between the cap centres, without the caps.
          const float segment = c.halfSegment * 2.0f;
          if (c.axis == 0) {
            built.shape = std::make_unique<btCapsuleShapeX>(c.radius, segment);
          } else if (c.axis == 2) {
            built.shape = std::make_unique<btCapsuleShapeZ>(c.radius, segment);
          } else {
            built.shape = std::make_unique<btCapsuleShape>(c.radius, segment);
          }
          built.offset = s.center * lossyScale;
        } else {
          built.shape = MakeHeightfield(s, lossyScale, built.offset);
        }
      },
      shape);
  return built;
}

bool ShapeContains(const ColliderShape& shape, const Vec3& lossyScale, const Vec3& local) {
  return std::visit(
      [&](const auto& s) -> bool {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, BoxShape>) {
          const Vec3 half = ScaledHalfExtents(s, lossyScale);
          return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
                 std::abs(local.z) <= half.z;
        } else if constexpr (std::is_same_v<T, SphereShape>) {
          const float r = ScaledRadius(s, lossyScale);
          return glm::dot(local, local) <= r * r;
        } else if constexpr (std::is_same_v<T, CapsuleShape>) {
          const ScaledCapsule c = Scaled(s, lossyScale);
          Vec3 nearest(0.0f);
          // The closest point on the segment to the tested one; the capsule is all points within a
          // radius of it, surface included.
          nearest[c.axis] = std::clamp(local[c.axis], -c.halfSegment, c.halfSegment);
          const Vec3 d = local - nearest;
          return glm::dot(d, d) <= c.radius * c.radius;
        } else {
          return false;
        }
      },
      shape);
}

}  // namespace engine::detail
