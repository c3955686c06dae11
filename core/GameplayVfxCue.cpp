/*
 * Builds the cue list once, on first use, and looks names up in the enum's name table.
 */
#include "core/GameplayVfxCue.h"

#include <array>

namespace Quillmere::Recovered {

std::span<const GameplayVfxCue> AllGameplayVfxCues() {
  static const auto cues = [] {
    std::array<GameplayVfxCue, kGameplayVfxCueCount> all{};
    // Needs cue numbers to run from 0 without gaps, up to the count minus one.
    for (int32_t i = 0; i < kGameplayVfxCueCount; ++i) all[size_t(i)] = GameplayVfxCue(i);
    return all;
  }();
  return cues;
}

std::string_view GameplayVfxCueName(GameplayVfxCue cue) {
  for (const engine::EnumName& entry : engine::EnumNames<GameplayVfxCue>::Get())
    if (entry.value == int(cue)) return entry.name;
  return {};
}

}  // namespace Quillmere::Recovered
