/*
 * Keeps the object hierarchy and turns local poses into world poses on demand. Setters write only
 * local values and mark the subtree stale; the first world read afterwards refreshes the parent
 * chain from the top down and caches the result. World-space setters convert through the parent
 * and end in the local setters, so local values stay the single source of truth. Point and matrix
 * conversions walk the chain directly and do not touch the cache.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/math/MathUtil.h"

namespace engine {

std::string Transform::DebugName() const {
  return owner->Name() + " (Transform)";
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

int Transform::SiblingIndex() const {
  // Without a parent, the siblings are the scene's root list. A transform found in neither list
  // reports 0, the same as a first sibling.
  const auto& list = parent ? parent->children : owner->SceneRoots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent ? parent->children : owner->SceneRoots();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts positions after the removal. Moving A to 2 in [A, B, C, D] first leaves [B,
  // C, D], then gives [B, C, A, D]. Negative values go to the front and large ones to the end.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // Relies on the clamp in SetSiblingIndex to become the end of the list.
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::FindChild(std::string_view name) const {
  for (Transform* c : children)
    if (c->owner->Name() == name) return c;
  return nullptr;
}

Transform* Transform::FindDescendant(std::string_view name) const {
  for (Transform* c : children) {
    if (c->owner->Name() == name) return c;
    if (Transform* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

void Transform::DetachFromParent() {
  if (!parent) return;
  std::erase(parent->children, this);
  parent = nullptr;
  MarkWorldPoseStale();
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent) return;
  // A cycle would make the hierarchy unreachable from any root.
  if (newParent && newParent->IsChildOf(*this)) {
    assert(false && "SetParent would create a cycle");
    return;
  }
  // Read the world pose before anything changes; once the parent is replaced, the old chain can no
  // longer supply it.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  // Runs while the old parent is still linked; its counterpart at the end runs once the new parent
  // and the final local pose are in place.
  owner->BeforeParentChange();
  DetachFromParent();
  parent = newParent;
  if (parent) parent->children.push_back(this);
  // DetachFromParent returns early for a root, so without this a former root would keep the pose
  // it cached before gaining a parent.
  MarkWorldPoseStale();
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
    // The new local scale is the old world scale divided by the new parent's: 6 under a parent of
    // 2 becomes 3. On an axis where the parent's scale is practically zero no quotient fits, so
    // the world value is stored as it is.
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
    SetLocalScale(
        {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  owner->AfterParentChange();
}

void Transform::MarkSubtreeStale() {
  worldPoseStale = true;
  for (Transform* child : children) child->MarkWorldPoseStale();
}

void Transform::RefreshWorldPose() const {
  if (!worldPoseStale) return;
  // The same arithmetic as walking the chain on every call, so cached and uncached poses agree
  // to the bit.
  if (parent) {
    // Refreshing the parent first also upholds the rule behind MarkWorldPoseStale: a transform
    // with a fresh pose has no stale ancestor. If that broke, marking would stop early and leave
    // outdated poses below.
    parent->RefreshWorldPose();
    worldPosition = parent->TransformPoint(localPosition);
    worldRotation = glm::normalize(parent->worldRotation * localRotation);
    // A per-axis product that ignores rotation, which is why the world scale is only approximate
    // under rotated non-uniform parents.
    worldScale = parent->worldScale * localScale;
  } else {
    worldPosition = localPosition;
    worldRotation = localRotation;
    worldScale = localScale;
  }
  worldPoseStale = false;
  ++worldPoseVersion;
}

// A write of the value already there is no change: everything under it keeps its pose.
void Transform::SetLocalPosition(const Vec3& p) {
  // Compares bits, not values: writing -0.0 over 0.0 counts as a change, and rewriting an
  // identical NaN does not.
  if (std::memcmp(&p, &localPosition, sizeof p) == 0) return;
  localPosition = p;
  MarkWorldPoseStale();
}

void Transform::SetLocalRotation(const Quat& q) {
  // Normalise before comparing, since the stored rotation is normalised; a scaled copy of the same
  // rotation can then count as unchanged.
  const Quat normalised = glm::normalize(q);
  if (std::memcmp(&normalised, &localRotation, sizeof normalised) == 0) return;
  localRotation = normalised;
  MarkWorldPoseStale();
}

void Transform::SetLocalScale(const Vec3& s) {
  if (std::memcmp(&s, &localScale, sizeof s) == 0) return;
  localScale = s;
  MarkWorldPoseStale();
}

Vec3 Transform::LocalEulerAngles() const {
  return math::EulerAngles(localRotation);
}
void Transform::SetLocalEulerAngles(const Vec3& d) {
  localRotation = math::Euler(d);
  MarkWorldPoseStale();
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  // Solves parentRotation * local = q for the local rotation.
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

Vec3 Transform::EulerAngles() const {
  return math::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vec3& d) {
  SetRotation(math::Euler(d));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::Forward() const {
  return Rotation() * Vec3Forward;
}
Vec3 Transform::Right() const {
  return Rotation() * Vec3Right;
}
Vec3 Transform::Up() const {
  return Rotation() * Vec3Up;
}

Mat4 Transform::LocalMatrix() const {
  // Translation * rotation * scale, so a point is scaled first and moved last, the same order as
  // in TransformPoint.
  Mat4 m = glm::translate(Mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorldMatrix() const {
  return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  // With scale 2, position 5 and no rotation, local 3 becomes 5 + 2 * 3 = 11 in the parent's
  // space, which the parent then converts further up.
  const Vec3 inParent = localPosition + localRotation * (localScale * local);
  return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes TransformPoint from the root down: 11 with position 5 and scale 2 gives (11 - 5) / 2 =
  // 3. An axis with practically zero scale has no inverse and yields 0.
  const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  const Vec3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
  auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
          safeDiv(unrotated.z, localScale.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
  return Rotation() * local;
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(Rotation()) * world;
}
Vec3 Transform::TransformVector(const Vec3& local) const {
  // Subtracting the transformed origin cancels the translation of the whole chain.
  return TransformPoint(local) - TransformPoint(Vec3(0.0f));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat delta = math::Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace)
    SetRotation(delta * Rotation());
  else
    SetLocalRotation(localRotation * delta);
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 dir = target - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the current rotation
  // stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, up));
}

}  // namespace engine
