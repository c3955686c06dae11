/*
 * Takes a tree from full health to loose wood pieces. Chop lowers the health, gives feedback and,
 * at zero, starts the Fell routine, which tips the standing part over, swaps it for the fallen log
 * and ends in ReleasePieces, where the pieces are launched one after another. Fell sets felled
 * first, and from then on CanChop refuses further hits and targeting. SetTargeted switches the
 * health label, which LateUpdate keeps facing the camera. Awake must run first, as it stores the
 * rest pose and label distance the rest builds on.
 */
#include "actions/TreeCuttable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "actions/WoodPickupPiece.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::TreeCuttable);

namespace Quillmere::Recovered {
namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;
namespace tween = engine::tween;

constexpr float kFellPause = 0.12f;       // from the last hit to the lean
constexpr float kLeanSeconds = 0.16f;     // leaning back towards the player
constexpr float kReboundSeconds = 0.12f;  // after the ground, back up a little
// All three angles count from the upright pose, not from the step before: the tree leans to -4,
// falls to 86 and settles at 81, so the rebound lifts it by 5 degrees.
constexpr float kLeanDegrees = -4;
constexpr float kFallDegrees = 86;
constexpr float kRestDegrees = 81;
// A piece flies at the pace of a kArcSeconds arc and hands over to physics at kHandOver of it.
constexpr float kArcSeconds = 0.68f;
// The flight thus lasts 0.72 x 0.68 = 0.49 s, longer than the 0.3 s a piece needs to grow, so it
// has its full size when physics takes over.
constexpr float kHandOver = 0.72f;
constexpr float kPieceGrowSeconds = 0.3f;
constexpr float kPieceGap = 0.07f;
constexpr float kStartLift = 0.22f;

Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}

// The curve is pulled towards control but doesn't reach it. At t = 0.5 control has a weight of one
// half, so a control point raised by 0.45 lifts the middle of the arc by about 0.23.
Vec3 Bezier(const Vec3& a, const Vec3& control, const Vec3& b, float t) {
  const float u = 1 - t;
  return u * u * a + 2 * u * t * control + t * t * b;
}

// A vector turned about the world vertical by `degrees`.
Vec3 TurnAboutUp(const Vec3& v, float degrees) {
  // Positive degrees turn +z towards +x: (0, 0, 1) turned by 90 gives (1, 0, 0). The height is
  // left alone.
  const float r = degrees * float(M_PI) / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

void SetActiveIfChanged(engine::GameObject& go, bool active) {
  if (go.ActiveSelf() != active) go.SetActive(active);
}

}  // namespace

// One signal shared by all trees, created on first use. Listeners tell the trees apart by the
// argument.
engine::Signal<TreeCuttable&>& TreeCuttable::Chopped() {
  static engine::Signal<TreeCuttable&> signal;
  return signal;
}

engine::Signal<TreeCuttable&>& TreeCuttable::Felled() {
  static engine::Signal<TreeCuttable&> signal;
  return signal;
}

void TreeCuttable::Awake() {
  engine::Transform& self = GetTransform();
  auto child = [&](std::string_view name) { return self.FindChild(name); };
  // standing has to be found before shakeVisual, which is looked up beneath it.
  if (!standing) standing = child("Standing");
  if (!shakeVisual && standing) shakeVisual = standing->FindChild("Visual_Standing");
  if (!stump)
    if (engine::Transform* t = child("Stump")) stump = &t->GetGameObject();
  if (!fallenLog)
    if (engine::Transform* t = child("FallenLog")) fallenLog = &t->GetGameObject();
  if (!pieces) pieces = child("Pieces");
  if (!hitPoint) hitPoint = child("HitPoint");

  health = maxHealth;
  // The rest pose is taken before any shake can move the visual. StopShake writes it back each
  // time.
  if (shakeVisual) {
    shakeRestPosition = shakeVisual->LocalPosition();
    shakeRestRotation = shakeVisual->LocalRotation();
  }
  progressClearance = 1;
  // The label has to clear the trunk: half of the collider's wider horizontal side plus 0.35. A
  // collider of 0.8 by 1.0 gives 0.5 + 0.35 = 0.85; without a collider it stays 1. GetPieceLanding
  // uses the same distance for the first piece.
  if (standing)
    if (const auto* collider = standing->GetGameObject().GetComponent<engine::Collider>()) {
      const engine::Aabb bounds = collider->Bounds();
      const Vec3 half = (bounds.max - bounds.min) * 0.5f;
      progressClearance = std::max(half.x, half.z) + 0.35f;
    }
  labelText.reserve(8);
  targeted = false;
  ShowCanvas(false);
}

bool TreeCuttable::CanChop() const {
  return !felled && standing && standing->GetGameObject().ActiveInHierarchy();
}

engine::Transform& TreeCuttable::HitPoint() const {
  if (engine::Transform* t = hitPoint.Get()) return *t;
  return GetTransform();
}

// Unrounded, unlike the label, which rounds up. A maxHealth of zero or less gives 0 instead of a
// division by zero.
float TreeCuttable::HealthPercent() const {
  if (maxHealth <= 0) return 0;
  return std::clamp(health / maxHealth, 0.0f, 1.0f) * 100;
}

// Returns whether the hit counted. The negated comparison also turns away a damage that is not a
// number. Health stops at zero: 30 left and hits of 20 give 10, then 0, and the second hit starts
// the fall. Chopped is raised for that last hit too, with the health already lowered.
bool TreeCuttable::Chop(float damage, const Vec3& hitPosition, const Vec3& playerPosition) {
  if (!CanChop() || !(damage > 0)) return false;
  health = std::max(0.0f, health - damage);
  UpdateProgressText();
  Sfx::Play(chopSound, hitPosition);
  GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, hitPosition);
  Shake();
  Chopped().Raise(*this);
  if (health <= 0) StartRoutine(Fell(playerPosition));
  return true;
}

// A request to target a tree that can't be chopped ends as untargeted. Passing no camera keeps the
// one from an earlier call, so switching off needs no camera.
void TreeCuttable::SetTargeted(bool value, engine::Camera* camera) {
  targeted = value && CanChop();
  if (camera) viewCamera = camera;
  ShowCanvas(targeted);
  if (targeted) {
    UpdateProgressText();
    PositionProgressCanvas();
  }
}

void TreeCuttable::LateUpdate() {
  // After every component's per-frame work, so the label sits where this frame's camera is.
  if (targeted) PositionProgressCanvas();
}

// Stops the motion where it is, without going back to a rest pose.
void TreeCuttable::OnDisable() {
  if (shakeVisual) tween::KillTarget(*shakeVisual);
  if (standing) tween::KillTarget(*standing);
  fallSequence.Kill();
}

void TreeCuttable::ShowCanvas(bool show) {
  if (engine::ui::Canvas* canvas = progressCanvas.Get())
    SetActiveIfChanged(canvas->GetGameObject(), show);
}

// Rounds up, so a tree with any health left shows at least 1 %: 0.4 of 100 reads 1 %, and 0 %
// appears only at zero health.
void TreeCuttable::UpdateProgressText() {
  engine::ui::Text* text = progressText.Get();
  if (!text) return;
  // The share is taken in double from health x 100 (exact for any float), so a whole share
  // reads whole: 60 of 100 shows 60 %, not the 61 % a float quotient's ceiling would give.
  int32_t percent = 0;
  if (maxHealth > 0) {
    const double share = double(std::clamp(health, 0.0f, maxHealth)) * 100.0 / double(maxHealth);
    percent = int32_t(std::ceil(share));
  }
  // Called on each hit and each targeting, so an unchanged value is skipped. An empty text is
  // filled even if the number matches.
  if (percent == shownPercent && !text->text.empty()) return;
  shownPercent = percent;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, percent).ptr;
  labelText.assign(digits, end);
  labelText.push_back('%');
  text->SetText(labelText);
}

// Puts the label 0.75 above the hit point and moves it towards the camera by 0.65 of their
// distance, at least 0.35 and at most progressClearance. With a clearance of 1, a camera 1 m away
// gives 0.65 and one 3 m away gives 1. The minimum yields if the clearance is smaller.
void TreeCuttable::PositionProgressCanvas() {
  engine::ui::Canvas* canvas = progressCanvas.Get();
  engine::Camera* camera = viewCamera ? viewCamera.Get() : engine::Camera::Main();
  if (!canvas || !camera) return;
  const engine::Transform& view = camera->GetTransform();
  const Vec3 cameraPosition = view.Position();
  const Vec3 anchor = HitPoint().Position() + Vec3(0, 0.75f, 0);
  Vec3 flat = Flat(cameraPosition - anchor);
  // With the camera less than 0.1 above or below the anchor sideways, the direction between them
  // is unusable, so the label moves against the view direction. If that is vertical too, it stays
  // on the anchor.
  if (glm::dot(flat, flat) < 0.01f) flat = -Flat(view.Forward());
  Vec3 position = anchor;
  const float length = glm::length(flat);
  if (length > 1e-5f) {
    const float offset = std::min(progressClearance,
                                  std::max(0.35f, 0.65f * math::Distance(cameraPosition, anchor)));
    position += flat / length * offset;
  }
  // Takes the camera's own rotation instead of looking at its position, which keeps the text
  // parallel to the screen.
  canvas->GetTransform().SetPositionAndRotation(position, view.Rotation());
}

// Ends the previous shake first, so quick hits each punch from the rest pose and the visual
// doesn't drift.
void TreeCuttable::Shake() {
  engine::Transform* visual = shakeVisual.Get();
  if (!visual) return;
  StopShake();
  tween::PunchPosition(*visual, Vec3(0.08f, 0, 0.06f), 0.28f, 12, 0.45f);
  tween::PunchRotation(*visual, Vec3(0, 0, 4), 0.3f, 12, 0.5f);
}

void TreeCuttable::StopShake() {
  engine::Transform* visual = shakeVisual.Get();
  if (!visual) return;
  tween::KillTarget(*visual);
  visual->SetLocalPosition(shakeRestPosition);
  visual->SetLocalRotation(shakeRestRotation);
}

// Gives a horizontal unit vector from the player to the tree. If the two are within 0.1 of each
// other it falls back to the tree's forward, and to zero if that has no length, so callers must
// cope with a zero vector.
Vec3 TreeCuttable::AwayFrom(const Vec3& playerPosition) const {
  Vec3 away = Flat(GetTransform().Position() - playerPosition);
  if (glm::dot(away, away) < 0.01f) away = GetTransform().Forward();
  const float length = glm::length(away);
  return length > 1e-5f ? away / length : Vec3(0.0f);
}

engine::Routine TreeCuttable::Fell(Vec3 playerPosition) {
  // Set before anything else, so listeners of Felled already see a tree that can't be chopped and
  // no swing can hit it during the pause.
  felled = true;
  SetTargeted(false);
  Felled().Raise(*this);
  co_await engine::WaitSeconds{kFellPause};

  // The last hit's shake runs up to 0.3 s and is still going after the 0.12 s pause. Without this
  // it would go on while the tree tips.
  StopShake();
  if (stump) stump->SetActive(true);
  const Vec3 away = AwayFrom(playerPosition);
  if (engine::Transform* tree = standing.Get()) {
    // Turning about up x away tips the top towards `away`: a small lean back towards the
    // player, then the fall away from them.
    const Vec3 fallAxis = glm::cross(engine::Vec3Up, away);
    // Every later turn is applied to this rotation, which is why the steps don't add up.
    const Quat start = tree->Rotation();
    Sfx::Play(creakSound, HitPoint().Position());
    fallSequence = tween::NewSequence();
    fallSequence
        .Append(tween::Rotate(*tree, math::AngleAxis(kLeanDegrees, fallAxis) * start, kLeanSeconds)
                    .SetEase(tween::Ease::OutQuad))
        .AppendCallback([this] { Sfx::Play(fallSound, HitPoint().Position()); })
        .Append(tween::Rotate(*tree, math::AngleAxis(kFallDegrees, fallAxis) * start, fallDuration)
                    .SetEase(tween::Ease::InCubic))
        .SetLink(GetGameObject());
    co_await fallSequence.WaitForCompletion();

    Sfx::Play(impactSound, GetTransform().Position());
    GameplayVfxDirector::Play(GameplayVfxCue::TreeFall, HitPoint().Position());
    // Looked up again because the standing part may have gone during the wait.
    if (standing) {
      tween::Tween rebound =
          tween::Rotate(*standing, math::AngleAxis(kRestDegrees, fallAxis) * start, kReboundSeconds)
              .SetEase(tween::Ease::OutQuad);
      co_await rebound.WaitForCompletion();
    }
  }
  if (standing) standing->GetGameObject().SetActive(false);
  if (engine::GameObject* log = fallenLog.Get()) {
    // A zero direction can't be turned into a rotation, so the log then keeps the one it has.
    if (glm::dot(away, away) > 0)
      log->GetTransform().SetRotation(math::LookRotation(away, engine::Vec3Up));
    log->SetActive(true);
  }
  co_await ReleasePieces(playerPosition);
}

TreeCuttable::PieceLanding TreeCuttable::GetPieceLanding(int index, int count,
                                                         const Vec3& away) const {
  PieceLanding landing;
  if (index <= 0) {
    landing.outward = -away;
    landing.radius = std::clamp(progressClearance, 0.45f, 1.0f);
    landing.arcHeight = 0.45f;
    return landing;
  }
  // With two pieces the divisor would be zero, so piece 1 simply gets a = 0.
  const float a = count < 3 ? 0.0f : float(index - 1) / float(count - 2) * 200.0f;
  const float angle = a + 40 + (a > 100 ? 80 : 0);
  landing.outward = TurnAboutUp(away, angle);
  // Neighbours get different distances and heights: pieces 1, 2 and 3 land at radius 1.00, 1.22
  // and 0.78.
  landing.radius = 0.78f + 0.22f * float(index % 3);
  landing.arcHeight = 1.05f + 0.12f * float(index % 3);
  return landing;
}

engine::Routine TreeCuttable::ReleasePieces(Vec3 playerPosition) {
  if (!pieces) co_return;
  std::vector<engine::Rigidbody*> found;
  pieces->GetGameObject().GetComponentsInChildren<engine::Rigidbody>(found, true);
  // Held as references, because a piece may be destroyed during the waits between launches.
  std::vector<engine::Ref<engine::Rigidbody>> bodies(found.begin(), found.end());
  // Each piece is switched off before the parent is switched on, so they don't all show at once;
  // LaunchPiece switches them on singly.
  for (engine::Rigidbody* body : found) body->GetGameObject().SetActive(false);
  pieces->GetGameObject().SetActive(true);
  const Vec3 away = AwayFrom(playerPosition);

  const int count = int(bodies.size());
  for (int i = 0; i < count; ++i) {
    engine::Rigidbody* body = bodies[size_t(i)].Get();
    if (!body) continue;
    LaunchPiece(*body, GetPieceLanding(i, count, away));
    co_await engine::WaitSeconds{kPieceGap};
  }
  // Outlasts the 0.49 s flight of the last piece, so piecesReleased turns true only after it.
  co_await engine::WaitSeconds{kArcSeconds};
  piecesReleased = true;
}

// Detaches the piece before reading its scale, since leaving the parent while keeping the world
// pose can change the local scale. All pieces start at the tree's base and not at their place in
// the data.
void TreeCuttable::LaunchPiece(engine::Rigidbody& body, const PieceLanding& landing) {
  engine::GameObject& piece = body.GetGameObject();
  engine::Transform& xf = piece.GetTransform();
  xf.SetParent(nullptr, true);
  const Vec3 startPosition = GetTransform().Position() + Vec3(0, kStartLift, 0);
  const Vec3 targetPosition = startPosition + landing.outward * landing.radius;
  const Vec3 arcControl = (startPosition + targetPosition) * 0.5f + Vec3(0, landing.arcHeight, 0);
  const Vec3 ownScale = xf.LocalScale();
  xf.SetPosition(startPosition);
  xf.SetLocalScale(ownScale * 0.001f);

  // The colliders stay off during the flight, so the piece cannot knock into the log or the
  // player before physics takes over; each comes back as the data had it.
  std::vector<engine::Collider*> colliders;
  piece.GetComponentsInChildren<engine::Collider>(colliders, true);
  struct ColliderState {
    engine::Ref<engine::Collider> collider;
    bool enabled;
  };
  std::vector<ColliderState> states;
  states.reserve(colliders.size());
  for (engine::Collider* c : colliders) {
    states.push_back({c, c->Enabled()});
    c->SetEnabled(false);
  }
  // While the tween moves the transform, the body must not be driven by gravity or forces.
  // Interpolation is off for the same stretch.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  body.SetInterpolate(false);
  piece.SetActive(true);
  if (auto* wood = piece.GetComponent<WoodPickupPiece>()) wood->SetOutlined(true);

  engine::Ref<engine::Rigidbody> bodyRef = &body;
  engine::Ref<engine::Collider> logCollider;
  if (fallenLog) logCollider = fallenLog->GetComponent<engine::Collider>();
  engine::Transform* piecePose = &xf;
  const Vec3 outward = landing.outward;
  const float impulse = pieceImpulse;
  tween::Sequence flight = tween::NewSequence();
  flight
      .Append(tween::FromTo(
                  [=](float t) {
                    if (bodyRef)
                      piecePose->SetPosition(Bezier(startPosition, arcControl, targetPosition, t));
                  },
                  0.0f, kHandOver, kHandOver * kArcSeconds)
                  .SetEase(tween::Ease::Linear))
      .Join(tween::Scale(xf, ownScale, kPieceGrowSeconds).SetEase(tween::Ease::InOutSine))
      .OnComplete([=, states = std::move(states)] {
        engine::Rigidbody* b = bodyRef.Get();
        if (!b) return;
        for (const ColliderState& s : states) {
          engine::Collider* c = s.collider.Get();
          if (!c) continue;
          c->SetEnabled(s.enabled);
          // The piece flies out over the log, and contact between the two could throw it off
          // course.
          if (c->Enabled() && logCollider) engine::Physics::IgnoreCollision(*c, *logCollider);
        }
        b->SetKinematic(false);
        b->SetPosition(b->GetTransform().Position());
        b->SetInterpolate(true);
        b->SetUseGravity(true);
        // The arc's own speed where the flight hands over, plus a little push outwards.
        const Vec3 arcVelocity = (2 * (1 - kHandOver) * (arcControl - startPosition) +
                                  2 * kHandOver * (targetPosition - arcControl)) /
                                 kArcSeconds;
        // This is the slope of the curve at 0.72, divided by 0.68 s to get a speed. Piece 1, with
        // radius 1.00 and arc height 1.17, leaves at 1.47 outwards and 1.51 downwards, so it is
        // already falling when physics takes over.
        b->SetVelocity(arcVelocity + outward * impulse * 0.06f);
        b->SetAngularVelocity(glm::cross(engine::Vec3Up, outward) * 0.35f);
      })
      .SetLink(piece);
}

}  // namespace Quillmere::Recovered
