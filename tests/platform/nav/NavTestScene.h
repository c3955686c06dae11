/*
 * Fills a World with ground, obstacles and agents for navigation runs. The constructor makes the
 * ground and the obstacles but does not bake; the caller rebuilds the NavSystem and then calls
 * SpawnAgents, which takes its places from Somewhere. Obstacles and agents draw from one random
 * sequence with a fixed seed, so the same calls in the same order give the same scene, and an
 * extra draw shifts everything after it.
 */
#pragma once
// A gameplay-sized scene built in code: a 120 x 120 m hilly ground, trees and huts marked as
// obstacles, and the scene's 84 walking agents (64 pups, 20 chickens).

#include <cmath>
#include <vector>

#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldGround.h"

namespace engine::navtest {

class NavTestScene {
 public:
  static constexpr float kSize = 120.0f;

  explicit NavTestScene(World& world, int obstacles = 40) : world(world) {
    GameObject& groundObject = world.CreateObject("Ground", false);
    ground = &groundObject.AddComponent<HeightfieldGround>();
    ground->SetDescription(
        Vec2(kSize), 121, 0.0f,
        {GroundHill{Vec2(20, 15), 25, 2.5f}, GroundHill{Vec2(-30, -20), 30, 3.0f},
         GroundHill{Vec2(35, -35), 20, -1.5f}, GroundHill{Vec2(-25, 35), 18, 2.0f}});
    groundObject.AddComponent<NavMeshSource>();
    groundObject.SetActive(true);

    // The argument counts tries, not results: a spot in the clearing is skipped and not drawn
    // again. The index still advances, so 40 tries give at most 10 huts.
    for (int i = 0; i < obstacles; ++i) {
      // Spots lie within 52 m of the centre on each axis, 8 m inside the ground's edge.
      const float x = (Random() * 2 - 1) * 52, z = (Random() * 2 - 1) * 52;
      if (std::abs(x) < 8 && std::abs(z) < 8) continue;  // the clearing at home
      GameObject& go = world.CreateObject("Obstacle", false);
      if (i % 4 == 0) {  // a hut
        go.GetTransform().SetPosition(Vec3(x, ground->HeightAt(x, z) + 1.3f, z));
        go.GetTransform().SetRotation(math::AngleAxis(Random() * 90, Vec3Up));
        go.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 2.6f, 3.0f));
      } else {  // a tree trunk
        go.GetTransform().SetPosition(Vec3(x, ground->HeightAt(x, z) + 3.0f, z));
        CapsuleCollider& trunk = go.AddComponent<CapsuleCollider>();
        trunk.SetRadius(0.35f);
        trunk.SetHeight(6.0f);
      }
      go.AddComponent<NavMeshSource>().obstacle = true;
      go.SetActive(true);
    }
  }

  // Agents on the mesh around home; call after a bake.
  void SpawnAgents(int count = 84) {
    for (int i = 0; i < count; ++i) {
      GameObject& go = world.CreateObject(i < 64 ? "Pup" : "Chicken", false);
      go.GetTransform().SetPosition(Somewhere(20.0f));
      NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
      agent.speed = i < 64 ? 3.0f : 1.5f;
      agent.acceleration = 6.0f;
      agent.angularSpeed = 360.0f;
      agent.stoppingDistance = 0.4f;
      go.SetActive(true);
      agents.push_back(&agent);
    }
  }

  float Random() {
    // The product wraps modulo 2^32, and the top 24 bits become a number from 0 up to but not
    // including 1. The first draw from 4242 gives about 0.880, so the first try's x is 0.760 * 52,
    // about 39.5.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  // A mesh point within `radius` of home.
  Vec3 Somewhere(float radius) {
    const NavMeshData* mesh = world.GetSystem<NavSystem>().DefaultMesh();
    for (int tries = 0; tries < 100; ++tries) {
      const float x = (Random() * 2 - 1) * radius, z = (Random() * 2 - 1) * radius;
      const Vec3 p(x, ground->HeightAt(x, z), z);
      // Before a bake the point is used as it is, on the ground but perhaps inside an obstacle.
      if (!mesh) return p;
      if (const NavMeshHit hit = mesh->SamplePosition(p, 1.0f, -1); hit.hit) return hit.position;
    }
    return Vec3(0.0f);
  }

  World& world;
  HeightfieldGround* ground = nullptr;
  std::vector<NavMeshAgent*> agents;

 private:
  uint32_t seed = 4242u;
};

}  // namespace engine::navtest
