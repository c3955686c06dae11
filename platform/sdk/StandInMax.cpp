/*
 * Imitates the MAX SDK as a small state machine per ad unit, driven by a scenario. Banners and
 * MRecs live in views and are published to StandInScreen at each change; full-screen ads live in
 * units and go from loading to ready to shown. Calls read and change this state under one mutex,
 * then schedule callbacks that lock it again briefly and raise events after releasing it, so
 * handlers can call back in. Until the start-up callback has run, loads fail. The callbacks refer
 * to this object, which must outlive them.
 */
#include "platform/sdk/StandInMax.h"

#include "platform/math/Numbers.h"
#include "platform/sdk/StandInScreen.h"

namespace sdk {
namespace {

constexpr const char* kSdk = "max";

// The label reported in MaxAdInfo. Anything that is not one of the four names above the last line
// is taken for an app-open ad.
const char* FormatLabel(std::string_view format) {
  if (format == "banner") return "BANNER";
  if (format == "mrec") return "MREC";
  if (format == "interstitial") return "INTER";
  if (format == "rewarded") return "REWARDED";
  return "APPOPEN";
}

// The SDK's call names per full-screen format: Load..., Show....
const char* CallSuffix(std::string_view format) {
  if (format == "interstitial") return "Interstitial";
  if (format == "rewarded") return "RewardedAd";
  return "AppOpenAd";
}

// The format is part of the key, so one unit id used for two formats has two separate states, such
// as rewarded/u1 and interstitial/u1.
std::string Key(std::string_view format, std::string_view unit) {
  return std::string(format) + "/" + std::string(unit);
}

}  // namespace

const char* MaxPositionName(MaxPosition position) {
  switch (position) {
    case MaxPosition::TopLeft:
      return "TopLeft";
    case MaxPosition::TopCenter:
      return "TopCenter";
    case MaxPosition::TopRight:
      return "TopRight";
    case MaxPosition::Centered:
      return "Centered";
    case MaxPosition::CenterLeft:
      return "CenterLeft";
    case MaxPosition::CenterRight:
      return "CenterRight";
    case MaxPosition::BottomLeft:
      return "BottomLeft";
    case MaxPosition::BottomCenter:
      return "BottomCenter";
    case MaxPosition::BottomRight:
      return "BottomRight";
  }
  return "?";
}

// Reseeding restarts the fill draws, so the same seed and the same order of loads give the same
// outcomes. Callbacks already scheduled keep the values they copied.
void StandInMax::Configure(const MaxScenario& s, const FullScreenScenario& f, uint32_t seed) {
  std::lock_guard lock(mutex);
  scenario = s;
  fullScreen = f;
  draw.Seed(seed);
}

// Returns to the state before start-up and drops the handlers of every event. The scenario, the
// full-screen timing and the draw stay as Configure left them.
void StandInMax::Reset() {
  std::lock_guard lock(mutex);
  consent = false;
  initialized = initializing = false;
  sdkKey.clear();
  views.clear();
  units.clear();
  events.initialized.Clear();
  // Each format has its own set of events, so all five sets have to be cleared; a handler left
  // behind would still be called by later loads.
  for (MaxFormatEvents* f :
       {&events.banner, &events.mrec, &events.interstitial, &events.rewarded, &events.appOpen}) {
    f->loaded.Clear();
    f->loadFailed.Clear();
    f->displayFailed.Clear();
    f->displayed.Clear();
    f->hidden.Clear();
    f->clicked.Clear();
    f->revenuePaid.Clear();
    f->rewardReceived.Clear();
  }
}

void StandInMax::SetHasUserConsent(bool value) {
  Journal::Call(kSdk, "SetHasUserConsent", value ? "true" : "false");
  std::lock_guard lock(mutex);
  consent = value;
}

bool StandInMax::HasUserConsent() const {
  std::lock_guard lock(mutex);
  return consent;
}

void StandInMax::SetSdkKey(std::string_view key) {
  Journal::Call(kSdk, "SetSdkKey", key);
  std::lock_guard lock(mutex);
  sdkKey = std::string(key);
}

std::string StandInMax::SdkKey() const {
  std::lock_guard lock(mutex);
  return sdkKey;
}

void StandInMax::InitializeSdk() {
  Journal::Call(kSdk, "InitializeSdk");
  double latency;
  {
    std::lock_guard lock(mutex);
    // Covers both a finished start and one still waiting for its latency, so repeated calls raise
    // the initialized event only once.
    if (initialized || initializing) return;  // the SDK starts once
    initializing = true;
    latency = scenario.initLatency;
  }
  detail::Deliver(latency, kSdk, "OnSdkInitializedEvent", "", [this] {
    {
      std::lock_guard lock(mutex);
      // Set before the event is raised, so a handler that loads ads right away finds the SDK
      // started.
      initialized = true;
      initializing = false;
    }
    events.initialized.Raise(MaxSdkConfiguration{true});
  });
}

bool StandInMax::IsInitialized() const {
  std::lock_guard lock(mutex);
  return initialized;
}

// Reads the scenario without locking, so the caller must hold the mutex; locking here would
// deadlock, as callers already do.
MaxAdInfo StandInMax::Info(std::string_view unit, std::string_view format) const {
  return MaxAdInfo{std::string(unit), FormatLabel(format), scenario.networkName, scenario.revenue};
}

// ---- Banners and the MRec

void StandInMax::Publish(const std::string& unit, const View& view) {
  // Builds the complete screen entry from the view each time, so callers change the view first and
  // then publish it. They do both under the mutex, which keeps the screen in step with the views.
  ShownView shown;
  shown.network = kSdk;
  shown.kind = view.kind == Kind::Banner ? "banner" : "mrec";
  shown.unit = unit;
  shown.position = MaxPositionName(view.position);
  if (view.kind == Kind::MRec) {
    shown.width = 300;
    shown.height = 250;
  } else {
    // Adaptive wins over a set width and is passed on as -1. Otherwise a positive width is cut to
    // whole units, 728.9 becoming 728, and an unset width of 0 gives 320.
    shown.width = view.adaptive == "true" ? -1 : (view.width > 0 ? int(view.width) : 320);
    shown.height = 50;
  }
  shown.loaded = view.loaded;
  shown.visible = view.visible;
  // The kind is part of the screen key, so a banner and an MRec never overwrite each other's
  // entry.
  StandInScreen::Instance().SetView("max:" + shown.kind + ":" + unit, shown);
}

// Creating a view also starts its first load, so there is no separate load call for banners and
// MRecs. The view starts hidden, and the loaded or failed event follows after the scenario's
// latency.
void StandInMax::CreateView(Kind kind, std::string_view unit, MaxPosition position) {
  const char* format = kind == Kind::Banner ? "banner" : "mrec";
  Journal::Call(kSdk, kind == Kind::Banner ? "CreateBanner" : "CreateMRec",
                std::string(unit) + ", " + MaxPositionName(position));
  double latency;
  bool fills;
  MaxAdInfo info;
  MaxErrorInfo error;
  {
    std::lock_guard lock(mutex);
    error = MaxErrorInfo{scenario.errorCode, scenario.errorName, "No fill"};
    View& view = views[std::string(unit)];
    // Creating a unit again starts over: position, width, visibility and the adaptive setting of
    // the earlier view are lost.
    view = View{kind, position, 0, false, false, {}};
    Publish(std::string(unit), view);
    latency = scenario.loadLatency;
    // Before start-up nothing is drawn, because the check stops first; early calls therefore do
    // not use up seeded outcomes.
    fills = initialized && draw.Fills(scenario.FillFor(format));
    info = Info(unit, format);
  }
  const std::string name = kind == Kind::Banner ? "Banner" : "MRec";
  detail::Deliver(latency, kSdk,
                  fills ? "On" + name + "AdLoadedEvent" : "On" + name + "AdLoadFailedEvent",
                  std::string(unit), [this, kind, unit = std::string(unit), fills, info, error] {
                    bool paid = false;
                    {
                      std::lock_guard lock(mutex);
                      auto it = views.find(unit);
                      // Reset may have removed the view during the latency; no event is raised
                      // then.
                      if (it == views.end()) return;
                      it->second.loaded = fills;
                      // If the view was shown while still loading, its impression counts from now.
                      // If it is still hidden, SetVisible reports the impression later.
                      paid = fills && it->second.visible;
                      Publish(unit, it->second);
                    }
                    MaxFormatEvents& e = EventsOf(kind);
                    if (fills)
                      e.loaded.Raise(unit, info);
                    else
                      e.loadFailed.Raise(unit, error);
                    // Raised after the loaded event, so a handler learns of the ad before its
                    // revenue.
                    if (paid) e.revenuePaid.Raise(unit, info);
                  });
}

// Shared by show and hide of both kinds. The visible flag is kept even before an ad has loaded,
// and the load callback then uses it to decide about the impression.
void StandInMax::SetVisible(Kind kind, std::string_view unit, bool visible) {
  const char* call = kind == Kind::Banner ? (visible ? "ShowBanner" : "HideBanner")
                                          : (visible ? "ShowMRec" : "HideMRec");
  Journal::Call(kSdk, call, unit);
  bool paid = false;
  MaxAdInfo info;
  {
    std::lock_guard lock(mutex);
    auto it = views.find(unit);
    // views is keyed by unit alone, so the kind is checked as well: ShowBanner on a unit created
    // as an MRec has no effect beyond its journal entry.
    if (it == views.end() || it->second.kind != kind) return;
    // Compares with the old flag, so this has to come before the flag is changed. Show, Show,
    // Hide, Show on a loaded view pays twice, for the first and the last call.
    paid = visible && !it->second.visible && it->second.loaded;
    it->second.visible = visible;
    Publish(it->first, it->second);
    info = Info(unit, kind == Kind::Banner ? "banner" : "mrec");
  }
  if (paid)  // an impression: what a real view reports when it comes on screen with an ad
    detail::Deliver(
        0, kSdk, kind == Kind::Banner ? "OnBannerAdRevenuePaidEvent" : "OnMRecAdRevenuePaidEvent",
        std::string(unit), [this, kind, unit = std::string(unit), info] {
          EventsOf(kind).revenuePaid.Raise(unit, info);
        });
}

// Keeps visibility and the loaded ad, so moving a view reports neither a load nor an impression.
void StandInMax::MoveView(Kind kind, std::string_view unit, MaxPosition position) {
  Journal::Call(kSdk, kind == Kind::Banner ? "UpdateBannerPosition" : "UpdateMRecPosition",
                std::string(unit) + ", " + MaxPositionName(position));
  std::lock_guard lock(mutex);
  auto it = views.find(unit);
  if (it == views.end() || it->second.kind != kind) return;
  it->second.position = position;
  Publish(it->first, it->second);
}

void StandInMax::CreateBanner(std::string_view unit, MaxPosition position) {
  CreateView(Kind::Banner, unit, position);
}

void StandInMax::SetBannerExtraParameter(std::string_view unit, std::string_view key,
                                         std::string_view value) {
  Journal::Call(kSdk, "SetBannerExtraParameter",
                std::string(unit) + ", " + std::string(key) + ", " + std::string(value));
  std::lock_guard lock(mutex);
  auto it = views.find(unit);
  // Other keys are journaled but change nothing. The view must already exist, so the parameter has
  // to follow CreateBanner.
  if (it == views.end() || key != "adaptive_banner") return;
  it->second.adaptive = std::string(value);
  Publish(it->first, it->second);
}

void StandInMax::SetBannerWidth(std::string_view unit, float width) {
  Journal::Call(kSdk, "SetBannerWidth",
                std::string(unit) + ", " + engine::numbers::FormatFloat(width));
  std::lock_guard lock(mutex);
  auto it = views.find(unit);
  if (it == views.end()) return;
  // Kept even while the banner is adaptive; it takes effect once the parameter is set to something
  // other than "true".
  it->second.width = width;
  Publish(it->first, it->second);
}

void StandInMax::SetBannerBackgroundColor(std::string_view unit, float r, float g, float b,
                                          float a) {
  using engine::numbers::FormatFloat;
  // Journaled only; the screen entry carries no colour.
  Journal::Call(kSdk, "SetBannerBackgroundColor",
                std::string(unit) + ", " + FormatFloat(r) + ", " + FormatFloat(g) + ", " +
                    FormatFloat(b) + ", " + FormatFloat(a));
}

void StandInMax::ShowBanner(std::string_view unit) {
  SetVisible(Kind::Banner, unit, true);
}
void StandInMax::HideBanner(std::string_view unit) {
  SetVisible(Kind::Banner, unit, false);
}
void StandInMax::UpdateBannerPosition(std::string_view unit, MaxPosition position) {
  MoveView(Kind::Banner, unit, position);
}
void StandInMax::CreateMRec(std::string_view unit, MaxPosition position) {
  CreateView(Kind::MRec, unit, position);
}
void StandInMax::ShowMRec(std::string_view unit) {
  SetVisible(Kind::MRec, unit, true);
}
void StandInMax::HideMRec(std::string_view unit) {
  SetVisible(Kind::MRec, unit, false);
}
void StandInMax::UpdateMRecPosition(std::string_view unit, MaxPosition position) {
  MoveView(Kind::MRec, unit, position);
}

// ---- Full-screen ads

MaxFormatEvents& StandInMax::FullScreenEvents(std::string_view format) {
  // Mirrors the format names passed in by the public calls below; a name other than the first two
  // selects the app-open events.
  if (format == "interstitial") return events.interstitial;
  if (format == "rewarded") return events.rewarded;
  return events.appOpen;
}

// Starts a load for one full-screen unit. The pointer format is itself captured by the callback,
// so it must refer to text that lasts, such as the literals the public methods pass.
void StandInMax::Load(const char* format, std::string_view unit) {
  Journal::Call(kSdk, std::string("Load") + CallSuffix(format), unit);
  double latency;
  bool fills;
  bool started;
  MaxAdInfo info;
  MaxErrorInfo error;
  {
    std::lock_guard lock(mutex);
    FullScreenUnit& u = units[Key(format, unit)];
    // The ignored call gets no event of its own; the load already running reports for both.
    if (u.loading) return;  // one load at a time per unit, as MAX does
    u.loading = true;
    // Decided at the call: a load made before start-up fails even if start-up finishes before its
    // event arrives.
    started = initialized;
    // A load before start-up fails without the scenario's latency, with the error for an SDK not
    // started in place of the scenario's own.
    latency = started ? scenario.loadLatency : 0;
    fills = started && draw.Fills(scenario.FillFor(format));
    info = Info(unit, format);
    error = started ? MaxErrorInfo{scenario.errorCode, scenario.errorName, "No fill"}
                    : MaxErrorInfo{-1, "SdkNotInitialized", "The SDK has not started"};
  }
  const std::string label = format == std::string_view("interstitial") ? "Interstitial"
                            : format == std::string_view("rewarded")   ? "Rewarded"
                                                                       : "AppOpen";
  detail::Deliver(latency, kSdk, "On" + label + (fills ? "AdLoadedEvent" : "AdLoadFailedEvent"),
                  std::string(unit), [this, format, unit = std::string(unit), fills, info, error] {
                    {
                      std::lock_guard lock(mutex);
                      FullScreenUnit& u = units[Key(format, unit)];
                      // Cleared before the event is raised, so a handler for a failed load can try
                      // again at once; otherwise that retry would be ignored.
                      u.loading = false;
                      u.ready = fills;
                    }
                    MaxFormatEvents& e = FullScreenEvents(format);
                    if (fills)
                      e.loaded.Raise(unit, info);
                    else
                      e.loadFailed.Raise(unit, error);
                  });
}

// Looks up without inserting, so asking about a unit never loaded gives false and leaves no entry
// behind.
bool StandInMax::IsReady(const char* format, std::string_view unit) const {
  std::lock_guard lock(mutex);
  auto it = units.find(Key(format, unit));
  return it != units.end() && it->second.ready;
}

// Uses up a ready ad and puts it on the screen. Displayed and revenue events are scheduled at
// once, the reward and the auto close on timers, and hidden when the screen ends the ad. A refusal
// gives only the display-failed event.
void StandInMax::Show(const char* format, std::string_view unit) {
  Journal::Call(kSdk, std::string("Show") + CallSuffix(format), unit);
  const std::string label = format == std::string_view("interstitial") ? "Interstitial"
                            : format == std::string_view("rewarded")   ? "Rewarded"
                                                                       : "AppOpen";
  MaxAdInfo info;
  FullScreenScenario timing;
  bool canShow;
  {
    std::lock_guard lock(mutex);
    auto it = units.find(Key(format, unit));
    canShow = it != units.end() && it->second.ready && !scenario.displayFails;
    // Cleared under the same lock as the check, so a second Show cannot use the same ad; the unit
    // must be loaded again first.
    if (canShow) it->second.ready = false;  // an ad is shown once
    info = Info(unit, format);
    // Copied so that a Configure during the ad does not move its reward or closing time.
    timing = fullScreen;
  }
  const bool rewarded = format == std::string_view("rewarded");
  const double now = CallbackScheduler::Instance().Now();
  uint64_t id = 0;
  if (canShow) {
    // For rewarded ads the screen gets the moment the countdown ends: shown at 20 with 5 seconds
    // to go, that is 25. Other formats pass -1. The second argument runs when the ad is taken down
    // and schedules the hidden event.
    id = StandInScreen::Instance().BeginFullScreen(
        ShownFullScreen{0, kSdk, format, std::string(unit),
                        rewarded ? now + timing.rewardSeconds : -1, false},
        [this, format, label, unit = std::string(unit), info] {
          detail::Deliver(
              0, kSdk, "On" + label + "AdHiddenEvent", unit,
              [this, format, unit, info] { FullScreenEvents(format).hidden.Raise(unit, info); });
        });
  }
  // 0 stands for both cases, no ready ad and a screen that refused it, so the game sees the same
  // error for either.
  if (!id) {
    const MaxErrorInfo error{-23, "FullscreenAdNotReady", "The ad cannot be shown"};
    detail::Deliver(0, kSdk, "On" + label + "AdDisplayFailedEvent", std::string(unit),
                    [this, format, unit = std::string(unit), error, info] {
                      FullScreenEvents(format).displayFailed.Raise(unit, error, info);
                    });
    return;
  }
  detail::Deliver(0, kSdk, "On" + label + "AdDisplayedEvent", std::string(unit),
                  [this, format, unit = std::string(unit), info] {
                    FullScreenEvents(format).displayed.Raise(unit, info);
                  });
  detail::Deliver(0, kSdk, "On" + label + "AdRevenuePaidEvent", std::string(unit),
                  [this, format, unit = std::string(unit), info] {
                    FullScreenEvents(format).revenuePaid.Raise(unit, info);
                  });
  // Scheduled directly and journaled inside, because whether the reward is earned is known only
  // when the countdown ends.
  if (rewarded)
    CallbackScheduler::Instance().Schedule(
        timing.rewardSeconds, [this, id, unit = std::string(unit), info] {
          if (!StandInScreen::Instance().IsShowing(id))
            return;  // closed before the countdown ended
          // Comes before the event, so a handler that looks at the screen already finds the reward
          // marked.
          StandInScreen::Instance().MarkRewarded(id);
          Journal::Callback(kSdk, "OnRewardedAdReceivedRewardEvent", unit);
          events.rewarded.rewardReceived.Raise(unit, MaxReward{"coins", 1}, info);
        });
  // Without a positive time the ad waits to be closed from elsewhere. An auto close at 3 seconds
  // with a reward at 5 means no reward, since the check on the id then fails.
  if (timing.autoCloseSeconds > 0)
    CallbackScheduler::Instance().Schedule(timing.autoCloseSeconds,
                                           [id] { StandInScreen::Instance().EndFullScreen(id); });
}

void StandInMax::LoadInterstitial(std::string_view unit) {
  Load("interstitial", unit);
}
bool StandInMax::IsInterstitialReady(std::string_view unit) const {
  return IsReady("interstitial", unit);
}
void StandInMax::ShowInterstitial(std::string_view unit) {
  Show("interstitial", unit);
}
void StandInMax::LoadRewardedAd(std::string_view unit) {
  Load("rewarded", unit);
}
bool StandInMax::IsRewardedAdReady(std::string_view unit) const {
  return IsReady("rewarded", unit);
}
void StandInMax::ShowRewardedAd(std::string_view unit) {
  Show("rewarded", unit);
}
// App-open ads follow the same cycle as the other two formats: load, wait for ready, show once,
// load again.
void StandInMax::LoadAppOpenAd(std::string_view unit) {
  Load("appOpen", unit);
}
bool StandInMax::IsAppOpenAdReady(std::string_view unit) const {
  return IsReady("appOpen", unit);
}
void StandInMax::ShowAppOpenAd(std::string_view unit) {
  Show("appOpen", unit);
}

}  // namespace sdk
