#pragma once
// The ad-consent form of the consent SDK: asks for the consent information on the first frame and,
// while the player's consent is required, loads and shows the form again after every dismissal.
// Errors are logged and end the flow; the app goes on either way.
//
// The SDK may answer on any thread: every answer is handled on the main thread, and only while
// this component lives.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/sdk/ConsentSdk.h"

class GDPR final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("debugTestDeviceHashedId", debugTestDeviceHashedId);
  }

  bool HasForm() const { return _consentForm != nullptr; }
  int FormsShown() const { return formsShown; }

  // The request: never tagged as under the age of consent; in a debug build, with a well-formed
  // test device id, the consent geography is forced to the EEA for that device.
  static sdk::ConsentRequestParameters RequestParameters(const std::string& testDeviceHashedId,
                                                         bool debugBuild);

  // Debug builds only: the consent geography is forced to the EEA for this test device (its
  // hashed id: 32 upper-case hexadecimal digits). Empty, malformed or in a release build: unused.
  std::string debugTestDeviceHashedId;

 private:
  void Start() override;
  void OnInfoUpdated(const std::optional<sdk::ConsentFormError>& error);
  void LoadForm();
  void OnFormLoaded(std::shared_ptr<sdk::ConsentForm> form,
                    const std::optional<sdk::ConsentFormError>& error);
  void OnFormDismissed(const std::optional<sdk::ConsentFormError>& error);

  std::shared_ptr<sdk::ConsentForm> _consentForm;
  int formsShown = 0;
};
