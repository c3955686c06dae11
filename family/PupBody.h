#pragma once
// A pup's body: every frame it eases the visual rig into a pose that follows the pup's state (a
// bob while walking, a crouch, curled up asleep on its side, wriggling while carried, a joyful
// hop and wiggle), drives the rig's walk cycle at the pup's ground speed, and shows one head icon
// for the pup's most pressing need. It also chatters and plays the joy reaction on request.
//
// It sits on the pup's object next to PupRuntimeActor, which calls it (see PupPresentation). The
// only state kept between frames is the smoothed walk speed, the bob phase, the joy timer and the
// pose root's own local pose; the rest is recomputed from the pup every frame.

#include <cstdint>

#include "core/PupConfig.h"
#include "family/PupPresentation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace engine {
class Sprite;
}

namespace Quillmere::Recovered {

class PupBody final : public engine::Component, public PupPresentation {
 public:
  template <class V>
  void Fields(V& v) {
    // Run-time state, shown by state dumps.
    v("joyTimer", joyTimer);
    v("joyDuration", joyDuration);
    v("appliedGaitRevision", appliedGaitRevision);
    v("appliedGaitConfig", appliedGaitConfig);
    v("gait", gait);
    v("previousAnimationPosition", previousAnimationPosition);
    v("animSpeed", animSpeed);
  }

  void OnPupSpawned(PupRuntimeActor& pup) override;
  void PresentFrame(PupRuntimeActor& pup, float dt) override;
  void RefreshIcon(PupRuntimeActor& pup) override;
  void PlayAmbient(PupRuntimeActor& pup, const SfxLibrary* library) override;
  void PlayJoy(PupRuntimeActor& pup, float seconds) override;

  // The picture for the pup's most pressing condition; none without a family.
  static const engine::Sprite* HeadIconFor(const PupRuntimeActor& pup);

  float AnimSpeed() const { return animSpeed; }
  float Gait() const { return gait; }
  float JoyTimer() const { return joyTimer; }
  float JoyDuration() const { return joyDuration; }

 private:
  void PoseStep(PupRuntimeActor& pup, float dt);
  void ApplyGait(PupRuntimeActor& pup);

  float joyTimer = 0;
  float joyDuration = 0.6f;
  int32_t appliedGaitRevision = -1;
  engine::AssetRef<PupConfig> appliedGaitConfig;
  int appliedGaitAssignment = -1;  // the pup's Config assignment count when it was applied
  float gait = 0;                  // radians
  engine::Vec3 previousAnimationPosition{0.0f};
  float animSpeed = 0;
};

}  // namespace Quillmere::Recovered
