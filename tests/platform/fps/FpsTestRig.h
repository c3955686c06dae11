#pragma once
// A player on a ground, built in code the way the world data builds it: the body with its
// controller, look and input components at the feet, the camera as the head at eye height.

#include <string>

#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/input/InputFeed.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldGround.h"

namespace fpstest {

using namespace engine;

constexpr float kDt = 1.0f / 60;
constexpr int kGroundLayer = 8;
constexpr int kTreeLayer = 17;

struct Player {
  GameObject* object = nullptr;
  FirstPersonController* controller = nullptr;
  FirstPersonLook* look = nullptr;
  FirstPersonInput* input = nullptr;
  Transform* camera = nullptr;

  Vec3 Feet() const { return object->GetTransform().Position(); }
};

class Rig {
 public:
  Rig() { Layers::ResetToDefaults(); }

  // A flat ground at y = 0, optionally with hills (x, z, radius, height).
  HeightfieldGround& Ground(std::vector<GroundHill> hills = {}, Vec2 size = {60, 60}) {
    GameObject& go = world.CreateObject("Ground", false);
    go.SetLayer(kGroundLayer);
    auto& ground = go.AddComponent<HeightfieldGround>();
    ground.SetDescription(size, 121, 0.0f, std::move(hills));
    go.SetActive(true);
    return ground;
  }

  GameObject& Tree(const std::string& name, const Vec3& foot, float radius = 0.3f,
                   int layer = kTreeLayer) {
    GameObject& go = world.CreateObject(name, false);
    go.SetLayer(layer);
    go.GetTransform().SetPosition(foot);
    auto& trunk = go.AddComponent<CapsuleCollider>();
    trunk.SetRadius(radius);
    trunk.SetHeight(4);
    trunk.SetCenter({0, 2, 0});
    go.SetActive(true);
    return go;
  }

  GameObject& Wall(const std::string& name, const Vec3& centre, const Vec3& size, float yaw,
                   int layer = 14) {
    GameObject& go = world.CreateObject(name, false);
    go.SetLayer(layer);
    go.GetTransform().SetPositionAndRotation(centre, math::AngleAxis(yaw, Vec3Up));
    go.AddComponent<BoxCollider>().SetSize(size);
    go.SetActive(true);
    return go;
  }

  Player MakePlayer(const Vec3& feet, float yaw = 0) {
    Player p;
    p.object = &world.CreateObject("Player", false);
    p.object->GetTransform().SetPositionAndRotation(feet, math::AngleAxis(yaw, Vec3Up));
    GameObject& camera = world.CreateObject("Camera");
    camera.GetTransform().SetParent(&p.object->GetTransform(), false);
    camera.GetTransform().SetLocalPosition({0, 1.6f, 0});
    p.camera = &camera.GetTransform();
    p.input = &p.object->AddComponent<FirstPersonInput>();
    p.controller = &p.object->AddComponent<FirstPersonController>();
    p.look = &p.object->AddComponent<FirstPersonLook>();
    p.look->lookSmoothTime = 0;  // tests read exact turns unless they ask for smoothing
    p.object->SetActive(true);
    return p;
  }

  // Frames of real time `dt`, scaled by the world's time scale.
  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) world.Step(dt);
  }
  void Seconds(float seconds, float dt = kDt) { Frames(int(seconds / dt + 0.5f), dt); }

  World world;
};

}  // namespace fpstest
