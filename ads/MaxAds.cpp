/*
 * Runs the MAX side of the ad slots. The SDK's start report leads to OnSdkInitialized(), which
 * registers the handlers of each slot MAX serves and makes its first load. After that the handlers
 * keep the full-screen slots filled: a closed ad loads the next, and failed interstitial and
 * rewarded loads are retried after a growing delay. Loads and shows check their own conditions and
 * simply return when one is missing, and each load passes the player's consent on first.
 * timeScaleBeforeAd carries the game's time scale from the showing of an interstitial or rewarded
 * ad to its end, with a negative value meaning that none is saved.
 */
#include "ads/MaxAds.h"

#include <algorithm>
#include <cmath>

#include "ads/AdCallbacks.h"
#include "ads/AdConsent.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Services.h"

namespace {

using engine::Log;

// Falls back to the number so the log line is never blank: an unnamed error with code 204 reads
// "204".
std::string ErrorText(const sdk::MaxErrorInfo& error) {
  return error.name.empty() ? std::to_string(error.code) : error.name;
}

// Keys of the two retry timers. They must differ from each other and from the notice's key in
// Ads_Manager, because CancelInvoke() works by key.
constexpr const char* kLoadInterstitial = "LoadMaxInterstitial";
constexpr const char* kLoadRewarded = "LoadRewardedVideo";

}  // namespace

sdk::MaxSdk& MaxAds::Sdk() const {
  return sdk::Services::Max();
}

// Seconds to wait, doubling with each failure in a row up to a ceiling: 1 failure gives 2, 3 give
// 8, and 6 or more give 64. The clamp keeps the exponent within 0 to 6.
float MaxAds::RetryDelay(int failures) {
  return std::pow(2.0f, float(std::clamp(failures, 0, 6)));
}

// toldConsent remembers the last answer sent, so MAX hears only changes. Calling this ahead of
// each load lets an answer changed in mid-session reach MAX before the next request.
void MaxAds::TellConsent() {
  const int consent = AdConsent::Personalized() ? 1 : 0;
  if (consent == toldConsent) return;
  toldConsent = consent;
  Sdk().SetHasUserConsent(consent == 1);
}

void MaxAds::RegisterStartupHandler() {
  // The handler reaches the manager through a Ref and its argument instead of capturing this,
  // since the report may come much later than this call.
  Sdk().Events().initialized.Add(OnMainThread(
      engine::Ref<Ads_Manager>(&manager),
      [](Ads_Manager& m, const sdk::MaxSdkConfiguration&) { m.Max().OnSdkInitialized(); }));
}

void MaxAds::OnSdkInitialized() {
  Log::Info("InitSuccess", &manager);
  if (!manager.Online()) {
    // Nothing is set up offline, but a rewarded ad the player asks for later must still pay.
    RegisterRewardedHandlers();
    return;
  }
  // The isAdmob flags are read once, here. A slot that belongs to AdMob at this moment gets no MAX
  // handlers and no MAX load from this set-up.
  if (!manager.isAdmobBanner1) InitializeSmallBanner();
  if (!manager.isAdmobBanner2 && manager.isDoubleBannerBanner) InitializeSmallBanner2();
  if (!manager.isAdmobAppOpen) InitializeAppOppen();
  if (!manager.isAdmobMedium) InitializeMediumBanner();
  // Set up whatever isAdmobInter and isAdmobRewarded say: rewarded requests start on MAX, and the
  // interstitial entry points choose their network at each call.
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

// The flag belongs to the caller, one per format. With both banners on MAX,
// RegisterBannerHandlers() runs twice on the same events, and the flag stops the second run from
// adding a handler that would report each payment twice.
void MaxAds::RegisterRevenueHandler(sdk::MaxFormatEvents& events, bool& registered) {
  if (registered) return;
  registered = true;
  events.revenuePaid.Add(
      OnMainThread(engine::Ref<Ads_Manager>(&manager),
                   [](Ads_Manager& m, const std::string& unit, const sdk::MaxAdInfo& info) {
                     m.Max().OnAdRevenuePaidEvent(unit, info);
                   }));
}

// ---- Banners: one set of notifications for every banner unit; each banner's handlers answer
// only to its own unit, so a report about banner 2 never marks or shows banner 1.

void MaxAds::RegisterBannerHandlers(bool second) {
  // The handlers outlive this call, so they hold second and mine by value. The unit ids are read
  // from the manager when an event arrives, not copied here.
  sdk::MaxFormatEvents& e = Sdk().Events().banner;
  const engine::Ref<Ads_Manager> ref(&manager);
  auto mine = [second](const Ads_Manager& m, const std::string& unit) {
    return unit == (second ? m.MAX_ID.LovinBanner2 : m.MAX_ID.LovinBanner);
  };
  e.loaded.Add(OnMainThread(
      ref, [second, mine](Ads_Manager& m, const std::string& unit, const sdk::MaxAdInfo&) {
        if (!mine(m, unit)) return;
        Log::Info("Banner ad loaded", &m);
        MaxAds& self = m.Max();
        if (second) {
          // Despite its name the flag records that an ad has loaded, not that it is visible.
          // ShowMaxSmallBanner2() refuses without it, so it must be set before that call.
          self.isBanner2Showing = true;
          if (m.isShowBanner) self.ShowMaxSmallBanner2();
        } else {
          self.isBannerShowing = true;
          if (m.isShowBanner) self.ShowMaxSmallBanner();
        }
      }));
  e.loadFailed.Add(OnMainThread(
      ref, [second, mine](Ads_Manager& m, const std::string& unit, const sdk::MaxErrorInfo& error) {
        if (!mine(m, unit)) return;
        Log::Info("Banner ad failed to load with error code: " + ErrorText(error), &m);
        (second ? m.Max().isBanner2Showing : m.Max().isBannerShowing) = false;
      }));
  e.clicked.Add(
      OnMainThread(ref, [mine](Ads_Manager& m, const std::string& unit, const sdk::MaxAdInfo&) {
        if (!mine(m, unit)) return;
        Log::Info("Banner ad clicked", &m);
        // A click usually takes the player out of the app. The flag makes the return skip its
        // app-open ad.
        Ads_Manager::OppenApp_Not_Shown = true;
      }));
  // Every MAX banner unit's revenue is reported, whichever network banner 1 uses.
  RegisterRevenueHandler(e, bannerRevenueRegistered);
}

void MaxAds::InitializeSmallBanner() {
  // Handlers go in before the banner is created, so the report of its first load finds them.
  RegisterBannerHandlers(false);
  LoadMaxSmallBanner();
}

void MaxAds::InitializeSmallBanner2() {
  RegisterBannerHandlers(true);
  LoadMaxSmallBanner2();
}

void MaxAds::LoadMaxSmallBanner() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!r || !r->AdBanner) return;
  TellConsent();
  Log::Info("Initialized Banner", &manager);
  const std::string& unit = manager.MAX_ID.LovinBanner;
  Sdk().CreateBanner(unit, manager._BannerPosition);
  // The parameter is written in both branches, so the outcome does not rest on the SDK's default.
  // Only the non-adaptive banner is given a fixed width.
  if (r->AdBannerAdaptive) {
    Sdk().SetBannerExtraParameter(unit, "adaptive_banner", "true");
    Sdk().SetBannerBackgroundColor(unit, 0, 0, 0, 1);
  } else {
    Sdk().SetBannerExtraParameter(unit, "adaptive_banner", "false");
    Sdk().SetBannerWidth(unit, 300);
  }
}

void MaxAds::LoadMaxSmallBanner2() {
  const RemoteConfigurationSetting* r = manager.Remote();
  // Banner 2 exists only beside a non-adaptive banner 1: with AdBannerAdaptive on, loading,
  // showing and moving it all stop here or at the same test.
  if (!r || !r->AdBanner2 || r->AdBannerAdaptive) return;
  TellConsent();
  Log::Info("Initialized Banner2", &manager);
  const std::string& unit = manager.MAX_ID.LovinBanner2;
  Sdk().CreateBanner(unit, manager._BannerPosition2);
  Sdk().SetBannerExtraParameter(unit, "adaptive_banner", "false");
  Sdk().SetBannerWidth(unit, 300);
}

void MaxAds::ShowMaxSmallBanner() {
  const RemoteConfigurationSetting* r = manager.Remote();
  // A request that comes before the load report, or after a failed load, is dropped and not
  // queued. With isShowBanner on, the loaded handler makes the call again by itself.
  if (!manager.Online() || !r || !r->AdBanner || !isBannerShowing) return;
  Sdk().ShowBanner(manager.MAX_ID.LovinBanner);
  Log::Info("Show Banner", &manager);
}

void MaxAds::ShowMaxSmallBanner2() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!manager.Online() || !isBanner2Showing || !r || !r->AdBanner2 || r->AdBannerAdaptive) return;
  Sdk().ShowBanner(manager.MAX_ID.LovinBanner2);
  Log::Info("Show Banner2", &manager);
}

void MaxAds::HideMaxSmallBanner() {
  // Hiding has no gate, so a banner already up can go away offline or after its switch went off.
  // isBannerShowing stays as it is, which lets the next show succeed without a new load.
  Sdk().HideBanner(manager.MAX_ID.LovinBanner);
  Log::Info("Hide Banner", &manager);
}

void MaxAds::HideMaxSmallBanner2() {
  Sdk().HideBanner(manager.MAX_ID.LovinBanner2);
  Log::Info("Hide Banner2", &manager);
}

void MaxAds::ResetMaxBannerPos(sdk::MaxPosition pos) {
  const RemoteConfigurationSetting* r = manager.Remote();
  // An adaptive banner keeps the position it was created with. Otherwise the move ends in a show,
  // so this call also reveals a banner that was hidden.
  if (r && r->AdBannerAdaptive) return;
  Log::Info("Show Banner on New Position", &manager);
  const std::string& unit = manager.MAX_ID.LovinBanner;
  Sdk().HideBanner(unit);
  Sdk().UpdateBannerPosition(unit, pos);
  Sdk().ShowBanner(unit);
}

void MaxAds::ResetMaxBanner2Pos(sdk::MaxPosition pos) {
  const RemoteConfigurationSetting* r = manager.Remote();
  // The same conditions as in ShowMaxSmallBanner2(), because the move ends by showing the banner.
  if (!manager.Online() || !isBanner2Showing || !r || !r->AdBanner2 || r->AdBannerAdaptive) return;
  const std::string& unit = manager.MAX_ID.LovinBanner2;
  Sdk().HideBanner(unit);
  Sdk().UpdateBannerPosition(unit, pos);
  Sdk().ShowBanner(unit);
  Log::Info("Show Banner2 on New Position", &manager);
}

// ---- The medium rectangle

void MaxAds::InitializeMediumBanner() {
  // These handlers ignore the unit name, unlike the banners' ones: LovinMRec is the only medium
  // rectangle created here, so there is no second unit to tell apart.
  sdk::MaxFormatEvents& e = Sdk().Events().mrec;
  const engine::Ref<Ads_Manager> ref(&manager);
  e.loaded.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("MRec ad loaded", &m);
    // Means loaded, as with the banners; ShowMaxMediumBanner() does nothing until it is set.
    m.Max().isMRecShowing = true;
  }));
  e.loadFailed.Add(
      OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxErrorInfo& error) {
        Log::Info("MRec ad failed to load with error code: " + ErrorText(error), &m);
        m.Max().isMRecShowing = false;
      }));
  e.clicked.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("MRec ad clicked", &m);
    Ads_Manager::OppenApp_Not_Shown = true;
  }));
  RegisterRevenueHandler(e, mrecRevenueRegistered);
  LoadMaxMediumBanner();
}

void MaxAds::LoadMaxMediumBanner() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!r || !r->AdMrec) return;
  TellConsent();
  Log::Info("Initial MRec AppLovin", &manager);
  Sdk().CreateMRec(manager.MAX_ID.LovinMRec, manager._MRecPosition);
}

void MaxAds::ShowMaxMediumBanner() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!manager.Online() || !r || !r->AdMrec || !isMRecShowing) return;
  Log::Info("Show MRec AppLovin", &manager);
  // Showing goes through the repositioning, so an MRec moved earlier returns to the editor's
  // position.
  ResetMaxMediumBannerPos(manager._MRecPosition);
  // Clears the small banners of both networks while the MRec is up.
  // Ads_Manager::ReleaseMediumBanner() asks for them again under the same switch.
  if (r->hideBanneronMrec) manager.HideSmallBanners();
}

void MaxAds::HideMaxMediumBanner() {
  Log::Info("Hide MRec AppLovin", &manager);
  Sdk().HideMRec(manager.MAX_ID.LovinMRec);
}

void MaxAds::ResetMaxMediumBannerPos(sdk::MaxPosition pos) {
  const std::string& unit = manager.MAX_ID.LovinMRec;
  Sdk().HideMRec(unit);
  Sdk().UpdateMRecPosition(unit, pos);
  Sdk().ShowMRec(unit);
  Log::Info("Show MRec on New Position", &manager);
}

// ---- Full-screen ads

void MaxAds::RestoreTimeScaleAfterAd() {
  // The scale the game had before the ad: a paused game stays paused.
  if (timeScaleBeforeAd < 0) return;
  engine::Time::SetScale(timeScaleBeforeAd);
  // Marks the saved scale as used, so a second report about the same ad cannot overwrite a scale
  // the game has set since.
  timeScaleBeforeAd = -1;
}

void MaxAds::InitializeInterstitialAds() {
  Log::Info("Initial Inters AppLovin", &manager);
  sdk::MaxFormatEvents& e = Sdk().Events().interstitial;
  const engine::Ref<Ads_Manager> ref(&manager);
  e.loaded.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("Interstitial loaded", &m);
    // Ends the run of failures, so the next one waits 2 s again.
    m.Max().interstitialRetryAttempt = 0;
  }));
  e.loadFailed.Add(
      OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxErrorInfo& error) {
        MaxAds& self = m.Max();
        ++self.interstitialRetryAttempt;
        Log::Info("Interstitial failed to load with error code: " + ErrorText(error), &m);
        // The count is raised first, so the first retry comes after 2 s. If the device is offline
        // when the timer fires, the load returns without a request and this chain ends; a later
        // show call that finds no ad starts a new load.
        m.Invoke(kLoadInterstitial, RetryDelay(self.interstitialRetryAttempt),
                 [&m] { m.Max().LoadMaxInterstitial(); });
      }));
  e.displayFailed.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&,
                                           const sdk::MaxErrorInfo& error, const sdk::MaxAdInfo&) {
    Log::Info("Interstitial failed to display with error code: " + ErrorText(error), &m);
    // Drops the scale saved for this attempt, so that no later report applies it.
    m.Max().timeScaleBeforeAd = -1;
    m.Max().LoadMaxInterstitial();
  }));
  e.hidden.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("Interstitial dismissed", &m);
    MaxAds& self = m.Max();
    self.RestoreTimeScaleAfterAd();
    self.LoadMaxInterstitial();
    // Closing the ad gives focus back to the app. The flag keeps that focus gain from asking for
    // an app-open on top of the one the next call may show.
    Ads_Manager::OppenApp_Not_Shown = true;
    m.ShowAoopenInterClose();
  }));
  RegisterRevenueHandler(e, interstitialRevenueRegistered);
  e.clicked.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("Interstitial Ad is Clicked", &m);
    Ads_Manager::OppenApp_Not_Shown = true;
  }));
  LoadMaxInterstitial();
}

void MaxAds::LoadMaxInterstitial() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!r || !r->AdInter || !manager.Online()) return;
  TellConsent();
  Log::Info("Load Inters AppLovin", &manager);
  Sdk().LoadInterstitial(manager.MAX_ID.LovinInterstitial);
}

void MaxAds::ShowMaxInterstitial(bool fallback) {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!manager.Online() || !r || !r->AdInter) return;
  Log::Info("Inters AppLovin Show Call", &manager);
  const std::string& unit = manager.MAX_ID.LovinInterstitial;
  if (Sdk().IsInterstitialReady(unit)) {
    Ads_Manager::OppenApp_Not_Shown = true;
    Log::Info("Inters AppLovin Will Display", &manager);
    // Read before the ad starts, so that it is the game's own scale; the hidden handler puts it
    // back. A game paused at 0 therefore returns to 0.
    timeScaleBeforeAd = engine::Time::Scale();
    Sdk().ShowInterstitial(unit);
    return;
  }
  Log::Info("Inters AppLovin Not Loaded", &manager);
  LoadMaxInterstitial();
  // The load above is for next time, while AdMob may serve this request. Passing true keeps AdMob
  // from handing it back, and a request that itself came from AdMob stops here, so the two
  // networks cannot call each other in a circle.
  if (r->InterMaxMissAdmob && !fallback) manager.Admob().ShowAdmobInterstitial(true);
}

void MaxAds::RegisterRewardedHandlers() {
  // OnSdkInitialized() gets here directly when offline and through InitializeRewardedAds() when
  // online. A second set of handlers would act twice on each report, doubling the loads and the
  // failure count.
  if (rewardedHandlersRegistered) return;
  rewardedHandlersRegistered = true;
  sdk::MaxFormatEvents& e = Sdk().Events().rewarded;
  const engine::Ref<Ads_Manager> ref(&manager);
  e.loaded.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("Rewarded ad loaded", &m);
    m.Max().rewardedRetryAttempt = 0;
  }));
  e.loadFailed.Add(
      OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxErrorInfo& error) {
        MaxAds& self = m.Max();
        ++self.rewardedRetryAttempt;
        Log::Info("Rewarded ad failed to load with error code: " + ErrorText(error), &m);
        // Counted and timed apart from the interstitial, so failures of one format do not lengthen
        // the wait of the other.
        m.Invoke(kLoadRewarded, RetryDelay(self.rewardedRetryAttempt),
                 [&m] { m.Max().LoadRewardedVideo(); });
      }));
  e.displayFailed.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&,
                                           const sdk::MaxErrorInfo& error, const sdk::MaxAdInfo&) {
    Log::Info("Rewarded ad failed to display with error code: " + ErrorText(error), &m);
    m.Max().timeScaleBeforeAd = -1;
    m.Max().LoadRewardedVideo();
  }));
  e.clicked.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("Rewarded ad clicked", &m);
    Ads_Manager::OppenApp_Not_Shown = true;
  }));
  e.hidden.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    Log::Info("Rewarded ad dismissed", &m);
    Ads_Manager::OppenApp_Not_Shown = true;
    MaxAds& self = m.Max();
    // Closed without a reward: the scale the ad found stays as the game left it.
    self.timeScaleBeforeAd = -1;
    self.LoadRewardedVideo();
    m.ShowAoopenInterClose();
  }));
  e.rewardReceived.Add(OnMainThread(
      ref, [](Ads_Manager& m, const std::string&, const sdk::MaxReward&, const sdk::MaxAdInfo&) {
        Log::Info("Rewarded ad received reward", &m);
        // The scale returns before the callback runs, so the callback sees the game's own scale
        // and may change it. If the close is reported first, the saved value is already gone and
        // this line does nothing, but the callback is still stored and is paid below.
        m.Max().RestoreTimeScaleAfterAd();
        m.PayReward();
      }));
  RegisterRevenueHandler(e, rewardedRevenueRegistered);
}

void MaxAds::InitializeRewardedAds() {
  Log::Info("Initial Reward AppLovin", &manager);
  RegisterRewardedHandlers();
  LoadRewardedVideo();
}

void MaxAds::LoadRewardedVideo() {
  // The connection is the only gate here: unlike the interstitial, rewarded ads have no remote
  // switch of their own.
  if (!manager.Online()) return;
  TellConsent();
  Log::Info("Load Reward AppLovin", &manager);
  Sdk().LoadRewardedAd(manager.MAX_ID.LovinRewarded);
}

void MaxAds::ShowRewardedVideo(RewardUserDelegate callback, bool fallback) {
  if (!manager.Online()) {
    // Offline the callback is dropped without running, and the player gets only the notice.
    manager.ShowNoAdNotice();
    return;
  }
  Log::Info("Reward AppLovin Show Call", &manager);
  const std::string& unit = manager.MAX_ID.LovinRewarded;
  if (Sdk().IsRewardedAdReady(unit)) {
    Ads_Manager::OppenApp_Not_Shown = true;
    Log::Info("Reward AppLovin Will Display", &manager);
    // Stored only once an ad is ready to show, and before the show, so that the reward report
    // finds it. It replaces any callback left over from an ad that closed without a reward.
    Ads_Manager::NotifyReward = std::move(callback);
    timeScaleBeforeAd = engine::Time::Scale();
    Sdk().ShowRewardedAd(unit);
    return;
  }
  Log::Info("Reward AppLovin Not Loaded", &manager);
  manager.ShowNoAdNotice();
  LoadRewardedVideo();
  const RemoteConfigurationSetting* r = manager.Remote();
  // The callback is still whole here, because the move above lies on the path that has returned.
  // AdMob takes it over together with the mark that stops it from falling back to MAX.
  if (r && r->RewardedMaxMissAdmob && !fallback)
    manager.Admob().ShowAdmobRewardedVideo(std::move(callback), true);
}

// ---- App-open

void MaxAds::InitializeAppOppen() {
  Log::Info("Initial AppOpen AppLovin", &manager);
  sdk::MaxFormatEvents& e = Sdk().Events().appOpen;
  const engine::Ref<Ads_Manager> ref(&manager);
  e.hidden.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    m.Max().OnAppOpenDismissedEvent();
  }));
  e.clicked.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    m.Max().OnAppOpenClickedEvent();
  }));
  RegisterRevenueHandler(e, appOpenRevenueRegistered);
  e.loaded.Add(OnMainThread(ref, [](Ads_Manager& m, const std::string&, const sdk::MaxAdInfo&) {
    // firstOpen is shared with AdMob's unit 1, so only the first load across the two can show
    // itself. Later loads wait for a focus gain or a closed ad.
    if (!Ads_Manager::firstOpen) return;
    // Cleared even when FirstAppOpen is off, since OnApplicationFocus() offers no app-open ads
    // while it is true.
    Ads_Manager::firstOpen = false;
    Log::Info("FirstOpen AppOpen Ad", &m);
    const RemoteConfigurationSetting* r = m.Remote();
    if (r && r->FirstAppOpen) m.Max().ShowAppOpen();
  }));
  LoadAppOpen();
}

void MaxAds::LoadAppOpen() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!r || !r->AdAppopen || !manager.Online()) return;
  TellConsent();
  Log::Info("Load AppOpen AppLovin", &manager);
  Sdk().LoadAppOpenAd(manager.MAX_ID.LovinAppOpen);
}

void MaxAds::ShowAppOpen() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!manager.Online() || !r || !r->AdAppopen) return;
  Log::Info("AppOpen AppLovin Show Call", &manager);
  const std::string& unit = manager.MAX_ID.LovinAppOpen;
  // A miss shows nothing now and only loads for the next call. App-open ads have no retry timer
  // and no fallback to AdMob here, so this load is also what makes up for an earlier failed one.
  if (!Sdk().IsAppOpenAdReady(unit)) {
    LoadAppOpen();
    return;
  }
  Log::Info("Ready To Show AppOpen AppLovin", &manager);
  Sdk().ShowAppOpenAd(unit);
}

void MaxAds::OnAppOpenDismissedEvent() {
  LoadAppOpen();
}

void MaxAds::OnAppOpenClickedEvent() {
  Log::Info("AppOpen AD is Clicked", &manager);
}

// ---- Revenue

void MaxAds::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::MaxAdInfo& adInfo) {
  // A value no report could carry is dropped rather than sent on.
  if (!std::isfinite(adInfo.revenue) || adInfo.revenue < 0) return;
  // Until the player's consent is known, nothing about them leaves the device.
  if (!AdConsent::Known()) return;
  // One paid event goes to two services, analytics here and attribution below. The amount is
  // passed on as MAX gives it, with no scaling: 0.002 is sent as 0.002 USD.
  sdk::Services::AnalyticsSdk().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                           {"ad_source", adInfo.networkName},
                                                           {"ad_unit_name", adUnitId},
                                                           {"ad_format", adInfo.adFormat},
                                                           {"value", adInfo.revenue},
                                                           {"currency", std::string("USD")}});
  // Carries the same unit, network, format and amount under the attribution service's keys, so a
  // change to one report usually needs the same change in the other.
  sdk::AdRevenueRecord record;
  record.monetizationNetwork = adInfo.networkName;
  record.mediationNetwork = std::string(sdk::kMediationNetworkApplovinMax);
  record.revenue = adInfo.revenue;
  record.currency = "USD";
  record.additionalParameters = {{"ad_unit", adUnitId}, {"ad_type", adInfo.adFormat}};
  sdk::Services::AttributionSdk().LogAdRevenue(record);
}
