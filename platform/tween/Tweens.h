#pragma once
// Making tweens. Each starts running at once (see Tween.h for timing) unless it is added to a
// sequence; the default ease is OutQuad (kDefaultEase), except punch and shake (Linear).
//
// Transform tweens target their transform (see KillTarget) and die with it. The value tweens
// run in World::Current(); bind any property through them, e.g. a UI element's anchored
// position, a canvas group's alpha, an image's colour or fill amount:
//
//   tween::To([&] { return group.alpha; }, [&](float a) { group.alpha = a; }, 1.0f, 0.25f)
//       .SetTarget(group);
//
// Start values are read when the tween starts (after its delay, or when its sequence reaches
// it), so steps appended one after another continue from where the previous one ended.

#include <functional>

#include "platform/math/Types.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {
class Object;
class Transform;
class World;
}  // namespace engine

namespace engine::tween {

Sequence NewSequence();  // in World::Current()
Sequence NewSequence(World& world);

// ---- Values through a getter (read at the start) and a setter
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration);
// ---- Values between two given ends, through a setter
Tween FromTo(std::function<void(float)> setter, float from, float to, float duration);
Tween FromTo(std::function<void(Vec2)> setter, Vec2 from, Vec2 to, float duration);
Tween FromTo(std::function<void(Vec3)> setter, Vec3 from, Vec3 to, float duration);
Tween FromTo(std::function<void(Color)> setter, Color from, Color to, float duration);

// ---- Transforms
Tween LocalMove(Transform& transform, const Vec3& to, float duration);
Tween Move(Transform& transform, const Vec3& worldTo, float duration);
Tween Scale(Transform& transform, const Vec3& to, float duration);        // local scale
Tween Scale(Transform& transform, float uniform, float duration);         // all three axes
Tween LocalRotate(Transform& transform, const Quat& to, float duration);  // shorter way round
Tween Rotate(Transform& transform, const Quat& worldTo, float duration);
// The local Euler z angle (degrees) turns the shorter way to `degrees`; x and y stay as they
// were at the start.
Tween LocalRotateZ(Transform& transform, float degrees, float duration);

// ---- Punch: the value swings out by `punch`, back past its start by `elasticity` (0..1) of
// that, and so on, each swing smaller, about `vibrato` swings per second (at least two), and
// ends exactly where it started.
Tween PunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchRotation(Transform& transform, const Vec3& punchDegrees, float duration,
                    int vibrato = 10, float elasticity = 1);  // added to the local Euler angles
Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1);

// ---- Shake: jumps between random offsets up to `strength` per axis, fading to nothing, about
// `vibrato` jumps per second (at least two); each jump leaves the way of the last one by a
// random angle up to `randomness` degrees (0: straight back and forth). Ends where it started.
// Random draws come from engine::Random at creation, so seeded runs repeat.
Tween ShakePosition(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90);
Tween ShakeRotation(Transform& transform, float duration, const Vec3& strengthDegrees,
                    int vibrato = 10, float randomness = 90);
Tween ShakeScale(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                 float randomness = 90);

// ---- By target, in the target's world. A game object stands for itself, its transform and
// its components; any other object only for itself. Returns how many tweens it found.
int KillTarget(const Object& target);      // killed where they stand, no OnComplete
int CompleteTarget(const Object& target);  // each jumps to its end and runs OnComplete

}  // namespace engine::tween
