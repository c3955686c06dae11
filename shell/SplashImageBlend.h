#pragma once
// The splash's endless slideshow: two overlapping picture layers cross-fade from one picture to
// the next while each picture slowly grows and drifts.
//
// Timeline of one picture (defaults): fully shown for imageDisplayTime (3 s), then cross-fades
// for blendDuration (1.2 s); it moves for imageDisplayTime + blendDuration + 0.2 s, from the start
// of its fade-in until 0.2 s into its fade-out. Real time unless ignoreTimeScale is off.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

class SplashImageBlend final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("imageA", imageA);
    v("imageB", imageB);
    v("splashSprites", splashSprites);
    v("randomOrder", randomOrder);
    v("imageDisplayTime", imageDisplayTime);
    v("blendDuration", blendDuration);
    v("startScale", startScale);
    v("endScale", endScale);
    v("movementAmount", movementAmount);
    v("playOnEnable", playOnEnable);
    v("ignoreTimeScale", ignoreTimeScale);
  }
  template <class O>
  void Operations(O& o) {
    o("PlaySplashLoop", [this] { PlaySplashLoop(); });
    o("StopSplashLoop", [this] { StopSplashLoop(); });
  }

  void PlaySplashLoop();
  void StopSplashLoop();

  bool IsPlaying() const { return splashSequence.IsActive(); }
  int CurrentIndex() const { return currentIndex; }
  engine::ui::Image* CurrentImage() const { return currentImage.Get(); }
  engine::ui::Image* NextImage() const { return nextImage.Get(); }

  engine::Ref<engine::ui::Image> imageA, imageB;  // the two layers
  std::vector<std::string> splashSprites;         // sprite asset names, in slideshow order
  bool randomOrder = false;
  float imageDisplayTime = 3;  // seconds a picture shows before the cross-fade
  float blendDuration = 1.2f;  // seconds of the cross-fade
  float startScale = 1;
  float endScale = 1.08f;
  float movementAmount = 25;  // canvas units: the largest drift on each axis
  bool playOnEnable = true;
  bool ignoreTimeScale = true;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void StartTransition();
  void PrepareNext();
  void OnBlendComplete();
  void ResetLayer(engine::ui::Image& image);
  void StartMotion(engine::ui::Image& image);
  void KillLayerTweens(const engine::ui::Image& image);
  engine::Vec2 OriginalPosition(const engine::ui::Image& image) const;
  int NextIndex();
  int RandomIndex();

  engine::tween::Sequence splashSequence;
  engine::Ref<engine::ui::Image> currentImage, nextImage;
  int currentIndex = 0;
  int previousRandomIndex = -1;
  engine::Vec2 imageAOriginalPosition{0.0f}, imageBOriginalPosition{0.0f};
  // The motion tweens (scale, drift) of layers A and B; the fades belong to the sequence.
  engine::tween::Tween motionA[2], motionB[2];
};
