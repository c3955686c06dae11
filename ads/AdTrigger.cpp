/*
 * Keeps the active ad manager; OnlineManager gives null when it is missing or offline.
 */
#include "ads/AdTrigger.h"

#include "ads/Ads_Manager.h"

void AdTrigger::FindManager() {
  mediation = Ads_Manager::FindActive();
}

Ads_Manager* AdTrigger::OnlineManager() const {
  Ads_Manager* m = mediation.Get();
  return m && m->Online() ? m : nullptr;
}
