#pragma once
// One choppable tree: hit points, a percentage label in the world while the player aims at it, a
// shake on every hit and, at 0 hit points, the fall away from the player. The fall leaves a
// stump and a fallen log and throws the tree's wood pieces out in a fan around the stump, where
// the wood carrier can pick them up. Trees never grow back and are not saved.
//
// Falls and flights run on scaled time and wait while the game is paused.

#include <cstdint>
#include <string>

#include "core/AudioEvent.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/math/Types.h"
#include "platform/tween/Sequence.h"

namespace engine {
class Camera;
class GameObject;
class Rigidbody;
class Transform;
namespace ui {
class Canvas;
class Text;
}  // namespace ui
}  // namespace engine

namespace Quillmere::Recovered {

class TreeCuttable final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("standing", standing);
    v("shakeVisual", shakeVisual);
    v("stump", stump);
    v("fallenLog", fallenLog);
    v("pieces", pieces);
    v("hitPoint", hitPoint);
    v("progressCanvas", progressCanvas);
    v("progressText", progressText);
    v("maxHealth", maxHealth);
    v("fallDuration", fallDuration);
    v("pieceImpulse", pieceImpulse);
    v("chopSound", chopSound);
    v("fallSound", fallSound);
    v("creakSound", creakSound);
    v("impactSound", impactSound);
    v("health", health);
    v("felled", felled);
    v("targeted", targeted);
    v("viewCamera", viewCamera);
    v("progressClearance", progressClearance);
    v("piecesReleased", piecesReleased);
  }

  // Where a piece lands when the tree throws it out: the way from the stump, how far, how high
  // the arc rises.
  struct PieceLanding {
    engine::Vec3 outward{0.0f};
    float radius = 0;
    float arcHeight = 0;
  };

  // Raised with the tree on every hit, and at the moment its fall begins.
  static engine::Signal<TreeCuttable&>& Chopped();
  static engine::Signal<TreeCuttable&>& Felled();

  // Not felled, and the standing tree is there and shown.
  bool CanChop() const;
  // Where effects, sounds and the label anchor: the hit point, else the tree itself.
  engine::Transform& HitPoint() const;
  bool PiecesReleased() const { return piecesReleased; }
  float HealthPercent() const;  // 0..100
  bool IsTargeted() const { return targeted; }
  bool IsFelled() const { return felled; }
  float Health() const { return health; }
  float MaxHealth() const { return maxHealth; }
  float ProgressClearance() const { return progressClearance; }

  // One hit; false (and nothing done) when the tree cannot be chopped or damage <= 0. The hit
  // that takes the last hit point starts the fall away from `playerPosition`.
  bool Chop(float damage, const engine::Vec3& hitPosition, const engine::Vec3& playerPosition);
  // The label is shown exactly while targeted (which needs CanChop); a camera given becomes the
  // one the label faces.
  void SetTargeted(bool value, engine::Camera* camera = nullptr);

  // Piece `index` of `count`: the first lands towards the player, the others fan out around the
  // stump, leaving free the sectors of the log and of the first piece.
  PieceLanding GetPieceLanding(int index, int count, const engine::Vec3& away) const;

  // ---- Tree parts (empty: the children named in the comments)
  engine::Ref<engine::Transform> standing;     // "Standing"
  engine::Ref<engine::Transform> shakeVisual;  // "Visual_Standing" under the standing tree
  engine::Ref<engine::GameObject> stump;       // "Stump"
  engine::Ref<engine::GameObject> fallenLog;   // "FallenLog"
  engine::Ref<engine::Transform> pieces;       // "Pieces"
  engine::Ref<engine::Transform> hitPoint;     // "HitPoint"
  // ---- World-space progress
  engine::Ref<engine::ui::Canvas> progressCanvas;
  engine::Ref<engine::ui::Text> progressText;
  // ---- Cut feel
  float maxHealth = 100;      // at least 1
  float fallDuration = 0.8f;  // seconds of the fall itself, at least 0.05
  float pieceImpulse = 2.6f;  // extra outward speed of a landing piece, at least 0
  engine::AssetRef<AudioEvent> chopSound;
  engine::AssetRef<AudioEvent> fallSound;
  engine::AssetRef<AudioEvent> creakSound;
  engine::AssetRef<AudioEvent> impactSound;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void UpdateProgressText();
  void PositionProgressCanvas();
  void Shake();
  void StopShake();
  engine::Vec3 AwayFrom(const engine::Vec3& playerPosition) const;
  engine::Routine Fell(engine::Vec3 playerPosition);
  engine::Routine ReleasePieces(engine::Vec3 playerPosition);
  void LaunchPiece(engine::Rigidbody& body, const PieceLanding& landing);
  void ShowCanvas(bool show);

  float health = 0;
  bool felled = false;
  bool targeted = false;
  engine::Ref<engine::Camera> viewCamera;
  engine::Vec3 shakeRestPosition{0.0f};
  engine::Quat shakeRestRotation{1, 0, 0, 0};
  engine::tween::Sequence fallSequence;
  float progressClearance = 1;
  bool piecesReleased = false;
  int32_t shownPercent = -1;  // the whole percentage the label shows; -1: none yet
  std::string labelText;      // reused, so a refresh allocates nothing once warm
};

}  // namespace Quillmere::Recovered
