/*
 * Answers AdMob calls with journal entries, entries on the shared StandInScreen and delayed
 * callbacks. Each request copies the scenario when it is made, so a later Configure does not
 * change a callback already on its way. Banner views and full-screen ads hold themselves through
 * shared_from_this until their callbacks have run, so they must be owned by a shared_ptr. Each
 * guards its state with its own mutex and raises events only after releasing it, which lets a
 * handler call straight back into the object.
 */
#include "platform/sdk/StandInAdMob.h"

#include <atomic>
#include <cstdio>

#include "platform/sdk/StandInScreen.h"

namespace sdk {
namespace {

constexpr const char* kSdk = "admob";

// These names double as keys: Load looks up the fill chance with them, and Present passes them to
// the screen.
const char* FormatName(AdMobFormat format) {
  switch (format) {
    case AdMobFormat::Interstitial:
      return "interstitial";
    case AdMobFormat::Rewarded:
      return "rewarded";
    case AdMobFormat::AppOpen:
      return "appOpen";
  }
  return "?";
}

// Prefixes for the journal, so a rewarded load is written as RewardedAd.Load and later
// RewardedAd.LoadCompleted.
const char* TypeName(AdMobFormat format) {
  switch (format) {
    case AdMobFormat::Interstitial:
      return "InterstitialAd";
    case AdMobFormat::Rewarded:
      return "RewardedAd";
    case AdMobFormat::AppOpen:
      return "AppOpenAd";
  }
  return "?";
}

std::string RequestText(const AdMobRequest& request) {
  return request.nonPersonalized ? "npa=1" : "npa=0";
}

// Numbers the views so that two views of the same unit keep separate screen entries; the first
// gets admob:view:1. Atomic because views may be created on several threads.
std::atomic<uint64_t> nextViewId{1};

// A banner or medium rectangle whose visible state is one ShownView: a change edits it under the
// mutex and publishes the whole of it again. Once destroyed, the view stays off the screen,
// because each later change checks the flag before publishing.
class StandInBannerView final : public AdMobBannerView,
                                public std::enable_shared_from_this<StandInBannerView> {
 public:
  StandInBannerView(StandInAdMob& sdk, std::string unit, AdMobSize size, AdMobPosition position)
      : sdk(sdk), key("admob:view:" + std::to_string(nextViewId++)) {
    shown.network = kSdk;
    // Any size not named MEDIUM_RECTANGLE counts as a banner, for the fill chance as well as on
    // the screen.
    shown.kind = size.name == "MEDIUM_RECTANGLE" ? "mrec" : "banner";
    shown.unit = std::move(unit);
    shown.width = size.width;
    // A negative height is shown as 50, so a size of 320 by -1 appears as 320 by 50; the width is
    // passed on unchanged.
    shown.height = size.height < 0 ? 50 : size.height;
    shown.position = AdMobPositionName(position);
    shown.visible = true;  // a banner view appears by itself unless hidden
    Publish();
  }

  void LoadAd(const AdMobRequest& request) override {
    Journal::Call(kSdk, "BannerView.LoadAd", shown.unit + ", " + RequestText(request));
    // Drawn at the call and not when the callback runs, so the outcome does not depend on the
    // latency.
    const bool fills = sdk.Fills(shown.kind);
    const AdMobScenario behaviour = sdk.Behaviour();
    auto self = shared_from_this();
    detail::Deliver(behaviour.loadLatency, kSdk,
                    fills ? "BannerView.OnBannerAdLoaded" : "BannerView.OnBannerAdLoadFailed",
                    shown.unit, [self, fills, behaviour] {
                      bool impression;
                      {
                        std::lock_guard lock(self->mutex);
                        // Destroy may have come during the latency; publishing now would put the
                        // removed view back on the screen.
                        if (self->destroyed) return;
                        self->shown.loaded = fills;
                        // A view hidden at this moment has no impression yet; the next Show
                        // reports it instead.
                        impression = fills && self->shown.visible;
                        self->Publish();
                      }
                      if (fills)
                        self->loaded.Raise();
                      else
                        self->loadFailed.Raise(AdMobError{behaviour.errorMessage});
                      if (impression) self->Impression(behaviour);
                    });
  }
  void Show() override {
    Journal::Call(kSdk, "BannerView.Show", shown.unit);
    bool impression;
    {
      std::lock_guard lock(mutex);
      if (destroyed) return;
      // Only a step from hidden to visible with an ad loaded counts. Show on a visible view
      // reports nothing, while Hide followed by Show reports another impression.
      impression = !shown.visible && shown.loaded;
      shown.visible = true;
      Publish();
    }
    if (impression) {
      const AdMobScenario behaviour = sdk.Behaviour();
      auto self = shared_from_this();
      detail::Deliver(0, kSdk, "BannerView.OnAdImpressionRecorded", shown.unit,
                      [self, behaviour] { self->Impression(behaviour); });
    }
  }
  void Hide() override {
    Journal::Call(kSdk, "BannerView.Hide", shown.unit);
    std::lock_guard lock(mutex);
    if (destroyed) return;
    shown.visible = false;
    Publish();
  }
  void SetPosition(AdMobPosition position) override {
    Journal::Call(kSdk, "BannerView.SetPosition", shown.unit + ", " + AdMobPositionName(position));
    std::lock_guard lock(mutex);
    if (destroyed) return;
    shown.position = AdMobPositionName(position);
    Publish();
  }
  void Destroy() override {
    Journal::Call(kSdk, "BannerView.Destroy", shown.unit);
    std::lock_guard lock(mutex);
    if (destroyed) return;
    destroyed = true;
    StandInScreen::Instance().RemoveView(key);
  }
  ~StandInBannerView() override {
    // A view dropped without Destroy would otherwise stay on the screen. The last owner is gone by
    // now, so the flag is read without the lock.
    if (!destroyed) StandInScreen::Instance().RemoveView(key);
  }

 private:
  void Publish() { StandInScreen::Instance().SetView(key, shown); }
  // Call without the mutex held: a handler may call Show or Hide, which lock it.
  void Impression(const AdMobScenario& behaviour) {
    impression.Raise();
    paid.Raise(AdMobValue{behaviour.valueMicros, behaviour.currencyCode});
  }

  // Must outlive the view, since LoadAd and Show read the scenario through it.
  StandInAdMob& sdk;
  const std::string key;
  std::mutex mutex;
  // Guarded by mutex, except for unit and kind, which the constructor sets once and which are
  // therefore read without it.
  ShownView shown;
  bool destroyed = false;
};

// One loaded ad, good for a single showing. Its behaviour and timing are copies taken at load
// time, so it plays out as configured then, even if the scenario changes before Show.
class StandInFullScreenAd final : public AdMobFullScreenAd,
                                  public std::enable_shared_from_this<StandInFullScreenAd> {
 public:
  StandInFullScreenAd(AdMobFormat format, std::string unit, AdMobScenario behaviour,
                      FullScreenScenario timing)
      : format(format), unit(std::move(unit)), behaviour(std::move(behaviour)), timing(timing) {}

  bool CanShowAd() const override {
    std::lock_guard lock(mutex);
    return !shown && !destroyed;
  }
  void Show() override { Present(nullptr); }
  void Show(std::function<void()> onReward) override { Present(std::move(onReward)); }
  void Destroy() override {
    Journal::Call(kSdk, std::string(TypeName(format)) + ".Destroy", unit);
    std::lock_guard lock(mutex);
    // Prevents later showings only; an ad already up stays until it is closed.
    destroyed = true;
  }

 private:
  // Both Show overloads end here, the plain one with an empty reward handler. The outcome is
  // either the failed event alone, or opened, impression and paid together, with closed following
  // once the screen ends the ad.
  void Present(std::function<void()> onReward) {
    const std::string type = TypeName(format);
    Journal::Call(kSdk, type + ".Show", unit);
    auto self = shared_from_this();
    bool can;
    {
      std::lock_guard lock(mutex);
      can = !shown && !destroyed && !behaviour.displayFails;
      // Set under the same lock as the check, so of two simultaneous calls only one can go on to
      // present.
      if (can) shown = true;
    }
    const bool rewarded = format == AdMobFormat::Rewarded;
    const double now = CallbackScheduler::Instance().Now();
    // The reward time handed over is absolute: an ad shown at 100 with a countdown of 5 seconds
    // carries 105. Formats without a reward carry -1.
    const uint64_t id =
        can ? StandInScreen::Instance().BeginFullScreen(
                  ShownFullScreen{0, kSdk, FormatName(format), unit,
                                  rewarded ? now + timing.rewardSeconds : -1, false},
                  [self, type] {
                    detail::Deliver(0, kSdk, type + ".OnAdFullScreenContentClosed", self->unit,
                                    [self] { self->fullScreenClosed.Raise(); });
                  })
            : 0;
    // An id of 0 covers both refusals: the checks above failed, or the screen did not take the ad.
    if (!id) {
      detail::Deliver(0, kSdk, type + ".OnAdFullScreenContentFailed", unit, [self] {
        self->fullScreenFailed.Raise(
            AdMobError{"The ad has already been shown or cannot show now."});
      });
      return;
    }
    detail::Deliver(0, kSdk, type + ".OnAdFullScreenContentOpened", unit, [self] {
      self->fullScreenOpened.Raise();
      self->impression.Raise();
      self->paid.Raise(AdMobValue{self->behaviour.valueMicros, self->behaviour.currencyCode});
    });
    if (rewarded && onReward)
      CallbackScheduler::Instance().Schedule(
          timing.rewardSeconds, [self, id, onReward = std::move(onReward)] {
            // An ad closed during the countdown earns nothing. With the reward at 5 seconds and
            // the auto close at 3, the id is no longer showing when this runs.
            if (!StandInScreen::Instance().IsShowing(id)) return;
            StandInScreen::Instance().MarkRewarded(id);
            Journal::Callback(kSdk, "RewardedAd.UserEarnedReward", self->unit);
            onReward();
          });
    // Zero or less leaves the ad up until something else ends it. The id ties the close to this
    // showing and not to a later ad.
    if (timing.autoCloseSeconds > 0)
      CallbackScheduler::Instance().Schedule(timing.autoCloseSeconds,
                                             [id] { StandInScreen::Instance().EndFullScreen(id); });
  }

  const AdMobFormat format;
  const std::string unit;
  const AdMobScenario behaviour;
  const FullScreenScenario timing;
  mutable std::mutex mutex;
  bool shown = false;
  bool destroyed = false;
};

}  // namespace

const char* AdMobPositionName(AdMobPosition position) {
  switch (position) {
    case AdMobPosition::Top:
      return "Top";
    case AdMobPosition::Bottom:
      return "Bottom";
    case AdMobPosition::TopLeft:
      return "TopLeft";
    case AdMobPosition::TopRight:
      return "TopRight";
    case AdMobPosition::BottomLeft:
      return "BottomLeft";
    case AdMobPosition::BottomRight:
      return "BottomRight";
    case AdMobPosition::Center:
      return "Center";
  }
  return "?";
}

void StandInAdMob::Configure(const AdMobScenario& s, const FullScreenScenario& f, uint32_t seed) {
  std::lock_guard lock(mutex);
  scenario = s;
  fullScreen = f;
  draw.Seed(seed);
}

AdMobScenario StandInAdMob::Behaviour() const {
  std::lock_guard lock(mutex);
  return scenario;
}

FullScreenScenario StandInAdMob::FullScreenTiming() const {
  std::lock_guard lock(mutex);
  return fullScreen;
}

bool StandInAdMob::Fills(std::string_view format) {
  double chance;
  {
    std::lock_guard lock(mutex);
    chance = scenario.FillFor(format);
  }
  return draw.Fills(chance);
}

bool StandInAdMob::WasInitialized() const {
  std::lock_guard lock(mutex);
  return initializeCalled;
}

// Forgets only that start-up was asked for; the scenario, the timing and the draw stay as
// configured.
void StandInAdMob::Reset() {
  std::lock_guard lock(mutex);
  initializeCalled = false;
}

void StandInAdMob::Initialize(InitCompletion completion) {
  Journal::Call(kSdk, "MobileAds.Initialize");
  AdMobScenario behaviour;
  {
    std::lock_guard lock(mutex);
    // Recorded at the call, so WasInitialized is already true while the completion is still
    // pending.
    initializeCalled = true;
    behaviour = scenario;
  }
  detail::Deliver(behaviour.initLatency, kSdk, "MobileAds.InitializationComplete",
                  std::to_string(behaviour.adapters.size()) + " adapters",
                  [adapters = behaviour.adapters, completion = std::move(completion)] {
                    if (completion) completion(adapters);
                  });
}

std::shared_ptr<AdMobBannerView> StandInAdMob::CreateBannerView(std::string_view unit,
                                                                const AdMobSize& size,
                                                                AdMobPosition position) {
  Journal::Call(kSdk, "BannerView.Create",
                std::string(unit) + ", " + size.name + ", " + AdMobPositionName(position));
  // LoadAd and Show call shared_from_this, which requires the view to be owned by a shared_ptr.
  return std::make_shared<StandInBannerView>(*this, std::string(unit), size, position);
}

void StandInAdMob::Load(AdMobFormat format, std::string_view unit, const AdMobRequest& request,
                        LoadCompletion completion) {
  const std::string type = TypeName(format);
  Journal::Call(kSdk, type + ".Load", std::string(unit) + ", " + RequestText(request));
  // Drawn even when the scenario reports nothing, so that setting does not shift the outcomes of
  // later draws.
  const bool fills = Fills(FormatName(format));
  const AdMobScenario behaviour = Behaviour();
  const FullScreenScenario timing = FullScreenTiming();
  std::string outcome = behaviour.reportsNothing ? "nothing" : fills ? "ad" : "error";
  detail::Deliver(
      behaviour.loadLatency, kSdk, type + ".LoadCompleted", std::string(unit) + ", " + outcome,
      [format, unit = std::string(unit), fills, behaviour, timing,
       completion = std::move(completion)] {
        if (!completion) return;
        // Takes precedence over the fill result: the completion gets neither an ad nor an error
        // and has to cope with both being empty.
        if (behaviour.reportsNothing) return completion(nullptr, std::nullopt);
        if (!fills) return completion(nullptr, AdMobError{behaviour.errorMessage});
        completion(std::make_shared<StandInFullScreenAd>(format, unit, behaviour, timing),
                   std::nullopt);
      });
}

}  // namespace sdk
