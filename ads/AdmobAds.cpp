/*
 * Runs the AdMob part of the ad manager: it requests, keeps and shows three banner views, an
 * interstitial, a rewarded ad and two app-open ads. The ad objects are held here, while load
 * states and loaded flags are static members of Ads_Manager. Loading starts when InitializeAdmob
 * reports a ready adapter that MediationAdapterConsent accepts; before that the load methods
 * refuse. SDK events go through OnMainThread with a Ref to the manager and come back here through
 * m.Admob(). A show call without a usable ad requests one, and closing a full-screen ad requests
 * its successor.
 */
#include "ads/AdmobAds.h"

#include <exception>

#include "ads/AdCallbacks.h"
#include "ads/AdConsent.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Screen.h"

namespace {

using engine::Log;

// What tells the three banner views apart in the log and in the class-wide states.
struct ViewText {
  const char* name;       // "smallBanner", ...
  const char* destroyed;  // the line of its destruction
  const char* paid;       // its paid event's text
};
// Indexed by int(slot), so the rows must keep the order that StatusOf and LoadedOf use: 0 for the
// first small banner, 1 for the second, then the medium one.
constexpr ViewText kViewText[] = {
    {"smallBanner", "Lumo >> Admob:smallBanner : Destroyed", "Banner ad received a paid event."},
    {"smallBanner2", "Lumo >> Admob:smallBanner2 : Destroyed", "Banner2 ad received a paid event."},
    {"mediumBanner", "Lumo >> Admob: Medium Banner Ad Destroyed.",
     "mediumBanner received a paid event."},
};

std::string Prefix(const ViewText& t) {
  return std::string("Lumo >> Admob:") + t.name;
}

}  // namespace

// ---- Layout

bool AdmobAds::ToAdmobPosition(BannerPos pos, sdk::AdMobPosition& out) {
  // A value outside the enum, such as a stored 9, matches no case: the result is false and `out`
  // is untouched. The callers here ignore the result, so they keep the position they had before.
  switch (pos) {
    case BannerPos::Top:
      out = sdk::AdMobPosition::Top;
      return true;
    case BannerPos::TopLeft:
      out = sdk::AdMobPosition::TopLeft;
      return true;
    case BannerPos::TopRight:
      out = sdk::AdMobPosition::TopRight;
      return true;
    case BannerPos::Bottom:
      out = sdk::AdMobPosition::Bottom;
      return true;
    case BannerPos::BottomLeft:
      out = sdk::AdMobPosition::BottomLeft;
      return true;
    case BannerPos::BottomRight:
      out = sdk::AdMobPosition::BottomRight;
      return true;
  }
  return false;
}

void AdmobAds::DeriveLayout() {
  // Small leaves the switch through its break and any unknown number matches no case, so both end
  // at the standard banner size below.
  auto size = [](BannerSize s) {
    switch (s) {
      case BannerSize::Smart:
        return sdk::AdMobSize::SmartBanner();
      case BannerSize::LeaderBoard:
        return sdk::AdMobSize::Leaderboard();
      case BannerSize::Adaptive:
        // The width is read once, when the layout is derived. A later change of screen width
        // reaches the banner only after another DeriveLayout and a newly created view.
        return sdk::AdMobSize::AnchoredAdaptive(engine::ui::Screen::Width());
      case BannerSize::Small:
        break;
    }
    return sdk::AdMobSize::Banner();
  };
  // LoadBannerView reads these members when it creates a view, so the layout has to be derived
  // before the first load. Views that already exist keep their size.
  bannerSize = size(manager._AdmobBannerSize);
  banner2Size = size(manager._AdmobBanner2Size);
  ToAdmobPosition(manager._AdmobBannerPos, AdmobBannerPos);
  ToAdmobPosition(manager._AdmobBanner2Pos, AdmobBanner2Pos);
}

void AdmobAds::SetBannerPos(BannerPos pos) {
  // Only the stored position changes here. A view that already exists moves at its next
  // ShowBannerView, which applies the stored value with SetPosition.
  ToAdmobPosition(pos, AdmobBannerPos);
}
void AdmobAds::SetBanner2Pos(BannerPos pos) {
  ToAdmobPosition(pos, AdmobBanner2Pos);
}

// ---- Start and readiness

bool AdmobAds::GateOpen() const {
  // Both halves are needed: the SDK must have reported in, and the memory gate must have left
  // adsStatus at Ads. The load and show methods ask this before they touch the SDK.
  return isAdmobInitialized && Ads_Manager::adsStatus == AdType::Ads;
}

sdk::AdMobRequest AdmobAds::NewRequest() const {
  sdk::AdMobRequest request;
  // Consent is read for every request, so a changed choice takes effect with the next load,
  // without a new initialization. Ads already loaded stay as they were requested.
  request.nonPersonalized = !AdConsent::Personalized();
  return request;
}

void AdmobAds::InitializeAdmob() {
  // The callback is given the manager through this Ref instead of capturing `this`, and finds this
  // object again with m.Admob().
  const engine::Ref<Ads_Manager> ref(&manager);
  sdk::Services::AdMob().Initialize(
      OnMainThread(ref, [](Ads_Manager& m, const std::vector<sdk::AdMobAdapterStatus>& adapters) {
        Log::Info("Lumo >> Admob:Initialized", &m);
        for (const sdk::AdMobAdapterStatus& a : adapters) {
          // An adapter that is not ready is only logged. Each ready one is passed on, and
          // MediationAdapterConsent decides by its class name whether loading may start.
          if (!a.ready) {
            Log::Info("Lumo >> Adapter: " + a.description + " not ready.Name=" + a.className, &m);
          } else {
            Log::Info("Lumo >> Adapter: " + a.className + " is initialized.", &m);
            m.Admob().MediationAdapterConsent(a.className);
          }
        }
      }));
}

void AdmobAds::MediationAdapterConsent(const std::string& name) {
  // The match is a case-sensitive substring: "a.b.MobileAds" passes, "a.b.mobileads" does not.
  // When no ready adapter matches, the flags below are not set here and no first loads go out.
  if (name.find("MobileAds") == std::string::npos) return;
  Log::Info("Lumo >> Admob consent is send", &manager);
  // These flags must be set before the load calls below, because each load checks
  // isAdmobInitialized and GateOpen and would otherwise return without a request.
  isAdmobInitialized = isAdmobBannerInitialized = isAdmobBanner2Initialized = true;
  Log::Info("......Load calls", &manager);
  const RemoteConfigurationSetting* r = manager.Remote();
  // The manager's own switches choose which formats get a first request. The load methods then
  // apply their own checks, such as network access, so a switch that is on does not guarantee a
  // request.
  if (manager.isAdmobBanner1) LoadAdmobSmallBanner();
  if (manager.isAdmobBanner2 && manager.isDoubleBannerBanner) LoadAdmobSmallBanner2();
  if (manager.isAdmobAppOpen) {
    LoadAdmobAppOpenAd();
    // The second app-open unit depends on the first one's switch as well: with isAdmobAppOpen off
    // it is not requested here, whatever the remote setting says.
    if (r && r->AdAppopen2) LoadAdmobAppOpenAd2();
  }
  if (manager.isAdmobMedium) LoadAdmobMediumBanner();
  if (manager.isAdmobInter) LoadAdmobInterstitial();
  if (manager.isAdmobRewarded) LoadAdmobRewardedVideo();
}

void AdmobAds::OnDisabled() {
  DestroyBannerAd();
  DestroyBanner2Ad();
  // The states are static and outlive the views, so they are reset together with them. A loaded
  // flag left at true would make LoadAdmobSmallBanner refuse although no view is left to show.
  Ads_Manager::smallBannerStatus = Ads_Manager::smallBanner2Status = AdLoadingStatus::NotLoaded;
  Ads_Manager::isSmallBannerLoaded = Ads_Manager::isSmallBanner2Loaded = false;
}

// ---- Banner views

std::shared_ptr<sdk::AdMobBannerView>& AdmobAds::View(Slot slot) {
  // The result is a reference to the member pointer itself, so DestroyView can empty it and
  // LoadBannerView can put a new view in it.
  switch (slot) {
    case Slot::Banner1:
      return banner;
    case Slot::Banner2:
      return banner2;
    case Slot::Medium:
      break;
  }
  return mediumbanner;
}

namespace {

AdLoadingStatus& StatusOf(int slot) {
  // Returns a reference into the manager's static state, so the event handlers can assign through
  // it. Any index other than 0 and 1 means the medium banner, and LoadedOf follows the same rule.
  if (slot == 0) return Ads_Manager::smallBannerStatus;
  if (slot == 1) return Ads_Manager::smallBanner2Status;
  return Ads_Manager::mediumBannerStatus;
}

bool& LoadedOf(int slot) {
  if (slot == 0) return Ads_Manager::isSmallBannerLoaded;
  if (slot == 1) return Ads_Manager::isSmallBanner2Loaded;
  return Ads_Manager::isMediumBannerLoaded;
}

}  // namespace

bool AdmobAds::IsAdmobSmallBannerReady() const {
  // Readiness comes from the flag set by the loaded event, not from the pointer: a view exists
  // from the moment of its request, before there is an ad in it.
  return Ads_Manager::isSmallBannerLoaded;
}
bool AdmobAds::IsAdmobSmallBanner2Ready() const {
  return Ads_Manager::isSmallBanner2Loaded;
}
bool AdmobAds::IsMediumBannerReady() const {
  return Ads_Manager::isMediumBannerLoaded;
}

void AdmobAds::DestroyView(Slot slot) {
  std::shared_ptr<sdk::AdMobBannerView>& view = View(slot);
  // An empty slot is left alone, so repeated calls do nothing. Status and loaded flag are not
  // touched here; OnDisabled resets them itself for the small banners.
  if (!view) return;
  view->Destroy();
  view.reset();
  Log::Info(kViewText[int(slot)].destroyed, &manager);
}

void AdmobAds::DestroyBannerAd() {
  DestroyView(Slot::Banner1);
}
void AdmobAds::DestroyBanner2Ad() {
  DestroyView(Slot::Banner2);
}
void AdmobAds::DestroyMediumBannerAd() {
  DestroyView(Slot::Medium);
}

void AdmobAds::LoadBannerView(Slot slot, const std::string& unit) {
  // The old view has to go before its pointer is overwritten, since Destroy can only be called
  // through that pointer.
  DestroyView(slot);
  std::shared_ptr<sdk::AdMobBannerView>& view = View(slot);
  sdk::AdMobSdk& admob = sdk::Services::AdMob();
  switch (slot) {
    case Slot::Banner1:
      view = admob.CreateBannerView(unit, bannerSize, AdmobBannerPos);
      break;
    case Slot::Banner2:
      view = admob.CreateBannerView(unit, banner2Size, AdmobBanner2Pos);
      break;
    case Slot::Medium:
      view = admob.CreateBannerView(unit, sdk::AdMobSize::MediumRectangle(),
                                    manager._AdmobMediumBannerPos);
      break;
  }
  if (!view) return;
  // Handlers are attached before LoadAd, so that an answer arriving at once still finds them.
  // Attached afterwards, they could miss it and leave the status at Loading.
  RegisterViewHandlers(slot, *view);
  view->LoadAd(NewRequest());
  // A banner view appears by itself once loaded unless hidden; the MRec waits for its show.
  if (slot == Slot::Medium || !manager.isShowBanner) view->Hide();
}

void AdmobAds::RegisterViewHandlers(Slot slot, sdk::AdMobBannerView& view) {
  const engine::Ref<Ads_Manager> ref(&manager);
  const int index = int(slot);
  // Reports of a view that has since been replaced or destroyed change nothing.
  const sdk::AdMobBannerView* self = &view;
  // `self` is only compared, never dereferenced, so it may outlive the view. If a banner is
  // replaced while its request is still running, View(slot) returns the new view, the addresses
  // differ and the old report is dropped.
  auto current = [slot, self](Ads_Manager& m) { return m.Admob().View(slot).get() == self; };
  view.loaded.Add(OnMainThread(ref, [index, current](Ads_Manager& m) {
    if (!current(m)) return;
    Log::Info(Prefix(kViewText[index]) + ":Loaded.", &m);
    // Status and flag change together: Loaded ends the Loading state that blocked further
    // requests, and the flag now blocks them instead, because this view already has its ad.
    StatusOf(index) = AdLoadingStatus::Loaded;
    LoadedOf(index) = true;
  }));
  view.loadFailed.Add(OnMainThread(ref, [index, current](Ads_Manager& m, const sdk::AdMobError& e) {
    if (!current(m)) return;
    Log::Info(Prefix(kViewText[index]) + ":NoInventory :: " + e.message, &m);
    // NoInventory is not Loading and the flag is false, so neither stops a later load call from
    // sending a new request. No retry is started from here.
    StatusOf(index) = AdLoadingStatus::NoInventory;
    LoadedOf(index) = false;
  }));
  // This handler and the click, closed and paid ones skip the `current` test: they only write to
  // the log and change no state.
  view.impression.Add(OnMainThread(ref, [index](Ads_Manager& m) {
    Log::Info(Prefix(kViewText[index]) + ":Displayed", &m);
    Log::Info(Prefix(kViewText[index]) + ":Displayed recorded an impression", &m);
  }));
  view.clicked.Add(OnMainThread(
      ref, [index](Ads_Manager& m) { Log::Info(Prefix(kViewText[index]) + " : Click.", &m); }));
  view.fullScreenOpened.Add(OnMainThread(ref, [index](Ads_Manager& m) {
    Log::Info(Prefix(kViewText[index]) + " : Opening.", &m);
    const RemoteConfigurationSetting* r = m.Remote();
    if (index == int(Slot::Medium) && r && r->hideBanneronMrec) m.ShowSmallBanner();
  }));
  view.fullScreenClosed.Add(OnMainThread(
      ref, [index](Ads_Manager& m) { Log::Info(Prefix(kViewText[index]) + " : Closed.", &m); }));
  view.paid.Add(OnMainThread(ref, [index](Ads_Manager& m, const sdk::AdMobValue& value) {
    m.Admob().LogPaid(kViewText[index].paid, value);
  }));
}

// The amount is logged in micros, millionths of the currency unit, without conversion. A value of
// 2500 in USD ends the line with "value: 2500" and means 0.0025 dollars.
void AdmobAds::LogPaid(const char* what, const sdk::AdMobValue& value) {
  // The format keeps its missing closing parenthesis: log readers match it as it is.
  Log::Info(std::string(what) + " (currency: " + value.currencyCode +
                ", value: " + std::to_string(value.valueMicros),
            &manager);
}

void AdmobAds::LoadAdmobSmallBanner() {
  // A banner already loaded or on its way gets no second request, so callers may call this
  // repeatedly. These refusals are logged, while the offline and remote checks below return
  // silently.
  if (!isAdmobInitialized || Ads_Manager::isSmallBannerLoaded ||
      Ads_Manager::smallBannerStatus == AdLoadingStatus::Loading || !GateOpen()) {
    Log::Info("Lumo >> Admob:smallBanner: No Request Generated", &manager);
    return;
  }
  const RemoteConfigurationSetting* r = manager.Remote();
  // Checked before the status is changed: a call refused for lack of network or remote settings
  // leaves the status as it was, and a later call can try again.
  if (!manager.Online() || !r || !r->AdBanner) return;
  Log::Info("Lumo >> Admob:smallBanner:LoadRequest", &manager);
  // From here on further calls are refused until the loaded or loadFailed handler replaces this
  // value.
  Ads_Manager::smallBannerStatus = AdLoadingStatus::Loading;
  LoadBannerView(Slot::Banner1, manager.ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void AdmobAds::LoadAdmobSmallBanner2() {
  // Same sequence as the first banner but with its own status, flag, remote switch and unit id, so
  // one banner can be loading while the other is already shown.
  if (!isAdmobInitialized || Ads_Manager::isSmallBanner2Loaded ||
      Ads_Manager::smallBanner2Status == AdLoadingStatus::Loading || !GateOpen()) {
    Log::Info("Lumo >> Admob:smallBanner2: No Request Generated", &manager);
    return;
  }
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!manager.Online() || !r || !r->AdBanner2) return;
  Log::Info("Lumo >> Admob:smallBanner2:LoadRequest", &manager);
  Ads_Manager::smallBanner2Status = AdLoadingStatus::Loading;
  LoadBannerView(Slot::Banner2, manager.ADMOB_ID.ADMOB_BANNER_AD_ID_2);
}

void AdmobAds::LoadAdmobMediumBanner() {
  const RemoteConfigurationSetting* r = manager.Remote();
  // Unlike in the small banner loads, all conditions stand in a single test, so any refusal is
  // silent and leaves mediumBannerStatus unchanged.
  if (!isAdmobInitialized || Ads_Manager::isMediumBannerLoaded ||
      Ads_Manager::mediumBannerStatus == AdLoadingStatus::Loading || !GateOpen() ||
      !manager.Online() || !r || !r->AdMrec)
    return;
  Log::Info("Lumo >> Admob:mediumBanner:LoadRequest", &manager);
  Ads_Manager::mediumBannerStatus = AdLoadingStatus::Loading;
  LoadBannerView(Slot::Medium, manager.ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID);
}

void AdmobAds::ShowBannerView(Slot slot) {
  const bool second = slot == Slot::Banner2;
  const RemoteConfigurationSetting* r = manager.Remote();
  // Each banner is tested against its own initialized flag and its own remote switch; a missing
  // remote object counts as switched off.
  if (!(second ? isAdmobBanner2Initialized : isAdmobBannerInitialized) || !GateOpen() ||
      !manager.Online() || !r || !(second ? r->AdBanner2 : r->AdBanner))
    return;
  const std::string prefix = Prefix(kViewText[int(slot)]);
  Log::Info(prefix + ":ShowCall", &manager);
  std::shared_ptr<sdk::AdMobBannerView>& view = View(slot);
  // With no view there is nothing to show yet, so a load is started and the call ends.
  // LoadBannerView leaves the new view visible if manager.isShowBanner is set; otherwise it waits
  // hidden for another show call.
  if (!view) {
    Log::Info(prefix + ": No Ad Loaded", &manager);
    if (second)
      LoadAdmobSmallBanner2();
    else
      LoadAdmobSmallBanner();
    return;
  }
  Log::Info(prefix + ":Hide Previous", &manager);
  view->Hide();
  Log::Info(prefix + ":WillDisplay", &manager);
  view->Show();
  // Applied on every show, because the stored position may have changed through SetBannerPos or
  // SetBanner2Pos since the view was created.
  view->SetPosition(second ? AdmobBanner2Pos : AdmobBannerPos);
}

void AdmobAds::ShowAdmobSmallBanner() {
  ShowBannerView(Slot::Banner1);
}
void AdmobAds::ShowAdmobSmallBanner2() {
  ShowBannerView(Slot::Banner2);
}

void AdmobAds::ShowAdmobSmallBanner(BannerPos position) {
  // Stored before the show so that both paths use it. With Top, an existing view is moved to the
  // top, and a view that has to be loaded first is created there.
  ToAdmobPosition(position, AdmobBannerPos);
  ShowBannerView(Slot::Banner1);
}

void AdmobAds::ShowAdmobSmallBanner2(BannerPos position) {
  ToAdmobPosition(position, AdmobBanner2Pos);
  ShowBannerView(Slot::Banner2);
}

void AdmobAds::HideAdmobSmallBanner() {
  // Hiding keeps the view and its loaded flag, so the next show needs no new request. Without a
  // view the call does nothing.
  if (!banner) return;
  Log::Info("Lumo >> Admob:smallBanner:Hide", &manager);
  banner->Hide();
}

void AdmobAds::HideAdmobSmallBanner2() {
  if (!banner2) return;
  Log::Info("Lumo >> Admob:smallBanner2:Hide", &manager);
  banner2->Hide();
}

void AdmobAds::ShowAdmobMediumBanner() {
  // The medium banner has no initialized flag of its own here and uses the first small banner's,
  // which MediationAdapterConsent sets together with the others.
  if (!isAdmobBannerInitialized || !GateOpen()) return;
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!manager.Online() || !r || !r->AdMrec) return;
  // A std::exception thrown while loading, showing or hiding is logged and goes no further. The
  // steps after the throwing one are skipped, so the small banners may then stay visible.
  try {
    Log::Info("Lumo >> Admob:MediumBanner:ShowCall", &manager);
    // A medium view is hidden as soon as its load is requested. The load started here therefore
    // shows nothing by itself, and the caller has to ask again later.
    if (!mediumbanner) {
      Log::Info("Lumo >> Admob: MediumBanner: No Ad Loaded", &manager);
      LoadAdmobMediumBanner();
      return;
    }
    Log::Info("Lumo >> Admob:MediumBanner:WillDisplay", &manager);
    mediumbanner->Show();
    mediumbanner->SetPosition(manager._AdmobMediumBannerPos);
    if (r->hideBanneronMrec) manager.HideSmallBanners();
  } catch (const std::exception& e) {
    Log::Info(std::string("Medium Banner Error: ") + e.what(), &manager);
  }
}

void AdmobAds::HideAdmobMediumBanner() {
  if (!mediumbanner) return;
  Log::Info("Lumo >> Admob:mediumbanner:Hide", &manager);
  mediumbanner->Hide();
}

// ---- Full-screen ads

void AdmobAds::DestroyInterstitialAd() {
  // Destroy is called on the ad before the pointer is dropped, and an empty slot is ignored.
  // iAdStatus is left to the callers and the event handlers.
  if (!interstitialAd) return;
  interstitialAd->Destroy();
  interstitialAd.reset();
  Log::Info("Lumo >> Admob:Interstitial Ad Destroyed.", &manager);
}

void AdmobAds::DestroyRewardedlAd() {
  if (!rewardedAd) return;
  rewardedAd->Destroy();
  rewardedAd.reset();
  Log::Info("Lumo >> Admob: Rewarded Ad Destroyed.", &manager);
}

void AdmobAds::DestroyAppOpenAd() {
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
}

void AdmobAds::DestroyAppOpenAd2() {
  if (appOpenAd2) appOpenAd2->Destroy();
  appOpenAd2.reset();
}

void AdmobAds::LoadAdmobInterstitial() {
  // The remote switch for interstitials is not consulted when loading; ShowAdmobInterstitial
  // checks it. An ad can thus be held ready while showing is switched off.
  if (!isAdmobInitialized || IsInterstitialAdAvailable() ||
      Ads_Manager::iAdStatus == AdLoadingStatus::Loading || !GateOpen() || !manager.Online())
    return;
  Log::Info("Lumo >> Admob: inter ad :LoadRequest", &manager);
  Ads_Manager::iAdStatus = AdLoadingStatus::Loading;
  LoadInterAd(manager.ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void AdmobAds::LoadAdmobRewardedVideo() {
  // Refuses while a usable ad is held or a request is running. As with the interstitial, no remote
  // setting is asked, only the gate and the network.
  if (!isAdmobInitialized || IsRewardedAdAvailable() ||
      Ads_Manager::rAdStatus == AdLoadingStatus::Loading || !GateOpen() || !manager.Online())
    return;
  Log::Info("Lumo >> Admob:rad:LoadRequest", &manager);
  // Marked before the request goes out, so a completion that comes at once is not overwritten.
  Ads_Manager::rAdStatus = AdLoadingStatus::Loading;
  LoadRewardedAd(manager.ADMOB_ID.ADMOB_REWARDED_AD_ID);
}

void AdmobAds::LoadAdmobAppOpenAd() {
  const RemoteConfigurationSetting* r = manager.Remote();
  // Availability includes the expiry time, so an ad that was loaded but has grown too old counts
  // as missing and is replaced by this request.
  if (!isAdmobInitialized || IsAppOpenAdAvailable() || !GateOpen() || !manager.Online() || !r ||
      !r->AdAppopen)
    return;
  Log::Info("Lumo >> Admob: AppOpen Ad : LoadRequest", &manager);
  LoadAdmobOpenAd(1, manager.ADMOB_ID.ADMOB_AppOpen_AD_ID);
}

void AdmobAds::LoadAdmobAppOpenAd2() {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!isAdmobInitialized || IsAppOpenAd2Available() || !GateOpen() || !manager.Online() || !r ||
      !r->AdAppopen2)
    return;
  Log::Info("Lumo >> Admob: AppOpen Ad2 : LoadRequest", &manager);
  LoadAdmobOpenAd(2, manager.ADMOB_ID.ADMOB_AppOpen_AD_ID_2);
}

void AdmobAds::LoadInterAd(const std::string& unit) {
  // The previous ad is released before the request goes out, so a failed load leaves no
  // interstitial behind. The answer arrives in OnFullScreenLoaded, where the 0 goes unused for
  // this format.
  DestroyInterstitialAd();
  sdk::Services::AdMob().Load(
      sdk::AdMobFormat::Interstitial, unit, NewRequest(),
      OnMainThread(engine::Ref<Ads_Manager>(&manager),
                   [](Ads_Manager& m, const std::shared_ptr<sdk::AdMobFullScreenAd>& ad,
                      const std::optional<sdk::AdMobError>& error) {
                     m.Admob().OnFullScreenLoaded(sdk::AdMobFormat::Interstitial, 0, ad, error);
                   }));
}

void AdmobAds::LoadRewardedAd(const std::string& unit) {
  DestroyRewardedlAd();
  sdk::Services::AdMob().Load(
      sdk::AdMobFormat::Rewarded, unit, NewRequest(),
      OnMainThread(engine::Ref<Ads_Manager>(&manager),
                   [](Ads_Manager& m, const std::shared_ptr<sdk::AdMobFullScreenAd>& ad,
                      const std::optional<sdk::AdMobError>& error) {
                     m.Admob().OnFullScreenLoaded(sdk::AdMobFormat::Rewarded, 0, ad, error);
                   }));
}

void AdmobAds::LoadAdmobOpenAd(int unitIndex, const std::string& unit) {
  // 1 means the first unit and any other number the second. The callback captures the number so
  // that the answer is stored in the slot that was emptied here.
  if (unitIndex == 1)
    DestroyAppOpenAd();
  else
    DestroyAppOpenAd2();
  sdk::Services::AdMob().Load(
      sdk::AdMobFormat::AppOpen, unit, NewRequest(),
      OnMainThread(engine::Ref<Ads_Manager>(&manager),
                   [unitIndex](Ads_Manager& m, const std::shared_ptr<sdk::AdMobFullScreenAd>& ad,
                               const std::optional<sdk::AdMobError>& error) {
                     m.Admob().OnFullScreenLoaded(sdk::AdMobFormat::AppOpen, unitIndex, ad, error);
                   }));
}

void AdmobAds::OnFullScreenLoaded(sdk::AdMobFormat format, int unitIndex,
                                  std::shared_ptr<sdk::AdMobFullScreenAd> ad,
                                  const std::optional<sdk::AdMobError>& error) {
  const RemoteConfigurationSetting* r = manager.Remote();
  switch (format) {
    case sdk::AdMobFormat::Interstitial:
      // A missing ad object counts as a failure even without an error, which is why the message
      // has a second form. NoInventory ends the Loading state, so a later call may request again.
      if (error || !ad) {
        Ads_Manager::iAdStatus = AdLoadingStatus::NoInventory;
        Log::Info(error
                      ? "Lumo >> Admob:Interstitial Ad failed to load with error: " + error->message
                      : std::string("Lumo >> Admob:Interstitial Ad failed to load."),
                  &manager);
        return;
      }
      Ads_Manager::iAdStatus = AdLoadingStatus::Loaded;
      Log::Info("Lumo >> Admob:Interstitial Ad loaded.", &manager);
      // Storing the ad here keeps it alive until it is shown or replaced. The break leads to the
      // shared handler registration at the end of the method.
      interstitialAd = ad;
      break;
    case sdk::AdMobFormat::Rewarded:
      if (error || !ad) {
        Ads_Manager::rAdStatus = AdLoadingStatus::NoInventory;
        Log::Info(error ? "Lumo >> Admob: Rewarded Ad failed to load with error: " + error->message
                        : std::string("Lumo >> Admob: Rewarded Ad failed to load."),
                  &manager);
        return;
      }
      Log::Info("Lumo >> Admob: Rewarded Ad loaded.", &manager);
      rewardedAd = ad;
      Ads_Manager::rAdStatus = AdLoadingStatus::Loaded;
      break;
    case sdk::AdMobFormat::AppOpen: {
      const std::string name = unitIndex == 1 ? "AppOpen Ad" : "AppOpen Ad2";
      // App-open units have no load status to update, so a failure is only logged. The slot was
      // emptied before the request and stays empty until another load succeeds.
      if (error || !ad) {
        Log::Info(error
                      ? "Lumo >> Admob: " + name + " : failed to load with error: " + error->message
                      : "Lumo >> Admob: " + name + " : failed to load : ",
                  &manager);
        return;
      }
      Log::Info("Lumo >> Admob: " + name + " : loaded. Please background the app and return.",
                &manager);
      (unitIndex == 1 ? appOpenAd : appOpenAd2) = ad;
      (unitIndex == 1 ? appOpenExpireTime : appOpenExpireTime2) =
          engine::Time::RealNowPrecise() + kAppOpenTimeout;
      // This format registers its handlers here and not at the end, because the ad may be shown a
      // few lines below and its opened and closed events need their handlers by then.
      RegisterFullScreenHandlers(format, unitIndex, *ad);
      bool& first = unitIndex == 1 ? Ads_Manager::firstOpen : Ads_Manager::firstOpen2;
      if (first) {
        // Cleared whether or not the remote asks for a show, so only the first ad loaded for a
        // unit can appear by itself. The ones loaded after it wait for a show call.
        first = false;
        Log::Info(unitIndex == 1 ? "FirstOpen AppOpen Ad" : "FirstOpen AppOpen Ad2", &manager);
        // This goes through the normal show path, so the gate, the network, AdAppopen and the ad's
        // availability are all tested again before anything appears.
        if (unitIndex == 1 && r && r->FirstAppOpen) ShowAdmobAppOpenAd();
        if (unitIndex == 2 && r && r->FirstAppOpen2) ShowAdmobAppOpenAd2();
      }
      return;
    }
  }
  // Only successful interstitial and rewarded loads get here: their failure branches and the whole
  // app-open case have returned, so `ad` is not null.
  RegisterFullScreenHandlers(format, unitIndex, *ad);
}

void AdmobAds::RegisterFullScreenHandlers(sdk::AdMobFormat format, int unitIndex,
                                          sdk::AdMobFullScreenAd& ad) {
  const engine::Ref<Ads_Manager> ref(&manager);
  switch (format) {
    case sdk::AdMobFormat::Interstitial:
      ad.fullScreenOpened.Add(OnMainThread(ref, [](Ads_Manager& m) {
        // An interstitial serves for one display, so once it has opened it no longer counts as
        // loaded.
        Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
        Log::Info("Lumo >> Admob:Interstitial Ad open.", &m);
      }));
      ad.fullScreenClosed.Add(OnMainThread(ref, [](Ads_Manager& m) {
        // The status is reset before the reload, which sets it to Loading. In the opposite order
        // the reset would erase that mark, and another call could send a second request while the
        // first is running.
        Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
        m.Admob().LoadAdmobInterstitial();
        Log::Info("Lumo >> Admob: Interstitial Ad closed.", &m);
        Ads_Manager::OppenApp_Not_Shown = true;
        m.ShowAppOpenInterAdmobClose();
      }));
      ad.impression.Add(OnMainThread(ref, [](Ads_Manager& m) {
        Log::Info("Lumo >> Admob:Interstitial Ad recorded an impression.", &m);
      }));
      ad.clicked.Add(OnMainThread(ref, [](Ads_Manager& m) {
        Log::Info("Lumo >> Admob:Interstitial Ad recorded a click.", &m);
        Ads_Manager::OppenApp_Not_Shown = true;
      }));
      // A failed show is only logged. The next ShowAdmobInterstitial that finds no usable ad
      // requests a new one.
      ad.fullScreenFailed.Add(OnMainThread(ref, [](Ads_Manager& m, const sdk::AdMobError& e) {
        Log::Info("Lumo >> Admob:Interstitial Ad failed to show with error: " + e.message, &m);
      }));
      ad.paid.Add(OnMainThread(ref, [](Ads_Manager& m, const sdk::AdMobValue& v) {
        m.Admob().LogPaid("Interstitial ad received a paid event.", v);
      }));
      return;
    case sdk::AdMobFormat::Rewarded:
      ad.fullScreenOpened.Add(OnMainThread(ref, [](Ads_Manager& m) {
        Ads_Manager::rAdStatus = AdLoadingStatus::NotLoaded;
        Log::Info("Lumo >> Admob: Rewarded Ad opening.", &m);
      }));
      // Closing does not pay the reward: that happens in the callback given to Show, so a player
      // who leaves early gets this reload but no payment.
      ad.fullScreenClosed.Add(OnMainThread(ref, [](Ads_Manager& m) {
        Ads_Manager::rAdStatus = AdLoadingStatus::NotLoaded;
        Ads_Manager::OppenApp_Not_Shown = true;
        Log::Info("Lumo >> Admob: Rewarded Ad closed.", &m);
        m.Admob().LoadAdmobRewardedVideo();
        m.ShowAppOpenInterAdmobClose();
      }));
      ad.impression.Add(OnMainThread(ref, [](Ads_Manager& m) {
        Ads_Manager::rAdStatus = AdLoadingStatus::NotLoaded;
        Log::Info("Lumo >> Admob: Rewarded Ad recorded an impression.", &m);
      }));
      ad.clicked.Add(OnMainThread(ref, [](Ads_Manager& m) {
        Log::Info("Lumo >> Admob: Rewarded Ad recorded a click.", &m);
        Ads_Manager::OppenApp_Not_Shown = true;
      }));
      ad.fullScreenFailed.Add(OnMainThread(ref, [](Ads_Manager& m, const sdk::AdMobError& e) {
        Log::Info("Lumo >> Admob: Rewarded Ad failed to show with error: " + e.message, &m);
      }));
      ad.paid.Add(OnMainThread(ref, [](Ads_Manager& m, const sdk::AdMobValue& v) {
        m.Admob().LogPaid("Rewarded ad received a paid event.", v);
      }));
      return;
    case sdk::AdMobFormat::AppOpen: {
      const bool second = unitIndex == 2;
      // The names are captured by value, because the handlers run long after this method has
      // returned and its locals are gone.
      const std::string unitName = second ? "AppOpen Ad2" : "AppOpen Ad";
      const std::string shortName = second ? "App open ad2" : "App open ad";
      ad.fullScreenOpened.Add(OnMainThread(ref, [unitName](Ads_Manager& m) {
        Log::Info("Lumo >> Admob: " + unitName + " : opened : ", &m);
      }));
      ad.fullScreenClosed.Add(OnMainThread(ref, [unitName, second](Ads_Manager& m) {
        Log::Info("Lumo >> Admob: " + unitName + " : closed : ", &m);
        // The unit that was closed is requested again, so each of the two units refills its own
        // slot.
        if (second)
          m.Admob().LoadAdmobAppOpenAd2();
        else
          m.Admob().LoadAdmobAppOpenAd();
        const RemoteConfigurationSetting* r = m.Remote();
        // Brings back the small banner that ShowAppOpenUnit hid under the same setting. The
        // setting is read anew at closing time.
        if (r && r->hideBanneronAppopen) m.ShowSmallBanner();
      }));
      ad.impression.Add(OnMainThread(ref, [shortName](Ads_Manager& m) {
        Log::Info("Lumo >> Admob: " + shortName + " recorded an impression : ", &m);
      }));
      ad.clicked.Add(OnMainThread(ref, [shortName](Ads_Manager& m) {
        Log::Info("Lumo >> Admob: " + shortName + " recorded a click : ", &m);
      }));
      ad.fullScreenFailed.Add(OnMainThread(ref, [shortName](Ads_Manager& m,
                                                            const sdk::AdMobError& e) {
        Log::Info("Lumo >> Admob: " + shortName + " failed to show with error: " + e.message, &m);
      }));
      ad.paid.Add(OnMainThread(ref, [second](Ads_Manager& m, const sdk::AdMobValue& v) {
        m.Admob().LogPaid(
            second ? "App open ad2 received a paid event." : "App open ad received a paid event.",
            v);
      }));
      return;
    }
  }
}

void AdmobAds::ShowAdmobInterstitial(bool fallback) {
  const RemoteConfigurationSetting* r = manager.Remote();
  if (!GateOpen() || !r || !r->AdmobIntertital) return;
  if (!manager.Online()) {
    Log::Info("Lumo >> Admob:iad:ShowCall:Offline", &manager);
    return;
  }
  Log::Info("Lumo >> Admob:iad:ShowCall", &manager);
  if (IsInterstitialAdAvailable()) {
    // Set before Show, so the flag already holds when the app reacts to the full-screen ad
    // opening.
    Ads_Manager::OppenApp_Not_Shown = true;
    Log::Info("Lumo >> Admob:iad:WillDisplay", &manager);
    interstitialAd->Show();
    return;
  }
  Log::Info("Lumo >> Admob:Interstitial Ad No Inventory.", &manager);
  // The reload is started even when Max takes over this request, so that a later call may find an
  // AdMob ad ready.
  LoadAdmobInterstitial();
  // `fallback` ends the chain: when it is true, a miss stops here. When it is false, the request
  // goes to Max once, if the remote allows it.
  if (r->InterAdmobMissMax && !fallback) manager.Max().ShowMaxInterstitial(true);
}

void AdmobAds::ShowAdmobRewardedVideo(RewardUserDelegate callback, bool fallback) {
  // A closed gate returns without a notice and before the callback is stored, so an earlier
  // NotifyReward stays in place. Being offline does show the notice.
  if (!GateOpen()) return;
  if (!manager.Online()) {
    manager.ShowNoAdNotice();
    return;
  }
  Log::Info("Lumo >> Admob:rad:ShowCall", &manager);
  // Copied, not moved, because the miss path below may still hand the callback to Max. It has to
  // be stored before Show, since PayReward runs without being given a callback.
  Ads_Manager::NotifyReward = callback;
  if (IsRewardedAdAvailable()) {
    Log::Info("Lumo >> Admob: Rewarded Ad WillDisplay.", &manager);
    Ads_Manager::OppenApp_Not_Shown = true;
    const engine::Ref<Ads_Manager> ref(&manager);
    rewardedAd->Show([ref] {
      // The SDK may report the reward on another thread, so the payment is posted to the main one.
      // The Ref is resolved only when the post runs, and if the manager is gone by then nothing is
      // paid.
      sdk::MainThreadDispatcher::Post([ref] {
        Ads_Manager* m = ref.Get();
        if (!m) return;
        Log::Info("Lumo >> give reward to user after watching Rewarded Ad", m);
        m->PayReward();
      });
    });
    return;
  }
  Log::Info("Lumo >> Admob: Rewarded Ad No Inventory.", &manager);
  manager.ShowNoAdNotice();
  LoadAdmobRewardedVideo();
  const RemoteConfigurationSetting* r = manager.Remote();
  if (r && r->RewardedAdmobMissMax && !fallback)
    manager.Max().ShowRewardedVideo(std::move(callback), true);
}

bool AdmobAds::AppOpenAvailable(int unitIndex) const {
  const auto& ad = unitIndex == 1 ? appOpenAd : appOpenAd2;
  const double expiry = unitIndex == 1 ? appOpenExpireTime : appOpenExpireTime2;
  // Needs an ad that exists, can still be shown and has not expired. The limit itself is excluded:
  // if kAppOpenTimeout were 50, an ad loaded at real time 100 would be available at 149.9 and no
  // longer at 150.
  return ad && ad->CanShowAd() && engine::Time::RealNowPrecise() < expiry;
}

bool AdmobAds::IsAppOpenAdAvailable() const {
  return AppOpenAvailable(1);
}
bool AdmobAds::IsAppOpenAd2Available() const {
  return AppOpenAvailable(2);
}

void AdmobAds::ShowAppOpenUnit(int unitIndex) {
  const RemoteConfigurationSetting* r = manager.Remote();
  const bool second = unitIndex == 2;
  if (!GateOpen() || !manager.Online() || !r || !(second ? r->AdAppopen2 : r->AdAppopen)) return;
  const std::string prefix = second ? "Lumo >> Admob: AppOpen Ad2" : "Lumo >> Admob: AppOpen Ad";
  Log::Info(prefix + ":ShowCall", &manager);
  // A miss requests a new ad and ends the call. That ad waits for another show call, unless it is
  // the unit's first and the remote asks for it to be shown on loading.
  if (!AppOpenAvailable(unitIndex)) {
    Log::Info(prefix + ": No Ad Loaded", &manager);
    if (second)
      LoadAdmobAppOpenAd2();
    else
      LoadAdmobAppOpenAd();
    return;
  }
  Log::Info(prefix + ":WillDisplay", &manager);
  (second ? appOpenAd2 : appOpenAd)->Show();
  // Reached only after a show call was made, so a miss leaves the small banners in place. The
  // closed handler brings them back.
  if (r->hideBanneronAppopen) manager.HideSmallBanners();
}

void AdmobAds::ShowAdmobAppOpenAd() {
  ShowAppOpenUnit(1);
}
void AdmobAds::ShowAdmobAppOpenAd2() {
  ShowAppOpenUnit(2);
}
