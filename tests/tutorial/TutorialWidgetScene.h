/*
 * Builds the bubble, the hand and the target marker as small live widgets for tests, on top of the
 * shared HUD scene. Each builder makes a full-screen layer, puts the widget's parts under it,
 * switches the layer off, adds the component, fills in its references and switches the layer on
 * again. That order matters: the component must not wake before its references are set. The
 * returned references point into the scene's world, so they are valid only while the scene lives.
 * The marker also needs a camera, which MainCamera can supply beforehand.
 */
#pragma once
// The tutorial's three screen widgets on an overlay HUD canvas the size of the screen (canvas
// units are pixels), wired the way the gameplay scene wires them, with frames of real time.

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/core/HudTestScene.h"
#include "tutorial/TutorialBubble.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialTargetMarker.h"

namespace tutorialtest {

using namespace engine;
using namespace engine::ui;
using Quillmere::Tutorial::TutorialBubble;
using Quillmere::Tutorial::TutorialHand;
using Quillmere::Tutorial::TutorialTargetMarker;

struct WidgetScene : hudtest::HudScene {
  // A full-screen element, so its children's local space is centred on the screen.
  RectTransform& Layer(const std::string& name) {
    // Zero size with anchors running from (0, 0) to (1, 1) makes the layer take the size of its
    // parent.
    return Element(name, nullptr, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  }

  TutorialBubble& Bubble() {
    RectTransform& holder = Layer("Bubble");
    GameObject& panel = Object("Panel", &holder.GetGameObject());
    panel.AddComponent<CanvasGroup>();
    GameObject& text = Object("Message", &panel);
    Text& message = text.AddComponent<Text>();
    RectTransform& progress = Element("Progress", &panel);
    // Both anchors lie at x = 0, so the fill starts with no width and the bar is empty.
    RectTransform& fill =
        Element("Fill", &progress.GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 1});
    RectTransform& buttonRect = Element("Button", &panel);
    Button& button = buttonRect.GetGameObject().AddComponent<Button>();
    Text& label = Object("Label", &buttonRect.GetGameObject()).AddComponent<Text>();
    // The panel starts hidden while the holder above it becomes active, so the bubble component
    // can run with nothing on screen.
    panel.SetActive(false);

    GameObject& go = holder.GetGameObject();
    go.SetActive(false);
    TutorialBubble& bubble = go.AddComponent<TutorialBubble>();
    bubble.root = panel.GetComponent<RectTransform>();
    bubble.message = &message;
    bubble.progressFill = &fill;
    bubble.button = &button;
    bubble.buttonLabel = &label;
    bubble.buttonRoot = &buttonRect;
    go.SetActive(true);
    return bubble;
  }

  TutorialHand& Hand() {
    RectTransform& holder = Layer("Hand");
    GameObject& go = holder.GetGameObject();
    RectTransform& ripple = Element("Ripple", &go, {0, 0}, {120, 120});
    Image& rippleImage = ripple.GetGameObject().AddComponent<Image>();
    RectTransform& pointer = Element("Pointer", &go, {0, 0}, {140, 140});
    pointer.GetGameObject().AddComponent<Image>();
    go.SetActive(false);
    TutorialHand& hand = go.AddComponent<TutorialHand>();
    hand.hand = &pointer;
    hand.ripple = &ripple;
    hand.rippleImage = &rippleImage;
    go.SetActive(true);
    return hand;
  }

  TutorialTargetMarker& Marker(Camera* camera) {
    RectTransform& holder = Layer("Marker");
    GameObject& go = holder.GetGameObject();
    RectTransform& ring = Element("Ring", &go, {0, 0}, {110, 110});
    RectTransform& arrow = Element("Arrow", &go, {0, 0}, {84, 84});
    go.SetActive(false);
    TutorialTargetMarker& marker = go.AddComponent<TutorialTargetMarker>();
    marker.arrow = &arrow;
    marker.ring = &ring;
    marker.cam = camera;
    go.SetActive(true);
    return marker;
  }

  Camera& MainCamera(const Vec3& position, const Vec3& lookAt) {
    GameObject& go = world.CreateObject("Camera");
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition(position);
    // LookAt takes a world point and turns from where the camera stands, so the position has to be
    // set first.
    go.GetTransform().LookAt(lookAt);
    return go.AddComponent<Camera>();
  }
};

}  // namespace tutorialtest
