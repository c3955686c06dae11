#pragma once
// What the stand-in ad networks have on screen, drawn in the window: banners and medium
// rectangles as labelled test rectangles at their positions, and a shown full-screen ad as a
// test panel with a close button (a rewarded one counts down to its reward). The desktop game
// turns it on; headless runs read the same state from StandInScreen instead.

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/engine/System.h"
#include "platform/ui/Text.h"

namespace sdk {

class AdOverlay final : public engine::System {
 public:
  explicit AdOverlay(engine::World&) {}
  static void Enable(engine::World& world);

  int Order() const override { return 1000; }
  void LateUpdate(engine::World& world) override;

 private:
  void Rebuild(engine::World& world);
  void UpdateCountdown();

  uint64_t seenVersion = 0;
  engine::Ref<engine::GameObject> root;     // the overlay canvas, in the persistent scene
  engine::Ref<engine::ui::Text> countdown;  // a rewarded ad's "Reward in N"
  double rewardAt = -1;                     // SDK time of that reward
  int shownSeconds = -1;
  engine::Connection closeClicked;
};

}  // namespace sdk
