/*
 * Holds two one-time actions, each of which clears its own trigger when it is used.
 */
#include "ads/ShowInter.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ShowInter);

void ShowInter::OnEnable() {
  FindManager();
  if (!inter) return;
  // Cleared before the manager is asked for, so an enabling that gets no manager still uses up the
  // request.
  inter = false;
  if (Ads_Manager* m = OnlineManager()) m->ShowMaxInterstitial();
}

void ShowInter::OnDisable() {
  engine::GameObject* panel = Panel.Get();
  if (!panel) return;
  panel->SetActive(true);
  // With the reference dropped, later disablings return early.
  Panel.Reset();
}
