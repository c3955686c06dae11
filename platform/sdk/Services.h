#pragma once
// Where the game reaches its SDKs. Each reads the stand-in until a binding of the real SDK is
// installed; the game sees only the interfaces, so a binding replaces a stand-in untouched.

#include "platform/sdk/AdMobSdk.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/MaxSdk.h"

namespace engine {
class World;
}

namespace sdk {

class Services {
 public:
  static MaxSdk& Max();
  static AdMobSdk& AdMob();
  static ConsentSdk& Consent();
  static CloudServices& Cloud();
  static Analytics& AnalyticsSdk();
  static Attribution& AttributionSdk();

  // Not owned; each must outlive its use. A null entry keeps the stand-in.
  struct Bindings {
    MaxSdk* max = nullptr;
    AdMobSdk* admob = nullptr;
    ConsentSdk* consent = nullptr;
    CloudServices* cloud = nullptr;
    Analytics* analytics = nullptr;
    Attribution* attribution = nullptr;
  };
  static void Install(const Bindings& bindings);

  // Makes `world`'s frame loop deliver SDK callbacks (see SdkFrameSystem); idempotent.
  static void AttachTo(engine::World& world);
};

}  // namespace sdk
