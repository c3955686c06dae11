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
#include "family/PupAnimationState.h"
#include "family/PupPresentation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace engine {
class Sprite;
}

namespace Quillmere {
class ProceduralCharacterAnimator;
}

namespace Quillmere::Recovered {

class PupBody final : public engine::Component, public PupPresentation {
 public:
  // Its state between frames is the pup's (PupRuntimeActor's Animation), so data and dumps
  // find it with the pup's own fields.
  template <class V>
  void Fields(V&) {}

  void OnPupSpawned(PupRuntimeActor& pup) override;
  void PresentFrame(PupRuntimeActor& pup, float dt) override;
  void RefreshIcon(PupRuntimeActor& pup) override;
  void PlayAmbient(PupRuntimeActor& pup, const SfxLibrary* library) override;
  void PlayJoy(PupRuntimeActor& pup, float seconds) override;

  // The picture for the pup's most pressing condition; none without a family.
  static const engine::Sprite* HeadIconFor(const PupRuntimeActor& pup);

  // The pup's on this object; the defaults without one.
  const PupAnimationState& Animation() const;
  float AnimSpeed() const { return Animation().animSpeed; }
  float Gait() const { return Animation().gait; }
  float JoyTimer() const { return Animation().joyTimer; }
  float JoyDuration() const { return Animation().joyDuration; }

 private:
  void PoseStep(PupRuntimeActor& pup, float dt);
  void ApplyGait(PupRuntimeActor& pup, ProceduralCharacterAnimator* rig,
                 const PupConfig& config);
};

}  // namespace Quillmere::Recovered
