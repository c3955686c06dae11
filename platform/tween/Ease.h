#pragma once
// The standard easing curves (Robert Penner's formulas), as a progress 0..1 -> eased 0..1.
// In eases start slowly, Out eases end slowly, InOut do both. Back overshoots past the ends by
// its overshoot parameter; Elastic and Back leave 0..1 on the way, every curve meets 0 at t = 0
// and 1 at t = 1.
//
// A tween that sets no ease uses kDefaultEase (OutQuad); a sequence's own timeline is Linear.

#include "platform/engine/Fields.h"

namespace engine::tween {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // Swings between start and end, reaching the end `flashes` times, the last time at t = 1.
  Flash,
};
// clang-format on

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;  // Back: about 10 % past the end
inline constexpr float kDefaultFlashes = 3;

// The parameter an ease takes when none is given: the overshoot for Back, the number of
// flashes for Flash; the other curves take none.
float DefaultEaseParameter(Ease ease);

// t outside 0..1 is clamped. `parameter` is the overshoot (Back) or flash count (Flash,
// rounded, at least 1) and is ignored by the other curves.
float Evaluate(Ease ease, float t, float parameter);
inline float Evaluate(Ease ease, float t) {
  return Evaluate(ease, t, DefaultEaseParameter(ease));
}

}  // namespace engine::tween

ENGINE_ENUM_NAMES(engine::tween::Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2},
                  {"InOutSine", 3}, {"InQuad", 4}, {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7},
                  {"OutCubic", 8}, {"InOutCubic", 9}, {"InQuart", 10}, {"OutQuart", 11},
                  {"InOutQuart", 12}, {"InQuint", 13}, {"OutQuint", 14}, {"InOutQuint", 15},
                  {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19},
                  {"OutCirc", 20}, {"InOutCirc", 21}, {"InElastic", 22}, {"OutElastic", 23},
                  {"InOutElastic", 24}, {"InBack", 25}, {"OutBack", 26}, {"InOutBack", 27},
                  {"InBounce", 28}, {"OutBounce", 29}, {"InOutBounce", 30}, {"Flash", 31});
