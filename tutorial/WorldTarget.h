#pragma once
// What the tutorial's screen marker points at during a step; a step names one.

#include "platform/engine/Fields.h"

namespace Quillmere::Tutorial {

enum class WorldTarget {
  None,              // no marker
  NearestTree,       // the tree the tutorial picked, with its glow
  Campfire,          // the campfire
  NearestChicken,    // the nearest chicken that can be hunted
  NearestHungryPup,  // the nearest pup that has not eaten
  NearestPup,        // the nearest pup on the ground
  CoinPlate,         // under the HUD's coin plate
};

}  // namespace Quillmere::Tutorial

ENGINE_ENUM_NAMES(Quillmere::Tutorial::WorldTarget, {"None", 0}, {"NearestTree", 1},
                  {"Campfire", 2}, {"NearestChicken", 3}, {"NearestHungryPup", 4},
                  {"NearestPup", 5}, {"CoinPlate", 6});
