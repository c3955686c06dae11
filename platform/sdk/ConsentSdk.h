#pragma once
// The consent-form SDK as the game sees it: update the consent information, load and show the
// form. Completions may arrive on any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentFormError {
  int code = 0;
  std::string message;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // `dismissed` runs when the user closes the form, with an error when it could not be shown.
  virtual void Show(std::function<void(std::optional<ConsentFormError>)> dismissed) = 0;
};

class ConsentSdk {
 public:
  using UpdateCompletion = std::function<void(std::optional<ConsentFormError>)>;
  using LoadCompletion =
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentFormError>)>;

  virtual ~ConsentSdk() = default;
  virtual void Update(const ConsentRequestParameters& parameters, UpdateCompletion completion) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus Status() const = 0;
  // What the user chose in the form: personalised ads allowed. False until a choice was made;
  // true when consent is not required.
  virtual bool CanShowPersonalizedAds() const = 0;
  virtual void LoadForm(LoadCompletion completion) = 0;
};

}  // namespace sdk
