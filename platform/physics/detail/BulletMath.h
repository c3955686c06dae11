/*
 * Overloads copy component by component, with no scaling or change of axes; only the argument
 * order differs between the libraries.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's (both float).

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Types.h"

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 ToVec3(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
// Quat takes w first, Bullet takes it last: Bullet's identity (0, 0, 0, 1) becomes Quat(1, 0, 0,
// 0).
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::detail
