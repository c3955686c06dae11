#pragma once
// How a pup looks and sounds: its pose and gait, its head icon, its chatter and joy. The component
// that builds the pup's body implements this on the pup's object; PupRuntimeActor finds it when
// the pup is created and calls it at the points below. Without one the pup still lives, walks and
// eats; it simply has no pose, head icon or voice of its own.
//
// Everything the body needs to read (state, needs, Fed, Warm, seed, destination flag, Config,
// Visual, PoseRoot, RigAnimator, PoseUnit, Agent, Voice, NeedIcon, NeedSprite, the family's
// icons) is public on PupRuntimeActor.

namespace Quillmere {
class SfxLibrary;
}

namespace Quillmere::Recovered {

class PupRuntimeActor;

class PupPresentation {
 public:
  // The pup joined the family (its rig already knows its gait variant): apply the gait, start
  // the animation bookkeeping at the pup's position, then refresh the head icon.
  virtual void OnPupSpawned(PupRuntimeActor& pup) = 0;
  // End of every frame step while the pup is spawned, on scaled time: pose, gait and head icon.
  virtual void PresentFrame(PupRuntimeActor& pup, float dt) = 0;
  // Needs, Fed or Warm changed between frames (a meal, restored needs).
  virtual void RefreshIcon(PupRuntimeActor& pup) = 0;
  // The family's random chatter: the sound that suits the pup's state, on its own voice.
  virtual void PlayAmbient(PupRuntimeActor& pup, const SfxLibrary* library) = 0;
  // The joy hop and wiggle, for `seconds`.
  virtual void PlayJoy(PupRuntimeActor& pup, float seconds) = 0;

 protected:
  ~PupPresentation() = default;
};

}  // namespace Quillmere::Recovered
