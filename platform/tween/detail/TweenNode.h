#pragma once
// One pooled tween or sequence. Nodes are reused: a slot keeps its vectors' capacity and its
// generation moves on each time it is freed, so stale handles read as gone.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Types.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine::tween::detail {

inline constexpr uint32_t kNoNode = std::numeric_limits<uint32_t>::max();

// What a tween writes.
enum class Property : uint8_t {
  Value,  // through `setter`
  LocalPosition,
  Position,  // world
  LocalScale,
  LocalRotation,  // quaternion
  Rotation,       // world quaternion
  LocalEulerZ,
  PunchPosition,
  PunchRotation,  // added to the local Euler angles
  PunchScale,
  ShakePosition,
  ShakeRotation,
  ShakeScale,
};

// A step of a sequence: a tween (node) or a callback, starting at `at` on its timeline.
struct Step {
  double at = 0;
  uint32_t node = kNoNode;
  std::function<void()> callback;
};

struct TweenNode {
  uint32_t generation = 1;
  bool inUse = false;
  bool dead = false;  // killed or completed; freed at the end of the next update
  bool isSequence = false;
  uint32_t parent = kNoNode;  // the sequence that drives it

  // Settings
  double duration = 0;  // one cycle
  double delay = 0;
  int loops = 1;  // < 0: without end
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float easeParameter = 0;
  bool ignoreTimeScale = false;
  Handle target;        // what KillTarget finds it by
  Handle targetObject;  // the game object of the target, when it has one
  Handle link;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  // Progress
  bool started = false;  // start values taken (a sequence: locked)
  double delayElapsed = 0;
  double cyclePosition = 0;  // time into the current cycle (root tweens)
  int completedLoops = 0;
  bool cyclePending = false;  // a cycle ended exactly on the last update; the next begins
  bool fresh = true;          // a sequence's next forward pass includes the steps at time 0
  double timeline = 0;        // a sequence's last position on its timeline
  int lastCycle = -1;         // a nested sequence's cycle at its last update

  // A tween's value
  Property property = Property::Value;
  Handle transform;
  Vec4 from{0.0f};
  Vec4 to{0.0f};
  bool hasFrom = false;  // FromTo: the start is given, not read
  Quat fromRotation{1, 0, 0, 0};
  Quat toRotation{1, 0, 0, 0};
  std::function<Vec4()> getter;
  std::function<void(const Vec4&)> setter;
  // Punch and shake
  int vibrato = 10;
  float shape = 1;  // elasticity (punch) or randomness in degrees (shake)
  uint32_t seed = 0;

  // A sequence's steps, kept sorted by start time (stable)
  std::vector<Step> steps;
  double lastStepStart = 0;  // where Join puts the next step
};

}  // namespace engine::tween::detail
