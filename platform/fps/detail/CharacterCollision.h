#pragma once
// How an upright walking body keeps out of solid things: the body is a vertical round column
// from its step height to the top of its head, and after each short stretch of a move it is
// pushed sideways out of every blocking collider it overlaps. Things lower than the step height
// are left to the ground probe (walked over), so only the sideways push is needed here.
//
// Moves are cut into stretches no longer than half the radius, so nothing thinner than the
// body is passed through even in a long frame.

#include "platform/math/Types.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct CharacterShape {
  float radius = 0.35f;
  float height = 1.8f;
  float stepHeight = 0.4f;
};

// The feet after moving by `move` (its vertical part is ignored) among the colliders on
// `blocking`. Colliders on `self` or below it are never in the way.
Vec3 MoveCharacter(const Vec3& feet, const Vec3& move, const CharacterShape& shape,
                   LayerMask blocking, const Transform& self);

// The feet pushed out of whatever they overlap now (a body placed inside a tree, or a tree
// that grew into it). `away` is the way out when a push has no sideways direction of its own.
Vec3 PushOut(const Vec3& feet, const CharacterShape& shape, LayerMask blocking,
             const Transform& self, const Vec3& away);

}  // namespace engine::detail
