#pragma once
// The eases a tutorial record may choose for the hand's drags and swipes. The tutorial record
// names this type as its nested `Ease`.

#include "platform/engine/Fields.h"
#include "platform/tween/Ease.h"

namespace Quillmere::Tutorial {

enum class TutorialEase { Linear, InOutSine, OutQuad, OutBack };

// The tween curve of a record's ease; a value outside the list gives in-out-sine.
engine::tween::Ease ToTweenEase(TutorialEase ease);

}  // namespace Quillmere::Tutorial

ENGINE_ENUM_NAMES(Quillmere::Tutorial::TutorialEase, {"Linear", 0}, {"InOutSine", 1},
                  {"OutQuad", 2}, {"OutBack", 3});
