#pragma once
// The AdMob stand-in: start-up reports the scenario's adapters, banner views load after the
// scenario's latency and appear by themselves once loaded unless hidden, full-screen loads
// complete with an ad or an error, a shown ad stays up until its close button or the auto close,
// and every impression reports a paid event.

#include <mutex>

#include "platform/sdk/AdMobSdk.h"
#include "platform/sdk/Scenario.h"
#include "platform/sdk/detail/StandInSupport.h"

namespace sdk {

class StandInAdMob final : public AdMobSdk {
 public:
  void Initialize(InitCompletion completion) override;
  std::shared_ptr<AdMobBannerView> CreateBannerView(std::string_view unit, const AdMobSize& size,
                                                    AdMobPosition position) override;
  void Load(AdMobFormat format, std::string_view unit, const AdMobRequest& request,
            LoadCompletion completion) override;

  // ---- For tests and the driver
  void Configure(const AdMobScenario& scenario, const FullScreenScenario& fullScreen,
                 uint32_t seed);
  AdMobScenario Behaviour() const;
  FullScreenScenario FullScreenTiming() const;
  bool Fills(std::string_view format);
  bool WasInitialized() const;
  void Reset();

 private:
  mutable std::mutex mutex;
  AdMobScenario scenario;
  FullScreenScenario fullScreen;
  detail::FillDraw draw;
  bool initializeCalled = false;
};

const char* AdMobPositionName(AdMobPosition position);

}  // namespace sdk
