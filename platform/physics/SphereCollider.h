#pragma once
// A sphere centred at `center` in its object's space; the largest axis of the object's scale
// scales its radius.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("radius", radius);
  }

  const Vec3& Center() const { return center; }
  void SetCenter(const Vec3& value);
  float Radius() const { return radius; }
  void SetRadius(float value);

  ColliderShape DescribeShape() const override { return SphereShape{center, radius}; }

 private:
  Vec3 center{0.0f};
  float radius = 0.5f;
};

}  // namespace engine
