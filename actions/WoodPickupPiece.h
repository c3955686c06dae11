#pragma once
// One piece of wood. It lies hidden under its tree until the tree falls, then lies free on the
// ground, outlined, until the wood carrier claims it; a claim is never undone. Its first landing
// on the ground at speed shows a small effect.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/physics/CollisionListener.h"
#include "platform/scenefx/Outline.h"

namespace engine {
class Rigidbody;
}

namespace Quillmere::Recovered {

class WoodPickupPiece final : public engine::Component, public engine::CollisionListener {
 public:
  template <class V>
  void Fields(V& v) {
    v("outlineWhenDropped", outlineWhenDropped);
    v("outlineMode", outlineMode);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    v("claimed", claimed);
    v("landed", landed);
  }

  engine::Rigidbody* Body() const;  // the piece's own, found once
  // Not claimed, shown in the scene, and lying under physics (a body that is not kinematic).
  bool CanPickup() const;
  bool IsClaimed() const { return claimed; }
  bool HasLanded() const { return landed; }
  // Takes the piece for the carrier when it can be picked up; returns what CanPickup said.
  bool Claim();
  // The outline is on exactly while `show`, outlineWhenDropped and not claimed.
  void SetOutlined(bool show);
  bool IsOutlined() const;

  void OnCollisionEnter(const engine::Collision& collision) override;

  // ---- Outline while lying on the ground
  bool outlineWhenDropped = true;
  engine::OutlineMode outlineMode = engine::OutlineMode::OutlineVisible;
  engine::Color outlineColor{0, 1, 0.1023214f, 1};
  float outlineWidth = 3.5f;  // 0..10

 private:
  engine::Outline* FindOutline(bool mayAdd);

  bool claimed = false;
  bool landed = false;
  mutable engine::Ref<engine::Rigidbody> body;
  mutable bool bodyLookedUp = false;
  engine::Ref<engine::Outline> outline;
};

}  // namespace Quillmere::Recovered
