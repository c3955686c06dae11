/*
 * Runs the tutorial as a step machine driven by Update. Start locks the HUD and pup gates and
 * schedules step 0; Update shows a pending step once its real time comes, then tests the current
 * step's condition until CompleteStep schedules the next one. Scheduling past the last step leads
 * to Finish, which opens everything up and stores the done flag. Signal handlers mainly raise
 * counters and flags, which IsComplete reads together with live game state. The advancing flag
 * holds testing off during the gap between two steps.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/storage/PlayerPrefs.h"

namespace Quillmere::Tutorial {
namespace {

namespace math = engine::math;
using Recovered::ChickenRuntimeActor;
using Recovered::GameplayVfxCue;
using Recovered::GameplayVfxDirector;
using Recovered::PupInteractionStep;

void Play(const engine::AssetRef<AudioEvent>& sound) {
  Sfx::PlayUI(sound);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void TutorialManager::Awake() {
  const TutorialConfig* c = config.Get();
  if (!c) {
    engine::Log::Warning(kNoConfigWarning, this);
    // A guide left showing what the scene started it with would lead and turn the camera for
    // the rest of the game with no tutorial behind it.
    if (auto* guide = worldGuide.Get()) guide->Hide();
    SetEnabled(false);
    return;
  }
  if (auto* b = bubble.Get()) b->Configure(c->CharactersPerSecond(), c->keywordColor, c->typeSound.Get());
  if (auto* h = hand.Get())
    h->Configure(c->TapInterval(), c->DragSeconds(), c->SwipeDistance(), c->handEase,
                 c->tapSound.Get());
  if (auto* m = marker.Get()) {
    m->Configure(aimCamera.Get(), c->MarkerBounce(), c->MarkerBounceSeconds(), c->EdgePadding(),
                 c->MarkerHeightOffset());
    m->SetEdgeOnly(worldGuide.Get() != nullptr);
  }
  if (auto* panel = finalePanel.Get()) panel->SetActive(false);
  if (auto* box = hintBox.Get()) box->SetActive(false);
  // This connection is made once and kept apart from links, so the clear in OnDisable leaves it in
  // place. The click only sets a flag, which IsComplete reads on a later Update.
  if (auto* button = finaleButton.Get())
    finaleClick = button->onClick.Connect([this] { finaleDone = true; });

  const auto& steps = c->steps;
  for (int i = 0; i < int(steps.size()); ++i) {
    // The first flagged step wins: flags on steps 7 and 9 give 7. With no flagged step the index
    // stays kNever, so ShowStep keeps that gate shut and only Finish opens it.
    if (steps[size_t(i)].revealInspect && inspectRevealIndex == kNever) inspectRevealIndex = i;
    if (steps[size_t(i)].revealDrop && dropRevealIndex == kNever) dropRevealIndex = i;
  }
}

void TutorialManager::OnEnable() {
  // Felled belongs to the class, not to one tree, so felling any tree counts, not just the
  // highlighted one.
  links.push_back(TreeCuttable::Felled().Connect([this](TreeCuttable&) { ++felledCount; }));
  if (auto* w = woodCarry.Get()) links.push_back(w->Burned.Connect([this](int32_t) { ++burnedCount; }));
  if (auto* h = hunt.Get()) {
    links.push_back(h->Hunted.Connect([this](ChickenRuntimeActor& chicken) {
      lastHunted = &chicken;
      ++huntedCount;
    }));
    links.push_back(h->MeatPickedUp.Connect([this] { ++meatCount; }));
    links.push_back(h->PupFed.Connect([this](PupRuntimeActor&, int32_t) { ++fedCount; }));
  }
  if (auto* p = pupInteractor.Get())
    links.push_back(p->StepCompleted.Connect([this](PupInteractionStep s) { OnPupStep(s); }));
  if (auto* m = houses.Get()) {
    links.push_back(m->HouseBought.Connect([this](Recovered::HouseInstance*) { OnHouseBought(); }));
    links.push_back(m->HousePlaced.Connect([this](Recovered::HouseInstance*) { ++placedCount; }));
  }
  if (auto* ui = houseUi.Get()) links.push_back(ui->ShopOpened.Connect([this] { ++shopOpenCount; }));
}

void TutorialManager::OnDisable() {
  links.clear();
  ClearTree();
  // Easy catching is a setting of the whole chicken class, so it would outlast this component if
  // left on.
  ChickenRuntimeActor::SetEasyCatch(false);
  ReleaseHud();
  StopCoinPulse();
  finaleTween.Kill();
}

void TutorialManager::Start() {
  const TutorialConfig* c = config.Get();
  if (!c) return;
  auto* guide = worldGuide.Get();
  // With the done flag stored, running stays false and no step is scheduled, so Update finds
  // nothing to do. Both gates are opened because no later step would open them.
  if (c->runOnce && engine::PlayerPrefs::GetInt(c->savedKey, 0) == 1) {
    if (guide) guide->Hide();
    SetPupGates(true, true);
    if (auto* box = hintBox.Get()) box->SetActive(false);
    return;
  }
  if (c->steps.empty()) {
    if (guide) guide->Hide();  // nothing would ever move it on
    return;
  }
  // Must be set before step 0 falls due, because ShowStep returns at once while the tutorial isn't
  // running.
  running = true;
  LockHud();
  if (guide) guide->Hide();
  GetTransform().SetAsLastSibling();  // its UI draws over the rest of the HUD
  SetPupGates(false, false);
  // Once taken, the free house stays taken: a run that ends before the finale must not give
  // another one away.
  if (auto* m = houses.Get(); m && freeHouse &&
                              engine::PlayerPrefs::GetInt(FreeHouseTakenKey(), 0) != 1) {
    m->SetFreeOffer(freeHouse->id);
    // Remembers that this run made the offer. Without it, OnHouseBought would take any empty offer
    // id for a free house just taken.
    freeOfferMade = true;
  }
  lastYaw = CameraYaw();
  lastPosition = player ? player->Position() : engine::Vec3(0.0f);
  // Until the delay has passed, index stays -1 and CurrentStep returns null, so nothing is tested.
  ScheduleStep(0, kFirstStepDelay);
}

void TutorialManager::Update() {
  if (pendingStep >= 0 && engine::Time::RealNowPrecise() >= pendingAt) {
    const int due = pendingStep;
    // Cleared before the call so the same step isn't shown again on the next frame. Control then
    // falls through, so a step whose condition already holds completes in the frame it appears.
    pendingStep = -1;
    ShowStep(due);
  }
  const TutorialStep* step = CurrentStep();
  if (!step || advancing) return;
  // Runs before the test so that this frame's turning and walking count towards it.
  TrackMotion();
  RefreshPointers(*step);
  if (SkipKeyPressed() || IsComplete(*step)) {
    CompleteStep(*step);
    // Returning here skips UpdateGuide, which would otherwise go on steering a guide that
    // CompleteStep may just have hidden.
    return;
  }
  UpdateGuide();
}

// ---------------------------------------------------------------- the steps

const TutorialStep* TutorialManager::CurrentStep() const {
  // Null before the first step, after Finish and without a config. During the gap after a
  // completed step it still returns that step, which is why Update checks advancing as well.
  const TutorialConfig* c = config.Get();
  if (!running || !c || index < 0 || index >= int(c->steps.size())) return nullptr;
  return &c->steps[size_t(index)];
}

void TutorialManager::ScheduleStep(int next, float delay) {
  // There is one pending slot, so a second call replaces the first.
  pendingStep = next;
  pendingAt = engine::Time::RealNowPrecise() + double(delay);
}

void TutorialManager::ShowStep(int i) {
  const TutorialConfig* c = config.Get();
  if (!running || !c) return;
  // CompleteStep schedules index + 1 without checking the end: after step 11 of a 12-step list, 12
  // arrives here and ends the tutorial.
  if (i >= int(c->steps.size())) {
    Finish();
    return;
  }
  index = i;
  advancing = false;
  RevealHudUpTo(i);

  stepStarted = engine::Time::RealNow();
  buttonPressed = false;
  lookAccumulated = 0;
  walkAccumulated = 0;
  lastYaw = CameraYaw();
  if (player) lastPosition = player->Position();
  // Feeding can repeat, so its steps need a feed newer than this snapshot: starting at 2, they
  // wait for 3. The other signal counters have no such snapshot.
  fedAtStepStart = fedCount;
  // Unlike the counters, these flags start afresh with the step, so a pup action seen during an
  // earlier step counts only if live state still shows it.
  pupPicked = inspectOpened = pupSpun = inspectClosed = pupDropped = finaleDone = false;

  // A gate is open from its reveal step onwards: with index 6, step 5 keeps it shut and steps 6
  // and later open it.
  SetPupGates(i >= inspectRevealIndex, i >= dropRevealIndex);

  const TutorialStep& step = c->steps[size_t(i)];
  if (step.completeWhen == TutorialCondition::FinalePanel) {
    ShowFinale();
  } else if (auto* b = bubble.Get()) {
    if (step.text.empty()) {
      b->Hide(true);
    } else {
      b->Show(step.text, step.buttonLabel, [this] { buttonPressed = true; }, i == 0);
      Play(c->bubbleSound);
    }
  }
  pointerStep = IsPointerStep(step);
  // Assigned on every step, not just the chicken ones, so the first step after them switches it
  // off again.
  ChickenRuntimeActor::SetEasyCatch(step.completeWhen == TutorialCondition::ChickenInReach ||
                                    step.completeWhen == TutorialCondition::ChickenHunted);
  SetupMarker(step);
  SetupGuide(step);
  SetupHand(step);
  if (step.marker == WorldTarget::CoinPlate) StartCoinPulse();
  // Raised last, so listeners find the step's bubble, pointers and gates already set up.
  StepStarted(i);
}

float TutorialManager::CameraYaw() const {
  const engine::Camera* cam = aimCamera.Get();
  return cam ? cam->GetTransform().EulerAngles().y : 0.0f;
}

void TutorialManager::TrackMotion() {
  const float yaw = CameraYaw();
  // DeltaAngle takes the short way round, so turning from 350 to 10 degrees adds 20, not 340. The
  // absolute value makes both directions add up: 30 left and 30 back give 60.
  lookAccumulated += std::fabs(math::DeltaAngle(lastYaw, yaw));
  lastYaw = yaw;
  if (const engine::Transform* p = player.Get()) {
    const engine::Vec3 now = p->Position();
    // Height is left out, so only ground distance counts: 3 m along x and 4 m along z in one frame
    // add 5 m.
    walkAccumulated += std::hypot(now.x - lastPosition.x, now.z - lastPosition.z);
    lastPosition = now;
  }
}

bool TutorialManager::SkipKeyPressed() const {
#if BW_TUTORIAL_SKIP_KEY
  return skipStepKey != engine::KeyCode::None && engine::Input::GetKeyDown(skipStepKey);
#else
  return false;
#endif
}

bool TutorialManager::MeatUsedUp() const {
  const auto* h = hunt.Get();
  // Needs at least one feed since the scene began; otherwise a player who has not yet picked up
  // any meat would seem to have used it up.
  return h && !h->IsCarryingMeat() && fedCount > 0;
}

bool TutorialManager::NoHungryPupLeft() const {
  // The marker's hungry pup answers first, so the pool is walked only once it is gone.
  if (const PupRuntimeActor* pup = AsPup(markerTarget.Get());
      pup && !pup->Fed() && pup->GetGameObject().ActiveInHierarchy())
    return false;
  // Without a family or its pool the answer is false, so a missing reference isn't taken for a
  // fully fed family.
  return family && family->Pool() && !FindPup(true);
}

bool TutorialManager::IsComplete(const TutorialStep& step) const {
  using C = TutorialCondition;
  // Safe to dereference because Update passes a step from CurrentStep, which is null without a
  // config. Many cases also accept evidence of a later stage, so a player who ran ahead isn't held
  // back.
  const TutorialConfig& c = *config;
  const auto* chop = treeChop.Get();
  const auto* wood = woodCarry.Get();
  const auto* h = hunt.Get();
  const auto* pups = pupInteractor.Get();
  switch (step.completeWhen) {
    case C::BubbleButton: return buttonPressed;
    case C::LookedAround: return lookAccumulated >= c.LookDegrees();
    case C::Walked: return walkAccumulated >= c.WalkMetres();
    case C::TreeInReach: return felledCount > 0 || (chop && chop->Target());
    case C::TreeFelled: return felledCount > 0;
    // Burning wood empties the carried pile, so a burn also counts. With an amount of 3, carrying
    // 2 keeps waiting, but one burn completes the step.
    case C::WoodPickedUp: return wood && (wood->CarriedCount() >= step.Amount() || burnedCount > 0);
    case C::CampfireInReach: return burnedCount > 0 || (wood && wood->CampfireInReach());
    case C::WoodBurned: return burnedCount > 0;
    case C::ChickenInReach:
      return huntedCount > 0 || (h && h->TargetChicken() && h->TargetChicken()->CanHunt());
    case C::ChickenHunted: return huntedCount > 0;
    case C::MeatPickedUp: return meatCount > 0 || (h && h->IsCarryingMeat());
    // With every pup fed already there is no one left to feed: the lesson goes on.
    case C::HungryPupInReach:
      return fedCount > fedAtStepStart || (h && h->TargetPup()) || MeatUsedUp() ||
             NoHungryPupLeft();
    case C::PupFed: return fedCount > fedAtStepStart || MeatUsedUp() || NoHungryPupLeft();
    case C::PupInReach: return pupPicked || (pups && (pups->HasTarget() || pups->IsCarryingPup()));
    case C::PupPickedUp: return pupPicked || (pups && pups->IsCarryingPup());
    case C::InspectOpened: return inspectOpened || (pups && pups->IsInspecting());
    case C::PupSpun: return pupSpun;
    case C::InspectClosed:
      return inspectClosed || (pups && !pups->IsInspecting() && pups->IsCarryingPup());
    case C::PupDropped:
      return pupDropped || (pups && !pups->IsCarryingPup() && !pups->IsInspecting());
    case C::ShopOpened:
      return shopOpenCount > 0 || boughtCount > 0 || (houseUi && houseUi->IsShopOpen());
    case C::HouseBought: return boughtCount > 0 || placedCount > 0;
    case C::HousePlaced: return placedCount > 0;
    case C::FinalePanel: return finaleDone;
    case C::AfterSeconds: {
      // Time alone isn't enough: with 40 characters in the bubble and 25 typed, the step waits for
      // the rest. A missing or empty bubble leaves only the timer.
      if (engine::Time::RealNow() - stepStarted < step.Seconds()) return false;
      const TutorialBubble* b = bubble.Get();
      return !b || b->Total() <= 0 || b->Typed() >= float(b->Total());
    }
  }
  return false;
}

void TutorialManager::CompleteStep(const TutorialStep& step) {
  if (advancing) return;
  // Stays set until ShowStep clears it, so the finished step isn't tested or praised again during
  // the gap.
  advancing = true;
  const TutorialConfig& c = *config;

  // The player may walk up to a different tree from the one chosen. Adopting the aimed one keeps
  // tutorialTree on the tree in reach.
  if (step.completeWhen == TutorialCondition::TreeInReach && treeChop) {
    if (TreeCuttable* aimed = treeChop->Target(); aimed && aimed != tutorialTree.Get())
      tutorialTree = aimed;
  }
  if (auto* h = hand.Get()) h->Hide();
  if (auto* m = marker.Get()) m->Hide();
  // Only a guide leading to meat is hidden here; with other goals it stays as it was through the
  // gap.
  if (guideGoal == GuideGoal::Meat) {
    if (auto* guide = worldGuide.Get()) guide->Hide();
    guideGoal = GuideGoal::None;
  }
  if (step.marker == WorldTarget::CoinPlate) StopCoinPulse();
  // Reaching the tree doesn't clear it, since the tree recorded above is still wanted; other steps
  // that mark a tree do.
  if (step.marker == WorldTarget::NearestTree &&
      step.completeWhen != TutorialCondition::TreeInReach)
    ClearTree();
  if (auto* b = bubble.Get()) b->SkipTyping();

  const std::string* praiseText = &step.praise;
  int next = index + 1;
  if (step.completeWhen == TutorialCondition::PupFed) {
    // While meat and a hungry pup both remain, the lesson repeats: from step 9 it returns to 8
    // with the ordinary praise. Once either runs out it moves on, with the final praise if there
    // is one. The max keeps a feeding step at index 0 from going to -1.
    if (hunt && hunt->IsCarryingMeat() && FindPup(true)) {
      next = std::max(0, index - 1);  // back to "bring the meat to a hungry pup"
    } else if (!step.praiseFinal.empty()) {
      praiseText = &step.praiseFinal;
    }
  }
  const bool praised = !praiseText->empty();
  if (praised) {
    if (auto* p = praise.Get()) p->Show(*praiseText);
    Play(c.successSound);
    if (step.successVfx) GameplayVfxDirector::Play(GameplayVfxCue::TutorialSuccess, SuccessPoint());
  }
  if (step.completeWhen == TutorialCondition::FinalePanel) HideFinale();
  const float gap = c.StepGapSeconds();
  // Praise gets the full gap so it can be read. With a gap of 1.2 s, a step without praise waits
  // 0.35 s; a gap of 0.2 s is used as it is in both cases.
  ScheduleStep(next, praised ? gap : std::min(gap, kQuietGapSeconds));
}

engine::Vec3 TutorialManager::SuccessPoint() const {
  // Tries the marked object first, then a point 1.6 in front of the camera and slightly lowered,
  // and last this object's own position.
  if (const engine::Transform* t = markerTarget.Get()) return t->Position() + engine::Vec3(0, 0.8f, 0);
  if (const engine::Camera* cam = aimCamera.Get()) {
    const engine::Transform& t = cam->GetTransform();
    return t.Position() + t.Forward() * 1.6f - engine::Vec3(0, 0.2f, 0);
  }
  return GetTransform().Position();
}

void TutorialManager::Finish() {
  const TutorialConfig& c = *config;
  running = false;
  index = -1;
  // kNever is the largest int, so entries that were tied to no known step are due now as well.
  RevealHudUpTo(kNever);
  guideGoal = GuideGoal::None;
  pointerStep = false;
  ChickenRuntimeActor::SetEasyCatch(false);
  if (auto* guide = worldGuide.Get()) guide->Hide();
  SetPupGates(true, true);
  if (auto* b = bubble.Get()) b->Hide(true);
  if (auto* h = hand.Get()) h->Hide();
  if (auto* m = marker.Get()) m->Hide();
  ClearTree();
  ShowHintBox();
  // Stored only here, so a run left halfway starts again from step 0 next time.
  if (c.runOnce) {
    engine::PlayerPrefs::SetInt(c.savedKey, 1);
    engine::PlayerPrefs::Save();
  }
  Completed();
}

void TutorialManager::ResetSaved() {
  // The free-house flag has its own key and stays, so a replay doesn't offer a second free house.
  if (const TutorialConfig* c = config.Get()) engine::PlayerPrefs::DeleteKey(c->savedKey);
}

std::string TutorialManager::FreeHouseTakenKey() const {
  const TutorialConfig* c = config.Get();
  // Built from savedKey, so a key of "Intro" gives "Intro.FreeHouseTaken", and changing savedKey
  // changes both flags.
  return (c ? c->savedKey : std::string("Quillmere.Tutorial.v1")) + ".FreeHouseTaken";
}

void TutorialManager::OnHouseBought() {
  ++boughtCount;
  // A purchase of the offered house clears the offer: that was the free one.
  if (freeOfferMade && houses && houses->FreeOfferId().empty()) {
    // Buying some other type leaves the offer id set and doesn't reach this point. Clearing the
    // mark means later purchases don't store the flag again.
    freeOfferMade = false;
    engine::PlayerPrefs::SetInt(FreeHouseTakenKey(), 1);
    engine::PlayerPrefs::Save();
  }
}

void TutorialManager::OnPupStep(PupInteractionStep step) {
  switch (step) {
    case PupInteractionStep::PickedUp: pupPicked = true; break;
    case PupInteractionStep::InspectOpened: inspectOpened = true; break;
    case PupInteractionStep::Spun: pupSpun = true; break;
    case PupInteractionStep::InspectClosed: inspectClosed = true; break;
    case PupInteractionStep::Dropped: pupDropped = true; break;
    case PupInteractionStep::Petted:
    case PupInteractionStep::Renamed: break;
  }
}

void TutorialManager::SetPupGates(bool inspect, bool drop) {
  if (auto* p = pupInteractor.Get()) {
    p->SetAllowInspect(inspect);
    p->SetAllowDrop(drop);
  }
}

// ---------------------------------------------------------------- what a step asks for

TutorialManager::GuideGoal TutorialManager::GoalFor(const TutorialStep& step) {
  using C = TutorialCondition;
  // Neighbouring conditions share a goal, such as reaching and hunting a chicken, so the goal
  // stays the same from one to the other.
  switch (step.completeWhen) {
    case C::TreeInReach:
    case C::WoodPickedUp: return GuideGoal::WoodFlow;
    case C::TreeFelled: return GuideGoal::TreeHit;
    case C::CampfireInReach:
    case C::WoodBurned: return GuideGoal::Campfire;
    case C::ChickenInReach:
    case C::ChickenHunted: return GuideGoal::Chicken;
    case C::MeatPickedUp: return GuideGoal::Meat;
    case C::HungryPupInReach:
    case C::PupFed: return GuideGoal::HungryPup;
    case C::PupInReach:
    case C::PupPickedUp: return GuideGoal::Pup;
    default: return GuideGoal::None;
  }
}

// Having a goal isn't enough: TreeInReach maps to WoodFlow and CampfireInReach to Campfire, yet
// both return false here, while ChickenHunted returns true if the guide exists and the step
// doesn't hide it.
bool TutorialManager::IsPointerStep(const TutorialStep& step) const {
  return worldGuide && !step.hideWorldGuide && GoalFor(step) != GuideGoal::None &&
         step.completeWhen != TutorialCondition::TreeInReach &&
         step.completeWhen != TutorialCondition::CampfireInReach;
}

// Takes the amount from the first wood pickup step, or 1 if the list has none. Needs a config,
// which it doesn't check.
int TutorialManager::WoodToCollect() const {
  for (const TutorialStep& s : config->steps)
    if (s.completeWhen == TutorialCondition::WoodPickedUp) return s.Amount();
  return 1;
}

// A house-buying step that names neither a gesture nor targets gets the built-in tap on
// FreeButtonTargets. Setting either one in the record turns this default off for both.
bool TutorialManager::IsFreeHouseStep(const TutorialStep& step) {
  return step.completeWhen == TutorialCondition::HouseBought && step.hand == HandGesture::None &&
         step.handTargets.empty();
}

HandGesture TutorialManager::HandFor(const TutorialStep& step) {
  return IsFreeHouseStep(step) ? HandGesture::TapButton : step.hand;
}

// The view points into the step's own string or a constant, so it must not outlive the step.
std::string_view TutorialManager::HandTargetsFor(const TutorialStep& step) {
  return IsFreeHouseStep(step) ? std::string_view(FreeButtonTargets)
                               : std::string_view(step.handTargets);
}

}  // namespace Quillmere::Tutorial

ENGINE_REGISTER_COMPONENT(Quillmere::Tutorial::TutorialManager);
