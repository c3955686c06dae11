#pragma once
// Handles to running tweens and the settings every tween and sequence shares.
//
// A handle is weak: it names a tween by slot and generation in its world's TweenSystem, so it
// stays safe to use after the tween has completed or been killed (every call then does nothing
// and IsActive() is false), and after its world is gone. Setters chain:
//
//   tween::Scale(card, 1.0f, 0.3f).SetEase(Ease::OutBack).SetIgnoreTimeScale().SetLink(panel);
//
// Timing: a tween first moves in the next tween update (each frame's runs after the
// components' Update and the routines), by that frame's whole delta time; one made inside the
// tween update itself (in a tween callback) first moves in the next frame. A tween of duration
// 0, and an empty sequence, completes on the next tween update, even while scaled time stands
// still. Killing never runs OnComplete; Complete jumps to the end and runs it.

#include <cstdint>
#include <functional>

#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace engine::tween {

enum class LoopType {
  Restart,  // every cycle runs from the start again
  Yoyo,     // every other cycle runs backwards, from the end to the start
};

enum class LinkBehaviour {
  KillOnDestroy,  // the tween dies with the object
  KillOnDisable,  // ... and also as soon as the object is inactive in the hierarchy
};

// Slot of a tween in the TweenSystem of one world; 0 generations never name a tween.
struct TweenId {
  uint32_t system = 0;
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  friend bool operator==(TweenId, TweenId) = default;
};

namespace detail {
// Untemplated backends of the chainable setters (TweenSystem.cpp).
bool IsActive(TweenId id);
float Duration(TweenId id);
void SetEase(TweenId id, Ease ease, float parameter);
void SetDelay(TweenId id, float seconds);
void SetLoops(TweenId id, int loops, LoopType type);
void SetIgnoreTimeScale(TweenId id, bool ignore);
void SetLink(TweenId id, const GameObject& object, LinkBehaviour behaviour);
void SetTarget(TweenId id, const Object& target);
void SetOnComplete(TweenId id, std::function<void()> callback);
void SetOnUpdate(TweenId id, std::function<void()> callback);
void Kill(TweenId id);
void Complete(TweenId id);
}  // namespace detail

// What tweens and sequences share; Self is the handle type the setters return.
template <class Self>
class TweenControls {
 public:
  bool IsActive() const { return detail::IsActive(id); }  // running or waiting its delay
  TweenId Id() const { return id; }
  // Seconds of one cycle, without the delay (a sequence: as built so far). 0 once gone.
  float Duration() const { return detail::Duration(id); }

  Self& SetEase(Ease ease) { return SetEase(ease, DefaultEaseParameter(ease)); }
  // parameter: the overshoot of the Back eases, the flash count of Flash.
  Self& SetEase(Ease ease, float parameter) {
    detail::SetEase(id, ease, parameter);
    return Me();
  }
  // Seconds before it starts, on its own time (scaled or real). Before it starts only.
  Self& SetDelay(float seconds) {
    detail::SetDelay(id, seconds);
    return Me();
  }
  // loops < 0: without end. Before it starts only. Inside a sequence an endless tween runs once.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    detail::SetLoops(id, loops, type);
    return Me();
  }
  // true: real (unscaled) time, running while the game is paused. Default: scaled time. A
  // tween inside a sequence runs on the sequence's time.
  Self& SetIgnoreTimeScale(bool ignore = true) {
    detail::SetIgnoreTimeScale(id, ignore);
    return Me();
  }
  // Ties the tween to the object's lifetime (killed, not completed, when it goes).
  Self& SetLink(const GameObject& object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
    detail::SetLink(id, object, behaviour);
    return Me();
  }
  // The object KillTarget and CompleteTarget find it by; the tween dies when the object does.
  // Tweens of a transform target it already.
  Self& SetTarget(const Object& target) {
    detail::SetTarget(id, target);
    return Me();
  }
  Self& OnComplete(std::function<void()> callback) {  // once, at the end of the last loop
    detail::SetOnComplete(id, std::move(callback));
    return Me();
  }
  Self& OnUpdate(std::function<void()> callback) {  // after every update that moved it
    detail::SetOnUpdate(id, std::move(callback));
    return Me();
  }

  void Kill() const { detail::Kill(id); }  // stops where it stands; OnComplete never runs
  // Jumps to the end and runs OnComplete (an endless tween: the end of its current cycle). A
  // sequence's own callbacks on the way are skipped.
  void Complete() const { detail::Complete(id); }

  // co_await handle.WaitForCompletion(): resumes once the tween has completed or been killed.
  WaitUntil WaitForCompletion() const {
    return WaitUntil{[i = id] { return !detail::IsActive(i); }};
  }

 protected:
  TweenControls() = default;
  explicit TweenControls(TweenId i) : id(i) {}
  TweenId id;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

// One tween of a value, or any running tween or sequence seen through its common controls.
class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId i) : TweenControls(i) {}
};

}  // namespace engine::tween
