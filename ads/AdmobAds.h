#pragma once
// The AdMob half of the ad manager: AdMob's start and readiness (through its own "MobileAds"
// adapter), the load states of its slots, its banner views, the loading, showing and hiding of
// each slot, the handling of every AdMob notification (on the main thread), the expiry of
// app-open ads and the log lines of paid events. Every load and show needs the memory gate.

#include <memory>
#include <string>

#include "ads/AdTypes.h"
#include "ads/RewardUserDelegate.h"
#include "platform/sdk/AdMobSdk.h"

class Ads_Manager;

class AdmobAds {
 public:
  explicit AdmobAds(Ads_Manager& manager) : manager(manager) {}
  AdmobAds(const AdmobAds&) = delete;
  AdmobAds& operator=(const AdmobAds&) = delete;

  template <class O>
  void Operations(O& o) {
    // Editor positions (BannerPos 0..5); others leave the position as it is.
    o("SetBannerPos", [this](int pos) { SetBannerPos(BannerPos(pos)); });
    o("SetBanner2Pos", [this](int pos) { SetBanner2Pos(BannerPos(pos)); });
    o("ShowAdmobSmallBannerAt", [this](int pos) { ShowAdmobSmallBanner(BannerPos(pos)); });
    o("ShowAdmobSmallBanner2At", [this](int pos) { ShowAdmobSmallBanner2(BannerPos(pos)); });
    o("LoadAdmobSmallBanner", [this] { LoadAdmobSmallBanner(); });
    o("ShowAdmobSmallBanner", [this] { ShowAdmobSmallBanner(); });
    o("HideAdmobSmallBanner", [this] { HideAdmobSmallBanner(); });
    o("DestroyBannerAd", [this] { DestroyBannerAd(); });
    o("LoadAdmobSmallBanner2", [this] { LoadAdmobSmallBanner2(); });
    o("ShowAdmobSmallBanner2", [this] { ShowAdmobSmallBanner2(); });
    o("HideAdmobSmallBanner2", [this] { HideAdmobSmallBanner2(); });
    o("DestroyBanner2Ad", [this] { DestroyBanner2Ad(); });
    o("LoadAdmobMediumBanner", [this] { LoadAdmobMediumBanner(); });
    o("ShowAdmobMediumBanner", [this] { ShowAdmobMediumBanner(); });
    o("HideAdmobMediumBanner", [this] { HideAdmobMediumBanner(); });
    o("DestroyMediumBannerAd", [this] { DestroyMediumBannerAd(); });
    o("LoadAdmobInterstitial", [this] { LoadAdmobInterstitial(); });
    o("DestroyInterstitialAd", [this] { DestroyInterstitialAd(); });
    o("LoadAdmobRewardedVideo", [this] { LoadAdmobRewardedVideo(); });
    o("DestroyRewardedlAd", [this] { DestroyRewardedlAd(); });
    o("LoadAdmobAppOpenAd", [this] { LoadAdmobAppOpenAd(); });
    o("DestroyAppOpenAd", [this] { DestroyAppOpenAd(); });
    o("LoadAdmobAppOpenAd2", [this] { LoadAdmobAppOpenAd2(); });
    o("DestroyAppOpenAd2", [this] { DestroyAppOpenAd2(); });
  }

  static constexpr double kAppOpenTimeout = 4 * 60 * 60;  // seconds a loaded app-open ad lives

  void DeriveLayout();     // sizes and positions from the editor's choices (creation step)
  void InitializeAdmob();  // right after MAX's start
  void OnDisabled();       // the ad manager's disabling: banners destroyed, states reset

  void LoadAdmobSmallBanner();
  void ShowAdmobSmallBanner();
  void ShowAdmobSmallBanner(BannerPos position);
  void HideAdmobSmallBanner();
  void DestroyBannerAd();
  void SetBannerPos(BannerPos pos);
  void LoadAdmobSmallBanner2();
  void ShowAdmobSmallBanner2();
  void ShowAdmobSmallBanner2(BannerPos position);
  void HideAdmobSmallBanner2();
  void DestroyBanner2Ad();
  void SetBanner2Pos(BannerPos pos);
  void LoadAdmobMediumBanner();
  void ShowAdmobMediumBanner();
  void HideAdmobMediumBanner();
  void DestroyMediumBannerAd();

  void LoadAdmobInterstitial();
  // `fallback`: this request came from MAX finding no ad; it never goes back there.
  void ShowAdmobInterstitial(bool fallback = false);
  void DestroyInterstitialAd();
  void LoadAdmobRewardedVideo();
  void ShowAdmobRewardedVideo(RewardUserDelegate callback, bool fallback = false);
  void DestroyRewardedlAd();
  void LoadAdmobAppOpenAd();
  void ShowAdmobAppOpenAd();
  void DestroyAppOpenAd();
  void LoadAdmobAppOpenAd2();
  void ShowAdmobAppOpenAd2();
  void DestroyAppOpenAd2();

  bool IsReady() const { return isAdmobInitialized; }
  bool IsBannerAdAvailable() const { return banner != nullptr; }
  bool IsBanner2AdAvailable() const { return banner2 != nullptr; }
  bool IsMediumBannerAdAvailable() const { return mediumbanner != nullptr; }
  bool IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->CanShowAd(); }
  bool IsRewardedAdAvailable() const { return rewardedAd && rewardedAd->CanShowAd(); }
  bool IsAppOpenAdAvailable() const;
  bool IsAppOpenAd2Available() const;
  bool IsAdmobSmallBannerReady() const;
  bool IsAdmobSmallBanner2Ready() const;
  bool IsMediumBannerReady() const;
  bool IsInterstitialAdReady() const { return IsInterstitialAdAvailable(); }
  bool IsRewardedAdReady() const { return IsRewardedAdAvailable(); }
  sdk::AdMobPosition BannerPosition() const { return AdmobBannerPos; }
  sdk::AdMobPosition Banner2Position() const { return AdmobBanner2Pos; }
  const sdk::AdMobSize& BannerSizeInUse() const { return bannerSize; }

  // The AdMob position of an editor position; false for a value outside 0..5.
  static bool ToAdmobPosition(BannerPos pos, sdk::AdMobPosition& out);

 private:
  enum class Slot { Banner1, Banner2, Medium };

  bool GateOpen() const;  // ready and the memory gate open
  void MediationAdapterConsent(const std::string& name);
  sdk::AdMobRequest NewRequest() const;
  std::shared_ptr<sdk::AdMobBannerView>& View(Slot slot);
  void LoadBannerView(Slot slot, const std::string& unit);
  void DestroyView(Slot slot);
  void RegisterViewHandlers(Slot slot, sdk::AdMobBannerView& view);
  void ShowBannerView(Slot slot);
  void LoadInterAd(const std::string& unit);
  void LoadRewardedAd(const std::string& unit);
  void LoadAdmobOpenAd(int unitIndex, const std::string& unit);
  void OnFullScreenLoaded(sdk::AdMobFormat format, int unitIndex,
                          std::shared_ptr<sdk::AdMobFullScreenAd> ad,
                          const std::optional<sdk::AdMobError>& error);
  void RegisterFullScreenHandlers(sdk::AdMobFormat format, int unitIndex,
                                  sdk::AdMobFullScreenAd& ad);
  bool AppOpenAvailable(int unitIndex) const;
  void ShowAppOpenUnit(int unitIndex);
  void LogPaid(const char* what, const sdk::AdMobValue& value);

  Ads_Manager& manager;
  bool isAdmobInitialized = false;
  bool isAdmobBannerInitialized = false;
  bool isAdmobBanner2Initialized = false;
  sdk::AdMobPosition AdmobBannerPos = sdk::AdMobPosition::Top;
  sdk::AdMobPosition AdmobBanner2Pos = sdk::AdMobPosition::Top;
  sdk::AdMobSize bannerSize = sdk::AdMobSize::Banner();
  sdk::AdMobSize banner2Size = sdk::AdMobSize::Banner();
  std::shared_ptr<sdk::AdMobBannerView> banner, banner2, mediumbanner;
  std::shared_ptr<sdk::AdMobFullScreenAd> interstitialAd, rewardedAd;
  std::shared_ptr<sdk::AdMobFullScreenAd> appOpenAd, appOpenAd2;
  double appOpenExpireTime = 0, appOpenExpireTime2 = 0;  // real (monotonic) seconds
};
