#pragma once
// Value types of the physics world: collider ids, shape descriptions, query hits and the
// contact events a step collects. No Bullet type appears here.
//
// Units: metres, seconds, kilograms. Axes as in platform/math (y up, z forward).

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/math/Types.h"

namespace engine {

// A collider of one PhysicsWorld: a slot index plus a generation. A destroyed collider's id
// stays invalid forever, so a kept id can be checked instead of dangling.
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live collider
  bool IsNull() const { return generation == 0; }
  uint64_t Key() const { return (uint64_t(generation) << 32) | index; }
  friend bool operator==(ColliderId, ColliderId) = default;
};

// Shapes are described in the owner's local space (before its scale); the world applies the
// owner's lossy scale when it builds the collision shape.
struct BoxShape {
  Vec3 center{0.0f};
  Vec3 size{1.0f};  // full edge lengths
};

struct SphereShape {
  Vec3 center{0.0f};
  float radius = 0.5f;
};

struct CapsuleShape {
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; never less than the diameter
  int direction = 1;    // axis of the capsule: 0 x, 1 y, 2 z
};

// Ground from a grid of heights over a rectangle centred on the owner's origin (x across,
// z along). heights[z * samplesX + x] is the local y of the grid point; the grid has at least
// 2 x 2 points. Each cell is split along the diagonal from (x + 1, z) to (x, z + 1).
struct HeightfieldShape {
  Vec2 size{10.0f, 10.0f};  // extent in x and z
  int samplesX = 2;
  int samplesZ = 2;
  std::vector<float> heights = std::vector<float>(4, 0.0f);
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, HeightfieldShape>;

struct ColliderDesc {
  ColliderShape shape;
  int layer = 0;  // 0..31
  bool enabled = true;
  bool isTrigger = false;  // reports overlaps, never pushes back, skipped by world queries
  Vec3 position{0.0f};     // the owner's world pose
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};       // the owner's lossy scale
  uint64_t userData = 0;  // opaque to the world; the engine maps it back to its component
};

struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }  // half the size
};

struct PhysicsRayHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};   // unit surface normal, facing the ray's origin
  float distance = 0;  // from the ray's origin
  ColliderId collider;
};

// Rigid body on a collider. Kinematic bodies follow the pose the caller sets and push dynamic
// ones; dynamic bodies are moved by the simulation and report their pose back.
struct BodyDesc {
  bool isKinematic = false;
  float mass = 1.0f;
  bool useGravity = true;
  bool detectCollisions = true;  // off: no contacts at all (queries still see the collider)
  bool interpolate = false;      // render between the last two steps; stored for the engine
};

enum class ForceMode {
  Force,    // newtons, acting over the next fixed step
  Impulse,  // newton-seconds, changing the velocity at once
};

struct PhysicsContact {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};     // unit, pointing from the event's b towards its a
  float separation = 0;  // negative while penetrating
};

inline constexpr int kMaxEventContacts = 4;

// First contact of a pair in which at least one side is a dynamic body.
struct PhysicsCollisionEvent {
  ColliderId a;
  ColliderId b;
  Vec3 relativeVelocity{0.0f};  // velocity of a relative to b just before the contact began
  int contactCount = 0;
  std::array<PhysicsContact, kMaxEventContacts> contacts{};
};

// A trigger pair (either side, or both, a trigger; at least one with a body) began or ended
// overlapping. Both sides hear of it.
struct PhysicsTriggerEvent {
  ColliderId a;
  ColliderId b;
  bool entered = true;  // false: the pair stopped overlapping (also when a side was disabled)
};

struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float fixedStep = 0.02f;   // seconds of scaled time per simulation step
  int maxStepsPerFrame = 3;  // time beyond this is dropped, so a long frame cannot snowball
};

}  // namespace engine
