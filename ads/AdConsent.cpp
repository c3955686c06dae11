/*
 * Works out both answers afresh on each call, and asks the consent service only once the stored
 * key is non-zero.
 */
#include "ads/AdConsent.h"

#include "platform/sdk/Services.h"
#include "platform/storage/PlayerPrefs.h"

bool AdConsent::Known() {
  if (engine::PlayerPrefs::GetInt(kConsentKey, 0) == 0) return false;
  const sdk::ConsentStatus status = sdk::Services::Consent().Status();
  return status == sdk::ConsentStatus::NotRequired || status == sdk::ConsentStatus::Obtained;
}

bool AdConsent::Personalized() {
  return Known() && sdk::Services::Consent().CanShowPersonalizedAds();
}
