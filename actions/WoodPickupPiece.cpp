/*
 * Decides when a piece of wood may be taken and keeps its outline and landing effect in step with
 * that. Claim sets a flag that CanPickup, SetOutlined and OnCollisionEnter all consult, so a
 * claimed piece can be neither taken again, outlined nor seen landing.
 */
#include "actions/WoodPickupPiece.h"

#include <cmath>

#include "core/GameplayVfxDirector.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefx/MeshVisual.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::WoodPickupPiece);

namespace Quillmere::Recovered {
namespace {
constexpr float kLandingSpeedSquared = 1.44f;  // 1.2 m/s
constexpr float kGroundNormalY = 0.3f;         // steeper contacts are walls
constexpr float kLandingLift = 0.05f;
}  // namespace

// A failed search is remembered too, so a body added after the first call is not noticed.
engine::Rigidbody* WoodPickupPiece::Body() const {
  if (!bodyLookedUp) {
    body = GetGameObject().GetComponent<engine::Rigidbody>();
    bodyLookedUp = true;
  }
  return body.Get();
}

bool WoodPickupPiece::CanPickup() const {
  if (claimed || !GetGameObject().ActiveInHierarchy()) return false;
  const engine::Rigidbody* b = Body();
  return b && !b->IsKinematic();
}

bool WoodPickupPiece::Claim() {
  const bool can = CanPickup();
  if (can) {
    claimed = true;
    SetOutlined(false);
  }
  return can;
}

// An outline is added only when one is about to be shown; switching it off on a piece without one
// creates nothing.
engine::Outline* WoodPickupPiece::FindOutline(bool mayAdd) {
  if (engine::Outline* found = outline.Get()) return found;
  auto* renderer = GetGameObject().GetComponentInChildren<engine::MeshVisual>(true);
  if (!renderer) return nullptr;
  engine::GameObject& holder = renderer->GetGameObject();
  engine::Outline* found = holder.GetComponent<engine::Outline>();
  if (!found && mayAdd) found = &holder.AddComponent<engine::Outline>();
  outline = found;
  return found;
}

void WoodPickupPiece::SetOutlined(bool show) {
  engine::Outline* o = FindOutline(show && outlineWhenDropped);
  if (!o) return;
  const bool on = show && outlineWhenDropped && !claimed;
  if (on) {
    o->mode = outlineMode;
    o->color = outlineColor;
    o->width = outlineWidth;
  }
  if (o->Enabled() != on) o->SetEnabled(on);
}

bool WoodPickupPiece::IsOutlined() const {
  const engine::Outline* o = outline.Get();
  return o && o->IsActiveAndEnabled();
}

void WoodPickupPiece::OnCollisionEnter(const engine::Collision& collision) {
  if (landed || claimed) return;
  const engine::Rigidbody* b = Body();
  if (!b || b->IsKinematic() || collision.contactCount <= 0) return;
  const engine::Vec3& v = collision.relativeVelocity;
  // Compares squares to avoid a root: 1.1 m/s gives 1.21 and is ignored. `landed` stays false
  // then, so a later, harder hit still counts.
  if (glm::dot(v, v) < kLandingSpeedSquared) return;
  const engine::ContactPoint& contact = collision.GetContact(0);
  // The absolute value accepts a normal pointing either way. 0.3 admits slopes up to about 72
  // degrees.
  if (std::abs(contact.normal.y) < kGroundNormalY) return;
  landed = true;
  GameplayVfxDirector::Play(GameplayVfxCue::WoodLand,
                            contact.point + engine::Vec3(0, kLandingLift, 0));
}

}  // namespace Quillmere::Recovered
