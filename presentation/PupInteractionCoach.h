#pragma once
// A five-step coach for the first pup the player handles, with a speech bubble of its own: pick
// a pup up, open the close-up view, spin the pup, close the view, put the pup down. It starts the
// first time the player aims at a pup or holds one and follows the pup interactor's
// StepCompleted; while it coaches, the interactor's inspect and drop gates stay closed until the
// step that asks for them. Once the pup is put down at the last step it stores its done flag
// (flushed at once) and never coaches again; while it is disabled or done both gates are open.
//
// The bubble types on real time and animates on real time, so it carries on while the game is
// paused. The bubble must not be the coach's own object: hiding it would switch the coach off.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actions/PupInspectInteractor.h"
#include "actions/PupInteractionStep.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

class PupInteractionCoach final : public engine::Component {
 public:
  static constexpr int32_t PickUp = 0;
  static constexpr int32_t Inspect = 1;
  static constexpr int32_t Spin = 2;
  static constexpr int32_t Close = 3;
  static constexpr int32_t Drop = 4;
  static constexpr int32_t kStepCount = 5;

  template <class V>
  void Fields(V& v) {
    v("interactor", interactor);
    v("bubble", bubble);
    v("bubbleGroup", bubbleGroup);
    v("message", message);
    v("progressFill", progressFill);
    v("runOnce", runOnce);
    v("savedKey", savedKey);
    v("gateButtons", gateButtons);
    v("charactersPerSecond", charactersPerSecond);
    v("highlight", highlight);
    v("steps", steps);
    // Run-time state, shown by state dumps.
    v("step", step);
    v("done", done);
    v("typed", typed);
    v("totalCharacters", totalCharacters);
  }
  template <class O>
  void Operations(O& o) {
    o("ResetSaved", [this] { ResetSaved(); });
  }

  static const std::vector<std::string>& DefaultSteps();

  // Forgets the stored done flag (not flushed) and that the coach has finished.
  void ResetSaved();
  // "{" opens the highlight colour, "}" closes it.
  std::string Format(std::string_view raw) const;
  // The step messages in use: `steps`, or the defaults when fewer than five are given (a
  // missing Drop message would leave the drop gate shut with a pup in hand).
  const std::vector<std::string>& Messages() const;

  int32_t Step() const { return step; }
  bool Done() const { return done; }
  float Typed() const { return typed; }
  int32_t TotalCharacters() const { return totalCharacters; }
  engine::tween::Tween BubbleTween() const { return bubbleTween; }

  engine::Ref<PupInspectInteractor> interactor;
  engine::Ref<engine::ui::RectTransform> bubble;
  engine::Ref<engine::ui::CanvasGroup> bubbleGroup;
  engine::Ref<engine::ui::Text> message;
  engine::Ref<engine::ui::RectTransform> progressFill;  // its anchor-max x runs 0..1
  bool runOnce = true;
  std::string savedKey = "Quillmere.PupCoachDone";
  bool gateButtons = true;
  float charactersPerSecond = 38;  // at least 5
  engine::Color highlight{0.91f, 0.35f, 0.05f, 1};
  std::vector<std::string> steps = DefaultSteps();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Subscribe();
  void OnStep(PupInteractionStep completed);
  void ShowStep(int32_t index);
  void Finish(bool animate);
  void ApplyGate();
  void OpenGates();
  void SetBubbleShown(bool shown);

  int32_t step = -1;  // -1 while not coaching
  bool done = false;
  float typed = 0;  // characters typed so far, fractional
  int32_t totalCharacters = 0;
  engine::tween::Tween bubbleTween;
  engine::Connection stepConnection;
};

}  // namespace Quillmere::Recovered
