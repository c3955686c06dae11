// The pup-handling coach in the chickens' small world with the pup interactor: its five steps and
// the gates each one opens, its start when aiming at a pup or already holding one, the skip to
// Drop when the view closes unspun, the way back to PickUp when the pup leaves the hand by other
// means, the done flag, the short-message fallback, typing and the bubble on real time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/PlayerPrefs.h"
#include "presentation/PupInteractionCoach.h"
#include "tests/actions/PupHandlingTestScene.h"

namespace {

using namespace puptest;
using engine::KeyCode;
using engine::PlayerPrefs;
using Coach = PupInteractionCoach;

constexpr const char* kDoneKey = "Quillmere.PupCoachDone";

// The pup scene with a coach beside the HUD: a bubble (rectangle, canvas group) with a rich-text
// message and a progress bar, wired the way the gameplay scene wires them.
class CoachScene : public PupHandlingTestScene {
 public:
  explicit CoachScene(bool enable = true) {
    PlayerPrefs::DeleteKey(kDoneKey);
    engine::World& world = s.fam.world;
    engine::GameObject& holder = world.CreateObject("Coach", false);
    holder.GetTransform().SetParent(&world.FindObjectByPath("/HUD")->GetTransform(), false);
    holder.AddComponent<engine::ui::RectTransform>();
    bubbleObject = &world.CreateObject("Bubble", false);
    bubbleObject->GetTransform().SetParent(&holder.GetTransform(), false);
    auto& rect = bubbleObject->AddComponent<engine::ui::RectTransform>();
    group = &bubbleObject->AddComponent<engine::ui::CanvasGroup>();
    engine::GameObject& text = world.CreateObject("Message");
    text.GetTransform().SetParent(&bubbleObject->GetTransform(), false);
    text.AddComponent<engine::ui::RectTransform>();
    message = &text.AddComponent<engine::ui::Text>();
    engine::GameObject& bar = world.CreateObject("Fill");
    bar.GetTransform().SetParent(&bubbleObject->GetTransform(), false);
    fill = &bar.AddComponent<engine::ui::RectTransform>();
    fill->anchorMax = engine::Vec2(0, 1);

    coach = &holder.AddComponent<Coach>();
    coach->interactor = pups;
    coach->bubble = &rect;
    coach->bubbleGroup = group;
    coach->message = message;
    coach->progressFill = fill;
    if (enable) holder.SetActive(true);
  }
  ~CoachScene() { PlayerPrefs::DeleteKey(kDoneKey); }

  void Enable() { coach->GetGameObject().SetActive(true); }
  bool BubbleShown() const { return bubbleObject->ActiveSelf(); }
  // Both gates as a pair: {AllowInspect, AllowDrop}.
  std::pair<bool, bool> Gates() const { return {pups->AllowInspect(), pups->AllowDrop()}; }
  std::string Expected(int32_t index) const { return coach->Format(Coach::DefaultSteps()[index]); }

  // A swipe whose coast carries the gesture past a full spin.
  void Spin() {
    pups->BeginSpinDrag();
    for (int i = 0; i < 5; ++i) {
      pups->RotateInspected(120);
      s.Frame();
    }
    pups->EndSpinDrag();
    s.Run(1.5f);
  }
  void CloseView() {
    pups->EndInspect();
    s.Run(0.5f);
  }
  // Up to the Drop step: picked up, inspected, spun and closed.
  void PlayToDrop() {
    Inspect();
    Spin();
    CloseView();
  }
  // Paused frames: real time only.
  void RunPaused(float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) s.fam.world.StepWith(0, kDt);
  }

  Coach* coach = nullptr;
  engine::GameObject* bubbleObject = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  engine::ui::Text* message = nullptr;
  engine::ui::RectTransform* fill = nullptr;
};

TEST(PupInteractionCoach, EachStepOpensOnlyTheGatesItNeedsAndTheDropFinishesForGood) {
  CoachScene t;
  using Gates = std::pair<bool, bool>;
  EXPECT_EQ(t.Gates(), (Gates{false, false}));  // closed from the start
  EXPECT_FALSE(t.BubbleShown());
  t.s.Frame();  // aiming at the parked pup starts the coach
  EXPECT_EQ(t.coach->Step(), Coach::PickUp);
  EXPECT_TRUE(t.BubbleShown());
  EXPECT_EQ(t.message->text, t.Expected(Coach::PickUp));
  EXPECT_EQ(t.Gates(), (Gates{false, false}));

  t.PickUp();
  EXPECT_EQ(t.coach->Step(), Coach::Inspect);
  EXPECT_EQ(t.message->text, t.Expected(Coach::Inspect));
  EXPECT_EQ(t.Gates(), (Gates{true, false}));
  EXPECT_TRUE(t.Shown(t.inspectButton));
  EXPECT_FALSE(t.Shown(t.dropButton));
  t.Press(KeyCode::G);  // the drop key does nothing before the Drop step
  EXPECT_TRUE(t.pups->IsCarryingPup());
  EXPECT_EQ(t.coach->Step(), Coach::Inspect);

  t.Press(KeyCode::I);
  t.s.Run(0.5f);
  EXPECT_EQ(t.coach->Step(), Coach::Spin);
  t.pups->TryPet(engine::Vec2(0, 0));  // petting and renaming move nothing on
  t.Spin();
  EXPECT_EQ(t.coach->Step(), Coach::Close);
  EXPECT_EQ(t.message->text, t.Expected(Coach::Close));
  EXPECT_EQ(t.Gates(), (Gates{true, false}));

  t.CloseView();
  EXPECT_EQ(t.coach->Step(), Coach::Drop);
  EXPECT_EQ(t.message->text, t.Expected(Coach::Drop));
  EXPECT_EQ(t.Gates(), (Gates{true, true}));
  EXPECT_TRUE(t.Shown(t.dropButton));

  t.Press(KeyCode::G);
  EXPECT_FALSE(t.pups->IsCarryingPup());
  EXPECT_TRUE(t.coach->Done());
  EXPECT_EQ(t.coach->Step(), -1);
  EXPECT_EQ(t.Gates(), (Gates{true, true}));
  // Flushed at once: a crash right after keeps the flag.
  PlayerPrefs::SimulateCrashForTests();
  EXPECT_EQ(PlayerPrefs::GetInt(kDoneKey), 1);

  // Done for the scene: the next pick-up is not coached.
  t.s.Run(1.5f);
  t.Park(*t.pup, Vec3(0, 0, 0));
  t.PickUp();
  EXPECT_TRUE(t.pups->IsCarryingPup());
  EXPECT_EQ(t.coach->Step(), -1);
  EXPECT_FALSE(t.BubbleShown());
  EXPECT_EQ(t.Gates(), (Gates{true, true}));
}

TEST(PupInteractionCoach, AStoredDoneFlagOpensBothGatesAtEnableAndShowsNothing) {
  for (bool runOnce : {true, false}) {
    SCOPED_TRACE(runOnce);
    CoachScene t(false);
    PlayerPrefs::SetInt(kDoneKey, 1);
    t.coach->runOnce = runOnce;
    t.pups->SetAllowInspect(false);
    t.pups->SetAllowDrop(false);
    t.Enable();
    t.s.Frame();
    t.PickUp();
    if (runOnce) {
      EXPECT_TRUE(t.coach->Done());
      EXPECT_EQ(t.coach->Step(), -1);
      EXPECT_FALSE(t.BubbleShown());
      EXPECT_EQ(t.Gates(), (std::pair{true, true}));
    } else {  // the flag is not honoured: the coach runs
      EXPECT_FALSE(t.coach->Done());
      EXPECT_EQ(t.coach->Step(), Coach::Inspect);
      EXPECT_EQ(t.Gates(), (std::pair{true, false}));
    }
  }
}

TEST(PupInteractionCoach, APupAlreadyHeldAtTheFirstLookStartsAtInspect) {
  CoachScene t(false);
  t.PickUp();
  ASSERT_TRUE(t.pups->IsCarryingPup());
  t.Enable();
  EXPECT_EQ(t.Gates(), (std::pair{false, false}));
  t.s.Frame();
  EXPECT_EQ(t.coach->Step(), Coach::Inspect);
  EXPECT_EQ(t.message->text, t.Expected(Coach::Inspect));
  EXPECT_EQ(t.Gates(), (std::pair{true, false}));
}

TEST(PupInteractionCoach, ClosingTheViewWithoutASpinSkipsToDrop) {
  CoachScene t;
  t.Inspect();
  ASSERT_EQ(t.coach->Step(), Coach::Spin);
  t.CloseView();
  EXPECT_EQ(t.coach->Step(), Coach::Drop);
  EXPECT_EQ(t.Gates(), (std::pair{true, true}));
  // Opening the view again at the Drop step moves nothing; a drop from the view still finishes.
  t.Press(KeyCode::I);
  t.s.Run(0.5f);
  EXPECT_EQ(t.coach->Step(), Coach::Drop);
  t.pups->DropPup();
  EXPECT_TRUE(t.coach->Done());
}

TEST(PupInteractionCoach, APupLeavingTheHandByOtherMeansReturnsToPickUp) {
  enum class Leave { DirectDrop, PupGone, InteractorOff };
  struct Case {
    int32_t at;
    Leave how;
  } cases[] = {{Coach::Inspect, Leave::DirectDrop},
               {Coach::Spin, Leave::PupGone},
               {Coach::Close, Leave::InteractorOff},
               {Coach::Drop, Leave::PupGone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    CoachScene t;
    t.PickUp();
    if (c.at >= Coach::Spin) {
      t.Press(KeyCode::I);
      t.s.Run(0.5f);
    }
    if (c.at >= Coach::Close) t.Spin();
    if (c.at >= Coach::Drop) t.CloseView();
    ASSERT_EQ(t.coach->Step(), c.at);
    switch (c.how) {
      case Leave::DirectDrop:
        t.pups->DropPup();  // the step signal says Dropped, but not at the Drop step
        break;
      case Leave::PupGone:
        t.pup->GetGameObject().SetActive(false);
        break;
      case Leave::InteractorOff:
        t.pups->SetEnabled(false);  // as build mode does: the pup is set down silently
        break;
    }
    t.s.Frame();
    t.s.Frame();
    EXPECT_FALSE(t.pups->IsCarryingPup());
    EXPECT_FALSE(t.coach->Done());
    EXPECT_EQ(t.coach->Step(), Coach::PickUp);
    EXPECT_EQ(t.message->text, t.Expected(Coach::PickUp));
    EXPECT_EQ(t.Gates(), (std::pair{false, false}));
  }
}

TEST(PupInteractionCoach, FewerThanFiveMessagesFallBackToTheDefaultsSoTheDropIsReached) {
  const std::vector<std::string> five{"one", "two", "three", "four", "put it {down}"};
  struct Case {
    std::vector<std::string> steps;
    std::string dropText;
  } cases[] = {
      {{}, "Tap {DROP} to put the pup down gently."},
      {{"only {one}"}, "Tap {DROP} to put the pup down gently."},
      {{"one", "two", "three", "four"}, "Tap {DROP} to put the pup down gently."},
      {five, "put it {down}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps.size());
    CoachScene t(false);
    t.coach->steps = c.steps;
    t.Enable();
    t.PlayToDrop();
    ASSERT_EQ(t.coach->Step(), Coach::Drop);
    EXPECT_EQ(t.message->text, t.coach->Format(c.dropText));
    EXPECT_TRUE(t.pups->AllowDrop());
    t.Press(KeyCode::G);
    EXPECT_FALSE(t.pups->IsCarryingPup());
    EXPECT_TRUE(t.coach->Done());
  }
}

TEST(PupInteractionCoach, BracesBecomeTheHighlightColourTags) {
  CoachScene t;
  EXPECT_EQ(t.Expected(Coach::PickUp), "Tap <color=#E8590D>PICK UP</color>!");
  struct Case {
    engine::Color highlight;
    const char* raw;
    const char* formatted;
  } cases[] = {
      {{0, 0.5f, 1, 1}, "Swipe to {spin}!", "Swipe to <color=#0080FF>spin</color>!"},
      {{2, -1, 0.2f, 1}, "}a{", "</color>a<color=#FF0033>"},
      {{1, 1, 1, 1}, "no keywords", "no keywords"},
  };
  for (const Case& c : cases) {
    t.coach->highlight = c.highlight;
    EXPECT_EQ(t.coach->Format(c.raw), c.formatted) << c.raw;
  }
}

TEST(PupInteractionCoach, TypesOnRealTimeWithTheBarEasingAfterTheTypedShare) {
  CoachScene t;
  t.coach->charactersPerSecond = 1;  // below the least speed: types 5 a second
  t.s.Frame();
  ASSERT_EQ(t.coach->Step(), Coach::PickUp);
  const int total = t.coach->TotalCharacters();
  EXPECT_EQ(total, 12);                           // "Tap PICK UP!" without its tags
  EXPECT_NEAR(t.coach->Typed(), 5 * kDt, 1e-5f);  // the first frame types already
  EXPECT_EQ(t.message->maxVisibleCharacters, 0);
  EXPECT_LT(t.fill->anchorMax.x, 0.01f);

  t.RunPaused(1.0f);  // paused: still types
  EXPECT_NEAR(t.coach->Typed(), 5, 0.1f);
  EXPECT_EQ(t.message->maxVisibleCharacters, int(t.coach->Typed()));
  // The bar approaches the typed share by a fifth of the gap per 1/60 s frame: behind it, close.
  const float share = t.coach->Typed() / float(total);
  EXPECT_LT(t.fill->anchorMax.x, share);
  EXPECT_GT(t.fill->anchorMax.x, share - 0.05f);
  const float before = t.fill->anchorMax.x;
  t.RunPaused(kDt);
  const float goal = t.coach->Typed() / float(total);
  EXPECT_NEAR(t.fill->anchorMax.x, before + (goal - before) * 12 * kDt, 1e-5f);

  t.RunPaused(3.0f);
  EXPECT_FLOAT_EQ(t.coach->Typed(), float(total));
  EXPECT_EQ(t.message->VisibleCharacterCount(), total);
  EXPECT_NEAR(t.fill->anchorMax.x, 1, 1e-3f);
}

TEST(PupInteractionCoach, TheBubblePopsInNudgesAndKeepsTheLastMessage06SecondsBeforeFading) {
  CoachScene t;
  engine::Transform& bubble = t.bubbleObject->GetTransform();
  t.s.Frame();  // popped in from 0.85 and transparent, one frame along
  EXPECT_LT(bubble.LocalScale().x, 0.9f);
  EXPECT_LT(t.group->alpha, 0.2f);
  t.RunPaused(0.4f);  // real time: pops in while paused
  EXPECT_NEAR(bubble.LocalScale().x, 1, 1e-4f);
  EXPECT_FLOAT_EQ(t.group->alpha, 1);

  t.PickUp();  // a new message nudges the open bubble and ends at its full size
  EXPECT_FLOAT_EQ(t.group->alpha, 1);
  EXPECT_NEAR(bubble.LocalScale().x, 1, 1e-4f);

  t.Press(KeyCode::I);
  t.s.Run(0.5f);
  t.Spin();
  t.CloseView();
  t.Press(KeyCode::G);
  ASSERT_TRUE(t.coach->Done());
  t.RunPaused(0.55f);
  EXPECT_TRUE(t.BubbleShown());
  EXPECT_FLOAT_EQ(t.group->alpha, 1);
  EXPECT_EQ(t.message->text, t.Expected(Coach::Drop));
  t.RunPaused(0.2f);  // fading and shrinking towards 0.9
  EXPECT_LT(t.group->alpha, 1);
  EXPECT_GT(t.group->alpha, 0);
  EXPECT_LT(bubble.LocalScale().x, 1);
  t.RunPaused(0.2f);
  EXPECT_FALSE(t.BubbleShown());
  EXPECT_NEAR(bubble.LocalScale().x, 0.9f, 1e-4f);
}

TEST(PupInteractionCoach, DisabledOrWithoutGateButtonsBothGatesStayOpen) {
  {
    CoachScene t;
    t.PickUp();
    ASSERT_EQ(t.coach->Step(), Coach::Inspect);
    t.coach->SetEnabled(false);
    EXPECT_EQ(t.Gates(), (std::pair{true, true}));
    t.coach->SetEnabled(true);  // enabled again: not coaching, gates shut until it looks again
    EXPECT_EQ(t.coach->Step(), -1);
    EXPECT_FALSE(t.BubbleShown());
    EXPECT_EQ(t.Gates(), (std::pair{false, false}));
    t.s.Frame();
    EXPECT_EQ(t.coach->Step(), Coach::Inspect);
  }
  {
    CoachScene t(false);
    t.coach->gateButtons = false;
    t.Enable();
    t.s.Frame();
    EXPECT_EQ(t.coach->Step(), Coach::PickUp);
    EXPECT_EQ(t.Gates(), (std::pair{true, true}));
    t.PickUp();
    EXPECT_EQ(t.Gates(), (std::pair{true, true}));
  }
  {
    CoachScene t(false);  // without an interactor: nothing shown, no gate written
    t.coach->interactor = nullptr;
    t.pups->SetAllowDrop(false);
    t.Enable();
    t.PickUp();
    EXPECT_EQ(t.coach->Step(), -1);
    EXPECT_FALSE(t.BubbleShown());
    EXPECT_EQ(t.Gates(), (std::pair{true, false}));
  }
}

TEST(PupInteractionCoach, ResetSavedForgetsTheFlagAndACoachStartedAgainFollowsTheSteps) {
  CoachScene t;
  t.PlayToDrop();
  t.Press(KeyCode::G);
  ASSERT_TRUE(t.coach->Done());
  t.coach->ResetSaved();
  EXPECT_FALSE(PlayerPrefs::HasKey(kDoneKey));
  EXPECT_FALSE(t.coach->Done());
  // It starts again at the next look and is not left at PickUp with a pup in hand.
  t.s.Run(1.5f);
  t.Park(*t.pup, Vec3(0, 0, 0));
  EXPECT_EQ(t.coach->Step(), Coach::PickUp);
  t.PickUp();
  EXPECT_EQ(t.coach->Step(), Coach::Inspect);
  EXPECT_EQ(t.Gates(), (std::pair{true, false}));
}

}  // namespace
