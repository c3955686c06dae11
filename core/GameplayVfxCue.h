#pragma once
// The gameplay moments the effect director knows, by the number the editor data stores.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/engine/Fields.h"

namespace Quillmere::Recovered {

enum class GameplayVfxCue : int32_t {
  TreeHit = 0,           // at the tree's hit point on every chop
  TreeFall = 1,          // a tree falls
  WoodLand = 2,          // a wood piece lands
  WoodPickup = 3,        // a wood piece is picked up
  WoodBurn = 4,          // a wood piece burns
  ChickenHit = 5,        // a chicken is hunted
  MeatPickup = 6,        // meat is picked up
  PupFed = 7,            // at the pup's aim point when it is fed
  ChickenRespawn = 8,    // a chicken comes back
  MamaHeal = 9,          // at the pup's aim point when Mama heals it
  NewDay = 10,           // at Mama after the night, and when a placed house is confirmed
  TutorialSuccess = 11,  // a tutorial step, or the tutorial, is completed
  CoinGain = 12,         // coins are awarded
  PupCuddle = 13,        // raised by nothing; editor data may still configure it
  HouseBuilt = 14,       // raised by nothing; editor data may still configure it
};

inline constexpr int32_t kGameplayVfxCueCount = 15;

// Every cue in number order, and a cue's name as data writes it ("TreeHit").
std::span<const GameplayVfxCue> AllGameplayVfxCues();
std::string_view GameplayVfxCueName(GameplayVfxCue cue);  // "" for a number outside the list

}  // namespace Quillmere::Recovered

ENGINE_ENUM_NAMES(Quillmere::Recovered::GameplayVfxCue, {"TreeHit", 0}, {"TreeFall", 1},
                  {"WoodLand", 2}, {"WoodPickup", 3}, {"WoodBurn", 4}, {"ChickenHit", 5},
                  {"MeatPickup", 6}, {"PupFed", 7}, {"ChickenRespawn", 8}, {"MamaHeal", 9},
                  {"NewDay", 10}, {"TutorialSuccess", 11}, {"CoinGain", 12}, {"PupCuddle", 13},
                  {"HouseBuilt", 14});
