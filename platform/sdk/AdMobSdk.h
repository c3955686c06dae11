#pragma once
// The AdMob ad SDK as the game sees it: start-up with per-adapter status, banner views (banners
// and the medium rectangle), and full-screen ads (interstitial, rewarded, app-open) loaded as
// objects that report through their own notifications. Notifications and load completions may
// arrive on any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/Event.h"

namespace sdk {

// AdMob's own numbering of view positions.
enum class AdMobPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

struct AdMobSize {
  int width = 320;  // -1: full screen width
  int height = 50;  // -1: chosen by the SDK
  std::string name = "BANNER";
  static AdMobSize Banner() { return {320, 50, "BANNER"}; }
  static AdMobSize SmartBanner() { return {-1, -1, "SMART_BANNER"}; }
  static AdMobSize Leaderboard() { return {728, 90, "LEADERBOARD"}; }
  static AdMobSize MediumRectangle() { return {300, 250, "MEDIUM_RECTANGLE"}; }
  static AdMobSize AnchoredAdaptive(int screenWidth) { return {screenWidth, -1, "ADAPTIVE"}; }
};

// A new request per load. `nonPersonalized` asks for ads chosen without personal data.
struct AdMobRequest {
  bool nonPersonalized = false;
};

struct AdMobValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

struct AdMobAdapterStatus {
  std::string className;
  bool ready = false;
  std::string description;
};

struct AdMobError {
  std::string message;
};

class AdMobBannerView {
 public:
  virtual ~AdMobBannerView() = default;
  virtual void LoadAd(const AdMobRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(AdMobPosition position) = 0;
  virtual void Destroy() = 0;

  Event<> loaded;
  Event<const AdMobError&> loadFailed;
  Event<> impression;
  Event<> clicked;
  Event<> fullScreenOpened;
  Event<> fullScreenClosed;
  Event<const AdMobValue&> paid;
};

// A loaded interstitial, rewarded or app-open ad.
class AdMobFullScreenAd {
 public:
  virtual ~AdMobFullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  // Rewarded ads: `onReward` runs when the user has earned the reward (any thread).
  virtual void Show(std::function<void()> onReward) = 0;
  virtual void Destroy() = 0;

  Event<> fullScreenOpened;
  Event<> fullScreenClosed;
  Event<> impression;
  Event<> clicked;
  Event<const AdMobError&> fullScreenFailed;
  Event<const AdMobValue&> paid;
};

enum class AdMobFormat { Interstitial, Rewarded, AppOpen };

class AdMobSdk {
 public:
  using InitCompletion = std::function<void(const std::vector<AdMobAdapterStatus>&)>;
  // Exactly one of the two is set, or neither (a load that reports nothing).
  using LoadCompletion =
      std::function<void(std::shared_ptr<AdMobFullScreenAd>, std::optional<AdMobError>)>;

  virtual ~AdMobSdk() = default;
  virtual void Initialize(InitCompletion completion) = 0;
  virtual std::shared_ptr<AdMobBannerView> CreateBannerView(std::string_view unit,
                                                            const AdMobSize& size,
                                                            AdMobPosition position) = 0;
  virtual void Load(AdMobFormat format, std::string_view unit, const AdMobRequest& request,
                    LoadCompletion completion) = 0;
};

}  // namespace sdk
