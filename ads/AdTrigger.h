#pragma once
// What the small ad trigger components share: the ad manager they ask, looked up at run time
// (the live one, else the first active one).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"

class Ads_Manager;

class AdTrigger : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("mediation", mediation);
  }

  engine::Ref<Ads_Manager> mediation;

 protected:
  void FindManager();
  Ads_Manager* Manager() const { return mediation.Get(); }
  Ads_Manager* OnlineManager() const;  // the manager while the device has network access
};
