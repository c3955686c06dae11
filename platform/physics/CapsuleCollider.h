#pragma once
// A capsule centred at `center`, `height` end to end (caps included) along the local axis
// `direction` (0 x, 1 y, 2 z).

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
  }

  const Vec3& Center() const { return center; }
  void SetCenter(const Vec3& value);
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  int Direction() const { return direction; }
  void SetDirection(int axis);  // clamped to 0..2

  ColliderShape DescribeShape() const override {
    return CapsuleShape{center, radius, height, direction};
  }

 private:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int32_t direction = 1;
};

}  // namespace engine
