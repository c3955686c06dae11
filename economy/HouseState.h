#pragma once
// Where one house is in its life. A house never goes back to Free; at most one is a Ghost.

#include <cstdint>

#include "platform/engine/Fields.h"

namespace Quillmere::Recovered {

enum class HouseState : int32_t {
  Free = 0,    // in its pool, never bought; its object stays inactive
  Stored = 1,  // bought and not placed; its object is inactive
  Ghost = 2,   // being placed in build mode (new, from storage, or a placed house moving)
  Placed = 3,  // built in the world; its sleep slots serve the family
};

}  // namespace Quillmere::Recovered

ENGINE_ENUM_NAMES(Quillmere::Recovered::HouseState, {"Free", 0}, {"Stored", 1}, {"Ghost", 2},
                  {"Placed", 3});
