/*
 * Runs the emitter. Play, Stop and Clear fan out over the object's hierarchy, and the per-system
 * halves they reach change just that system's state. Update then does the work on each frame with
 * positive scaled time: it emits, ages, removes and moves. The rate, the bursts and Emit all
 * create particles through Spawn, so the cap is enforced in one place.
 */
#include "platform/scenefx/ParticleSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/Random.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem);

namespace {
// Inactive children count too: an effect template's systems are played before it shows.
template <class F>
void VisitSystems(Transform& t, F& f) {
  for (const auto& c : t.GetGameObject().Components())
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
  for (Transform* child : t.Children()) VisitSystems(*child, f);
}
// Passes false to IsAlive because this walk covers the children itself; true would call back into
// the same walk without end.
bool AnyAlive(const Transform& t) {
  for (const auto& c : t.GetGameObject().Components())
    if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && ps->IsAlive(false)) return true;
  for (const Transform* child : t.Children())
    if (AnyAlive(*child)) return true;
  return false;
}
float Pick(const FloatRange& r) { return Random::Range(r.min, r.max); }
}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  VisitSystems(GetTransform(), f);
}

void ParticleSystem::Awake() {
  // A negative cap is clamped first, since converting it to size_t would ask for a huge buffer.
  particles.reserve(size_t(std::max(0, maxParticles)));
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles.clear(); });
}

void ParticleSystem::PlaySelf() {
  // Playing a system that is already emitting leaves its clock alone. After a stop the clock and
  // bursts start over, while particles still in flight carry on.
  if (!emitting) {
    time = 0;
    nextBurst = 0;
    emitCarry = 0;
  }
  playing = true;
  emitting = true;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  emitting = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
    particles.clear();
    playing = false;
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return emitting || !particles.empty();
  return AnyAlive(GetTransform());
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (int(particles.size()) >= maxParticles) return;
  Particle p;
  const Vec3 origin = GetTransform().Position();
  const Vec3 dir = Random::OnUnitSphere();
  p.position = origin + dir * (shapeRadius * Random::Value());
  // The absolute value plus 0.5 sends each particle upwards in a narrow fountain: for a unit
  // direction, y lies between 0.5 and 1.5 times the speed, x and z within 0.3.
  p.velocity = Vec3(dir.x * 0.3f, std::abs(dir.y) + 0.5f, dir.z * 0.3f) * Pick(startSpeed);
  p.size = Pick(startSize);
  p.color = startColor;
  p.lifetime = std::max(0.01f, Pick(startLifetime));
  particles.push_back(p);
}

void ParticleSystem::Update() {
  const float dt = Time::Delta();
  if (dt <= 0) return;
  if (emitting) {
    time += dt;
    emitCarry += rateOverTime * dt;
    // Whole particles are spawned and the fraction is kept, so the rate holds at any frame rate.
    // At 10 per second and a step of 0.25 s, 2.5 gives two now with 0.5 left, then 3.0 gives
    // three.
    while (emitCarry >= 1) {
      emitCarry -= 1;
      Spawn();
    }
    while (nextBurst < bursts.size() && bursts[nextBurst].time <= time) Emit(bursts[nextBurst++].count);
    if (time >= duration) {
      if (looping) {
        // Keeps the overshoot instead of resetting to 0, so loops do not drift: with a duration of
        // 5, 5.1 becomes 0.1.
        time -= duration;
        nextBurst = 0;
      } else {
        emitting = false;
      }
    }
  }
  const Vec3 gravity(0, -9.81f * gravityModifier, 0);
  for (size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, which avoids shifting the rest but changes their order.
      // The index stays put so that the moved particle is aged in this frame too.
      p = particles.back();
      particles.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting && particles.empty()) playing = false;
}

}  // namespace engine
