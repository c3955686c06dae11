#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// Children keep their sibling order. The world pose is derived from the parent chain when first
// asked for after a change and kept until this transform or one above it changes again.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace engine {

class GameObject;

class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner) : owner(&owner) {}

  GameObject& GetGameObject() const { return *owner; }
  std::string DebugName() const override;

  // Hierarchy
  Transform* Parent() const { return parent; }
  Transform& Root();
  // keepWorldPose: the object stays where it is in the world (local values are recomputed).
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  size_t ChildCount() const { return children.size(); }
  Transform* GetChild(size_t index) const {
    return index < children.size() ? children[index] : nullptr;
  }
  const std::vector<Transform*>& Children() const { return children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& ancestor) const;         // true for itself too
  Transform* FindChild(std::string_view name) const;       // direct child, exact name
  Transform* FindDescendant(std::string_view name) const;  // depth-first pre-order, exact name

  // Local pose
  const Vec3& LocalPosition() const { return localPosition; }
  const Quat& LocalRotation() const { return localRotation; }
  const Vec3& LocalScale() const { return localScale; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const;  // degrees, each in [0, 360)
  void SetLocalEulerAngles(const Vec3& degrees);

  // World pose (read inline: a cached pose is one branch away, read every frame by most things)
  Vec3 Position() const {
    if (worldPoseStale) RefreshWorldPose();
    return worldPosition;
  }
  void SetPosition(const Vec3& worldPosition);
  Quat Rotation() const {
    if (worldPoseStale) RefreshWorldPose();
    return worldRotation;
  }
  void SetRotation(const Quat& worldRotation);
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  // Approximate under rotated non-uniform parents, as in any engine.
  Vec3 LossyScale() const {
    if (worldPoseStale) RefreshWorldPose();
    return worldScale;
  }
  // Changes whenever the world pose may have changed (this transform's or a parent's local pose,
  // or the parent itself), so a mirror of the pose (physics) can skip what did not move.
  uint64_t WorldPoseVersion() const {
    if (worldPoseStale) RefreshWorldPose();
    return worldPoseVersion;
  }

  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;  // rotation only
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;  // rotation and scale

  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3Up);

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();
  // This transform and everything under it must derive their world pose again. A stale
  // transform's descendants are all stale, so the walk stops at one already stale.
  void MarkWorldPoseStale() {
    if (!worldPoseStale) MarkSubtreeStale();
  }
  void MarkSubtreeStale();
  void RefreshWorldPose() const;  // after the parent's, exactly as the parent chain gives it

  GameObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vec3 localPosition{0.0f};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1.0f};

  mutable bool worldPoseStale = true;
  mutable uint64_t worldPoseVersion = 0;
  mutable Vec3 worldPosition{0.0f};
  mutable Quat worldRotation{1, 0, 0, 0};
  mutable Vec3 worldScale{1.0f};
};

}  // namespace engine
