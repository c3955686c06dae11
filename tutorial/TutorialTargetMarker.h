#pragma once
// The tutorial's screen marker: a bouncing arrow and a ring over a world object or under a HUD
// control. A world object off screen (or behind the camera, mirrored) puts the arrow on the
// padded screen edge, turned towards it. The arrow's art points up at rotation 0. Real time
// throughout, so it keeps bouncing while the game is paused; placed after all per-frame work.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/TutorialCanvasSpace.h"

namespace Quillmere::Tutorial {

class TutorialTargetMarker final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("arrow", arrow);
    v("ring", ring);
    v("group", group);
    v("edgeOnly", edgeOnly);
    v("cam", cam);
    v("worldOffset", worldOffset);
    v("bounce", bounce);
    v("bounceSeconds", bounceSeconds);
    v("edgePadding", edgePadding);
    v("heightOffset", heightOffset);
    v("bob", bob);
    v("showing", showing);
  }
  template <class O>
  void Operations(O& o) {
    o("Show", [this](engine::Transform* worldTarget, float extraHeight) {
      Show(worldTarget, extraHeight);
    });
    o("ShowUi", [this](engine::ui::RectTransform* element) { ShowUi(element); });
    o("SetEdgeOnly", [this](bool value) { SetEdgeOnly(value); });
    o("Hide", [this] { Hide(); });
  }

  void Configure(engine::Camera* camera, float bounceAmount, float seconds, float padding,
                 float height);
  // Over a world object, heightOffset + extraHeight metres above its origin.
  void Show(engine::Transform* worldTarget, float extraHeight);
  void ShowUi(engine::ui::RectTransform* element);  // under a HUD control
  void Hide();

  bool IsShown() const { return showing; }
  bool EdgeOnly() const { return edgeOnly; }
  void SetEdgeOnly(bool value) { edgeOnly = value; }
  float Bob() const { return bob; }

  engine::Ref<engine::ui::RectTransform> arrow;  // without it the marker never shows
  engine::Ref<engine::ui::RectTransform> ring;   // optional: drawn at the pointed place
  engine::Ref<engine::ui::CanvasGroup> group;    // empty: this object's, or one added
  bool edgeOnly = true;             // the arrow only while the world target is off screen
  engine::Ref<engine::Camera> cam;  // the gameplay camera
  float bounce = 18;                // canvas units
  float bounceSeconds = 0.55f;      // one stroke of the bounce
  float edgePadding = 90;           // screen pixels kept from the edge
  float heightOffset = 2.2f;        // metres above a world target

 private:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  void Begin();
  // Puts the arrow at a screen point turned by `angle` degrees, bouncing up or down (sign +1:
  // above the point, -1: below it) or, without vertical bounce, back towards the screen centre.
  void Place(engine::Vec2 screen, float angle, bool bounceVertical, float bounceSign);
  void SetArrowShown(bool shown);
  void SetRingShown(bool shown);

  TutorialCanvasSpace space;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::ui::RectTransform> uiTarget;
  engine::Vec3 worldOffset{0.0f};
  engine::tween::Tween bounceTween;  // drives bob
  float bob = 0;                     // bounce phase, 0..1
  bool showing = false;
};

}  // namespace Quillmere::Tutorial
