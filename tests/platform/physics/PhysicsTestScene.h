/*
 * Fills in collider descriptions and hands them to a PhysicsWorld, so tests can work on ids
 * without engine objects or components. Each builder returns the id that later calls need; a
 * collider stands still until a body is attached to it. Simulate then advances the world in equal
 * frames.
 */
#pragma once
// Small builders for physics tests: colliders in one line each.

#include "platform/physics/PhysicsWorld.h"

namespace engine::test {

inline ColliderId AddBox(PhysicsWorld& world, const Vec3& position, const Vec3& size, int layer = 0,
                         bool trigger = false, const Quat& rotation = {1, 0, 0, 0}) {
  ColliderDesc desc;
  desc.shape = BoxShape{Vec3(0.0f), size};
  desc.position = position;
  desc.rotation = rotation;
  desc.layer = layer;
  desc.isTrigger = trigger;
  return world.CreateCollider(desc);
}

inline ColliderId AddSphere(PhysicsWorld& world, const Vec3& position, float radius, int layer = 0,
                            bool trigger = false) {
  ColliderDesc desc;
  desc.shape = SphereShape{Vec3(0.0f), radius};
  desc.position = position;
  desc.layer = layer;
  desc.isTrigger = trigger;
  return world.CreateCollider(desc);
}

// A 100 x 100 m ground slab whose top is at y = 0.
inline ColliderId AddGround(PhysicsWorld& world, int layer = 8) {
  // Half the thickness below zero puts the top at y = 0, so things come to rest at their own half
  // height.
  return AddBox(world, Vec3(0, -0.5f, 0), Vec3(100, 1, 100), layer);
}

// A level heightfield `size` metres square of samples x samples heights, all `height`.
inline ColliderId AddLevelHeightfield(PhysicsWorld& world, const Vec3& position, float size,
                                      int samples, float height, int layer = 8) {
  HeightfieldShape field;
  field.size = {size, size};
  field.samplesX = field.samplesZ = samples;
  // The shape needs one height per sample, samplesX × samplesZ of them.
  field.heights.assign(size_t(samples * samples), height);
  ColliderDesc desc;
  desc.shape = field;
  desc.position = position;
  desc.layer = layer;
  return world.CreateCollider(desc);
}

inline ColliderId AddFallingSphere(PhysicsWorld& world, const Vec3& position, float radius = 0.5f) {
  const ColliderId id = AddSphere(world, position, radius);
  // A default BodyDesc makes the body dynamic, so it falls from the first step.
  world.AttachBody(id, BodyDesc{});
  return id;
}

inline void Simulate(PhysicsWorld& world, float seconds, float dt = 0.02f) {
  // Adding a half rounds to the nearest frame: a quotient just under 25 still gives 25.
  const int frames = int(seconds / dt + 0.5f);
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

}  // namespace engine::test
