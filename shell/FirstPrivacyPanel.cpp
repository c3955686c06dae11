/*
 * Chooses between two objects at launch from one stored flag, and OK moves from the panel to the
 * splash by the same ShowSplash path that later launches take directly.
 */
#include "shell/FirstPrivacyPanel.h"

#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/RemoteLinks.h"

namespace {
constexpr const char* kConsentAd = "ConsentAd";
}

void FirstPrivacyPanel::Start() {
  // Set before the branch, so both the panel and the splash start at normal time scale.
  engine::Time::SetScale(1);
  // A missing flag reads as 0, which counts as not yet accepted.
  if (engine::PlayerPrefs::GetInt(kConsentAd, 0) != 0) {
    ShowSplash();
    return;
  }
  if (engine::GameObject* splash = userSplash.Get()) splash->SetActive(false);
  if (engine::GameObject* panel = consentadPanel.Get()) panel->SetActive(true);
}

void FirstPrivacyPanel::Okbutton() {
  engine::PlayerPrefs::SetInt(kConsentAd, 1);
  // Flushed at once: a player who accepted must not see the panel again after a crash.
  engine::PlayerPrefs::Save();
  ShowSplash();
}

void FirstPrivacyPanel::PrivacyOpen() {
  OpenRemoteLink(RemoteLink::PrivacyPolicy, this);
}

void FirstPrivacyPanel::ShowSplash() const {
  if (engine::GameObject* splash = userSplash.Get()) splash->SetActive(true);
  if (engine::GameObject* panel = consentadPanel.Get()) panel->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(FirstPrivacyPanel);
