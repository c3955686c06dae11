/*
 * Counts unscaled time towards the next timed interstitial and shows the last seconds before it.
 * Countdown runs from OnEnable to OnDisable, adds each frame to `elapsed` and compares it with
 * Interval, which is read anew every time, so a changed setting takes effect in mid-count. The
 * label and badge are updated through ShowWarning, which ignores calls that change nothing.
 */
#include "ads/AdTimer.h"

#include <algorithm>
#include <cmath>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(AdTimer);

namespace {

// Appends `format` with {0} replaced; false when it is not a well-formed one-argument format.
bool TryFormat(const std::string& format, int seconds, std::string& out) {
  out.clear();
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces stand for literal ones, so "{{0}}" yields "{0}"; a single closing brace
    // without an opening one makes the format malformed.
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      return false;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    // Everything up to the next closing brace is the item: "Ad in {0:D2}s" with 5 seconds gives
    // "Ad in 5s", without padding.
    const size_t close = format.find('}', i);
    if (close == std::string::npos) return false;
    const std::string item = format.substr(i + 1, close - i - 1);
    // "0", optionally with an alignment or format part ("0,3", "0:D2"), which plain text ignores.
    if (item.empty() || item[0] != '0' || (item.size() > 1 && item[1] != ',' && item[1] != ':'))
      return false;
    out += std::to_string(seconds);
    i = close;
  }
  return true;
}

}  // namespace

// A malformed format falls back to the default one. TryFormat clears its output first, so no
// half-written text from the failed attempt remains.
std::string AdTimer::FormatWarning(const std::string& format, int seconds) {
  std::string out;
  if (TryFormat(format, seconds, out)) return out;
  TryFormat(kDefaultFormat, seconds, out);
  return out;
}

// A remote value counts only when positive. The result is at least one second longer than the
// warning, so the warning fits inside it: warningSeconds 5 with a remote 3 gives 6.
float AdTimer::Interval() const {
  const RemoteConfigurationSetting* r = remote.Get();
  const float fallback = std::max(kMinFallbackInterval, fallbackInterval);
  const float base = r && r->ingameadtime > 0 ? r->ingameadtime : fallback;
  return std::max(float(std::max(1, warningSeconds) + 1), base);
}

float AdTimer::SecondsLeft() const {
  return std::max(0.0f, Interval() - elapsed);
}

void AdTimer::ResetTimer() {
  elapsed = 0;
  ShowWarning(false, 0);
}

void AdTimer::OnEnable() {
  if (!warningRoot && !warningLabel) BuildBadge();
  // shownSeconds may already say hidden while the scene's objects are visible; forcing makes the
  // next call write them anyway.
  forceHide = true;
  ShowWarning(false, 0);
  // A loop still running would add each frame's time twice.
  StopRoutine(loop);
  loop = StartRoutine(Countdown());
}

void AdTimer::OnDisable() {
  StopRoutine(loop);
  ShowWarning(false, 0);
}

void AdTimer::Resolve() {
  if (mediation && remote) return;
  // A missing one is looked for again at most once a second: the search walks the scenes.
  const double now = engine::Time::RealNowPrecise();
  if (now < nextLookup) return;
  nextLookup = now + 1;
  if (!mediation) {
    Ads_Manager* m = Ads_Manager::instance();
    mediation = m ? m : GetWorld().FindFirstObjectByType<Ads_Manager>();
  }
  if (!remote) {
    RemoteConfigurationSetting* r = RemoteConfigurationSetting::instance();
    remote = r ? r : GetWorld().FindFirstObjectByType<RemoteConfigurationSetting>();
  }
}

bool AdTimer::Allowed() {
  Resolve();
  const RemoteConfigurationSetting* r = remote.Get();
  // The manager is required, but missing settings do not block the timer; only settings that are
  // present and switched off do, and only if useRemoteSwitch is set.
  return mediation && !(useRemoteSwitch && r && !r->isShowTimerAd);
}

engine::Routine AdTimer::Countdown() {
  for (;;) {
    // `elapsed` is left alone here, so the count resumes where it stopped once the timer is
    // allowed again.
    if (!Allowed()) {
      ShowWarning(false, 0);
      co_await engine::WaitRealSeconds{1};
      continue;
    }
    // The cap keeps one very long frame from using up much of the interval. While the game is
    // paused the count holds, but the warning below is still refreshed.
    if (!(pauseWithGame && engine::Time::Scale() <= 0))
      elapsed += std::min(engine::Time::UnscaledDelta(), kMaxFrameSeconds);
    const float left = Interval() - elapsed;
    // Rounding up makes the label run from warningSeconds down to 1 and never show 0: 4.2 seconds
    // left reads as 5.
    if (left > 0 && left <= float(warningSeconds))
      ShowWarning(true, int(std::ceil(left)));
    else
      ShowWarning(false, 0);
    if (left <= 0) {
      elapsed = 0;
      ShowWarning(false, 0);
      Ads_Manager* m = mediation.Get();
      if (m && m->Online()) m->ShowTimerInterstitial();  // shown or not, the count restarts
    }
    co_await engine::NextFrame{};
  }
}

void AdTimer::ShowWarning(bool visible, int seconds) {
  // Hidden is stored as -1. Countdown calls this every frame, but the texts are rebuilt only when
  // the whole second or the visibility changes.
  const int key = visible ? seconds : -1;
  if (key == shownSeconds && !forceHide) return;
  forceHide = false;
  shownSeconds = key;
  if (engine::ui::Text* t = timerText.Get()) t->SetText(visible ? std::to_string(seconds) : "");
  engine::ui::Text* label = warningLabel.Get();
  if (label) label->SetText(visible ? FormatWarning(warningFormat, seconds) : "");
  engine::GameObject* root = warningRoot.Get();
  // Without a root, the label's own object is switched instead.
  if (!root && label) root = &label->GetGameObject();
  if (root && root->ActiveSelf() != visible) root->SetActive(visible);
}

// Builds a top-centre badge for scenes that supply neither root nor label. The objects are created
// inactive and switched on only after they are set up.
void AdTimer::BuildBadge() {
  using namespace engine::ui;
  engine::World& world = GetWorld();
  engine::GameObject& overlay = world.CreateObject("AdTimerWarning", false);
  overlay.GetTransform().SetParent(&GetTransform(), false);
  overlay.AddComponent<RectTransform>();
  Canvas& canvas = overlay.AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = 900;
  CanvasScaler& scaler = overlay.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1920, 1080};
  // Halfway between matching width and height, so both influence the scale equally.
  scaler.matchWidthOrHeight = 0.5f;

  engine::GameObject& badge = world.CreateObject("Badge", false);
  badge.GetTransform().SetParent(&overlay.GetTransform(), false);
  RectTransform& badgeRect = badge.AddComponent<RectTransform>();
  // Anchor and pivot both sit at the top centre, so the offset of -40 puts the badge's upper edge
  // 40 units below the top of the screen.
  badgeRect.anchorMin = badgeRect.anchorMax = badgeRect.pivot = {0.5f, 1};
  badgeRect.anchoredPosition = {0, -40};
  badgeRect.sizeDelta = {300, 76};
  Image& image = badge.AddComponent<Image>();
  image.color = {0, 0, 0, 0.7f};
  image.raycastTarget = false;

  engine::GameObject& labelObject = world.CreateObject("Label", false);
  labelObject.GetTransform().SetParent(&badge.GetTransform(), false);
  RectTransform& labelRect = labelObject.AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the label over the whole badge.
  labelRect.anchorMin = {0, 0};
  labelRect.anchorMax = {1, 1};
  labelRect.sizeDelta = {0, 0};
  Text& text = labelObject.AddComponent<Text>();
  text.fontSize = 40;
  text.bold = true;
  text.alignment = TextAlignment::MiddleCenter;
  text.color = {1, 1, 1, 1};
  text.raycastTarget = false;

  // Storing both references also keeps a later OnEnable from building a second badge.
  warningRoot = &badge;
  warningLabel = &text;
  labelObject.SetActive(true);
  overlay.SetActive(true);  // the badge itself stays hidden until a warning
}
