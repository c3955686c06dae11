/*
 * Sends each ad request to the MAX or the AdMob half and keeps the state the two share. Awake()
 * settles which copy is the live one and applies the memory gate; the networks start later, in
 * InitializeMaxlovin(). From then on the banner and interstitial entry points read the remote
 * switches at each call, so a new value counts from the next request, and without remote values
 * they turn to MAX. App-open ads are asked for on regaining focus and after other ads close, with
 * OppenApp_Not_Shown and TimeForAppOpenAds holding them back on focus.
 */
#include "ads/Ads_Manager.h"

#include "ads/AdConsent.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/sdk/Services.h"

ENGINE_REGISTER_COMPONENT(Ads_Manager);

namespace {

// ShowNoAdNotice() schedules under this key and DisanleNoAd() cancels by it, so both must use the
// same text.
constexpr const char* kDisableNoAd = "DisanleNoAd";

}  // namespace

void Ads_Manager::ResetClassState() {
  liveInstance.Reset();
  NotifyReward = {};
  // Minus infinity lets the first gap test in OnApplicationFocus() pass at any clock value, even
  // 0.
  TimeForAppOpenAds = -std::numeric_limits<double>::infinity();
  OppenApp_Not_Shown = false;
  firstOpen = firstOpen2 = true;
  adsStatus = AdType::NoAds;
  smallBannerStatus = smallBanner2Status = mediumBannerStatus = AdLoadingStatus::NotLoaded;
  iAdStatus = rAdStatus = AdLoadingStatus::NotLoaded;
  isSmallBannerLoaded = isSmallBanner2Loaded = isMediumBannerLoaded = false;
}

void Ads_Manager::Awake() {
  sdk::Services::AttachTo(GetWorld());
  engine::Device::SetSleepTimeout(engine::Device::kNeverSleep);
  if (Ads_Manager* live = instance(); live && live != this) {
    // The flag keeps Start(), OnDisable(), focus handling and InitializeMaxlovin() idle in this
    // copy, whenever the destruction takes effect.
    duplicate = true;
    GetWorld().Destroy(GetGameObject());
  } else {
    // A manager left behind by an earlier world (tests, in-process runs) takes its class-wide
    // state with it: this one starts as a fresh run would.
    if (liveInstance.IsAssigned()) ResetClassState();
    liveInstance = this;
    Quillmere::Recovered::RewardedVideoLink::Register(&shopLink);
    GetWorld().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
  }
  // Must come after ResetClassState(), which puts adsStatus back to NoAds. A duplicate gets here
  // too, but the gate depends on the device's memory alone, so it writes the same answer as the
  // live copy.
  ApplyMemoryGate();
  DeriveAdmobLayout();
}

// The search serves callers that run before the manager's Awake(). The result is null when no
// world is current or the search finds nothing, so callers must test it.
Ads_Manager* Ads_Manager::FindActive() {
  if (Ads_Manager* live = instance()) return live;
  engine::World* world = engine::World::Current();
  return world ? world->FindFirstObjectByType<Ads_Manager>() : nullptr;
}

// The comparison is strict: 1024 MB reads NoAds, 1025 MB reads Ads.
void Ads_Manager::ApplyMemoryGate() {
  if (engine::Device::SystemMemorySizeMB() > kMemoryGateMB) {
    adsStatus = AdType::Ads;
    engine::Log::Info("Lumo >> System Memory is greater than 1024, Showing Ads", this);
  } else {
    adsStatus = AdType::NoAds;
    engine::Log::Info("Lumo >> System Memory is less than or equal to 1024, Not Showing Ads", this);
  }
}

void Ads_Manager::DeriveAdmobLayout() {
  admob.DeriveLayout();
}

void Ads_Manager::Start() {
  if (duplicate) return;
  OppenApp_Not_Shown = false;
}

void Ads_Manager::OnDisable() {
  // A later copy going away must leave the live manager's banners and states alone.
  if (duplicate || instance() != this) return;
  admob.OnDisabled();
}

void Ads_Manager::OnDestroy() {
  // shopLink is a member, so its registration must not outlive this object. A duplicate also gets
  // here, though it never registered its own link.
  Quillmere::Recovered::RewardedVideoLink::Unregister(&shopLink);
}

bool Ads_Manager::Online() const {
  return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
}

RemoteConfigurationSetting* Ads_Manager::Remote() const {
  return remoteSetting.Get();
}

// ---- Start-up

void Ads_Manager::InitializeMaxlovin() {
  if (duplicate || networksStarted) return;  // the networks start once per run
  networksStarted = true;
  sdk::MaxSdk& maxSdk = sdk::Services::Max();
  // The player's real answer, not a blanket yes: non-personalised until it is known.
  max.TellConsent();
  engine::Log::Info("Initial Max AppLovin", this);
  // The handler has to be in place before InitializeSdk(), or the start could be reported with
  // nobody there to set up the MAX slots.
  max.RegisterStartupHandler();
  maxSdk.SetSdkKey(MAX_ID.MaxSdkKey);
  maxSdk.InitializeSdk();
  admob.InitializeAdmob();
}

// ---- Entry points

void Ads_Manager::ShowSmallBanner() {
  if (!Online()) return;
  const RemoteConfigurationSetting* r = Remote();
  // Each banner picks its network by itself, so mixed pairs are normal: AdmobBanner1 on and
  // AdmobBanner2 off gives banner 1 to AdMob and banner 2 to MAX.
  const bool admob1 = r && r->AdmobBanner1;
  const bool admob2 = r && r->AdmobBanner2;
  if (admob1 && admob2) {
    engine::Log::Info("<color=green><b>[BANNER]</b> Banner 1 = ADMOB</color>", this);
    engine::Log::Info("<color=green><b>[BANNER]</b> Banner 2 = ADMOB</color>", this);
  } else {
    engine::Log::Info(admob1 ? "<color=green><b>[BANNER 1]</b> ADMOB Enabled</color>"
                             : "<color=orange><b>[BANNER 1]</b> MAX Enabled</color>",
                      this);
    engine::Log::Info(admob2 ? "<color=green><b>[BANNER 2]</b> ADMOB Enabled</color>"
                             : "<color=orange><b>[BANNER 2]</b> MAX Enabled</color>",
                      this);
  }
  if (admob1)
    admob.ShowAdmobSmallBanner();
  else
    max.ShowMaxSmallBanner();
  if (admob2)
    admob.ShowAdmobSmallBanner2();
  else
    max.ShowMaxSmallBanner2();
}

void Ads_Manager::HideSmallBanners() {
  // Both networks are told to hide whatever the switches say, so a banner shown before a switch
  // changed is reached as well.
  max.HideMaxSmallBanner();
  max.HideMaxSmallBanner2();
  admob.HideAdmobSmallBanner();
  admob.HideAdmobSmallBanner2();
}

void Ads_Manager::ShowMediumBanner() {
  if (!Online()) return;
  const RemoteConfigurationSetting* r = Remote();
  if (r && r->AdmobMediumBanner) {
    engine::Log::Info("<color=green><b>[MEDIUM BANNER]</b> ADMOB Enabled</color>", this);
    admob.ShowAdmobMediumBanner();
  } else {
    engine::Log::Info("<color=orange><b>[MEDIUM BANNER]</b> MAX Enabled</color>", this);
    max.ShowMaxMediumBanner();
  }
}

void Ads_Manager::HideMediumBanner() {
  if (Online()) ReleaseMediumBanner();  // offline a shown MRec stays
}

void Ads_Manager::ReleaseMediumBanner() {
  const RemoteConfigurationSetting* r = Remote();
  if (r && r->AdmobMediumBanner)
    admob.HideAdmobMediumBanner();
  else
    max.HideMaxMediumBanner();
  // Counterpart of the hiding in MaxAds::ShowMaxMediumBanner(). ShowSmallBanner() tests the
  // connection itself, so offline this brings nothing back.
  if (r && r->hideBanneronMrec) ShowSmallBanner();
}

void Ads_Manager::ShowGenericInterstitial() {
  if (!Online()) return;
  const RemoteConfigurationSetting* r = Remote();
  if (r && r->AdmobGenericIntertital)
    ShowAdmobInterstitial();
  else
    ShowMaxInterstitial();
}

// Same routing as ShowGenericInterstitial() under a switch of its own, so the two kinds can run on
// different networks.
void Ads_Manager::ShowTimerInterstitial() {
  if (!Online()) return;
  const RemoteConfigurationSetting* r = Remote();
  if (r && r->AdmobTimerAd)
    ShowAdmobInterstitial();
  else
    ShowMaxInterstitial();
}

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate callback) {
  // No connectivity test here: MaxAds answers an offline request with the no-ad notice, which an
  // early return would suppress.
  max.ShowRewardedVideo(std::move(callback));
}

void Ads_Manager::ShowMaxInterstitial() {
  max.ShowMaxInterstitial();
}
void Ads_Manager::ShowAdmobInterstitial() {
  admob.ShowAdmobInterstitial();
}
void Ads_Manager::ShowAppOpen() {
  max.ShowAppOpen();
}
void Ads_Manager::ShowAdmobAppOpenAd() {
  admob.ShowAdmobAppOpenAd();
}
void Ads_Manager::ShowAdmobAppOpenAd2() {
  admob.ShowAdmobAppOpenAd2();
}

// ---- App-open rules

void Ads_Manager::AppOpenChoice() {
  // isAdmobAppOpen is this component's own field, while InGameAppOpen2 comes from the remote
  // values and adds AdMob's second unit right after the first.
  if (isAdmobAppOpen) {
    admob.ShowAdmobAppOpenAd();
    const RemoteConfigurationSetting* r = Remote();
    if (r && r->InGameAppOpen2) admob.ShowAdmobAppOpenAd2();
  } else {
    max.ShowAppOpen();
  }
}

void Ads_Manager::OnApplicationFocus(bool focused) {
  if (!focused || duplicate) return;
  engine::AudioListener::SetPause(false);
  // Until a first app-open ad has loaded there is nothing to offer, and the gap clock is left
  // untouched.
  if (firstOpen) return;
  if (OppenApp_Not_Shown) {
    // Good for one focus gain only. The skip does not stamp TimeForAppOpenAds, so the next gain is
    // measured from the older time.
    OppenApp_Not_Shown = false;
    return;
  }
  const double now = engine::Time::RealNowPrecise();
  // With a pass at 100 s, a focus gain at 108 s or exactly 110 s is ignored, and one at 110.5 s
  // passes.
  if (now - TimeForAppOpenAds > kFocusAppOpenGap) {
    // Stamped before the switch is read, so the gap runs between passes of this test, whether or
    // not an ad came up.
    TimeForAppOpenAds = now;
    const RemoteConfigurationSetting* r = Remote();
    if (r && r->InGameAppOpen) AppOpenChoice();
  }
}

void Ads_Manager::ShowAoopenInterClose() {
  const RemoteConfigurationSetting* r = Remote();
  // InGameAppOpen governs the focus and the close cases alike; the second switch narrows it to
  // closed MAX ads. No gap test applies here and none is stamped.
  if (r && r->InGameAppOpen && r->InterMaxCloseAppOpen) AppOpenChoice();
}

void Ads_Manager::ShowAppOpenInterAdmobClose() {
  const RemoteConfigurationSetting* r = Remote();
  if (r && r->InGameAppOpen && r->InterAdmobCloseAppOpen) AppOpenChoice();
}

// ---- The no-ad notice and the reward

void Ads_Manager::ShowNoAdNotice() {
  engine::GameObject* notice = NoAdLoaded.Get();
  if (!notice) {
    engine::Log::WarningOnce("Ads_Manager.NoAdLoaded",
                             "Ads_Manager has no NoAdLoaded notice; the no-ad notice is not shown.",
                             this);
    return;
  }
  if (notice->ActiveSelf()) {
    // A new request restarts the notice. Without the cancel the old timer would hide it early:
    // shown at 0 s and again at 0.6 s, it would go at 1.0 s instead of 1.6 s.
    CancelInvoke(kDisableNoAd);
    notice->SetActive(false);
  }
  notice->SetActive(true);
  Invoke(kDisableNoAd, kNoAdNoticeSeconds, [this] { DisanleNoAd(); });
}

void Ads_Manager::DisanleNoAd() {
  if (engine::GameObject* notice = NoAdLoaded.Get()) notice->SetActive(false);
  CancelInvoke(kDisableNoAd);  // the notice's own timer only: load retries stay scheduled
}

void Ads_Manager::PayReward() {
  // Taken before it runs: a second report of the same reward finds nothing to pay.
  RewardUserDelegate reward = std::move(NotifyReward);
  // Emptied before the callback runs, because the callback may ask for another rewarded ad and
  // store a new one here, which a later clearing would wipe out.
  NotifyReward = {};
  reward();
}
