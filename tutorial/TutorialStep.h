#pragma once
// One step of the tutorial as the editor writes it: the message, what completes it and what
// points at its objective.

#include <cstdint>
#include <string>

#include "platform/engine/Fields.h"
#include "tutorial/HandGesture.h"
#include "tutorial/TutorialCondition.h"
#include "tutorial/WorldTarget.h"

namespace Quillmere::Tutorial {

struct TutorialStep {
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("text", text);
    v("buttonLabel", buttonLabel);
    v("completeWhen", completeWhen);
    v("amount", amount);
    v("seconds", seconds);
    v("hand", hand);
    v("handTargets", handTargets);
    v("marker", marker);
    v("praise", praise);
    v("praiseFinal", praiseFinal);
    v("successVfx", successVfx);
    v("revealInspect", revealInspect);
    v("revealDrop", revealDrop);
    v("hideWorldGuide", hideWorldGuide);
  }

  int32_t Amount() const { return amount < 1 ? 1 : amount; }
  float Seconds() const { return seconds < 0 ? 0 : seconds; }

  std::string id = "step";  // HUD reveal entries name the step by it
  std::string text;         // braces mark the words drawn in the keyword colour
  std::string buttonLabel;  // no bubble button when empty
  TutorialCondition completeWhen = TutorialCondition::BubbleButton;
  int32_t amount = 1;  // WoodPickedUp: pieces to hold, at least 1
  float seconds = 2;   // AfterSeconds: how long the message stays, at least 0
  HandGesture hand = HandGesture::None;
  std::string handTargets;  // comma-separated HUD control names; the first visible one wins
  WorldTarget marker = WorldTarget::None;
  std::string praise;       // shown large when the step completes
  std::string praiseFinal;  // instead, when a feeding step ends the feeding loop
  bool successVfx = true;
  bool revealInspect = false;  // the pup Inspect gate opens from this step on
  bool revealDrop = false;     // the pup Drop gate opens from this step on
  bool hideWorldGuide = false;
};

}  // namespace Quillmere::Tutorial
