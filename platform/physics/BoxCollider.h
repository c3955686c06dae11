#pragma once
// A box centred at `center` in its object's space, `size` along each local axis.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("size", size);
  }

  const Vec3& Center() const { return center; }
  void SetCenter(const Vec3& value);
  const Vec3& Size() const { return size; }
  void SetSize(const Vec3& value);

  ColliderShape DescribeShape() const override { return BoxShape{center, size}; }

 private:
  Vec3 center{0.0f};
  Vec3 size{1.0f};
};

}  // namespace engine
