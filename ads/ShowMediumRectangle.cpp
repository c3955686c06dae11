#include "ads/ShowMediumRectangle.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ShowMediumRectangle);

void ShowMediumRectangle::Awake() { mediation = Ads_Manager::FindActive(); }

void ShowMediumRectangle::OnEnable() {
  Ads_Manager* m = mediation.Get();
  if (m && m->Online()) m->ShowMediumBanner();
}

void ShowMediumRectangle::OnDisable() {
  // Whatever the connectivity: an MRec must not outlive the screen it belongs to.
  if (Ads_Manager* m = mediation.Get()) m->ReleaseMediumBanner();
}
