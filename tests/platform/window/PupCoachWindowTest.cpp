// The pup coach in the window: its bubble, with a step message, is drawn where the shipped layout
// puts it, clear of the tutorial's bubble (both may be up at once, each with its own pup step);
// a frame of them is written as a PNG for a person to look at.

#include <gtest/gtest.h>


#include "platform/render/RgbaImage.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/PupInteractionCoach.h"
#include "tests/platform/window/PixelProbe.h"
#include "tests/platform/window/WindowTestRig.h"
#include "tutorial/TutorialBubble.h"

namespace windowtest {
namespace {

using Quillmere::Recovered::PupInteractionCoach;
using Quillmere::Tutorial::TutorialBubble;
using render::Rgba;
using render::RgbaImage;

TEST(PupCoachInTheWindow, ItsBubbleIsDrawnWhereTheLayoutPutsItClearOfTheTutorialBubble) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  ASSERT_TRUE(rig.LoadGameAsReturningPlayer()) << rig.world.LastSceneError();
  rig.Frames(10);
  GameObject* coachObject = rig.world.FindObjectByPath("/HUD/SafeArea/PupCoach");
  GameObject* tutorialObject = rig.world.FindObjectByPath("/HUD/SafeArea/Tutorial/Bubble");
  ASSERT_TRUE(coachObject && tutorialObject);
  auto* coach = coachObject->GetComponent<PupInteractionCoach>();
  auto* tutorial = tutorialObject->GetComponent<TutorialBubble>();
  ASSERT_TRUE(coach && tutorial && coach->bubble && coach->message && coach->bubbleGroup);

  // The coach's bubble as its Inspect step leaves it, and a tutorial message beside it.
  tutorial->Show("Pick up a {pup}!", "", nullptr, true);
  GameObject& bubble = coach->bubble->GetGameObject();
  bubble.SetActive(true);
  coach->message->SetText(coach->Format(PupInteractionCoach::DefaultSteps()[1]));
  rig.Frames(60);
  ASSERT_FLOAT_EQ(coach->bubbleGroup->alpha, 1);

  const RgbaImage shown = rig.Draw();
  rig.KeepPicture(shown, "bw-pup-coach.png");

  // Apart on screen: the coach's whole rectangle lies below the tutorial's.
  const Vec2 coachTop = OnScreen(*coach->bubble, {0.5f, 1});
  const Vec2 tutorialBottom = OnScreen(*tutorial->root, {0.5f, 0});
  EXPECT_LT(coachTop.y, tutorialBottom.y);
  const Vec2 panel = OnScreen(*coach->bubble, {0.04f, 0.5f});
  const Vec2 keyword =
      OnScreen(*coach->message->GetGameObject().GetComponent<ui::RectTransform>(), {0.5f, 0.5f});

  bubble.SetActive(false);
  const RgbaImage hidden = rig.Draw();
  EXPECT_GT(Changed(shown, hidden, panel), 0.8f) << "the bubble is not where its layout puts it";
  EXPECT_GT(Changed(shown, hidden, keyword, 20), 0.05f) << "no message inside the bubble";
}

}  // namespace
}  // namespace windowtest
