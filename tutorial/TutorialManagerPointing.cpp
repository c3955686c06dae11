// What the tutorial points at in each step: the tree, chicken or pup the step is about, the
// campfire, the last hunted chicken's meat, a named HUD control; and the tutorial tree's glow.
// The searches run when a step is shown and when a target has gone stale, never every frame
// while the current one stays good.

#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/Screen.h"
#include "tutorial/TutorialCanvasSpace.h"
#include "tutorial/TutorialManager.h"

namespace Quillmere::Tutorial {
namespace {

namespace math = engine::math;
using engine::Vec3;
using Recovered::PupState;

constexpr float kTreeNearest = 2.5f;   // metres (horizontal) inside which no tree is chosen
constexpr float kTreeFarthest = 60;    // metres (horizontal) beyond which no tree is chosen
constexpr float kBehindPenalty = 0.8f;  // a tree straight behind counts 1.8 times its distance
constexpr float kTreeMarkerLift = 1.5f;
constexpr float kGlowLift = 0.3f;
constexpr float kOutlineWidth = 4;
constexpr int kHandSortingLead = 10;

// Null, destroyed and inactive objects all fail here, so GuideTargetStillGood can reject a dead
// target before it looks at the state of the pup or chicken.
bool Usable(const engine::Transform* t) {
  return t && !t->GetGameObject().IsDestroyed() && t->GetGameObject().ActiveInHierarchy();
}

// A pup in the hands or under inspection is no target to walk to: FindPup skips it, and
// GuideTargetStillGood gives it up once it is picked up.
bool PupOnGround(const Recovered::PupRuntimeActor& pup) {
  return pup.State() != PupState::Held && pup.State() != PupState::Inspected;
}

// The result is a view into the caller's text, so it lives no longer than that text. For " Bubble
// " first is 1 and last is 6, which gives six characters; text of blanks alone gives an empty
// view.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

}  // namespace

// ---------------------------------------------------------------- searches

Vec3 TutorialManager::SearchOrigin() const {
  // Without a player the distances are measured from the manager's own object, so the searches
  // still work.
  return player ? player->Position() : GetTransform().Position();
}

// Picks the choppable tree with the lowest score, where distance is stretched by how far the
// player would have to turn. A tree 10 m straight ahead scores 10, while one 6 m straight behind
// scores 6 * 1.8 = 10.8 and loses. Returns null when no tree lies within the limits.
TutorialManager::TreeCuttable* TutorialManager::FindTree() const {
  const Vec3 origin = SearchOrigin();
  Vec3 forward(0, 0, 1);
  if (const engine::Camera* cam = aimCamera.Get()) forward = cam->GetTransform().Forward();
  // Height is dropped from the heading and from the tree offsets, so looking up or down does not
  // change which tree counts as ahead.
  forward.y = 0;
  // A view almost straight up or down leaves too short a horizontal part to give a direction. The
  // test is on squared length, so 0.01 means a length of 0.1; at or below it the angle counts as 0
  // and distance alone decides.
  const bool hasHeading = glm::dot(forward, forward) > 0.01f;
  TreeCuttable* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (TreeCuttable* tree : GetWorld().FindObjectsByType<TreeCuttable>()) {
    if (!tree->IsActiveAndEnabled() || !tree->CanChop()) continue;
    Vec3 to = tree->GetTransform().Position() - origin;
    to.y = 0;
    const float d = std::sqrt(glm::dot(to, to));
    // The near limit also guarantees that the vector given to Angle below has a length, since a
    // tree at the origin is skipped here.
    if (d < kTreeNearest || d > kTreeFarthest) continue;
    const float angle = hasHeading ? math::Angle(forward, to) : 0.0f;
    const float score = d * (1 + kBehindPenalty * angle / 180);
    if (score < bestScore) {
      bestScore = score;
      best = tree;
    }
  }
  return best;
}

// Unlike FindTree this uses the full distance, height included, with no limits and no regard to
// the view direction.
engine::Transform* TutorialManager::FindChicken() const {
  const Vec3 origin = SearchOrigin();
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (ChickenRuntimeActor* chicken : ChickenRuntimeActor::All()) {
    if (!chicken || !chicken->CanHunt() || !chicken->GetGameObject().ActiveInHierarchy()) continue;
    const float d = math::Distance(origin, chicken->GetTransform().Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &chicken->GetTransform();
    }
  }
  return best;
}

// Nearest active pup on the ground, optionally limited to those not yet fed. A missing family
// manager or pool gives null, just as having no suitable pup does.
engine::Transform* TutorialManager::FindPup(bool hungryOnly) const {
  const Recovered::FamilyRuntimeManager* f = family.Get();
  const Recovered::PupRuntimePool* pool = f ? f->Pool() : nullptr;
  if (!pool) return nullptr;
  const Vec3 origin = SearchOrigin();
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const engine::Ref<PupRuntimeActor>& ref : pool->Active()) {
    const PupRuntimeActor* pup = ref.Get();
    if (!pup || !pup->GetGameObject().ActiveInHierarchy() || !PupOnGround(*pup)) continue;
    if (hungryOnly && pup->Fed()) continue;
    const float d = math::Distance(origin, pup->GetTransform().Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &pup->GetTransform();
    }
  }
  return best;
}

// Null passes through, and an object without the component gives null too, so callers can test
// kind and presence in one step.
TutorialManager::PupRuntimeActor* TutorialManager::AsPup(const engine::Transform* t) {
  return t ? t->GetGameObject().GetComponent<PupRuntimeActor>() : nullptr;
}

TutorialManager::ChickenRuntimeActor* TutorialManager::AsChicken(const engine::Transform* t) {
  return t ? t->GetGameObject().GetComponent<ChickenRuntimeActor>() : nullptr;
}

// ---------------------------------------------------------------- the tree's glow

void TutorialManager::GlowTree(TreeCuttable* tree) {
  // A null tree leaves the present glow and outline alone; taking them away is left to ClearTree.
  if (!tree) return;
  // The old effects go first because treeGlow and treeOutline each hold one object. Overwriting
  // them without this would leave the previous glow and outline in the world with nothing to
  // remove them by.
  ClearTree();
  tutorialTree = tree;
  engine::GameObject& holder = tree->GetGameObject();
  if (!treeGlowPrefab.empty()) {
    if (engine::GameObject* glow = GetWorld().Instantiate(treeGlowPrefab, &holder.GetTransform())) {
      glow->SetName("TutorialTreeGlow");
      glow->GetTransform().SetPosition(holder.GetTransform().Position() + Vec3(0, kGlowLift, 0));
      glow->GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
      treeGlow = glow;
    }
  }
  // Every model here is a primitive the outline can read, so each tutorial tree gets both.
  engine::Outline& outline = holder.AddComponent<engine::Outline>();
  outline.mode = engine::OutlineMode::OutlineVisible;
  outline.color = treeOutlineColor;
  outline.width = kOutlineWidth;
  treeOutline = &outline;
}

// Removes the effects but keeps tutorialTree, which the guide still reads and which SetupMarker
// takes up again on a later tree step if it can still be chopped.
void TutorialManager::ClearTree() {
  if (engine::GameObject* glow = treeGlow.Get()) GetWorld().Destroy(*glow);
  if (engine::Outline* outline = treeOutline.Get()) GetWorld().Destroy(*outline);
  treeGlow = nullptr;
  treeOutline = nullptr;
}

// ---------------------------------------------------------------- marker

void TutorialManager::SetupMarker(const TutorialStep& step) {
  // Sets markerTarget and tutorialTree for the step. SetupGuide reads both through
  // ResolveGuideTarget, so the marker has to be set up before the guide for them to agree on a
  // target.
  TutorialTargetMarker* m = marker.Get();
  if (!m) return;
  markerTarget = nullptr;
  m->Hide();
  if (step.marker != WorldTarget::NearestTree) ClearTree();
  switch (step.marker) {
    case WorldTarget::NearestTree: {
      TreeCuttable* tree = tutorialTree.Get();
      // The tree chosen earlier is kept while it can be chopped, so consecutive tree steps do not
      // jump to another one as the player moves.
      if (!tree || !tree->CanChop()) tree = FindTree();
      tutorialTree = tree;
      if (tree) {
        markerTarget = &tree->HitPoint();
        GlowTree(tree);
      }
      break;
    }
    case WorldTarget::Campfire:
      markerTarget = woodCarry ? woodCarry->Campfire() : nullptr;
      break;
    case WorldTarget::NearestChicken: markerTarget = FindChicken(); break;
    case WorldTarget::NearestHungryPup: markerTarget = FindPup(true); break;
    case WorldTarget::NearestPup: markerTarget = FindPup(false); break;
    case WorldTarget::CoinPlate:
      if (coinPlate) m->ShowUi(coinPlate.Get());
      // Returns instead of breaking because the marker is already on a HUD element; markerTarget
      // stays null, as there is no world target to follow.
      return;
    case WorldTarget::None: break;
  }
  // On a pointer step the marker stays hidden but markerTarget is still set, since the guide
  // prefers the marked chicken or pup.
  if (markerTarget && !pointerStep)
    m->Show(markerTarget.Get(), step.marker == WorldTarget::NearestTree ? kTreeMarkerLift : 0.0f);
}

void TutorialManager::RetargetMarker(engine::Transform* target) {
  markerTarget = target;
  TutorialTargetMarker* m = marker.Get();
  if (!m) return;
  // The target was stored above even if nothing is shown, for the same reason as in SetupMarker.
  // The lift is 0 because the callers pass only pups and chickens, not trees.
  if (!target || pointerStep)
    m->Hide();
  else
    m->Show(target, 0);
}

// ---------------------------------------------------------------- world guide

void TutorialManager::SetupGuide(const TutorialStep& step) {
  Orvanta::Tutorial::TutorialWorldGuide* guide = worldGuide.Get();
  if (!guide) return;
  // Zero makes the next UpdateGuide check at once instead of waiting out the interval left from
  // the previous step.
  nextGuideCheck = 0;
  if (step.hideWorldGuide) {
    // With the goal at None, UpdateGuide returns early and cannot bring the guide back during this
    // step.
    guideGoal = GuideGoal::None;
    guide->Hide();
    return;
  }
  guideGoal = GoalFor(step);
  // For this goal the guide gets the tree and the wood count and is left to itself:
  // ResolveGuideTarget has no target for it and UpdateGuide skips it.
  if (guideGoal == GuideGoal::WoodFlow)
    guide->FollowWoodFlow(tutorialTree.Get(), WoodToCollect(), pointerStep);
  else if (guideGoal == GuideGoal::None)
    guide->Hide();
  else
    GuideTo(ResolveGuideTarget(guideGoal));
}

void TutorialManager::GuideTo(engine::Transform* target) {
  Orvanta::Tutorial::TutorialWorldGuide* guide = worldGuide.Get();
  if (!guide) return;
  // A null target is a normal result of a search that found nothing, and it hides the guide.
  if (!target)
    guide->Hide();
  else if (pointerStep)
    guide->Point(target, true);
  else
    guide->Show(target);
}

// Where there is a choice, what the player is aiming at comes first, then what the marker already
// shows, and only then a new search. That keeps guide and marker on the same animal and follows
// the player's own pick when it differs.
engine::Transform* TutorialManager::ResolveGuideTarget(GuideGoal goal) const {
  switch (goal) {
    case GuideGoal::TreeHit: {
      // The tree being chopped wins over the tutorial tree, so the guide follows a player who went
      // for another one.
      TreeCuttable* tree = treeChop ? treeChop->Target() : nullptr;
      if (!tree) tree = tutorialTree.Get();
      return tree ? &tree->HitPoint() : nullptr;
    }
    case GuideGoal::Campfire: return woodCarry ? woodCarry->Campfire() : nullptr;
    case GuideGoal::Chicken: {
      if (ChickenRuntimeActor* aimed = hunt ? hunt->TargetChicken() : nullptr; aimed && aimed->CanHunt())
        return &aimed->GetTransform();
      if (const ChickenRuntimeActor* marked = AsChicken(markerTarget.Get()); marked && marked->CanHunt())
        return markerTarget.Get();
      return FindChicken();
    }
    case GuideGoal::Meat: {
      ChickenRuntimeActor* chicken = lastHunted.Get();
      if (!chicken || !chicken->CanPickUp()) return nullptr;
      // The chicken's own transform stands in while there is no separate meat object.
      return chicken->Meat() ? chicken->Meat() : &chicken->GetTransform();
    }
    case GuideGoal::HungryPup: {
      if (PupRuntimeActor* aimed = hunt ? hunt->TargetPup() : nullptr; aimed && !aimed->Fed())
        return &aimed->GetTransform();
      if (const PupRuntimeActor* marked = AsPup(markerTarget.Get()); marked && !marked->Fed())
        return markerTarget.Get();
      return FindPup(true);
    }
    case GuideGoal::Pup:
      if (AsPup(markerTarget.Get())) return markerTarget.Get();
      return FindPup(false);
    case GuideGoal::None:
    case GuideGoal::WoodFlow: return nullptr;
  }
  return nullptr;
}

// Tells UpdateGuide whether it can skip the search. The tests depend on the goal, since an object
// can remain active and yet be of no more use, such as a pup that has been fed.
bool TutorialManager::GuideTargetStillGood(const engine::Transform& current) const {
  if (!Usable(&current)) return false;
  switch (guideGoal) {
    case GuideGoal::HungryPup:
    case GuideGoal::Pup: {
      const PupRuntimeActor* pup = AsPup(&current);
      return pup && PupOnGround(*pup) && (guideGoal == GuideGoal::Pup || !pup->Fed());
    }
    // Judged by the last hunted chicken, not by the current transform, which may be the meat
    // object and carry no chicken component.
    case GuideGoal::Meat: return lastHunted && lastHunted->CanPickUp();
    case GuideGoal::Chicken: {
      const ChickenRuntimeActor* chicken = AsChicken(&current);
      return chicken && chicken->CanHunt();
    }
    case GuideGoal::TreeHit:
    case GuideGoal::Campfire: return true;
    case GuideGoal::None:
    case GuideGoal::WoodFlow: return false;
  }
  return false;
}

// Swaps a stale target for a new one, at most once per kGuideCheckSeconds. A null current target
// also goes on to the search, so a goal with nothing to point at is tried again at each check.
void TutorialManager::UpdateGuide() {
  Orvanta::Tutorial::TutorialWorldGuide* guide = worldGuide.Get();
  if (!guide || guideGoal == GuideGoal::None || guideGoal == GuideGoal::WoodFlow) return;
  const float now = engine::Time::RealNow();
  if (now < nextGuideCheck) return;
  nextGuideCheck = now + kGuideCheckSeconds;
  engine::Transform* current = guide->Target();
  if (current && GuideTargetStillGood(*current)) return;
  engine::Transform* next = ResolveGuideTarget(guideGoal);
  // An unchanged result leaves the guide as it is instead of starting it again on the same target.
  if (next != current) GuideTo(next);
}

// ---------------------------------------------------------------- hand

void TutorialManager::SetupHand(const TutorialStep& step) {
  TutorialHand* h = hand.Get();
  if (!h) return;
  // Hidden first, so a step without a gesture, or with a target that is not found, does not keep
  // the last step's hand. RefreshPointers tries a missing tap target again later.
  h->Hide();
  const engine::Vec2 screen(float(engine::ui::Screen::Width()), float(engine::ui::Screen::Height()));
  switch (HandFor(step)) {
    case HandGesture::TapButton: TapWithHand(ResolveHandTarget(step)); break;
    case HandGesture::SwipeLook: {
      // Fallback for a missing look area: right of centre and a little off the middle in height,
      // which on a 1920 by 1080 screen is (1382.4, 486).
      engine::Vec2 centre(screen.x * 0.72f, screen.y * 0.45f);
      if (const engine::ui::RectTransform* area = lookArea.Get()) {
        const TutorialCanvasSpace space = TutorialCanvasSpace::Above(area->GetGameObject());
        centre = space.ToScreen(area->TransformPoint(area->LocalRect().Center()));
      }
      h->Swipe(centre, false);
      break;
    }
    case HandGesture::DragJoystick:
      if (joystick) h->DragJoystick(joystick.Get());
      break;
    case HandGesture::SwipeInspect: h->Swipe(screen * 0.5f, true); break;
    case HandGesture::None: break;
  }
}

void TutorialManager::TapWithHand(engine::ui::RectTransform* target) {
  TutorialHand* h = hand.Get();
  if (!h || !target) return;
  // The sorting is settled before the tap starts, so the hand is not drawn under its target.
  KeepHandAbove(*target);
  h->Tap(target);
}

void TutorialManager::KeepHandAbove(const engine::ui::RectTransform& target) {
  const engine::ui::Canvas* above = target.GetGameObject().GetComponentInParent<engine::ui::Canvas>();
  // Only a nested canvas with its own sorting can cover the hand; in the other cases its present
  // order is left alone.
  if (!above || above->IsRootCanvas() || !above->overrideSorting) return;
  engine::ui::Canvas* own = handCanvas.Get();
  if (!own) {
    // hand is used unchecked here because TapWithHand, the caller, has already returned if it is
    // null.
    engine::GameObject& holder = hand->GetGameObject();
    own = holder.GetComponent<engine::ui::Canvas>();
    if (!own) own = &holder.AddComponent<engine::ui::Canvas>();
    handCanvas = own;
  }
  own->overrideSorting = true;
  own->sortingLayer = above->sortingLayer;
  // The order only goes up. From 0, a canvas at 20 raises the hand to 30; a later one at 5 asks
  // for 15 and the hand stays at 30.
  own->sortingOrder = std::max(own->sortingOrder, above->sortingOrder + kHandSortingLead);
}

engine::ui::RectTransform* TutorialManager::FindNamed(std::string_view name) const {
  for (const NamedTarget& t : handTargets)
    if (t.name == name) return t.rect.Get();
  return nullptr;
}

// Walks the comma-separated names in order and returns the first active control. If none is active
// it returns the first hidden one found, and null if no name matched.
engine::ui::RectTransform* TutorialManager::ResolveHandTarget(const TutorialStep& step) const {
  const std::string_view list = HandTargetsFor(step);
  if (list.empty()) return nullptr;
  engine::ui::RectTransform* firstHidden = nullptr;
  size_t from = 0;
  while (from <= list.size()) {
    const size_t comma = list.find(',', from);
    const size_t to = comma == std::string_view::npos ? list.size() : comma;
    const std::string_view name = Trim(list.substr(from, to - from));
    // Steps past the comma. After the last name this is size + 1, which ends the loop: "A,B" has
    // size 3, and from goes 0, 2, 4.
    from = to + 1;
    // "Bubble" and "Finale" end the walk whatever they give, so names placed after them are not
    // reached.
    if (name == "Bubble") return bubble ? bubble->ButtonRect() : nullptr;
    if (name == "Finale")
      return finaleButton ? finaleButton->GetGameObject().GetComponent<engine::ui::RectTransform>()
                          : nullptr;
    engine::ui::RectTransform* found = nullptr;
    if (name == "FreeButton")
      found = houseUi ? houseUi->FreeOfferButton() : nullptr;
    else
      found = FindNamed(name);
    if (!found) continue;
    if (found->GetGameObject().ActiveInHierarchy()) return found;
    if (!firstHidden) firstHidden = found;
  }
  return firstHidden;
}

// ---------------------------------------------------------------- every frame

void TutorialManager::RefreshPointers(const TutorialStep& step) {
  // Moves the hand when it is not shown, or when another target has become active. A hidden
  // fallback cannot pull a visible hand off its present target.
  if (TutorialHand* h = hand.Get(); h && HandFor(step) == HandGesture::TapButton) {
    engine::ui::RectTransform* target = ResolveHandTarget(step);
    if (target && (!h->IsShown() ||
                   (h->Target() != target && target->GetGameObject().ActiveInHierarchy())))
      TapWithHand(target);
  }
  if (step.marker == WorldTarget::NearestHungryPup && markerTarget) {
    const PupRuntimeActor* pup = AsPup(markerTarget.Get());
    // Only feeding is tested, so a pup that is picked up keeps its marker. When no hungry pup is
    // left the target becomes null and this block no longer runs.
    if (!pup || pup->Fed()) RetargetMarker(FindPup(true));
  }
  if (step.marker == WorldTarget::NearestChicken && markerTarget) {
    const ChickenRuntimeActor* chicken = AsChicken(markerTarget.Get());
    if (!chicken || !chicken->CanHunt()) RetargetMarker(FindChicken());
  }
}

}  // namespace Quillmere::Tutorial
