#pragma once
// The player's first-person view as `aim at` and `walk to` steer it: where the screen centre
// points, how far a pixel of mouse motion turns it, and where a walk towards a point heads next
// (the next corner of the navigation-mesh path when the world has a mesh, else the point).

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace engine {
class FirstPersonController;
class FirstPersonLook;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace headless {

class PlayerView {
 public:
  PlayerView();
  ~PlayerView();
  PlayerView(const PlayerView&) = delete;
  PlayerView& operator=(const PlayerView&) = delete;

  // The world's first-person look (the player); false with why there is none to steer.
  bool Find(const engine::World& world, std::string& error);
  bool Present() const;  // the player found is still there

  engine::Vec3 Feet() const;
  // Degrees the view still has to turn to point at `point`: x to the right, y up.
  engine::Vec2 TurnTowards(const engine::Vec3& point) const;
  float DegreesOff(const engine::Vec3& point) const;  // between the view and the point
  // How far one pixel of mouse motion turns the view, in degrees.
  float DegreesPerPixel() const;
  bool Settled() const;      // no eased mouse motion is left to turn the view further
  bool LookAllowed() const;  // the look turns the view this frame (control allowed, time moving)
  float Pitch() const;  // degrees, up positive
  float MinPitch() const;
  float MaxPitch() const;
  float GroundSpeed() const;  // metres per second, of the last move

  // Where a walk that stops `stopWithin` metres from `goal` heads from here.
  engine::Vec3 NextWaypoint(const engine::Vec3& goal, float stopWithin);

  // What to aim at on `target`: the centre of its solid colliders' bounds (its own and its
  // active children's), or its position when it has none.
  static engine::Vec3 AimPoint(const engine::GameObject& target);
  static float GroundDistance(const engine::Vec3& a, const engine::Vec3& b);

 private:
  const engine::Transform& View() const;

  engine::Ref<engine::FirstPersonLook> look;
  engine::Ref<engine::FirstPersonController> body;
  float pixelScale = 1;  // look units per pixel of mouse motion
  struct Path;
  std::unique_ptr<Path> path;  // reused, so its corner storage is reserved once
};

}  // namespace headless
