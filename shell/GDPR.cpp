/*
 * Runs the consent flow as a chain of callbacks: update the information, load a form, show it, and
 * load again once it is dismissed. Each SDK answer passes through OnMainThread, which looks the
 * component up again before calling the next step. The chain stops at an error, when no form is
 * available, or when a loaded form finds consent no longer required.
 */
#include "shell/GDPR.h"

#include <cctype>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/Services.h"

namespace {

bool IsHashedDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (const char c : id)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
  return true;
}

// Runs `call` on the main thread, and only if the flow's component still lives then.
template <class F>
void OnMainThread(const engine::Ref<GDPR>& flow, F call) {
  // The reference is resolved inside the posted task, not when the SDK answers, because the
  // component may go away in between.
  sdk::MainThreadDispatcher::Post([flow, call = std::move(call)]() mutable {
    if (GDPR* live = flow.Get()) call(*live);
  });
}

void LogError(const char* step, const sdk::ConsentFormError& error, const GDPR& flow) {
  engine::Log::Error(std::string("GDPR: ") + step + " failed (" + std::to_string(error.code) +
                         "): " + error.message,
                     &flow);
}

}  // namespace

#if BRINDLEWICK_CONSENT_DEBUG
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

sdk::ConsentRequestParameters GDPR::RequestParameters(const std::string& testDeviceHashedId,
                                                      bool debugBuild) {
  sdk::ConsentRequestParameters p;
  p.tagForUnderAgeOfConsent = false;
  // Both conditions are needed: a release build ignores even a well-formed id, and a debug build
  // ignores a malformed one.
  if (debugBuild && IsHashedDeviceId(testDeviceHashedId)) {
    p.debugGeography = sdk::DebugGeography::EEA;
    p.testDeviceHashedIds = {testDeviceHashedId};
  }
  return p;
}

void GDPR::Start() {
  // An empty id is the normal case and gives no warning.
  if (kDebugBuild && !debugTestDeviceHashedId.empty() && !IsHashedDeviceId(debugTestDeviceHashedId))
    engine::Log::Warning(
        "GDPR: the test device id is not 32 upper-case hexadecimal digits; the "
        "consent form runs without debug settings",
        this);
  // Attached before the first request, so that its answer has a world to arrive in.
  sdk::Services::AttachTo(GetWorld());  // the SDK's answers reach this world's frames
  const engine::Ref<GDPR> self(this);
  sdk::Services::Consent().Update(
      RequestParameters(debugTestDeviceHashedId, kDebugBuild), [self](auto error) {
        OnMainThread(self, [error](GDPR& flow) { flow.OnInfoUpdated(error); });
      });
}

void GDPR::OnInfoUpdated(const std::optional<sdk::ConsentFormError>& error) {
  if (error) return LogError("the consent information update", *error, *this);
  if (sdk::Services::Consent().IsConsentFormAvailable()) LoadForm();
}

void GDPR::LoadForm() {
  const engine::Ref<GDPR> self(this);
  sdk::Services::Consent().LoadForm([self](std::shared_ptr<sdk::ConsentForm> form, auto error) {
    OnMainThread(self, [form = std::move(form), error](GDPR& flow) mutable {
      flow.OnFormLoaded(std::move(form), error);
    });
  });
}

void GDPR::OnFormLoaded(std::shared_ptr<sdk::ConsentForm> form,
                        const std::optional<sdk::ConsentFormError>& error) {
  if (error) return LogError("loading the consent form", *error, *this);
  _consentForm = std::move(form);
  // The form is stored before this check, so HasForm can be true although nothing was shown.
  if (!_consentForm || sdk::Services::Consent().Status() != sdk::ConsentStatus::Required) return;
  ++formsShown;
  const engine::Ref<GDPR> self(this);
  _consentForm->Show([self](auto dismissError) {
    OnMainThread(self, [dismissError](GDPR& flow) { flow.OnFormDismissed(dismissError); });
  });
}

// The form comes back after every dismissal for as long as consent stays required.
void GDPR::OnFormDismissed(const std::optional<sdk::ConsentFormError>& error) {
  if (error) return LogError("showing the consent form", *error, *this);
  // A fresh form is loaded each time, and OnFormLoaded decides whether to go on. If consent is
  // still required after the first dismissal but not after the second, formsShown ends at 2.
  LoadForm();
}

ENGINE_REGISTER_COMPONENT(GDPR);
