#pragma once
// What a pup's body keeps between frames: the joy animation, the gait tuning it applied last, the
// walk-bob phase and the smoothed animation speed. The pup stores it (its fields are the pup's,
// so data may give starting values); its body reads and writes it every frame.

#include <cstdint>

#include "core/PupConfig.h"
#include "platform/engine/Asset.h"
#include "platform/math/Types.h"

namespace Quillmere::Recovered {

struct PupAnimationState {
  template <class V>
  void Fields(V& v) {
    v("joyTimer", joyTimer);
    v("joyDuration", joyDuration);
    v("appliedGaitRevision", appliedGaitRevision);
    v("appliedGaitConfig", appliedGaitConfig);
    v("gait", gait);
    v("previousAnimationPosition", previousAnimationPosition);
    v("animSpeed", animSpeed);
  }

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
