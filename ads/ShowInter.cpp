#include "ads/ShowInter.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ShowInter);

void ShowInter::OnEnable() {
  mediation = Ads_Manager::FindActive();
  if (!inter) return;
  inter = false;
  Ads_Manager* m = mediation.Get();
  if (m && m->Online()) m->ShowMaxInterstitial();
}

void ShowInter::OnDisable() {
  engine::GameObject* panel = Panel.Get();
  if (!panel) return;
  panel->SetActive(true);
  Panel.Reset();
}
