#pragma once
// The app's single ad manager: one component on the persistent object it shares with the
// remote configuration, serving banner 1, banner 2, the medium rectangle (MRec), the
// interstitial, the rewarded ad and the app-open ad, each from AdMob or MAX as the remote
// configuration decides. This class holds the state both networks share, the start-up order,
// the entry points the rest of the app calls with their network choices and fallbacks, the
// app-open rules, the no-ad notice and the reward hand-off. The per-network work lives in its
// two halves, MaxAds and AdmobAds.
//
// Gates: nothing is requested offline; AdMob serves only when the memory gate reads Ads (more
// than 1024 MB); the remote switches decide the rest. Every SDK callback is handled on the main
// thread, in the order received (see AdCallbacks.h).

#include <cstdint>
#include <limits>
#include <string>

#include "ads/AdTypes.h"
#include "ads/AdmobAds.h"
#include "ads/AdmobId.h"
#include "ads/MaxAds.h"
#include "ads/MaxId.h"
#include "ads/RewardUserDelegate.h"
#include "ads/ShopRewardLink.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/sdk/MaxSdk.h"

class RemoteConfigurationSetting;

ENGINE_ENUM_NAMES(sdk::MaxPosition, {"TopLeft", 0}, {"TopCenter", 1}, {"TopRight", 2},
                  {"Centered", 3}, {"CenterLeft", 4}, {"CenterRight", 5}, {"BottomLeft", 6},
                  {"BottomCenter", 7}, {"BottomRight", 8});
ENGINE_ENUM_NAMES(sdk::AdMobPosition, {"Top", 0}, {"Bottom", 1}, {"TopLeft", 2}, {"TopRight", 3},
                  {"BottomLeft", 4}, {"BottomRight", 5}, {"Center", 6});

class Ads_Manager final : public engine::Component {
 public:
  using RewardUserDelegate = ::RewardUserDelegate;

  template <class V>
  void Fields(V& v) {
    v("remoteSetting", remoteSetting);
    v("MAX_ID", MAX_ID);
    v("ADMOB_ID", ADMOB_ID);
    v("isShowBanner", isShowBanner);
    v("isDoubleBannerBanner", isDoubleBannerBanner);
    v("_BannerPosition", _BannerPosition);
    v("_BannerPosition2", _BannerPosition2);
    v("_MRecPosition", _MRecPosition);
    v("NoAdLoaded", NoAdLoaded);
    v("isAdmobBanner1", isAdmobBanner1);
    v("isAdmobBanner2", isAdmobBanner2);
    v("isAdmobMedium", isAdmobMedium);
    v("isAdmobInter", isAdmobInter);
    v("isAdmobRewarded", isAdmobRewarded);
    v("isAdmobAppOpen", isAdmobAppOpen);
    v("_AdmobBannerPos", _AdmobBannerPos);
    v("_AdmobBanner2Pos", _AdmobBanner2Pos);
    v("_AdmobBannerSize", _AdmobBannerSize);
    v("_AdmobBanner2Size", _AdmobBanner2Size);
    v("_AdmobMediumBannerPos", _AdmobMediumBannerPos);
    v("privacyLink", privacyLink);
    v("moreGamesLink", moreGamesLink);
    v("rateUsLink", rateUsLink);
  }
  // For scripted runs and editor-made buttons.
  template <class O>
  void Operations(O& o) {
    o("ShowSmallBanner", [this] { ShowSmallBanner(); });
    o("HideSmallBanners", [this] { HideSmallBanners(); });
    o("ShowMediumBanner", [this] { ShowMediumBanner(); });
    o("HideMediumBanner", [this] { HideMediumBanner(); });
    o("ShowGenericInterstitial", [this] { ShowGenericInterstitial(); });
    o("ShowTimerInterstitial", [this] { ShowTimerInterstitial(); });
    o("ShowRewardedVideo", [this] { ShowRewardedVideo({}); });
    o("ShowMaxInterstitial", [this] { ShowMaxInterstitial(); });
    o("ShowAdmobInterstitial", [this] { ShowAdmobInterstitial(); });
    o("ShowAppOpen", [this] { ShowAppOpen(); });
    o("ShowAdmobAppOpenAd", [this] { ShowAdmobAppOpenAd(); });
    o("ShowAdmobAppOpenAd2", [this] { ShowAdmobAppOpenAd2(); });
    max.Operations(o);
    admob.Operations(o);
  }

  // The single live ad manager, or none before the first one's creation step.
  static Ads_Manager* instance() { return liveInstance.Get(); }
  // The live ad manager, else the first active one in the loaded scenes.
  static Ads_Manager* FindActive();

  // ---- Entry points (main thread)
  void ShowSmallBanner();   // banner 1 and banner 2, each on its network
  void HideSmallBanners();  // every banner of both networks
  void ShowMediumBanner();
  void HideMediumBanner();
  // Hides the MRec on its network whatever the connectivity (its screen has gone away).
  void ReleaseMediumBanner();
  void ShowGenericInterstitial();  // the menu's interstitial: AdMob or MAX by remote switch
  void ShowTimerInterstitial();    // the timed in-game interstitial: AdMob or MAX by remote switch
  void ShowRewardedVideo(RewardUserDelegate callback);  // always starts on MAX
  void ShowMaxInterstitial();
  void ShowAdmobInterstitial();
  void ShowAppOpen();  // MAX
  void ShowAdmobAppOpenAd();
  void ShowAdmobAppOpenAd2();
  void InitializeMaxlovin();  // starts both networks, once the remote values are in

  // ---- Shared by the two halves
  bool Online() const;
  RemoteConfigurationSetting* Remote() const;  // the remote values; none: every switch off
  void ShowNoAdNotice();
  void DisanleNoAd();           // hides the no-ad notice
  void PayReward();             // the network reported the reward: the stored callback runs once
  void ShowAoopenInterClose();  // after a MAX interstitial or rewarded ad closed
  void ShowAppOpenInterAdmobClose();  // after an AdMob interstitial or rewarded ad closed
  void AppOpenChoice();
  MaxAds& Max() { return max; }
  AdmobAds& Admob() { return admob; }

  // Class-wide state back to its start-of-process defaults (tests).
  static void ResetClassState();

  // ---- Editor data
  engine::Ref<RemoteConfigurationSetting> remoteSetting;  // required
  MaxId MAX_ID;
  AdmobId ADMOB_ID;
  bool isShowBanner = false;          // show a banner as soon as it has loaded
  bool isDoubleBannerBanner = false;  // a second banner is wanted
  sdk::MaxPosition _BannerPosition = sdk::MaxPosition::TopCenter;
  sdk::MaxPosition _BannerPosition2 = sdk::MaxPosition::TopCenter;
  sdk::MaxPosition _MRecPosition = sdk::MaxPosition::BottomLeft;
  engine::Ref<engine::GameObject> NoAdLoaded;  // the no-ad notice; required
  BannerPos _AdmobBannerPos = BannerPos::Top;
  BannerPos _AdmobBanner2Pos = BannerPos::Top;
  BannerSize _AdmobBannerSize = BannerSize::Small;
  BannerSize _AdmobBanner2Size = BannerSize::Small;
  sdk::AdMobPosition _AdmobMediumBannerPos = sdk::AdMobPosition::Top;

  // ---- Written by the remote configuration's fetch
  bool isAdmobBanner1 = false, isAdmobBanner2 = false, isAdmobMedium = false;
  bool isAdmobInter = false, isAdmobRewarded = false, isAdmobAppOpen = false;
  std::string privacyLink, moreGamesLink, rateUsLink;  // nothing reads these copies

  // ---- Class-wide state (never saved)
  static inline bool OppenApp_Not_Shown = false;  // skip the next app-open on regaining focus
  static inline bool firstOpen = true;   // no app-open ad (AdMob unit 1 or MAX) has loaded yet
  static inline bool firstOpen2 = true;  // the same for AdMob's unit 2
  static inline AdType adsStatus = AdType::NoAds;
  static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus smallBanner2Status = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
  static inline bool isSmallBannerLoaded = false;
  static inline bool isSmallBanner2Loaded = false;
  static inline bool isMediumBannerLoaded = false;

  static constexpr int kMemoryGateMB = 1024;      // this much or less: no AdMob
  static constexpr double kFocusAppOpenGap = 10;  // seconds between app-opens on focus
  static constexpr float kNoAdNoticeSeconds = 1;  // scaled time

  bool IsDuplicate() const { return duplicate; }
  bool HasRewardPending() const { return static_cast<bool>(NotifyReward); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

 private:
  friend class MaxAds;
  friend class AdmobAds;

  void ApplyMemoryGate();
  void DeriveAdmobLayout();

  static inline engine::Ref<Ads_Manager> liveInstance;
  static inline RewardUserDelegate NotifyReward;  // the latest rewarded request's callback
  // Real (monotonic) seconds of the world when the focus gap test last passed.
  static inline double TimeForAppOpenAds = -std::numeric_limits<double>::infinity();

  MaxAds max{*this};
  AdmobAds admob{*this};
  ShopRewardLink shopLink{*this};  // the house shop's way to a rewarded ad
  bool duplicate = false;          // a later copy, destroyed at creation
  bool networksStarted = false;
};
