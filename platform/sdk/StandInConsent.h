#pragma once
// The consent stand-in: the information update completes after the scenario's latency with its
// status (or its error); a shown form is answered after the scenario's time with its answer,
// which makes the consent obtained.

#include <mutex>

#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/Scenario.h"

namespace sdk {

class StandInConsent final : public ConsentSdk {
 public:
  void Update(const ConsentRequestParameters& parameters, UpdateCompletion completion) override;
  bool IsConsentFormAvailable() const override;
  ConsentStatus Status() const override;
  bool CanShowPersonalizedAds() const override;
  void LoadForm(LoadCompletion completion) override;

  // ---- For tests and the driver
  void Configure(const ConsentScenario& scenario);
  void Answer(bool consents);  // the user's choice, as the shown form records it
  void Reset();

 private:
  friend class StandInConsentForm;
  mutable std::mutex mutex;
  ConsentScenario scenario;
  ConsentStatus status = ConsentStatus::Unknown;
  bool updated = false;
  bool personalized = false;
};

}  // namespace sdk
