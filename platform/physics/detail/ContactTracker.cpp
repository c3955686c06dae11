#include "platform/physics/detail/ContactTracker.h"

#include <algorithm>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::detail {
namespace {

// Bullet keeps manifold points a little before and after real contact; only points this close
// count as touching.
constexpr float kTouchDistance = 0.005f;

bool IsTouching(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    if (manifold.getContactPoint(i).getDistance() <= kTouchDistance) return true;
  }
  return false;
}

}  // namespace

ContactTracker::ContactTracker() {
  current.reserve(256);
  previous.reserve(256);
  collisions.reserve(64);
  triggers.reserve(64);
}

void ContactTracker::ClearEvents() {
  collisions.clear();
  triggers.clear();
}

bool ContactTracker::Before(const TouchingPair& x, const TouchingPair& y) {
  if (x.low != y.low) return x.low < y.low;
  if (x.high != y.high) return x.high < y.high;
  return x.trigger < y.trigger;
}

bool ContactTracker::Same(const TouchingPair& x, const TouchingPair& y) {
  return x.low == y.low && x.high == y.high && x.trigger == y.trigger;
}

void ContactTracker::ListTouchingPairs(const WorldState& state) {
  current.clear();
  const btCollisionDispatcher& dispatcher = state.dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const ColliderSlot* slotA = state.SlotOf(manifold->getBody0());
    const ColliderSlot* slotB = state.SlotOf(manifold->getBody1());
    if (!slotA || !slotB || !IsTouching(*manifold)) continue;
    const bool trigger = slotA->isTrigger || slotB->isTrigger;
    // Solid contacts are news only when something dynamic is involved; a kinematic body
    // sliding along a static wall is the caller's own doing.
    if (!trigger && slotA->motion != Motion::Dynamic && slotB->motion != Motion::Dynamic) continue;
    if (trigger && !slotA->hasBody && !slotB->hasBody) continue;
    const ColliderId a = state.IdOf(manifold->getBody0());
    const ColliderId b = state.IdOf(manifold->getBody1());
    current.push_back(
        {std::min(a.Key(), b.Key()), std::max(a.Key(), b.Key()), trigger, a, b, manifold});
  }
  std::sort(current.begin(), current.end(), Before);
  current.erase(std::unique(current.begin(), current.end(), Same), current.end());
}

void ContactTracker::Began(const WorldState& state, const TouchingPair& pair) {
  if (pair.trigger) {
    triggers.push_back({pair.a, pair.b, true});
    return;
  }
  PhysicsCollisionEvent event;
  event.a = pair.a;
  event.b = pair.b;
  event.relativeVelocity =
      state.Slot(pair.a).velocityBeforeStep - state.Slot(pair.b).velocityBeforeStep;
  const btPersistentManifold& manifold = *pair.manifold;
  for (int i = 0; i < manifold.getNumContacts() && event.contactCount < kMaxEventContacts; ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    if (point.getDistance() > kTouchDistance) continue;
    PhysicsContact& contact = event.contacts[event.contactCount++];
    contact.point = ToVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    contact.normal = ToVec3(point.m_normalWorldOnB);  // from body 1 (b) towards body 0 (a)
    contact.separation = point.getDistance();
  }
  collisions.push_back(event);
}

void ContactTracker::Ended(const WorldState& state, const TouchingPair& pair) {
  // A destroyed side has no one left to tell; the survivor hears nothing either.
  if (!pair.trigger || !state.IsValid(pair.a) || !state.IsValid(pair.b)) return;
  triggers.push_back({pair.a, pair.b, false});
}

void ContactTracker::Collect(const WorldState& state) {
  ListTouchingPairs(state);
  // Both lists are sorted: one merge walk finds what began and what ended.
  size_t i = 0;
  size_t j = 0;
  while (i < current.size() || j < previous.size()) {
    if (j == previous.size() || (i < current.size() && Before(current[i], previous[j]))) {
      Began(state, current[i++]);
    } else if (i == current.size() || Before(previous[j], current[i])) {
      Ended(state, previous[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(current, previous);
}

}  // namespace engine::detail
