#pragma once
// Offsets of the punch and shake tweens from their start value, at progress u in 0..1. Both are
// exactly zero at u = 0 and u = 1, so the tweened value ends where it started.

#include <cstdint>

#include "platform/math/Types.h"

namespace engine::tween::detail {

// Swings per tween: about `vibrato` a second, never fewer than two (out and back).
int OscillationSwings(int vibrato, float duration);

// Swing k heads for `punch` scaled by (1 - k / swings), the odd ones the other way and
// shortened by `elasticity`; the last heads home. Each swing is a sine half-wave, so the
// value slows at every turn.
Vec3 PunchOffset(const Vec3& punch, float u, int swings, float elasticity);

// Jump k goes to a random direction (from `seed` and k) turned up to `randomness` degrees off
// alternate sides of one random axis, scaled per axis by `strength` and by (1 - k / swings);
// the last jump heads home. Axes of zero strength never move.
Vec3 ShakeOffset(const Vec3& strength, float u, int swings, float randomness, uint32_t seed);

}  // namespace engine::tween::detail
