#pragma once
// What a pup is doing. Only FollowMama thinks; Wander, GoToFood, Thrown, Play and Swim are never
// entered by the game and carry no behaviour, but keep their numbers so saved or editor data that
// names them still reads.

#include <cstdint>

#include "platform/engine/Fields.h"

namespace Quillmere::Recovered {

enum class PupState : int32_t {
  FollowMama = 0,
  Wander = 1,
  GoToFood = 2,
  Eat = 3,
  Held = 4,
  Inspected = 5,
  Thrown = 6,
  Recover = 7,
  GoToSleepSlot = 8,
  Sleep = 9,
  Cower = 10,
  Play = 11,
  Swim = 12,
};

// The states in which a pup is walking somewhere (also while it stands in its formation place).
constexpr bool IsMovingState(PupState s) {
  return s == PupState::FollowMama || s == PupState::Wander || s == PupState::GoToFood ||
         s == PupState::GoToSleepSlot || s == PupState::Swim;
}

// The player has the pup in hand: orders from the family wait until it is put down.
constexpr bool IsCarriedState(PupState s) {
  return s == PupState::Held || s == PupState::Inspected || s == PupState::Thrown;
}

}  // namespace Quillmere::Recovered

ENGINE_ENUM_NAMES(Quillmere::Recovered::PupState, {"FollowMama", 0}, {"Wander", 1}, {"GoToFood", 2},
                  {"Eat", 3}, {"Held", 4}, {"Inspected", 5}, {"Thrown", 6}, {"Recover", 7},
                  {"GoToSleepSlot", 8}, {"Sleep", 9}, {"Cower", 10}, {"Play", 11}, {"Swim", 12});
