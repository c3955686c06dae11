#pragma once
// Runs the tweens and sequences of one world: once a frame, after the components' Update and
// the routines, each advances by the frame's scaled or real delta time, in the order they were
// made. Tweens made, killed or completed inside that pass (in callbacks) are safe: new ones
// first move in the next frame, killed ones stop at once.
//
// Tweens live in a pool of slots that are reused, so a steady state allocates nothing per frame
// (callbacks and value setters allocate once, when they are set, if their captures are large).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/System.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::tween {

namespace detail {
struct TweenNode;
}

class TweenSystem final : public System {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void Update(World& world) override;

  int KillTarget(const Object& target);      // see tween::KillTarget
  int CompleteTarget(const Object& target);  // see tween::CompleteTarget
  size_t ActiveCount() const;  // tweens and sequences alive on their own (not inside another)

  // ---- Internals of the handles and of Tweens.h (not for game code)
  static TweenSystem* Find(uint32_t serial);
  static detail::TweenNode* Resolve(TweenId id);  // nullptr once gone or freed
  TweenId Create(bool isSequence, float duration);
  void Kill(TweenId id);
  void Complete(TweenId id);
  enum class Placement { Append, Join, Insert };
  void AddStep(TweenId sequence, TweenId step, Placement placement, double at);
  void AddCallback(TweenId sequence, bool append, double at, std::function<void()> callback);
  void AddInterval(TweenId sequence, double seconds);

 private:
  class Guard;

  detail::TweenNode& Node(uint32_t index) { return *nodes[index]; }
  TweenId IdOf(uint32_t index) const;
  uint32_t Allocate();
  void Free(uint32_t index);
  void MarkDead(uint32_t index);
  bool StillValid(const detail::TweenNode& node) const;
  bool Startup(detail::TweenNode& node);
  void Advance(uint32_t index, double dt);
  bool ApplyCycle(uint32_t index, double cycleTime, bool backward, const Guard& guard);
  bool RunSequence(uint32_t index, double to, bool callbacks, const Guard& guard);
  bool GotoNested(uint32_t index, double local, bool fresh, bool forward, bool callbacks,
                  const Guard& guard);
  void Rewind(uint32_t index);
  void ApplyValue(detail::TweenNode& node, double timelineTime);
  void CompleteRoot(uint32_t index);
  void CompleteNested(uint32_t index);
  void Finish(uint32_t index);
  bool MatchesTarget(const detail::TweenNode& node, uint64_t handleId, bool isGameObject) const;

  World& world;
  uint32_t serial;
  std::vector<std::unique_ptr<detail::TweenNode>> nodes;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> roots;    // alive on their own, in creation order
  std::vector<uint32_t> scratch;  // CompleteTarget's matches
};

}  // namespace engine::tween
