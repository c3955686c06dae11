/*
 * Translates the tutorial's short ease list into the tween library's curves.
 */
#include "tutorial/TutorialEase.h"

namespace Quillmere::Tutorial {

engine::tween::Ease ToTweenEase(TutorialEase ease) {
  using engine::tween::Ease;
  switch (ease) {
    case TutorialEase::Linear:
      return Ease::Linear;
    case TutorialEase::InOutSine:
      return Ease::InOutSine;
    case TutorialEase::OutQuad:
      return Ease::OutQuad;
    case TutorialEase::OutBack:
      return Ease::OutBack;
  }
  // Reached only by a number outside the enum, such as 4.
  return Ease::InOutSine;
}

}  // namespace Quillmere::Tutorial
