/*
 * Animates the word with one tween sequence and moves the confetti by hand, frame by frame, from a
 * preallocated pool. Awake records the word's rest position, hides it and builds the pool. Show
 * restarts the word and fires from its rest point, Burst converts a screen point first, and both
 * launch pieces through Fire. Update then moves the live pieces until their life runs out, and
 * OnDisable stops the word and the confetti together. Fire and Update share the alive count, which
 * lets Update return early when nothing flies.
 */
#include "core/PraisePopup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransformUtility.h"

namespace Quillmere::Recovered {
namespace {

namespace tween = engine::tween;

constexpr float kWordStartScale = 0.35f;
constexpr float kWordStartRoll = -7;  // degrees about the view axis
constexpr float kWordInSeconds = 0.4f;
constexpr float kWordFadeInSeconds = 0.12f;
constexpr float kWordScaleOvershoot = 2.4f;
constexpr float kWordOutSeconds = 0.28f;
constexpr float kWordRise = 45;       // canvas units up while it fades out
constexpr float kMaxFallSpeed = 380;  // canvas units per second
constexpr float kDampingPerSecond = 1.6f;
constexpr float kWobble = 14;       // canvas units sideways
constexpr float kWobbleRate = 9;    // radians per second
constexpr float kSpread = 30;       // canvas units around the origin
constexpr float kFadeShare = 0.3f;  // of its life, at the end, a piece fades out

// Scene teardown disables everything at once; objects already on their way out are left be.
void Hide(engine::GameObject& object) {
  if (!object.IsDestroyed()) object.SetActive(false);
}

}  // namespace

void PraisePopup::Awake() {
  if (engine::ui::RectTransform* word = textRoot.Get()) {
    // Read before any animation moves the word, because Show resets to this position and measures
    // the rise from it.
    textRest = word->anchoredPosition;
    if (!textGroup) {
      engine::GameObject& wordObject = word->GetGameObject();
      engine::ui::CanvasGroup* group = wordObject.GetComponent<engine::ui::CanvasGroup>();
      textGroup = group ? group : &wordObject.AddComponent<engine::ui::CanvasGroup>();
    }
  }
  if (engine::ui::CanvasGroup* group = textGroup.Get()) {
    group->blocksRaycasts = false;  // the word never stands between a finger and a button
    group->interactable = false;
  }
  if (textRoot) Hide(textRoot->GetGameObject());
  if (engine::ui::Canvas* canvas = GetGameObject().GetComponentInParent<engine::ui::Canvas>())
    rootCanvas = canvas->RootCanvas();
  BuildPool();
}

// Without a confettiRoot the pool stays empty, and Fire and Update return at once on an empty
// pool.
void PraisePopup::BuildPool() {
  pieces.clear();
  nextPiece = 0;
  alive = 0;
  engine::ui::RectTransform* root = confettiRoot.Get();
  if (!root) return;
  engine::World& world = GetWorld();
  engine::GameObject& rootObject = root->GetGameObject();
  // A negative size is clamped first; cast straight to size_t it would become a huge count.
  pieces.resize(size_t(std::max(0, poolSize)));
  for (size_t i = 0; i < pieces.size(); ++i) {
    engine::GameObject& object =
        world.CreateObject("Confetti_" + std::to_string(i), false, &rootObject.GetScene());
    object.GetTransform().SetParent(&rootObject.GetTransform(), false);
    object.SetLayer(rootObject.Layer());
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    // Anchored positions are measured from the root's centre, so code placing a piece subtracts
    // ConfettiAnchorCentre from its root-local position.
    rect.anchorMin = rect.anchorMax = engine::Vec2(0.5f);
    rect.sizeDelta = pieceSize;
    auto& image = object.AddComponent<engine::ui::Image>();
    // Flying paper must not catch touches meant for the controls beneath it.
    image.raycastTarget = false;
    pieces[i].rect = &rect;
    pieces[i].image = &image;
  }
}

// Empty text leaves the word alone, yet the confetti still fires from the word's rest point.
void PraisePopup::Show(const std::string& text) {
  if (!text.empty() && textRoot) {
    engine::ui::RectTransform& word = *textRoot;
    if (label) label->text = text;
    if (shadow) shadow->text = text;
    textTween.Kill();  // a second praise replaces the first where it stands
    word.GetGameObject().SetActive(true);
    word.anchoredPosition = textRest;
    engine::Transform& transform = word.GetTransform();
    transform.SetLocalScale(engine::Vec3(kWordStartScale));
    transform.SetLocalEulerAngles(engine::Vec3(0, 0, kWordStartRoll));
    if (textGroup) textGroup->alpha = 0;

    // The tween callbacks hold refs and check them at each call, so a step that runs after the
    // word or its group is gone does nothing.
    const engine::Ref<engine::ui::CanvasGroup> group = textGroup;
    const engine::Ref<engine::ui::RectTransform> wordRef = textRoot;
    auto alpha = [group] { return group ? group->alpha : 0.0f; };
    auto setAlpha = [group](float a) {
      if (engine::ui::CanvasGroup* g = group.Get()) g->alpha = a;
    };
    auto height = [wordRef] { return wordRef ? wordRef->anchoredPosition.y : 0.0f; };
    auto setHeight = [wordRef](float y) {
      if (engine::ui::RectTransform* w = wordRef.Get()) w->anchoredPosition.y = y;
    };

    // The fade, scale and roll start together, and the longest of them sets when the hold begins.
    // With the default hold the word takes 0.4 + 0.75 + 0.28 = 1.43 seconds; the rise runs
    // alongside the fade out.
    tween::Sequence sequence = tween::NewSequence(GetWorld());
    sequence.Append(tween::To(alpha, setAlpha, 1.0f, kWordFadeInSeconds))
        .Join(tween::Scale(transform, 1.0f, kWordInSeconds)
                  .SetEase(tween::Ease::OutBack, kWordScaleOvershoot))
        .Join(tween::LocalRotateZ(transform, 0, kWordInSeconds).SetEase(tween::Ease::OutBack))
        .AppendInterval(holdSeconds)
        .Append(tween::To(alpha, setAlpha, 0.0f, kWordOutSeconds))
        .Join(tween::To(height, setHeight, textRest.y + kWordRise, kWordOutSeconds)
                  .SetEase(tween::Ease::InQuad));
    sequence.OnComplete([wordRef] {
      if (engine::ui::RectTransform* w = wordRef.Get()) Hide(w->GetGameObject());
    });
    sequence.SetIgnoreTimeScale().SetLink(GetGameObject());  // real time: runs while paused
    textTween = sequence;
  }

  engine::Vec2 origin(0.0f);
  if (textRoot && confettiRoot) {
    // Where the word rests, not where its rise has taken it.
    engine::ui::RectTransform& word = *textRoot;
    const engine::Vec2 shown = word.anchoredPosition;
    // Moved to rest just long enough to take the world point, then put back. This matters for
    // empty text, when an earlier word may still be rising.
    word.anchoredPosition = textRest;
    const engine::Vec3 world = word.TransformPoint(engine::Vec2(0.0f));
    word.anchoredPosition = shown;
    origin =
        engine::Vec2(glm::inverse(confettiRoot->LocalToWorldMatrix()) * engine::Vec4(world, 1.0f));
  }
  Fire(origin, piecesPerBurst, 1);
}

void PraisePopup::Burst(engine::Vec2 screenPosition, int count, float power) {
  const engine::ui::RectTransform* root = confettiRoot.Get();
  if (!root) return;
  // An overlay canvas is drawn straight in screen space, so its conversion takes no camera; other
  // modes need the canvas's event camera.
  const engine::Camera* camera = nullptr;
  if (const engine::ui::Canvas* canvas = rootCanvas.Get();
      canvas && canvas->EffectiveRenderMode() != engine::ui::RenderMode::ScreenSpaceOverlay)
    camera = canvas->EventCamera();
  engine::Vec2 local;
  if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, screenPosition,
                                                                            camera, local))
    return;
  Fire(local, count, power);
}

// The offset between root-local and anchored coordinates. For a 400 by 200 root with its pivot at
// the lower left it is (200, 100), so a piece at local (210, 100) gets the anchored position (10,
// 0).
engine::Vec2 PraisePopup::ConfettiAnchorCentre() const {
  return confettiRoot ? confettiRoot->LocalRect().Center() : engine::Vec2(0.0f);
}

void PraisePopup::Fire(engine::Vec2 origin, int count, float power) {
  if (pieces.empty() || confettiColors.empty() || count <= 0) return;
  // Zero or negative power still throws the pieces, at a tenth of the normal speed.
  const float p = std::max(0.1f, power);
  const engine::Vec2 anchor = ConfettiAnchorCentre();
  for (int n = 0; n < count; ++n) {
    Piece& piece = pieces[size_t(nextPiece)];
    // With 64 pieces and the cursor at 60, a burst of 36 takes 60 to 63, then 0 to 31, and leaves
    // the cursor at 32.
    nextPiece = (nextPiece + 1) % int(pieces.size());  // pieces still in flight are reused
    engine::ui::RectTransform* rect = piece.rect.Get();
    if (!rect) continue;
    // Checked before age and life are overwritten, so a piece reused in flight is not counted
    // twice.
    if (!piece.Alive()) ++alive;

    using engine::Random;
    // Measured from the root's x axis, this fans the pieces upwards: the sine stays above 0.25, so
    // none starts out level or falling.
    const float angle = glm::radians(Random::Range(15.0f, 165.0f));
    const float speedFactor = Random::Range(0.4f, 1.0f);
    const engine::Vec2 offset = Random::InsideUnitCircle();
    const float spin = Random::Range(-720.0f, 720.0f);
    const float flip = Random::Range(6.0f, 14.0f);
    const float lifeFactor = Random::Range(0.75f, 1.25f);
    const int colorIndex = Random::Range(0, int(confettiColors.size()));
    const float startRotation = Random::Range(0.0f, 360.0f);

    const engine::Color color = confettiColors[size_t(colorIndex)];
    if (piece.image) piece.image->color = color;
    piece.position = origin + offset * kSpread;
    rect->anchoredPosition = piece.position - anchor;
    rect->GetTransform().SetLocalEulerAngles(engine::Vec3(0, 0, startRotation));
    rect->GetGameObject().SetActive(true);

    piece.velocity =
        engine::Vec2(std::cos(angle), std::sin(angle)) * (burstSpeed * speedFactor * p);
    piece.spin = spin;
    piece.flip = flip;
    piece.age = 0;
    // The default lifetime of 1.4 gives 1.05 to 1.75 seconds, so a burst thins out instead of
    // vanishing in one frame.
    piece.life = confettiLifetime * lifeFactor;
    piece.color = color;
  }
}

void PraisePopup::Update() {
  if (pieces.empty() || alive <= 0) return;
  const float dt = engine::Time::UnscaledDelta();  // real time: confetti flies while paused
  // Exponential decay makes the sideways slowdown independent of the frame rate: about a fifth of
  // the speed is left after one second.
  const float damping = std::exp(-kDampingPerSecond * dt);
  const engine::Vec2 anchor = ConfettiAnchorCentre();
  int stillAlive = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    Piece& piece = pieces[i];
    engine::ui::RectTransform* rect = piece.rect.Get();
    if (!rect || !piece.Alive()) continue;
    const float age = piece.age + dt;
    // Stored before the expiry test, so Alive turns false on the same frame the piece is hidden.
    piece.age = age;
    if (age >= piece.life) {
      Hide(rect->GetGameObject());
      continue;
    }
    // Only the fall is capped. With the default gravity, a piece rising at 950 peaks after about
    // 0.5 seconds and reaches the cap 0.2 seconds later.
    piece.velocity.y = std::max(-kMaxFallSpeed, piece.velocity.y - dt * gravity);
    piece.velocity.x *= damping;
    piece.position += dt * piece.velocity;
    // The wobble goes into the shown position alone, so it never builds up in the simulated one.
    // The index shifts the phase by one radian per piece, which keeps neighbours from swaying in
    // step.
    const engine::Vec2 shown(piece.position.x + kWobble * std::sin(kWobbleRate * age + float(i)),
                             piece.position.y);
    rect->anchoredPosition = shown - anchor;
    engine::Transform& transform = rect->GetTransform();
    transform.Rotate(engine::Vec3(0, 0, dt * piece.spin));
    transform.SetLocalScale(engine::Vec3(std::cos(piece.flip * age), 1, 1));  // flips edge-on
    if (piece.image) {
      // For a life of 1.4 the fade lasts the final 0.42 seconds: opaque until age 0.98, half faded
      // at 1.19. Alive has already ruled out a zero life, and the result replaces the palette
      // colour's own alpha.
      const float fade = std::clamp((piece.life - age) / (kFadeShare * piece.life), 0.0f, 1.0f);
      piece.image->color = engine::Color{piece.color.r, piece.color.g, piece.color.b, fade};
    }
    ++stillAlive;
  }
  // A fresh count rather than a running subtraction, so pieces whose rect is gone drop out as
  // well.
  alive = stillAlive;
}

void PraisePopup::OnDisable() {
  textTween.Kill();
  if (textRoot) Hide(textRoot->GetGameObject());
  for (Piece& piece : pieces) {
    if (piece.rect) Hide(piece.rect->GetGameObject());
    // Ends the piece for Alive too; otherwise Update would go on moving it, unseen, once the
    // component is enabled again and a new burst raises the count.
    piece.life = 0;
  }
  alive = 0;
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PraisePopup);
