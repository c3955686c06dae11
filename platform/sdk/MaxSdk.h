#pragma once
// The MAX ad-mediation SDK as the game sees it: consent, SDK key, start-up, banners and the
// medium rectangle by ad unit, full-screen ads (interstitial, rewarded, app-open) and their
// notifications. The notifications may be raised on any thread.

#include <string>
#include <string_view>

#include "platform/sdk/Event.h"

namespace sdk {

// MAX's own numbering of banner and view positions.
enum class MaxPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

struct MaxAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
  std::string networkName;  // the network that served the impression
  double revenue = 0;       // US dollars; -1 when unknown
};

struct MaxErrorInfo {
  int code = 0;
  std::string name;  // the SDK's name of the code, empty when it has none
  std::string message;
};

struct MaxReward {
  std::string label;
  int amount = 0;
};

struct MaxSdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

// One set per format. Every banner unit reports through the one banner set.
struct MaxFormatEvents {
  Event<const std::string&, const MaxAdInfo&> loaded;
  Event<const std::string&, const MaxErrorInfo&> loadFailed;
  Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> displayFailed;
  Event<const std::string&, const MaxAdInfo&> displayed;
  Event<const std::string&, const MaxAdInfo&> hidden;
  Event<const std::string&, const MaxAdInfo&> clicked;
  Event<const std::string&, const MaxAdInfo&> revenuePaid;
  Event<const std::string&, const MaxReward&, const MaxAdInfo&> rewardReceived;  // rewarded only
};

struct MaxEvents {
  Event<const MaxSdkConfiguration&> initialized;
  MaxFormatEvents banner, mrec, interstitial, rewarded, appOpen;
};

class MaxSdk {
 public:
  virtual ~MaxSdk() = default;
  virtual MaxEvents& Events() = 0;

  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetSdkKey(std::string_view key) = 0;
  virtual void InitializeSdk() = 0;  // reports through Events().initialized
  virtual bool IsInitialized() const = 0;

  virtual void CreateBanner(std::string_view unit, MaxPosition position) = 0;  // starts loading
  virtual void SetBannerExtraParameter(std::string_view unit, std::string_view key,
                                       std::string_view value) = 0;
  virtual void SetBannerWidth(std::string_view unit, float width) = 0;
  virtual void SetBannerBackgroundColor(std::string_view unit, float r, float g, float b,
                                        float a) = 0;
  virtual void ShowBanner(std::string_view unit) = 0;
  virtual void HideBanner(std::string_view unit) = 0;
  virtual void UpdateBannerPosition(std::string_view unit, MaxPosition position) = 0;

  virtual void CreateMRec(std::string_view unit, MaxPosition position) = 0;  // starts loading
  virtual void ShowMRec(std::string_view unit) = 0;
  virtual void HideMRec(std::string_view unit) = 0;
  virtual void UpdateMRecPosition(std::string_view unit, MaxPosition position) = 0;

  virtual void LoadInterstitial(std::string_view unit) = 0;
  virtual bool IsInterstitialReady(std::string_view unit) const = 0;
  virtual void ShowInterstitial(std::string_view unit) = 0;

  virtual void LoadRewardedAd(std::string_view unit) = 0;
  virtual bool IsRewardedAdReady(std::string_view unit) const = 0;
  virtual void ShowRewardedAd(std::string_view unit) = 0;

  virtual void LoadAppOpenAd(std::string_view unit) = 0;
  virtual bool IsAppOpenAdReady(std::string_view unit) const = 0;
  virtual void ShowAppOpenAd(std::string_view unit) = 0;
};

}  // namespace sdk
