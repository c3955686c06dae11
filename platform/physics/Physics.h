#pragma once
// Physics for game code: queries, ignore pairs and layers of the current world.
//
// Queries see every enabled, non-trigger collider on the mask's layers, at the pose it had when
// the frame began or the last fixed step ran (SyncTransforms brings moves made since). A ray
// does not see a collider that holds its origin. Results point at components valid for this
// frame. Without a current world every query finds nothing.

#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/Types.h"
#include "platform/physics/Collision.h"

namespace engine {

class Collider;
class GameObject;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr LayerMask kAllLayers{~uint32_t{0}};

  // The nearest hit within maxDistance (cut at 10 km).
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance = kInfinity,
                                           LayerMask mask = kAllLayers);
  // Every collider on the ray, nearest first; the nearest ones when there are more than fit.
  static int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask, std::span<RaycastHit> hits);
  // Colliders touching or inside the volume, into the caller's buffer without allocating;
  // stops when the buffer is full. Returns the number written.
  static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                        LayerMask mask, std::span<Collider*> results);
  static int OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                           std::span<Collider*> results);
  // The two never touch (both must have been active once); queries still see both.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static void SyncTransforms();  // pushes transform moves made since the frame began

  static int NameToLayer(std::string_view name);  // -1 when no layer has that name
  static const std::string& LayerToName(int layer);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // The object and all its descendants; colliders follow at the next sync.
  static void SetLayerRecursively(GameObject& root, int layer);
};

}  // namespace engine
