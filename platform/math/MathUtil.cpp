/*
 * Implements stateless helpers for scalars, vectors, noise and rotations; the spring functions
 * leave their velocity with the caller. Angles go in and out in degrees, and the scalar angle
 * helpers get the shorter way round from DeltaAngle, which itself rests on Repeat. Rotations are
 * composed from AngleAxis or built from direction vectors, and RotateTowards measures with Angle
 * before it interpolates with SlerpUnclamped. Directions or axes of zero length give the identity
 * instead of a division by zero.
 */
#include "platform/math/MathUtil.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::math {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Float -> int that saturates instead of being undefined out of range.
int SaturatingToInt(float value) {
  if (std::isnan(value)) return 0;
  // The bound is 2^31 because INT_MAX has no exact float. The next float below it is 2147483520,
  // which fits an int, so the cast at the end stays in range.
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

// Degrees (any range) folded into [0, 360) as a float; a value that rounds up to 360 is 0.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below. A tiny negative such as
  // -1e-12 becomes just under 360, which rounds to 360 as a float and so must be turned into 0.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  const auto result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

// A fixed shuffle of 0..255 (doubled to avoid wrapping the index), so the noise is the same
// on every platform and in every run.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  // The seed must not be zero, since the xorshift steps below would then stay at zero. Changing
  // the seed or the shifts changes the noise everywhere.
  uint32_t state = 0x9E3779B9u;
  // Fisher-Yates shuffle: j falls in 0..i, and swapping keeps each value present exactly once.
  for (int i = 255; i > 0; --i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const auto j = static_cast<int>(state % static_cast<uint32_t>(i + 1));
    const uint8_t swap = p[i];
    p[i] = p[j];
    p[j] = swap;
  }
  std::array<uint8_t, 512> doubled{};
  // The largest index PerlinNoise forms is 255 + 255 + 1 = 511, the last element here.
  for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
  return doubled;
}
constexpr std::array<uint8_t, 512> kPermutation = MakePermutation();

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring noise
// cells join without a visible crease.
float Fade(float t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of the offset (x, y) with one of eight directions picked by the low three bits of
// the hash. A zero offset gives 0 for each direction.
float Gradient(int hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

// The lattice cell index of a coordinate, wrapped into the permutation's period.
int LatticeIndex(float cellFloor) {
  // Wrapping happens before the cast because a large float would not fit an int. Negative cells
  // wrap upwards: -1 becomes 255.
  double wrapped = std::fmod(static_cast<double>(cellFloor), 256.0);
  if (wrapped < 0) wrapped += 256.0;
  return static_cast<int>(wrapped) & 255;
}

}  // namespace

// --- Scalars ---

float Clamp(float value, float min, float max) {
  // NaN fails both comparisons and comes back unchanged. If min exceeds max, a value below min
  // still gives min.
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
  // Guards the division. Reversed ranges work: a = 10, b = 0, value = 7.5 gives -2.5 / -10 = 0.25.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
  // The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float Repeat(float t, float length) {
  // Rounding down makes negatives wrap upwards: -30 with length 360 gives -30 + 360 = 330.
  // Rounding error can leave the difference slightly outside the range or exactly at length, hence
  // the clamp and the final test.
  const float wrapped = Clamp(t - std::floor(t / length) * length, 0.0f, length);
  return wrapped >= length ? 0.0f : wrapped;
}

float PingPong(float t, float length) {
  // One full swing is twice the length. With length 3, t = 4 wraps to 4 and gives 3 - |4 - 3| = 2,
  // on the way back down.
  const float wrapped = Repeat(t, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

float Sign(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
  const float tolerance =
      std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself lets callers test for arrival with ==. A negative maxDelta never
  // passes this test, so the value moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
  const Vec3 toTarget = target - current;
  // Squared lengths avoid a root on arrival. Squaring loses the sign of the limit, so it is tested
  // separately below; otherwise a negative limit, which moves away, could count as arrival. The
  // zero-distance case prevents dividing by zero.
  const float squaredDistance = glm::dot(toTarget, toTarget);
  if (squaredDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && squaredDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(squaredDistance) * maxDistanceDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach, the result is the target as given: 350 to 10 with a limit of 30 returns 10, not
  // 370. With a limit of 5 it returns 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float DeltaAngle(float current, float target) {
  // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::fmax(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Cheap, accurate approximation of exp(-x).
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The speed limit works by pulling the target closer. With maxSpeed 10 and smoothTime 0.5, a
  // value at 0 heading for 100 springs towards 5 in this step.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float reachableTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  float output = reachableTarget + (change + temp) * k;
  // True once the output has passed the target: rising from 0 to 10 when it exceeds 10, falling
  // from 10 to 0 when it is 0 or less. The velocity is cleared too, or it would carry the next
  // call past the target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  Vec3 change = current - target;
  const float squaredChange = glm::dot(change, change);
  // Shortens the whole vector rather than each component, so the direction of travel is kept.
  if (squaredChange > maxChange * maxChange) {
    change = change / std::sqrt(squaredChange) * maxChange;
  }
  const Vec3 reachableTarget = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  Vec3 output = reachableTarget + (change + temp) * k;
  // Past the target along the approach direction: stop there instead of springing back.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Vec3(0.0f);
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // Re-expresses the target next to current, so 350 to 10 springs towards 370 and never swings
  // back through 180.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                    deltaTime);
}

float RoundToEven(float value) {
  // Infinity minus its own floor would be NaN, so non-finite values leave first.
  if (!std::isfinite(value)) return value;
  const float floor = std::floor(value);
  const float fraction = value - floor;
  if (fraction < 0.5f) return floor;
  if (fraction > 0.5f) return floor + 1.0f;
  // An exact half picks the even neighbour: 2.5 has floor 2 and stays there, while -1.5 has floor
  // -2 and gives -2.
  return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int RoundToInt(float value) {
  return SaturatingToInt(RoundToEven(value));
}
int CeilToInt(float value) {
  return SaturatingToInt(std::ceil(value));
}
int FloorToInt(float value) {
  return SaturatingToInt(std::floor(value));
}

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float floorX = std::floor(x);
  const float floorY = std::floor(y);
  const int cellX = LatticeIndex(floorX);
  const int cellY = LatticeIndex(floorY);
  const float fx = x - floorX;
  const float fy = y - floorY;
  const auto& p = kPermutation;
  // Each corner's hash depends only on its lattice position, so adjacent cells agree on shared
  // corners and the noise is continuous. Index cellX + 1 may be 256, which reads the repeated half
  // and matches cell 0.
  const int h00 = p[p[cellX] + cellY];
  const int h10 = p[p[cellX + 1] + cellY];
  const int h01 = p[p[cellX] + cellY + 1];
  const int h11 = p[p[cellX + 1] + cellY + 1];
  const float u = Fade(fx);
  const float v = Fade(fy);
  const float bottom = LerpUnclamped(Gradient(h00, fx, fy), Gradient(h10, fx - 1.0f, fy), u);
  const float top =
      LerpUnclamped(Gradient(h01, fx, fy - 1.0f), Gradient(h11, fx - 1.0f, fy - 1.0f), u);
  const float noise = LerpUnclamped(bottom, top, v);  // within about -1..1
  return Clamp01(0.5f + 0.5f * noise);
}

// --- Vectors ---

float Distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}
float Distance(const Vec2& a, const Vec2& b) {
  return glm::length(a - b);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float squared = glm::dot(v, v);
  // The root is taken only for vectors that are too long, so a zero vector is never divided. (3,
  // 4, 0) limited to 2.5 is scaled by 2.5 / 5.
  if (squared > maxLength * maxLength) return v * (maxLength / std::sqrt(squared));
  return v;
}

Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
  const float squared = glm::dot(v, v);
  if (squared > maxLength * maxLength) return v * (maxLength / std::sqrt(squared));
  return v;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  const float squared = glm::dot(planeNormal, planeNormal);
  // Dividing by the squared length means the normal need not be a unit vector: (1, 2, 0) against
  // (0, 2, 0) gives (1, 0, 0).
  if (squared < FLT_MIN) return v;
  return v - planeNormal * (glm::dot(v, planeNormal) / squared);
}

float Angle(const Vec3& from, const Vec3& to) {
  // Double precision: the product of squared lengths underflows floats for short vectors.
  const glm::dvec3 a(from);
  const glm::dvec3 b(to);
  const double denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  // Written as a negation so that NaN also ends here.
  if (!(denominator > 0.0)) return 0.0f;
  // Rounding can push the ratio just past 1, where acos returns NaN.
  const double cosine = std::clamp(glm::dot(a, b) / denominator, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * kDegreesPerRadian);
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  // The cross product points along the axis of the positive turn, so its side relative to axis
  // gives the sign. Parallel or opposite vectors have a zero cross product and count as positive,
  // so a half turn is +180.
  return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

// --- Rotations ---

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float length = glm::length(axis);
  if (!(length > 0.0f)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * Deg2Rad, axis / length);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3Up) * AngleAxis(x, Vec3Right) * AngleAxis(z, Vec3Forward);
}

Quat Euler(const Vec3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 EulerAngles(const Quat& rotation) {
  // The matrix formulas below hold only for unit quaternions.
  const glm::dquat q = glm::normalize(glm::dquat(rotation));
  // Elements of R = Ry(yaw) * Rx(pitch) * Rz(roll): r12 = -sin(pitch); r02, r22 carry yaw and
  // r10, r11 carry roll, each scaled by cos(pitch).
  const double r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const double r02 = 2 * (q.x * q.z + q.w * q.y);
  const double r10 = 2 * (q.x * q.y + q.w * q.z);
  const double r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const double r12 = 2 * (q.y * q.z - q.w * q.x);
  const double r20 = 2 * (q.x * q.z - q.w * q.y);
  const double r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const double cosPitch = std::hypot(r02, r22);
  // cosPitch is never negative, so pitch stays within -90..90 before wrapping; a pitch of -30 is
  // returned as 330.
  const double pitch = std::atan2(-r12, cosPitch);
  double yaw = 0;
  double roll = 0;
  // Near the poles all four elements used here approach zero, and atan2 would return rounding
  // noise.
  if (cosPitch > 1e-6) {
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
    yaw = std::atan2(-r20, r00);
  }
  return {WrapDegrees(pitch * kDegreesPerRadian), WrapDegrees(yaw * kDegreesPerRadian),
          WrapDegrees(roll * kDegreesPerRadian)};
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (!(fromLength > 0.0f) || !(toLength > 0.0f)) return Quat(1, 0, 0, 0);
  const Vec3 a = from / fromLength;
  const Vec3 b = to / toLength;
  const float cosine = glm::dot(a, b);
  // Turns below roughly 0.08 degrees count as none.
  if (cosine >= 1.0f - 1e-6f) return Quat(1, 0, 0, 0);
  // Must come before the general case, where s would approach zero and be divided by.
  if (cosine <= -1.0f + 1e-6f) {
    // Opposite: any perpendicular axis works; prefer turning about the vertical (a yaw).
    Vec3 axis = Vec3Up - a * glm::dot(a, Vec3Up);
    // When a is itself vertical, nothing is left of up after the projection, so right takes its
    // place.
    if (glm::dot(axis, axis) < 1e-6f) axis = Vec3Right - a * glm::dot(a, Vec3Right);
    axis = glm::normalize(axis);
    return Quat(0, axis.x, axis.y, axis.z);
  }
  const Vec3 c = glm::cross(a, b);
  // s is twice the cosine of half the angle, which gives the quaternion without trigonometry. For
  // a 90 degree turn s is about 1.414, so w is 0.707 and the cross product of length 1 shrinks to
  // 0.707.
  const float s = std::sqrt((1.0f + cosine) * 2.0f);
  return glm::normalize(Quat(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float forwardLength = glm::length(forward);
  if (!(forwardLength > 0.0f)) return Quat(1, 0, 0, 0);
  const Vec3 z = forward / forwardLength;
  const float upLength = glm::length(up);
  Vec3 x(0.0f);
  float xLength = 0.0f;
  if (upLength > 0.0f) {
    x = glm::cross(up / upLength, z);
    xLength = glm::length(x);
  }
  // xLength is the sine of the angle between up and forward, so this covers parallel, opposite and
  // zero up vectors, where no right axis can be derived.
  if (xLength < 1e-6f) return FromToRotation(Vec3Forward, z);
  x /= xLength;
  // Recomputing up from the two unit axes makes the basis orthonormal even when the given up was
  // tilted.
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(Mat3(x, y, z)));
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat target = b;
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {  // the other hemisphere: same rotation, shorter path
    target = -b;
    cosine = -cosine;
  }
  // For nearly equal rotations sinTheta approaches zero and the weights below become unstable, so
  // it blends linearly and restores unit length.
  if (cosine > 0.9995f) return glm::normalize(a + (target - a) * t);
  const float theta = std::acos(std::fmin(cosine, 1.0f));
  const float sinTheta = std::sin(theta);
  const float weightA = std::sin((1.0f - t) * theta) / sinTheta;
  const float weightB = std::sin(t * theta) / sinTheta;
  return glm::normalize(a * weightA + target * weightB);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

float Angle(const Quat& a, const Quat& b) {
  // atan2 of the relative rotation keeps small angles precise, unlike acos of a dot product.
  const glm::dquat relative = glm::inverse(glm::dquat(a)) * glm::dquat(b);
  const double sinHalf =
      std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
  // The absolute value treats q and -q as the same rotation and keeps the result within 0..180.
  const double angle = 2.0 * std::atan2(sinHalf, std::fabs(relative.w));
  return static_cast<float>(angle * kDegreesPerRadian);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || maxDegrees >= angle) return to;  // land exactly, not on a slerp at t=1
  // A negative limit gives a negative t, which extrapolates away from the target: -30 with 90
  // degrees between them gives t = -1/3.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vec3 Rotate(const Quat& q, const Vec3& v) {
  return q * v;
}
Quat Inverse(const Quat& q) {
  return glm::inverse(q);
}
Vec3 ForwardOf(const Quat& q) {
  return q * Vec3Forward;
}
Vec3 RightOf(const Quat& q) {
  return q * Vec3Right;
}
Vec3 UpOf(const Quat& q) {
  return q * Vec3Up;
}

}  // namespace engine::math
