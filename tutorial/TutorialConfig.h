#pragma once
// The tutorial as the editor writes it: the steps, the finale card's texts, the timings of the
// bubble, hand and marker, the sounds and the done flag's key. Values below the least a field
// allows are read as that least (the accessors), so odd data never stalls or spins the widgets.

#include <algorithm>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "tutorial/TutorialEase.h"
#include "tutorial/TutorialStep.h"

namespace Quillmere::Tutorial {

class TutorialConfig final : public engine::Record<TutorialConfig> {
 public:
  using Ease = TutorialEase;

  template <class V>
  void Fields(V& v) {
    v("steps", steps);
    v("finaleTitle", finaleTitle);
    v("finaleBody", finaleBody);
    v("finaleButton", finaleButton);
    v("closingHint", closingHint);
    v("charactersPerSecond", charactersPerSecond);
    v("keywordColor", keywordColor);
    v("stepGapSeconds", stepGapSeconds);
    v("lookDegrees", lookDegrees);
    v("walkMetres", walkMetres);
    v("tapInterval", tapInterval);
    v("dragSeconds", dragSeconds);
    v("swipeDistance", swipeDistance);
    v("handEase", handEase);
    v("markerBounce", markerBounce);
    v("markerBounceSeconds", markerBounceSeconds);
    v("markerHeightOffset", markerHeightOffset);
    v("edgePadding", edgePadding);
    v("bubbleSound", bubbleSound);
    v("typeSound", typeSound);
    v("tapSound", tapSound);
    v("successSound", successSound);
    v("fanfareSound", fanfareSound);
    v("unlockSound", unlockSound);
    v("runOnce", runOnce);
    v("savedKey", savedKey);
  }

  float CharactersPerSecond() const { return std::max(5.0f, charactersPerSecond); }
  float StepGapSeconds() const { return std::max(0.0f, stepGapSeconds); }
  float LookDegrees() const { return std::max(5.0f, lookDegrees); }
  float WalkMetres() const { return std::max(0.2f, walkMetres); }
  float TapInterval() const { return std::max(0.1f, tapInterval); }
  float DragSeconds() const { return std::max(0.1f, dragSeconds); }
  float SwipeDistance() const { return std::max(10.0f, swipeDistance); }
  float MarkerBounce() const { return std::max(0.0f, markerBounce); }
  float MarkerBounceSeconds() const { return std::max(0.1f, markerBounceSeconds); }
  float MarkerHeightOffset() const { return std::max(0.0f, markerHeightOffset); }
  float EdgePadding() const { return std::max(0.0f, edgePadding); }

  std::vector<TutorialStep> steps;  // in order; no code default
  std::string finaleTitle = "You did it!";
  std::string finaleBody = "You're a super wolf helper!\nNow keep the pups fed and warm.";
  std::string finaleButton = "Let's play!";
  std::string closingHint = "Glowing tools can be bought with coins or ads.";  // none when empty
  float charactersPerSecond = 38;
  engine::Color keywordColor{0.91f, 0.35f, 0.05f, 1};
  float stepGapSeconds = 0.9f;  // after a step with a praise, before the next bubble
  float lookDegrees = 35;       // LookedAround: yaw to turn
  float walkMetres = 1.2f;      // Walked: horizontal distance
  float tapInterval = 0.9f;     // hand: seconds per tap cycle
  float dragSeconds = 1.1f;     // hand: seconds per drag or swipe
  float swipeDistance = 220;    // hand: canvas units
  Ease handEase = Ease::InOutSine;
  float markerBounce = 18;           // canvas units
  float markerBounceSeconds = 0.55f;  // half period
  float markerHeightOffset = 2.2f;   // metres above a world target
  float edgePadding = 90;            // pixels kept from the screen edge
  engine::AssetRef<AudioEvent> bubbleSound;
  engine::AssetRef<AudioEvent> typeSound;
  engine::AssetRef<AudioEvent> tapSound;
  engine::AssetRef<AudioEvent> successSound;
  engine::AssetRef<AudioEvent> fanfareSound;
  engine::AssetRef<AudioEvent> unlockSound;
  bool runOnce = true;  // store and honour the done flag
  std::string savedKey = "Quillmere.Tutorial.v1";
};

}  // namespace Quillmere::Tutorial
