/*
 * Draws the ad state held by StandInScreen as a UI canvas, so that banners and full-screen ads can
 * be seen and closed in the running game. LateUpdate compares version numbers and, on a change,
 * has Rebuild discard the canvas and build a new one from the current state. Between rebuilds just
 * the reward countdown is updated in place. Input flows the other way: the Close button calls
 * StandInScreen, not the canvas.
 */
#include "platform/sdk/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/sdk/CallbackScheduler.h"
#include "platform/sdk/StandInScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sdk {
namespace {

using namespace engine::ui;

// Where a position name of either SDK anchors its view (x, y as fractions of the screen).
engine::Vec2 AnchorOf(const std::string& position) {
  // Top and Bottom must start the name, while Left and Right may stand anywhere in it. TopLeft
  // gives {0, 1}, BottomRight {1, 0}, and a name with none of the four words gives the centre,
  // {0.5, 0.5}.
  const bool top = position.rfind("Top", 0) == 0;
  const bool bottom = position.rfind("Bottom", 0) == 0;
  const bool left = position.find("Left") != std::string::npos;
  const bool right = position.find("Right") != std::string::npos;
  return {left ? 0.0f : right ? 1.0f : 0.5f, top ? 1.0f : bottom ? 0.0f : 0.5f};
}

// View sizes are in device-independent points; the overlay's reference screen is 1080 high.
constexpr float kPointsToUnits = 2.25f;

// Callers finish setting up the returned object and then activate it themselves.
engine::GameObject& Child(engine::World& world, engine::GameObject& parent, const char* name) {
  engine::GameObject& go = world.CreateObject(name, false);
  go.GetTransform().SetParent(&parent.GetTransform(), false);
  go.AddComponent<RectTransform>();
  return go;
}

// Stretches the text over its whole parent: the anchors span it and the zero sizeDelta adds
// nothing. The text takes no raycasts, so touches go to the image or button that carries it.
Text& Label(engine::World& world, engine::GameObject& parent, const std::string& text, int size) {
  engine::GameObject& go = Child(world, parent, "Label");
  RectTransform& r = *go.GetComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  Text& t = go.AddComponent<Text>();
  t.SetText(text);
  t.fontSize = size;
  t.bold = true;
  t.alignment = TextAlignment::MiddleCenter;
  t.color = {1, 1, 1, 1};
  t.raycastTarget = false;
  go.SetActive(true);
  return t;
}

}  // namespace

void AdOverlay::Enable(engine::World& world) {
  world.GetSystem<AdOverlay>();
}

void AdOverlay::LateUpdate(engine::World& world) {
  const uint64_t version = StandInScreen::Instance().Version();
  // Rebuilding is costly, so it waits for a new version; the countdown depends on the clock
  // instead and is checked on each call.
  if (version != seenVersion) {
    seenVersion = version;
    Rebuild(world);
  }
  UpdateCountdown();
}

void AdOverlay::UpdateCountdown() {
  engine::ui::Text* text = countdown.Get();
  if (!text) return;
  // Rounding up shows 4.2 seconds left as 5 and keeps "Reward in 1" on screen until the time has
  // fully run out.
  const int left = int(std::ceil(rewardAt - CallbackScheduler::Instance().Now()));
  if (left == shownSeconds) return;  // the text changes once a second
  shownSeconds = left;
  text->SetText(left > 0 ? "Reward in " + std::to_string(left) : "Reward earned - close the ad");
}

void AdOverlay::Rebuild(engine::World& world) {
  if (engine::GameObject* old = root.Get()) world.Destroy(*old);
  // The old text belongs to the tree just destroyed. Without this reset, a rebuild that shows no
  // rewarded ad would leave UpdateCountdown with a reference to it.
  countdown.Reset();
  closeClicked = {};
  engine::GameObject& canvasObject = world.CreateObject("SdkAdOverlay", false);
  // The canvas has to outlive scene changes, because a scene change alone does not alter the
  // version and so would not bring it back.
  world.DontDestroyOnLoad(canvasObject);
  canvasObject.AddComponent<RectTransform>();
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  canvas.sortingOrder = 1000;  // above the game's HUD and menus
  CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1920, 1080};
  // Scales by height alone, which keeps the points-to-units factor right on wide and narrow
  // screens alike.
  scaler.matchWidthOrHeight = 1;
  root = &canvasObject;

  const StandInScreen& screen = StandInScreen::Instance();
  for (const ShownView& view : screen.Views()) {
    if (!view.visible || !view.loaded) continue;
    engine::GameObject& go = Child(world, canvasObject, view.kind == "mrec" ? "MRec" : "Banner");
    RectTransform& r = *go.GetComponent<RectTransform>();
    const engine::Vec2 anchor = AnchorOf(view.position);
    // Using the anchor as pivot too puts the view flush with its edge or corner and inside the
    // screen. A TopRight view, for example, hangs by its own top right corner.
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    const float height = float(view.height) * kPointsToUnits;
    // A negative width stretches the view between the left and right edges, so sizeDelta.x must be
    // 0. Otherwise points are converted: 320 by 50 becomes 720 by 112.5 units.
    if (view.width < 0) {  // full screen width
      r.anchorMin.x = 0;
      r.anchorMax.x = 1;
      r.sizeDelta = {0, height};
    } else {
      r.sizeDelta = {float(view.width) * kPointsToUnits, height};
    }
    Image& image = go.AddComponent<Image>();
    image.color = view.network == "max" ? engine::Color{0.15f, 0.35f, 0.75f, 0.92f}
                                        : engine::Color{0.2f, 0.6f, 0.3f, 0.92f};
    image.raycastTarget = true;  // an ad takes the touches that land on it
    Label(world, go,
          (view.network == "max" ? "MAX " : "AdMob ") +
              std::string(view.kind == "mrec" ? "medium rectangle" : "banner") + " - test ad",
          view.kind == "mrec" ? 34 : 28);
    go.SetActive(true);
  }

  if (const std::optional<ShownFullScreen> ad = screen.FullScreen()) {
    engine::GameObject& panel = Child(world, canvasObject, "FullScreenAd");
    RectTransform& r = *panel.GetComponent<RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    Image& image = panel.AddComponent<Image>();
    image.color = {0.05f, 0.05f, 0.08f, 0.96f};
    image.raycastTarget = true;  // the game behind takes no touches
    const std::string network = ad->network == "max" ? "MAX" : "AdMob";
    const std::string kind = ad->format == "rewarded"  ? "rewarded ad"
                             : ad->format == "appOpen" ? "app-open ad"
                                                       : "interstitial";
    Label(world, panel, network + " test " + kind, 64);
    // A negative rewardAt means there is no reward to count down to, so the line is left out.
    if (ad->rewardAt >= 0) {
      engine::GameObject& line = Child(world, panel, "Countdown");
      RectTransform& lr = *line.GetComponent<RectTransform>();
      lr.anchorMin = lr.anchorMax = lr.pivot = {0.5f, 0.3f};
      lr.sizeDelta = {900, 80};
      // Starts empty; UpdateCountdown writes the text from rewardAt.
      countdown = &Label(world, line, "", 44);
      rewardAt = ad->rewardAt;
      shownSeconds = -2;
      line.SetActive(true);
    }
    engine::GameObject& close = Child(world, panel, "Close");
    RectTransform& cr = *close.GetComponent<RectTransform>();
    cr.anchorMin = cr.anchorMax = cr.pivot = {1, 1};
    cr.anchoredPosition = {-40, -40};
    cr.sizeDelta = {220, 90};
    Image& closeImage = close.AddComponent<Image>();
    closeImage.color = {0.85f, 0.85f, 0.85f, 1};
    closeImage.raycastTarget = true;
    Button& button = close.AddComponent<Button>();
    // The click changes StandInScreen and leaves the panel alone; the panel goes in a later
    // Rebuild, once the version differs. The connection is kept in a member so that the next
    // Rebuild can drop it.
    closeClicked = button.onClick.Connect([] { StandInScreen::Instance().CloseFullScreen(); });
    Label(world, close, "Close", 40).color = {0.1f, 0.1f, 0.1f, 1};
    close.SetActive(true);
    panel.SetActive(true);
  }
  // Activated last, so that the canvas appears with its whole tree in place.
  canvasObject.SetActive(true);
}

}  // namespace sdk
