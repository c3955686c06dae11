/*
 * Holds an emitter's settings, its live particles and its playback state. The public fields are
 * configuration that Fields exposes by name, while the private ones are run-time state and are not
 * listed there. Two flags describe the state: emitting ends when a stop or the end of a
 * non-looping run halts new particles, and playing lasts until the remaining ones have died as
 * well.
 */
#pragma once
// A simple particle emitter simulated on scaled time: continuous emission, bursts, start size,
// colour, speed and lifetime. Particles live in a buffer sized once, so emitting allocates nothing.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

struct ParticleBurst {
  float time = 0;
  int count = 10;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
  }
};

// Once spawned, a particle no longer follows its emitter: moving the object later does not move
// it. It is removed when age reaches lifetime.
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("maxParticles", maxParticles);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shapeRadius", shapeRadius);
  }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes live particles without stopping emission, so an emitting system fills up again.
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Emitting, or with particles still alive (in its children too, when asked).
  bool IsAlive(bool withChildren = true) const;
  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return emitting; }
  int ParticleCount() const { return int(particles.size()); }
  const std::vector<Particle>& Particles() const { return particles; }
  float PlaybackTime() const { return time; }

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{1, 1};
  FloatRange startSize{0.3f, 0.3f};
  Color startColor{1, 1, 1, 1};
  // Multiple of 9.81 pulling down along y; a negative value makes particles rise.
  float gravityModifier = 0;
  int maxParticles = 200;
  float rateOverTime = 10;  // particles per second while emitting
  // Keep sorted by time: they fire in list order, so an early burst placed after a late one waits
  // for it.
  std::vector<ParticleBurst> bursts;
  float shapeRadius = 0.2f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void Spawn();
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);

  std::vector<Particle> particles;
  bool playing = false;
  bool emitting = false;
  // Seconds into the current loop, not since the first Play.
  float time = 0;
  // Fraction of a particle owed by rateOverTime, carried to the next frame.
  float emitCarry = 0;
  // Index of the first burst not yet fired in this loop; equals the list's size once all have
  // fired.
  size_t nextBurst = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleStopBehavior, {"StopEmitting", 0}, {"StopEmittingAndClear", 1});
