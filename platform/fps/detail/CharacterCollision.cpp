/*
 * Moves an upright round body among colliders by sideways pushes alone; the height of the feet is
 * never changed here. MoveCharacter cuts a move into short steps and runs PushOut after each one.
 * PushOut asks physics for the colliders near the body, then PushFrom picks the calculation by
 * collider type: capsules and spheres are handled as a segment with a radius, boxes in their own
 * frame, the rest by their world bounds. Each push is applied at once, so the next collider is
 * tested against the corrected position.
 */
#include "platform/fps/detail/CharacterCollision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace engine::detail {
namespace {

constexpr int kMaxOverlaps = 16;
constexpr int kPushPasses = 3;
// Extra distance added to a push so that shapes just separated do not count as touching in the
// next test.
constexpr float kSkin = 0.001f;

Vec3 Horizontal(const Vec3& v) {
  return {v.x, 0.0f, v.z};
}

// The body's column at the feet: the vertical segment its round cross-section sweeps.
struct Column {
  Vec3 bottom;
  Vec3 top;
};

Column ColumnAt(const Vec3& feet, const CharacterShape& shape) {
  // With feet at y 0 and the default shape the segment runs from 0.4 to 1.8. A step height above
  // the body height shrinks it to a point at the top instead of turning it upside down.
  const float bottom = feet.y + std::min(shape.stepHeight, shape.height);
  return {Vec3(feet.x, bottom, feet.z), Vec3(feet.x, std::max(bottom, feet.y + shape.height), feet.z)};
}

// Closest points of segments p0-p1 and q0-q1.
void ClosestPoints(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3& onP,
                   Vec3& onQ) {
  const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  // Squared lengths up to 1e-8 count as points, which keeps the divisions below away from zero. A
  // sphere arrives here as such a segment.
  if (a <= 1e-8f && e <= 1e-8f) {
    s = t = 0;
  } else if (a <= 1e-8f) {
    t = math::Clamp01(f / e);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 1e-8f) {
      s = math::Clamp01(-c / a);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // A denominator near zero means parallel segments, as with an upright capsule beside the
      // column; s then starts at 0 and t is fitted to it.
      s = denom > 1e-8f ? math::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves its segment it is clamped and s is solved again for that end, since the
      // earlier s belonged to the unclamped point.
      if (t < 0) {
        t = 0;
        s = math::Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = math::Clamp01((b - c) / a);
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
}

// Sideways push that separates the column from a round shape (a segment with a radius).
Vec3 PushFromSegment(const Column& column, float radius, const Vec3& a, const Vec3& b,
                     float shapeRadius, const Vec3& away) {
  Vec3 onColumn, onShape;
  ClosestPoints(column.bottom, column.top, a, b, onColumn, onShape);
  const Vec3 between = onColumn - onShape;
  const float reach = radius + shapeRadius;
  if (glm::dot(between, between) >= reach * reach) return Vec3(0.0f);
  // Only sideways: how far the column's axis must move for the round cross-sections to part at
  // this height.
  const float dy = between.y;
  // With reach 0.5 and a height difference of 0.3 the axes must be 0.4 apart; if they are 0.1
  // apart now, the push is 0.3 plus the skin.
  const float sideways = std::sqrt(std::max(reach * reach - dy * dy, 0.0f));
  const Vec3 flat = Horizontal(between);
  const float length = glm::length(flat);
  const Vec3 direction = length > 1e-5f ? flat / length : away;
  return direction * (sideways - length + kSkin);
}

Vec3 PushFromCapsule(const Column& column, float radius, const CapsuleCollider& capsule,
                     const Vec3& away) {
  const Transform& t = capsule.GetTransform();
  const Vec3 s = glm::abs(t.LossyScale());
  const int axis = std::clamp(capsule.Direction(), 0, 2);
  const float shapeRadius = std::abs(capsule.Radius()) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // Height counts the round caps: height 2 and radius 0.5 at scale 1 leave 0.5 on either side of
  // the centre. A capsule shorter than its caps becomes a sphere.
  const float half = std::max(0.0f, std::abs(capsule.Height()) * s[axis] * 0.5f - shapeRadius);
  Vec3 localAxis(0.0f);
  localAxis[axis] = 1.0f;
  const Vec3 centre = t.TransformPoint(capsule.Center());
  const Vec3 along = t.Rotation() * localAxis * half;
  return PushFromSegment(column, radius, centre - along, centre + along, shapeRadius, away);
}

Vec3 PushFromSphere(const Column& column, float radius, const SphereCollider& sphere,
                    const Vec3& away) {
  const Transform& t = sphere.GetTransform();
  const Vec3 s = glm::abs(t.LossyScale());
  const float shapeRadius = std::abs(sphere.Radius()) * std::max({s.x, s.y, s.z});
  const Vec3 centre = t.TransformPoint(sphere.Center());
  return PushFromSegment(column, radius, centre, centre, shapeRadius, away);
}

// A box in its own frame: the column point at the box's height, clamped into the box.
Vec3 PushFromOrientedBox(const Column& column, float radius, const Mat4& boxToWorld,
                         const Vec3& boxCentre, const Vec3& half) {
  const Mat4 worldToBox = glm::inverse(boxToWorld);
  const Vec3 worldCentre = Vec3(boxToWorld * Vec4(boxCentre, 1.0f));
  const float y = math::Clamp(worldCentre.y, column.bottom.y, column.top.y);
  const Vec3 axisPoint(column.bottom.x, y, column.bottom.z);
  // `local` and `half` are in the box's unscaled units; distances are measured only after
  // transforming back to the world, where the radius applies.
  const Vec3 local = Vec3(worldToBox * Vec4(axisPoint, 1.0f)) - boxCentre;
  const Vec3 clamped = glm::clamp(local, -half, half);
  const Vec3 closest = Vec3(boxToWorld * Vec4(boxCentre + clamped, 1.0f));
  const Vec3 flat = Horizontal(axisPoint - closest);
  const float length = glm::length(flat);
  if (std::abs(local.y) > half.y + kSkin) return Vec3(0.0f);  // above or below it
  const bool inside = std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
  if (!inside) {
    if (length >= radius || length <= 1e-6f) return Vec3(0.0f);
    return flat / length * (radius - length + kSkin);
  }
  // The axis is inside the box: leave by the nearer of its side faces.
  Vec3 best(0.0f);
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int side = 0; side < 3; side += 2) {  // x and z faces; top and bottom are the ground's
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 face = local;
      face[side] = sign * half[side];
      const Vec3 worldFace = Vec3(boxToWorld * Vec4(boxCentre + face, 1.0f));
      const Vec3 step = Horizontal(worldFace - axisPoint);
      const float distance = glm::length(step);
      if (distance < bestDistance && distance > 1e-6f) {
        bestDistance = distance;
        // From 0.1 inside the face the push is 0.1 out to it, then the radius 0.35 and the skin:
        // 0.451.
        best = step / distance * (distance + radius + kSkin);
      }
    }
  }
  return best;
}

Vec3 PushFrom(const Column& column, float radius, const Collider& collider, const Vec3& away) {
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
    return PushFromCapsule(column, radius, *capsule, away);
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
    return PushFromSphere(column, radius, *sphere, away);
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
    return PushFromOrientedBox(column, radius, box->GetTransform().LocalToWorldMatrix(),
                               box->Center(), glm::abs(box->Size()) * 0.5f);
  // Anything else stands in by its world bounds.
  const Aabb bounds = collider.Bounds();
  return PushFromOrientedBox(column, radius, Mat4(1.0f), bounds.Center(), bounds.Extents());
}

bool IsSelf(const Collider& collider, const Transform& self) {
  return collider.GetTransform().IsChildOf(self);
}

}  // namespace

Vec3 PushOut(const Vec3& feet, const CharacterShape& shape, LayerMask blocking,
             const Transform& self, const Vec3& away) {
  Vec3 result = feet;
  const Vec3 fallback = glm::dot(Horizontal(away), Horizontal(away)) > 1e-8f
                            ? glm::normalize(Horizontal(away))
                            : Vec3Right;
  std::array<Collider*, kMaxOverlaps> found{};
  // Leaving one collider can land the body in another, so the query is repeated, up to three
  // times, until a pass moves nothing.
  for (int pass = 0; pass < kPushPasses; ++pass) {
    const Column column = ColumnAt(result, shape);
    const Vec3 centre = (column.bottom + column.top) * 0.5f;
    // The query box encloses the round column, so it may return colliders that touch only its
    // corners; PushFrom gives those a zero push.
    const Vec3 halfExtents(shape.radius, std::max((column.top.y - column.bottom.y) * 0.5f, kSkin),
                           shape.radius);
    const int count = Physics::OverlapBox(centre, halfExtents, Quat(1, 0, 0, 0), blocking, found);
    bool moved = false;
    for (int i = 0; i < count; ++i) {
      if (IsSelf(*found[size_t(i)], self)) continue;
      const Vec3 push = PushFrom(ColumnAt(result, shape), shape.radius, *found[size_t(i)], fallback);
      if (glm::dot(push, push) > 0.0f) {
        result += push;
        moved = true;
      }
    }
    if (!moved) break;
  }
  return result;
}

Vec3 MoveCharacter(const Vec3& feet, const Vec3& move, const CharacterShape& shape,
                   LayerMask blocking, const Transform& self) {
  const Vec3 flat = Horizontal(move);
  const float length = glm::length(flat);
  // Also catches NaN. A body that does not move is returned as it stands, without a push; call
  // PushOut for that.
  if (!(length > 0.0f)) return feet;
  const float stretch = std::max(shape.radius * 0.5f, 0.01f);
  // Radius 0.35 gives stretches of 0.175, so a move of 0.5 takes 3 steps of about 0.167.
  const int steps = std::clamp(int(std::ceil(length / stretch)), 1, 64);
  const Vec3 step = flat / float(steps);
  Vec3 result = feet;
  // The way back along the step is the fallback direction, so a body that lands on a round shape's
  // centre line returns to the side it came from.
  for (int i = 0; i < steps; ++i) result = PushOut(result + step, shape, blocking, self, -step);
  return result;
}

}  // namespace engine::detail
