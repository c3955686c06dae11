/*
 * Creates pooled tween nodes in a TweenSystem, stores on each what it should write and where it
 * should end, and hands back a handle built from the node's id. Value tweens pass through
 * MakeValue, with typed getters and setters wrapped so that the node deals in Vec4 alone.
 * Transform tweens pass through MakeForTransform, which records handles to the transform and its
 * game object. Value tweens live in the current world, transform tweens in the world of their own
 * object. No start value is read here; the node only notes whether one was given.
 */
#include "platform/tween/Tweens.h"

#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/detail/TweenNode.h"

namespace engine::tween {

using detail::Property;
using detail::TweenNode;

namespace {

// Returns null, after logging, when no world is current. MakeValue and NewSequence turn that into
// an empty handle, so a caller still gets an object back.
TweenSystem* CurrentSystem() {
  World* world = World::Current();
  if (!world) {
    Log::Error("Tweens need a world to run in");
    return nullptr;
  }
  return &world->GetSystem<TweenSystem>();
}

// Asks the kinds of object that know their world first, and falls back to the current world for
// any other kind. The result can therefore be null, and both callers check it.
World* WorldOf(const Object& object) {
  if (const auto* go = dynamic_cast<const GameObject*>(&object)) return &go->GetWorld();
  if (const auto* c = dynamic_cast<const Component*>(&object)) return &c->GetWorld();
  if (const auto* t = dynamic_cast<const Transform*>(&object))
    return &t->GetGameObject().GetWorld();
  return World::Current();
}

// `from` counts only when `hasFrom` is set; otherwise the caller passes zeros as a filler and the
// start is left to `getter`.
Tween MakeValue(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter,
                const Vec4& from, bool hasFrom, const Vec4& to, float duration) {
  TweenSystem* system = CurrentSystem();
  if (!system) return {};
  const TweenId id = system->Create(false, duration);
  // Dereferenced without a check because the id was created on the line before.
  TweenNode& n = *TweenSystem::Resolve(id);
  n.getter = std::move(getter);
  n.setter = std::move(setter);
  n.from = from;
  n.hasFrom = hasFrom;
  n.to = to;
  return Tween(id);
}

// Callers need both results: the node, to fill in the end value that suits the property, and the
// id, to build the Tween. The system comes from the transform's own world, so this works without a
// current world.
TweenNode& MakeForTransform(Transform& transform, Property property, float duration, TweenId& id) {
  TweenSystem& system = transform.GetGameObject().GetWorld().GetSystem<TweenSystem>();
  id = system.Create(false, duration);
  TweenNode& n = *TweenSystem::Resolve(id);
  n.property = property;
  n.transform = transform.GetHandle();
  // The target starts out as the same transform that gets written. The owner's handle is stored
  // beside it so that a lookup by game object can match as well.
  n.target = transform.GetHandle();
  n.targetObject = transform.GetGameObject().GetHandle();
  return n;
}

// The end fills x, y and z, and w stays 0. What the three numbers mean depends on `property`: a
// position, a scale, or an angle in z.
Tween MakeVector(Transform& transform, Property property, const Vec3& to, float duration) {
  TweenId id;
  MakeForTransform(transform, property, duration, id).to = Vec4(to, 0);
  return Tween(id);
}

// Quaternion ends have their own field, `toRotation`; the node's `to` is not set on this path.
Tween MakeRotation(Transform& transform, Property property, const Quat& to, float duration) {
  TweenId id;
  MakeForTransform(transform, property, duration, id).toRotation = to;
  return Tween(id);
}

// Here `to` holds the size of the swing, not a value to arrive at, since the motion ends where it
// began. `shape` carries elasticity for a punch and randomness in degrees for a shake, so the
// property decides how it is read.
Tween MakeOscillation(Transform& transform, Property property, const Vec3& amount, float duration,
                      int vibrato, float shape) {
  TweenId id;
  TweenNode& n = MakeForTransform(transform, property, duration, id);
  n.to = Vec4(amount, 0);
  n.vibrato = vibrato;
  n.shape = shape;
  n.ease = Ease::Linear;  // the swings shape the motion themselves
  n.easeParameter = 0;
  // Drawn once and kept, so a shake's directions stay the same however often it is evaluated.
  // Punches draw a seed too, although PunchOffset takes none, so creating one also advances the
  // shared random sequence.
  n.seed = static_cast<uint32_t>(Random::Range(0, std::numeric_limits<int>::max()));
  return Tween(id);
}

// The Pack overloads and the Unpack specialisations must mirror each other: a component written
// here is the one read back there. Unused components are zero.
Vec4 Pack(float v) {
  return {v, 0, 0, 0};
}
Vec4 Pack(const Vec2& v) {
  return {v, 0, 0};
}
Vec4 Pack(const Vec3& v) {
  return {v, 0};
}
// Colours need all four components, which is why Vec4 is the common carrier.
Vec4 Pack(const Color& c) {
  return c.ToVec4();
}

// Declared without a general body, so a value type lacking its own specialisation fails to build
// instead of being converted wrongly.
template <class T>
T Unpack(const Vec4& v);
template <>
float Unpack<float>(const Vec4& v) {
  return v.x;
}
template <>
Vec2 Unpack<Vec2>(const Vec4& v) {
  return Vec2(v);
}
template <>
Vec3 Unpack<Vec3>(const Vec4& v) {
  return Vec3(v);
}
template <>
Color Unpack<Color>(const Vec4& v) {
  return Color::FromVec4(v);
}

// Adapts a typed getter and setter to Vec4. A float end of 1 is stored as (1, 0, 0, 0), with
// `hasFrom` false so that the start is read later.
template <class T>
Tween ValueTo(std::function<T()> getter, std::function<void(T)> setter, const T& end,
              float duration) {
  std::function<Vec4()> read;
  // An empty function must stay empty. Wrapped in a lambda it would test as set and then throw
  // std::bad_function_call when called.
  if (getter) read = [g = std::move(getter)] { return Pack(g()); };
  std::function<void(const Vec4&)> write;
  if (setter) write = [s = std::move(setter)](const Vec4& v) { s(Unpack<T>(v)); };
  return MakeValue(std::move(read), std::move(write), Vec4(0.0f), false, Pack(end), duration);
}

// Both ends are known, so there is no getter. Going from 2 to 5 as floats stores (2, 0, 0, 0) and
// (5, 0, 0, 0), with `hasFrom` true.
template <class T>
Tween ValueFromTo(std::function<void(T)> setter, const T& from, const T& to, float duration) {
  std::function<void(const Vec4&)> write;
  if (setter) write = [s = std::move(setter)](const Vec4& v) { s(Unpack<T>(v)); };
  return MakeValue(nullptr, std::move(write), Pack(from), true, Pack(to), duration);
}

}  // namespace

// A sequence is a node from the same pool, created with the flag set and a duration of 0, as it
// has no steps yet. Without a current world the handle is empty.
Sequence NewSequence() {
  TweenSystem* system = CurrentSystem();
  return system ? Sequence(system->Create(true, 0)) : Sequence();
}

// Needs no current world, so it also suits code that works on a world it was handed.
Sequence NewSequence(World& world) {
  return Sequence(world.GetSystem<TweenSystem>().Create(true, 0));
}

Tween To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  return ValueTo<float>(std::move(g), std::move(s), end, duration);
}
Tween To(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float duration) {
  return ValueTo<Vec2>(std::move(g), std::move(s), end, duration);
}
Tween To(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float duration) {
  return ValueTo<Vec3>(std::move(g), std::move(s), end, duration);
}
Tween To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return ValueTo<Color>(std::move(g), std::move(s), end, duration);
}

Tween FromTo(std::function<void(float)> s, float from, float to, float duration) {
  return ValueFromTo<float>(std::move(s), from, to, duration);
}
Tween FromTo(std::function<void(Vec2)> s, Vec2 from, Vec2 to, float duration) {
  return ValueFromTo<Vec2>(std::move(s), from, to, duration);
}
Tween FromTo(std::function<void(Vec3)> s, Vec3 from, Vec3 to, float duration) {
  return ValueFromTo<Vec3>(std::move(s), from, to, duration);
}
Tween FromTo(std::function<void(Color)> s, Color from, Color to, float duration) {
  return ValueFromTo<Color>(std::move(s), from, to, duration);
}

Tween LocalMove(Transform& t, const Vec3& to, float duration) {
  return MakeVector(t, Property::LocalPosition, to, duration);
}
Tween Move(Transform& t, const Vec3& worldTo, float duration) {
  return MakeVector(t, Property::Position, worldTo, duration);
}
Tween Scale(Transform& t, const Vec3& to, float duration) {
  return MakeVector(t, Property::LocalScale, to, duration);
}
// One factor is spread over the axes: 2 becomes (2, 2, 2).
Tween Scale(Transform& t, float uniform, float duration) {
  return MakeVector(t, Property::LocalScale, Vec3(uniform), duration);
}
Tween LocalRotate(Transform& t, const Quat& to, float duration) {
  return MakeRotation(t, Property::LocalRotation, to, duration);
}
Tween Rotate(Transform& t, const Quat& worldTo, float duration) {
  return MakeRotation(t, Property::Rotation, worldTo, duration);
}
// Takes the vector path, not the quaternion one, because the end is a plain angle in degrees,
// carried in z. A quaternion end would fix the other two axes as well.
Tween LocalRotateZ(Transform& t, float degrees, float duration) {
  return MakeVector(t, Property::LocalEulerZ, Vec3(0, 0, degrees), duration);
}

// The punch functions differ only in the property they pass; elasticity travels in the node's
// `shape`.
Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                    float elasticity) {
  return MakeOscillation(t, Property::PunchPosition, punch, duration, vibrato, elasticity);
}
Tween PunchRotation(Transform& t, const Vec3& punchDegrees, float duration, int vibrato,
                    float elasticity) {
  return MakeOscillation(t, Property::PunchRotation, punchDegrees, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return MakeOscillation(t, Property::PunchScale, punch, duration, vibrato, elasticity);
}

// The shakes put `randomness`, in degrees, into the same `shape` slot that punches use for
// elasticity. Both are floats, so the compiler won't notice a property paired with the wrong one.
Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                    float randomness) {
  return MakeOscillation(t, Property::ShakePosition, strength, duration, vibrato, randomness);
}
Tween ShakeRotation(Transform& t, float duration, const Vec3& strengthDegrees, int vibrato,
                    float randomness) {
  return MakeOscillation(t, Property::ShakeRotation, strengthDegrees, duration, vibrato,
                         randomness);
}
Tween ShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato,
                 float randomness) {
  return MakeOscillation(t, Property::ShakeScale, strength, duration, vibrato, randomness);
}

// Looks the system up with FindSystem and treats a missing one as nothing to kill, returning 0. An
// object that is no game object, component or transform is searched for in the current world only.
int KillTarget(const Object& target) {
  World* world = WorldOf(target);
  TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
  return system ? system->KillTarget(target) : 0;
}

// Finds the system the same way as KillTarget, so both act on the same set of tweens for a given
// object.
int CompleteTarget(const Object& target) {
  World* world = WorldOf(target);
  TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
  return system ? system->CompleteTarget(target) : 0;
}

}  // namespace engine::tween
