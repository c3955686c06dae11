// The tutorial in the window: the speech bubble, the pointing hand on the HUD control it taps
// and the world guide's arrows on the ground are drawn where their layout puts them, and so are
// the finale card and the closing hint; a frame of them is written as a PNG for a person to look
// at.

#include <gtest/gtest.h>


#include "platform/physics/HeightfieldGround.h"
#include "platform/render/RgbaImage.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/window/PixelProbe.h"
#include "tests/platform/window/WindowTestRig.h"
#include "tutorial/TutorialBubble.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialWorldGuide.h"

namespace windowtest {
namespace {

using Orvanta::Tutorial::TutorialWorldGuide;
using Quillmere::Tutorial::TutorialBubble;
using Quillmere::Tutorial::TutorialHand;
using render::Rgba;
using render::RgbaImage;

TEST(TutorialInTheWindow, ShowsTheBubbleTheHandAndTheGroundArrowsWhereTheLayoutPutsThem) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  ASSERT_TRUE(rig.LoadGameAsReturningPlayer()) << rig.world.LastSceneError();
  rig.Frames(10);
  GameObject* bubbleObject = rig.world.FindObjectByPath("/HUD/SafeArea/Tutorial/Bubble");
  GameObject* handObject = rig.world.FindObjectByPath("/HUD/SafeArea/Tutorial/Hand");
  GameObject* guideObject = rig.world.FindObjectByPath("/TutorialGuide");
  GameObject* coins = rig.world.FindObjectByPath("/HUD/SafeArea/CoinPlate");
  GameObject* campfire = rig.world.FindObjectByPath("/World/CampfireSpot");
  ASSERT_TRUE(bubbleObject && handObject && guideObject && coins && campfire);
  auto* bubble = bubbleObject->GetComponent<TutorialBubble>();
  auto* hand = handObject->GetComponent<TutorialHand>();
  auto* guide = guideObject->GetComponent<TutorialWorldGuide>();
  ASSERT_TRUE(bubble && hand && guide);

  bubble->Show("Carry the {wood} to the campfire.", "OK!", nullptr, true);
  hand->Tap(coins->GetComponent<ui::RectTransform>());
  guide->Show(&campfire->GetTransform());
  rig.Frames(150);  // the pop-in, the hand's first press and the guided look are over
  ASSERT_GE(guide->ActiveArrowCount(), 3);

  const RgbaImage shown = rig.Draw();
  rig.KeepPicture(shown, "bw-tutorial-widgets.png");

  // The bubble: its panel where its rectangle is, its keyword text inside.
  const Vec2 panel = OnScreen(*bubble->root, {0.08f, 0.5f});
  // The hand: its fist below the fingertip, which sits on the coin plate's centre.
  const Vec2 fist = OnScreen(*hand->hand, {0.5f, 0.35f});
  const Vec2 tip = hand->hand->LocalPosition() + hand->tipOffset;
  const Vec2 coinCentre = OnScreen(*coins->GetComponent<ui::RectTransform>(), {0.5f, 0.5f});
  const ui::RectTransform& handParent = *hand->hand->ParentRect();
  EXPECT_NEAR(Vec2(handParent.TransformPoint(tip)).x, coinCentre.x, 1.0f);
  EXPECT_NEAR(Vec2(handParent.TransformPoint(tip)).y, coinCentre.y, 1.0f);
  // The third arrow: on the ground 4.2 m along the path, seen through the camera.
  Camera* camera = Camera::Main(rig.world);
  ASSERT_NE(camera, nullptr);
  Transform* arrow = guide->Arrow(2);
  const Vec3 arrowPoint = arrow->Position();
  auto* ground = rig.world.FindFirstObjectByType<HeightfieldGround>();
  ASSERT_NE(ground, nullptr);
  EXPECT_NEAR(arrowPoint.y, ground->HeightAt(arrowPoint.x, arrowPoint.z) + 0.16f, 0.1f);
  const Vec3 projected = camera->WorldToScreenPoint(arrowPoint);
  ASSERT_GT(projected.z, 0) << "in front of the camera";
  const Vec2 arrowOnScreen(projected.x, projected.y);

  bubble->root->GetGameObject().SetActive(false);
  hand->hand->GetGameObject().SetActive(false);
  arrow->GetGameObject().SetActive(false);
  const RgbaImage hidden = rig.Draw();
  EXPECT_GT(Changed(shown, hidden, panel), 0.8f) << "the bubble is not where its layout puts it";
  EXPECT_GT(Changed(shown, hidden, fist), 0.5f) << "the hand is not where its layout puts it";
  EXPECT_GT(Changed(shown, hidden, arrowOnScreen, 2), 0.5f) << "the arrow is not on the ground";
}

TEST(TutorialInTheWindow, TheFinaleCardAndTheClosingHintAreDrawnWhereTheLayoutPutsThem) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  ASSERT_TRUE(rig.LoadGameAsReturningPlayer()) << rig.world.LastSceneError();
  rig.Frames(10);
  GameObject* finale = rig.world.FindObjectByPath("/HUD/SafeArea/Tutorial/Finale");
  GameObject* button = rig.world.FindObjectByPath("/HUD/SafeArea/Tutorial/Finale/Card/Button");
  GameObject* title = rig.world.FindObjectByPath("/HUD/SafeArea/Tutorial/Finale/Card/Title");
  GameObject* hint = rig.world.FindObjectByPath("/HUD/SafeArea/Tutorial/Hint");
  ASSERT_TRUE(finale && button && title && hint);
  EXPECT_FALSE(finale->ActiveSelf());
  EXPECT_FALSE(hint->ActiveSelf());
  const RgbaImage hidden = rig.Draw();
  title->GetComponent<ui::Text>()->SetText("You did it!");
  finale->SetActive(true);
  hint->SetActive(true);
  rig.Frames(2);
  const RgbaImage shown = rig.Draw();
  rig.KeepPicture(shown, "bw-tutorial-finale.png");
  const Vec2 buttonAt = OnScreen(*button->GetComponent<ui::RectTransform>(), {0.1f, 0.5f});
  const Vec2 hintAt = OnScreen(*hint->GetComponent<ui::RectTransform>(), {0.03f, 0.1f});
  EXPECT_GT(Changed(shown, hidden, buttonAt), 0.8f) << "the finale's button is not drawn";
  EXPECT_GT(Changed(shown, hidden, hintAt), 0.8f) << "the hint box is not drawn";
}

}  // namespace
}  // namespace windowtest
