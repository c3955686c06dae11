#pragma once
// The MAX half of the ad manager: setting up, loading, showing and hiding the MAX slots, the
// handlers of MAX's notifications (on the main thread), the retries of failed full-screen
// loads, and the revenue report of every MAX impression to analytics and attribution. MAX
// serves the slots the remote configuration does not give to AdMob, and always the
// interstitial and the rewarded ad; it never looks at the memory gate.

#include <string>

#include "ads/RewardUserDelegate.h"
#include "platform/sdk/MaxSdk.h"

class Ads_Manager;

class MaxAds {
 public:
  explicit MaxAds(Ads_Manager& manager) : manager(manager) {}
  MaxAds(const MaxAds&) = delete;
  MaxAds& operator=(const MaxAds&) = delete;

  template <class O>
  void Operations(O& o) {
    o("LoadMaxSmallBanner", [this] { LoadMaxSmallBanner(); });
    o("ShowMaxSmallBanner", [this] { ShowMaxSmallBanner(); });
    o("HideMaxSmallBanner", [this] { HideMaxSmallBanner(); });
    o("LoadMaxSmallBanner2", [this] { LoadMaxSmallBanner2(); });
    o("ShowMaxSmallBanner2", [this] { ShowMaxSmallBanner2(); });
    o("HideMaxSmallBanner2", [this] { HideMaxSmallBanner2(); });
    o("LoadMaxMediumBanner", [this] { LoadMaxMediumBanner(); });
    o("ShowMaxMediumBanner", [this] { ShowMaxMediumBanner(); });
    o("HideMaxMediumBanner", [this] { HideMaxMediumBanner(); });
    // Positions in MAX's numbering, 0..8; others are ignored.
    o("ResetMaxBannerPos", [this](int pos) {
      if (ValidPosition(pos)) ResetMaxBannerPos(sdk::MaxPosition(pos));
    });
    o("ResetMaxBanner2Pos", [this](int pos) {
      if (ValidPosition(pos)) ResetMaxBanner2Pos(sdk::MaxPosition(pos));
    });
    o("ResetMaxMediumBannerPos", [this](int pos) {
      if (ValidPosition(pos)) ResetMaxMediumBannerPos(sdk::MaxPosition(pos));
    });
    o("LoadMaxInterstitial", [this] { LoadMaxInterstitial(); });
    o("LoadRewardedVideo", [this] { LoadRewardedVideo(); });
    o("LoadAppOpen", [this] { LoadAppOpen(); });
  }

  void RegisterStartupHandler();  // before the SDK starts
  // Tells MAX the player's consent when it differs from what MAX was last told.
  void TellConsent();
  void OnSdkInitialized();  // MAX's start-up notification

  void InitializeSmallBanner();
  void LoadMaxSmallBanner();
  void ShowMaxSmallBanner();
  void HideMaxSmallBanner();
  void ResetMaxBannerPos(sdk::MaxPosition pos);
  void InitializeSmallBanner2();
  void LoadMaxSmallBanner2();
  void ShowMaxSmallBanner2();
  void HideMaxSmallBanner2();
  void ResetMaxBanner2Pos(sdk::MaxPosition pos);
  void InitializeMediumBanner();
  void LoadMaxMediumBanner();
  void ShowMaxMediumBanner();
  void HideMaxMediumBanner();
  void ResetMaxMediumBannerPos(sdk::MaxPosition pos);

  void LoadMaxInterstitial();
  // `fallback`: this request came from AdMob finding no ad; it never goes back there.
  void ShowMaxInterstitial(bool fallback = false);
  void LoadRewardedVideo();
  void ShowRewardedVideo(RewardUserDelegate callback, bool fallback = false);
  void LoadAppOpen();
  void ShowAppOpen();
  void OnAppOpenDismissedEvent();
  void OnAppOpenClickedEvent();

  static bool ValidPosition(int pos) { return pos >= 0 && pos <= 8; }
  // Seconds before the next load after `failures` failures in a row: 2^min(6, failures).
  static float RetryDelay(int failures);

  bool IsBannerLoaded() const { return isBannerShowing; }
  bool IsBanner2Loaded() const { return isBanner2Showing; }
  bool IsMRecLoaded() const { return isMRecShowing; }
  int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
  int RewardedRetryAttempt() const { return rewardedRetryAttempt; }

 private:
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeAppOppen();
  void RegisterBannerHandlers(bool banner2);
  void RestoreTimeScaleAfterAd();
  void RegisterRewardedHandlers();
  void RegisterRevenueHandler(sdk::MaxFormatEvents& events, bool& registered);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::MaxAdInfo& adInfo);
  sdk::MaxSdk& Sdk() const;

  Ads_Manager& manager;
  bool isBannerShowing = false;   // MAX banner 1 has loaded
  bool isBanner2Showing = false;  // MAX banner 2 has loaded
  bool isMRecShowing = false;     // MAX MRec has loaded
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  bool bannerRevenueRegistered = false;
  bool mrecRevenueRegistered = false;
  bool interstitialRevenueRegistered = false;
  bool rewardedRevenueRegistered = false;
  bool appOpenRevenueRegistered = false;
  bool rewardedHandlersRegistered = false;
  int toldConsent = -1;          // what MAX was last told: -1 nothing yet, else 0 or 1
  float timeScaleBeforeAd = -1;  // the scale in force when a full-screen ad was shown
};
