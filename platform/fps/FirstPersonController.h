#pragma once
// The walking body of the first-person kit, on the player object (whose origin is at the feet).
//
// Each frame, on scaled time: the walk input (FirstPersonInput) moves the body along its own
// forward and right at walkSpeed (sprintSpeed while sprint is held), sideways out of colliders
// on `blockingMask`; then a ray down against `groundMask` keeps the feet on the ground, taking
// rises up to stepHeight in its stride and snapping down slopes; off the ground the body falls
// with `gravity`. A paused game (scaled time 0) moves nothing.
//
// canControl is the player-control flag: while it is off the body neither walks nor looks (the
// camera-look component reads it), but it still falls and stays on the ground.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

class FirstPersonInput;

class FirstPersonController final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("canControl", canControl);
    v("input", input);
    v("walkSpeed", walkSpeed);
    v("sprintSpeed", sprintSpeed);
    v("gravity", gravity);
    v("radius", radius);
    v("height", height);
    v("stepHeight", stepHeight);
    v("groundSnapDistance", groundSnapDistance);
    v("groundMask", groundMask);
    v("blockingMask", blockingMask);
    v("grounded", grounded);
    v("verticalSpeed", verticalSpeed);
  }

  bool CanControl() const { return canControl; }
  void SetCanControl(bool value) { canControl = value; }
  bool IsGrounded() const { return grounded; }
  Vec3 Velocity() const { return velocity; }  // of the last frame's move, m/s
  FirstPersonInput* GetInput() const { return input.Get(); }
  // Puts the feet at `position` at rest (a spawn, a respawn, a scripted jump cut).
  void Warp(const Vec3& position);

  bool canControl = true;
  Ref<FirstPersonInput> input;  // empty: the one on this object
  float walkSpeed = 4;          // m/s
  float sprintSpeed = 6.5f;
  float gravity = 20;           // m/s², downwards
  float radius = 0.35f;
  float height = 1.8f;
  float stepHeight = 0.4f;           // rises the feet take in their stride
  float groundSnapDistance = 0.35f;  // drops followed without leaving the ground
  LayerMask groundMask = LayerMask::Of({8});
  LayerMask blockingMask = LayerMask::Of({14, 16, 17, 19});

 private:
  void Awake() override;
  void Update() override;
  void FollowGround(Vec3& feet, float dt);

  bool grounded = false;
  float verticalSpeed = 0;  // m/s, up positive
  Vec3 velocity{0.0f};
};

}  // namespace engine
