#pragma once
// A HUD widget that pops a short praise word with a burst of paper confetti, and fires confetti
// bursts alone at a screen point. Everything runs on real time, so it plays while the game is
// paused. The confetti is a fixed ring of pieces made once; a burst larger than the ring reuses
// pieces still in flight.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

class PraisePopup final : public engine::Component {
 public:
  // One confetti piece. `position` is local to confettiRoot and leaves out the sideways wobble.
  struct Piece {
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::Image> image;
    engine::Vec2 position{0.0f};
    engine::Vec2 velocity{0.0f};  // canvas units per second
    float spin = 0;               // degrees per second about the view axis
    float flip = 0;               // radians per second of the edge-on flip
    float age = 0;                // seconds
    float life = 0;               // seconds; alive while life > 0 and age < life
    engine::Color color;
    bool Alive() const { return life > 0 && age < life; }
  };

  template <class V>
  void Fields(V& v) {
    v("textRoot", textRoot);
    v("textGroup", textGroup);
    v("label", label);
    v("shadow", shadow);
    v("confettiRoot", confettiRoot);
    v("poolSize", poolSize);
    v("piecesPerBurst", piecesPerBurst);
    v("pieceSize", pieceSize);
    v("confettiColors", confettiColors);
    v("burstSpeed", burstSpeed);
    v("gravity", gravity);
    v("confettiLifetime", confettiLifetime);
    v("holdSeconds", holdSeconds);
  }
  // Headless runs: pops a sample word.
  template <class O>
  void Operations(O& o) {
    o("ShowPraise", [this] { Show("Great!"); });
  }

  // Pops the word (when `text` is non-empty) and fires piecesPerBurst pieces at it.
  void Show(const std::string& text);
  // Fires `count` pieces at a screen point (pixels, origin lower-left) with a speed `power`.
  void Burst(engine::Vec2 screenPosition, int count, float power);

  int AliveCount() const { return alive; }  // pieces alive after the last frame
  const std::vector<Piece>& Pieces() const { return pieces; }
  engine::tween::Tween WordAnimation() const { return textTween; }

  engine::Ref<engine::ui::RectTransform> textRoot;  // the word; optional
  engine::Ref<engine::ui::CanvasGroup> textGroup;   // its fade; found or added when empty
  engine::Ref<engine::ui::Text> label;
  engine::Ref<engine::ui::Text> shadow;
  engine::Ref<engine::ui::RectTransform> confettiRoot;  // optional: no confetti without it
  int32_t poolSize = 64;                                // 0..96: pieces made once
  int32_t piecesPerBurst = 36;                          // 0..96: pieces fired by Show
  engine::Vec2 pieceSize{12.0f, 22.0f};                 // canvas units
  std::vector<engine::Color> confettiColors{{1, 0.36f, 0.55f, 1},    {1, 0.82f, 0.2f, 1},
                                            {0.35f, 0.85f, 0.4f, 1}, {0.3f, 0.65f, 1, 1},
                                            {1, 0.55f, 0.15f, 1},    {0.7f, 0.45f, 1, 1}};
  float burstSpeed = 950;         // canvas units per second
  float gravity = 1900;           // canvas units per second squared
  float confettiLifetime = 1.4f;  // seconds
  float holdSeconds = 0.75f;      // seconds the word stays fully shown

 private:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void BuildPool();
  void Fire(engine::Vec2 origin, int count, float power);
  engine::Vec2 ConfettiAnchorCentre() const;  // the pieces' anchor point in confettiRoot space

  std::vector<Piece> pieces;
  int nextPiece = 0;  // ring cursor
  int alive = 0;
  engine::tween::Tween textTween;
  engine::Vec2 textRest{0.0f};  // the word's resting anchored position
  engine::Ref<engine::ui::Canvas> rootCanvas;
};

}  // namespace Quillmere::Recovered
