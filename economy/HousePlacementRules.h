#pragma once
// The eight placement rules of build mode, tested in a fixed order; the first that fails gives
// the player-facing reason. Runs every frame while a ghost is shown, so it allocates nothing:
// the obstacle query fills a buffer of 32 colliders kept here.

#include <array>
#include <span>

#include "core/HouseConfig.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Types.h"

namespace engine {
class Collider;
}

namespace Quillmere::Recovered {

class HouseInstance;

class HousePlacementRules {
 public:
  static constexpr const char* kTooFar = "Too far from home";
  static constexpr const char* kNoGround = "Can't build here";
  static constexpr const char* kTooSteep = "Ground is too steep";
  static constexpr const char* kTooUneven = "Ground is too uneven";
  static constexpr const char* kNearFire = "Too close to the campfire";
  static constexpr const char* kNearHouse = "Too close to another house";
  static constexpr const char* kInTheWay = "Something is in the way";
  static constexpr const char* kUnreachable = "Pups can't reach this spot";
  static constexpr size_t kOverlapCapacity = 32;

  struct Surroundings {
    const HouseConfig* config = nullptr;
    const engine::Transform* homeAnchor = nullptr;  // none: no home-distance rule
    const engine::Transform* campfire = nullptr;    // none: no campfire rule
    std::span<const engine::Ref<HouseInstance>> placed;
  };

  // True when `house` may stand at `center` turned `rotation`. groundY is the height the ghost
  // stands at (the lowest of the five ground samples once they all hit); reason is empty when
  // valid, else one of the eight texts above.
  bool Validate(const Surroundings& around, const engine::Vec3& center,
                const engine::Quat& rotation, HouseInstance& house, float& groundY,
                const char*& reason);

  // Separating-axis test on the ground plane of two turned rectangles (rectangles that only
  // touch overlap).
  static bool FootprintsOverlap(const engine::Vec3& centerA, const engine::Quat& rotationA,
                                engine::Vec2 halfA, const engine::Vec3& centerB,
                                const engine::Quat& rotationB, engine::Vec2 halfB);
  // Horizontal distance from `point` to the rectangle; 0 inside it.
  static float DistanceToFootprint(const engine::Vec3& point, const engine::Vec3& center,
                                   const engine::Quat& rotation, engine::Vec2 half);

 private:
  std::array<engine::Collider*, kOverlapCapacity> overlap{};
};

}  // namespace Quillmere::Recovered
