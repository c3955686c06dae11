#pragma once
// Scalar, vector and rotation helpers in the game's conventions.
//
// Rotation conventions (tested in MathUtilTest):
// - Axes: x right, y up, z forward. Forward of the identity is +z, right +x, up +y.
// - Quaternions are glm's ordinary rotation algebra; AngleAxis(+90, up) turns forward (0,0,1)
//   into right (1,0,0), AngleAxis(+90, right) pitches forward down to (0,-1,0), and
//   AngleAxis(+90, forward) rolls right (1,0,0) up to (0,1,0). In a frame with z forward this
//   is a clockwise turn when looking along the axis towards the origin, which is why positive
//   yaw turns to the right.
// - Euler angles are (x = pitch, y = yaw, z = roll) in degrees, applied z first, then x, then
//   y: Euler(e) = AngleAxis(e.y, up) * AngleAxis(e.x, right) * AngleAxis(e.z, forward).
//   glm's quat(vec3) uses another order; do not mix the two.
// All angles in this header are degrees unless a name says otherwise.

#include "platform/math/Types.h"

namespace engine::math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// --- Scalars ---
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to 0..1
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);  // clamped to 0..1; 0 when a == b
float LerpAngle(float a, float b, float t);        // along the shorter way round
float Repeat(float t, float length);               // wraps t into [0, length)
float PingPong(float t, float length);             // 0 -> length -> 0 -> ...
float Sign(float value);                           // +1 for zero and positive, -1 for negative
// |a - b| below a relative epsilon, or below a few float epsilons near zero.
bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);  // shortest signed difference, -180..180

// Critically damped spring towards target. velocity is the caller's state, updated each call;
// smoothTime (about the time to reach the target) is kept at 0.0001 or more; the step never
// moves faster than maxSpeed and never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);
// SmoothDamp towards the target angle reached the shorter way round (result not wrapped).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);

float RoundToEven(float value);  // halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2
// Integer conversions saturate at the int range; NaN gives 0.
int RoundToInt(float value);  // halves to even, like RoundToEven
int CeilToInt(float value);
int FloorToInt(float value);

// Classic 2-D gradient noise, deterministic, in [0, 1]; 0.5 on integer lattice points.
float PerlinNoise(float x, float y);

// --- Vectors ---
float Distance(const Vec3& a, const Vec3& b);
float Distance(const Vec2& a, const Vec2& b);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);  // v unchanged for a zero normal
float Angle(const Vec3& from, const Vec3& to);                // 0..180; 0 for a zero vector
// Angle from `from` to `to`, positive when the turn is a positive rotation about axis
// (AngleAxis convention above): SignedAngle(forward, right, up) == +90.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// --- Rotations ---
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// Each angle in [0, 360). Round-trips Euler() for pitch strictly inside -90..90; at the poles
// the roll is folded into the yaw.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);  // identity for a zero axis
// Rotation whose forward is `forward` and whose up lies in the plane of forward and `up`.
// Identity for a zero forward; when forward is parallel to up, the shortest turn from +z.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3Up);
// Turns from towards to by at most maxDegrees (a negative limit turns away).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1, shorter way round
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
float Angle(const Quat& a, const Quat& b);  // 0..180
Vec3 Rotate(const Quat& q, const Vec3& v);
Quat FromToRotation(const Vec3& from, const Vec3& to);  // shortest turn; identity for zero
Quat Inverse(const Quat& q);
Vec3 ForwardOf(const Quat& q);
Vec3 RightOf(const Quat& q);
Vec3 UpOf(const Quat& q);

}  // namespace engine::math
