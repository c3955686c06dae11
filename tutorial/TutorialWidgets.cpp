/*
 * Builds the fades, bubble motions and keyword text shared by the tutorial's widgets, keeping no
 * state of its own. Pop-in and nudge set their starting scale and alpha immediately, before the
 * returned tween runs, while the fade-out starts from whatever the bubble shows. Both pop-in and
 * fade-out get their alpha part from FadeGroup.
 */
#include "tutorial/TutorialWidgets.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/tween/Tweens.h"

namespace Quillmere::Tutorial {
namespace {

// Two upper-case hexadecimal digits of a colour channel, rounded to the nearest step.
void AppendHexChannel(std::string& out, float channel) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int value = int(std::lround(engine::math::Clamp01(channel) * 255.0f));
  // Clamping keeps value in 0..255, so both indexes stay in 0..15. A channel of 0.5 gives 127.5,
  // rounded to 128, written as "80".
  out += kDigits[value >> 4];
  out += kDigits[value & 15];
}

}  // namespace

engine::tween::Tween FadeGroup(const engine::Ref<engine::ui::CanvasGroup>& group, float to,
                               float seconds) {
  // The lambdas copy the reference, so they don't depend on the caller's variable. With no group
  // the getter reports the end value, leaving nothing to animate.
  return engine::tween::To([group, to] { return group ? group->alpha : to; },
                           [group](float a) {
                             if (engine::ui::CanvasGroup* g = group.Get()) g->alpha = a;
                           },
                           to, seconds);
}

engine::tween::Tween BubblePopIn(engine::Transform& bubble,
                                 const engine::Ref<engine::ui::CanvasGroup>& group) {
  namespace tween = engine::tween;
  bubble.SetLocalScale(engine::Vec3(0.85f));
  if (group) group->alpha = 0;
  tween::Sequence pop = tween::NewSequence(bubble.GetGameObject().GetWorld());
  // Join runs the fade beside the scaling, so the bubble is opaque 0.1 s before it stops growing.
  pop.Append(tween::Scale(bubble, 1.0f, 0.3f).SetEase(tween::Ease::OutBack))
      .Join(FadeGroup(group, 1, 0.2f));
  return pop;
}

engine::tween::Tween BubbleNudge(engine::Transform& bubble,
                                 const engine::Ref<engine::ui::CanvasGroup>& group) {
  // Reset first, so the punch is built on a full-size bubble even if an earlier motion left it at
  // 0.9.
  bubble.SetLocalScale(engine::Vec3(1.0f));
  if (group) group->alpha = 1;
  return engine::tween::PunchScale(bubble, engine::Vec3(0.06f), 0.3f, 6, 0.6f);
}

void AppendBubbleFadeOut(engine::tween::Sequence& out, engine::Transform& bubble,
                         const engine::Ref<engine::ui::CanvasGroup>& group, float seconds) {
  out.Append(FadeGroup(group, 0, seconds)).Join(engine::tween::Scale(bubble, 0.9f, seconds));
}

std::string KeywordMarkup(std::string_view raw, const engine::Color& keyword) {
  std::string opening = "<color=#";
  AppendHexChannel(opening, keyword.r);
  AppendHexChannel(opening, keyword.g);
  AppendHexChannel(opening, keyword.b);
  opening += '>';
  std::string out;
  out.reserve(raw.size() + 16);
  // With pure red as keyword, "{Axe}" becomes "<color=#FF0000>Axe</color>".
  for (const char c : raw) {
    if (c == '{')
      out += opening;
    else if (c == '}')
      out += "</color>";
    else
      out += c;
  }
  return out;
}

void SetShown(engine::GameObject& object, bool shown) {
  if (!object.IsDestroyed() && object.ActiveSelf() != shown) object.SetActive(shown);
}

}  // namespace Quillmere::Tutorial
