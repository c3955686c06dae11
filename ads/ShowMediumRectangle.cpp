#include "ads/ShowMediumRectangle.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ShowMediumRectangle);

void ShowMediumRectangle::OnEnable() {
  if (Ads_Manager* m = OnlineManager()) m->ShowMediumBanner();
}

void ShowMediumRectangle::OnDisable() {
  // Whatever the connectivity: an MRec must not outlive the screen it belongs to.
  if (Ads_Manager* m = Manager()) m->ReleaseMediumBanner();
}
