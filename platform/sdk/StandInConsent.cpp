/*
 * Walks through the consent flow: Update fetches a status, LoadForm hands out a form, and showing
 * that form records the user's answer. Requests copy the scenario under the mutex and finish later
 * through delayed callbacks. The callbacks refer to the StandInConsent object itself, so it must
 * outlive those still pending.
 */
#include "platform/sdk/StandInConsent.h"

#include "platform/sdk/detail/StandInSupport.h"

namespace sdk {
namespace {

constexpr const char* kSdk = "consent";

const char* StatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "?";
}

}  // namespace

// Declared outside the unnamed namespace because StandInConsent names this class as a friend,
// which gives Show access to the mutex and the scenario.
class StandInConsentForm final : public ConsentForm {
 public:
  explicit StandInConsentForm(StandInConsent& owner) : owner(owner) {}
  void Show(std::function<void(std::optional<ConsentFormError>)> dismissed) override {
    Journal::Call(kSdk, "ConsentForm.Show");
    double answerSeconds;
    bool consents;
    {
      // The answer is fixed when the form is shown; a Configure during the wait does not change
      // it.
      std::lock_guard lock(owner.mutex);
      answerSeconds = owner.scenario.answerSeconds;
      consents = owner.scenario.userConsents;
    }
    // The callback refers to the owner and not to the form, so the form may be released before the
    // answer arrives.
    StandInConsent& sdk = owner;
    detail::Deliver(answerSeconds, kSdk, "ConsentForm.Dismissed",
                    consents ? "consents" : "declines",
                    [&sdk, consents, dismissed = std::move(dismissed)] {
                      // Recorded first, so that the dismissed handler already reads Obtained and
                      // the user's choice.
                      sdk.Answer(consents);
                      if (dismissed) dismissed(std::nullopt);
                    });
  }

 private:
  StandInConsent& owner;
};

void StandInConsent::Configure(const ConsentScenario& s) {
  std::lock_guard lock(mutex);
  scenario = s;
}

// Also withdraws an earlier answer, so the next successful update sets the status afresh; the
// scenario stays.
void StandInConsent::Reset() {
  std::lock_guard lock(mutex);
  status = ConsentStatus::Unknown;
  updated = false;
  personalized = false;
}

// Declining gives Obtained too: the status says that an answer exists, and personalized says which
// one it was.
void StandInConsent::Answer(bool consents) {
  std::lock_guard lock(mutex);
  status = ConsentStatus::Obtained;
  personalized = consents;
}

void StandInConsent::Update(const ConsentRequestParameters& p, UpdateCompletion completion) {
  std::string args = std::string("underAge=") + (p.tagForUnderAgeOfConsent ? "true" : "false") +
                     ", geography=" + std::to_string(int(p.debugGeography)) +
                     ", testDevices=" + std::to_string(p.testDeviceHashedIds.size());
  Journal::Call(kSdk, "RequestConsentInfoUpdate", args);
  ConsentScenario s;
  {
    std::lock_guard lock(mutex);
    s = scenario;
  }
  detail::Deliver(s.latency, kSdk, "ConsentInfoUpdated",
                  s.updateError ? *s.updateError : StatusName(s.status),
                  [this, s, completion = std::move(completion)] {
                    // A failed update changes nothing, so a status or answer from before remains
                    // in force.
                    if (!s.updateError) {
                      std::lock_guard lock(mutex);
                      updated = true;
                      // An answer given earlier stands; otherwise the status of this place.
                      if (status != ConsentStatus::Obtained) {
                        status = s.status;
                        // Without an answer, personalized ads are allowed only where consent is
                        // not required; Required or Unknown gives false.
                        personalized = s.status == ConsentStatus::NotRequired;
                      }
                    }
                    // Runs after the lock is released, since the completion may well ask for
                    // Status. Code 1 marks a failed update, code 2 a failed form load.
                    if (completion)
                      completion(s.updateError ? std::optional(ConsentFormError{1, *s.updateError})
                                               : std::nullopt);
                  });
}

bool StandInConsent::IsConsentFormAvailable() const {
  std::lock_guard lock(mutex);
  // Needs a successful update since the last Reset, while formAvailable is read from the current
  // scenario, so Configure takes effect here at once.
  return updated && scenario.formAvailable;
}

ConsentStatus StandInConsent::Status() const {
  std::lock_guard lock(mutex);
  return status;
}

bool StandInConsent::CanShowPersonalizedAds() const {
  std::lock_guard lock(mutex);
  return personalized;
}

void StandInConsent::LoadForm(LoadCompletion completion) {
  Journal::Call(kSdk, "LoadConsentForm");
  ConsentScenario s;
  {
    std::lock_guard lock(mutex);
    s = scenario;
  }
  detail::Deliver(s.latency, kSdk, "ConsentFormLoaded", s.loadError ? *s.loadError : "form",
                  [this, s, completion = std::move(completion)] {
                    if (!completion) return;
                    if (s.loadError) return completion(nullptr, ConsentFormError{2, *s.loadError});
                    completion(std::make_shared<StandInConsentForm>(*this), std::nullopt);
                  });
}

}  // namespace sdk
