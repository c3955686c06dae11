#pragma once
// Small steps the tutorial's widgets and guide share.

#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/math/Types.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Quillmere::Tutorial {

// A canvas group's alpha tweened towards `to`. The tween holds the group weakly, so a group
// destroyed mid-fade is left alone. The caller picks the time base (the widgets: real time).
engine::tween::Tween FadeGroup(const engine::Ref<engine::ui::CanvasGroup>& group, float to,
                               float seconds);

// The speech bubbles' motions; the caller picks the time base and the link (the bubbles: real
// time, linked to their own object).
// Coming into view: from 0.85 of its size and transparent to full size (out-back, 0.3 s) and
// opaque (0.2 s).
engine::tween::Tween BubblePopIn(engine::Transform& bubble,
                                 const engine::Ref<engine::ui::CanvasGroup>& group);
// A new message in a bubble already open: full size and opaque at once, then a small punch of
// the scale.
engine::tween::Tween BubbleNudge(engine::Transform& bubble,
                                 const engine::Ref<engine::ui::CanvasGroup>& group);
// Going: faded out and shrunk to 0.9 over `seconds`, appended to `out`.
void AppendBubbleFadeOut(engine::tween::Sequence& out, engine::Transform& bubble,
                         const engine::Ref<engine::ui::CanvasGroup>& group, float seconds);

// The speech bubbles' keyword markup: every "{" opens `keyword` as a rich-text colour tag
// ("<color=#RRGGBB>", each channel clamped and rounded to the nearest step), every "}" closes
// it; each brace on its own, paired or not.
std::string KeywordMarkup(std::string_view raw, const engine::Color& keyword);

// Shows or hides an object only when that changes it. Scene teardown disables everything at
// once, so objects already on their way out are left be.
void SetShown(engine::GameObject& object, bool shown);

}  // namespace Quillmere::Tutorial
