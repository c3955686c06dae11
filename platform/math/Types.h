#pragma once
// Value types shared by every engine module: glm vectors and quaternions under the engine's
// names, a float RGBA colour, and a 32-bit physics layer mask.
//
// Axes: x right, y up, z forward (a left-handed frame, as in common game engines). Quaternions
// are glm's plain rotation algebra; see MathUtil.h for the rotation conventions built on it.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using IVec3 = glm::ivec3;
using Quat = glm::quat;  // glm stores (x, y, z, w); its constructor takes (w, x, y, z)
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr Vec3 Vec3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Vec3Right{1.0f, 0.0f, 0.0f};

// Linear RGBA in 0..1 per channel (values outside are kept; only the hex form clamps).
// An aggregate, so Color{1, 0.5f, 0} is opaque orange.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static Color Lerp(const Color& from, const Color& to, float t);  // t clamped to 0..1
  static constexpr Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
  constexpr Vec4 ToVec4() const { return {r, g, b, a}; }

  // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nothing for anything else.
  static std::optional<Color> FromHex(std::string_view text);
  // Six upper-case hex digits of the clamped RGB, without '#': "FF8000".
  std::string ToHexRGB() const;

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  bool operator==(const Color&) const = default;
};
constexpr Color operator*(float s, const Color& c) {
  return c * s;
}

// A set of physics layers 0..31. Layers outside that range are never contained and add nothing.
struct LayerMask {
  uint32_t bits = 0;

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (bits & (uint32_t{1} << layer)) != 0;
  }
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) {
      if (layer >= 0 && layer < 32) mask.bits |= uint32_t{1} << layer;
    }
    return mask;
  }
  bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
