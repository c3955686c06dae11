/*
 * Drives a praise pop-up, a word with a timed entrance and exit plus a burst of confetti, and
 * checks it at chosen moments of real time. The PopupTest fixture wires the pop-up to its word and
 * confetti objects under an inactive canvas, then activates the canvas so that the pop-up sets
 * itself up. Tests call Show or Burst, let paused game time pass with Wait, and read the word
 * through small accessors and the confetti through Pieces and AliveCount. The last test builds its
 * own scene, without a confetti layer.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PraisePopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Screen.h"
#include "tests/core/EffectsTestWorld.h"

namespace {

using Quillmere::Recovered::PraisePopup;
namespace ui = engine::ui;

// An overlay canvas the size of the 1280 x 720 screen with the pop-up under it: the word rests
// 100 units above the middle, the confetti layer covers the whole canvas.
class PopupTest : public ::testing::Test {
 protected:
  PopupTest() {
    ui::Screen::Reset();
    engine::World& world = t.World();
    // Inactive until all references are set, because the pop-up builds its confetti pieces and the
    // word's group when it comes to life and needs textRoot and confettiRoot by then.
    engine::GameObject& canvas = world.CreateObject("HUD", false);
    canvas.AddComponent<ui::Canvas>();
    engine::GameObject& object = Child("Praise", canvas);
    Stretch(object.AddComponent<ui::RectTransform>());
    popup = &object.AddComponent<PraisePopup>();

    engine::GameObject& wordObject = Child("Word", object);
    auto& word = wordObject.AddComponent<ui::RectTransform>();
    word.anchoredPosition = {0, 100};
    word.sizeDelta = {400, 80};
    popup->textRoot = &word;
    popup->label = &wordObject.AddComponent<ui::Text>();
    popup->shadow = &Child("Shadow", wordObject).AddComponent<ui::Text>();
    engine::GameObject& confetti = Child("Confetti", object);
    auto& confettiRect = confetti.AddComponent<ui::RectTransform>();
    Stretch(confettiRect);
    popup->confettiRoot = &confettiRect;
    canvas.SetActive(true);
  }
  ~PopupTest() override { ui::Screen::Reset(); }

  engine::GameObject& Child(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& child = t.World().CreateObject(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
  }
  // Anchors at the parent's corners with no extra size make the rectangle as large as its parent.
  static void Stretch(ui::RectTransform& rect) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
  }
  engine::GameObject& Word() { return popup->textRoot->GetGameObject(); }
  // The group is added by the pop-up, not by the fixture, so this works only after the canvas has
  // been activated.
  float Alpha() { return popup->textGroup->alpha; }
  float Scale() { return popup->textRoot->GetTransform().LocalScale().x; }
  // Brings the angle into the range from -180 to 180, so that a tilt of -7 degrees reported as 353
  // reads as -7 again.
  float Roll() {
    float z = popup->textRoot->GetTransform().LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  float Height() { return popup->textRoot->anchoredPosition.y; }
  // Real time only: the game stands paused through every test here.
  void Wait(float seconds) { t.StepFor(seconds, /*timeScale=*/0); }

  coretest::EffectsTestWorld t;
  PraisePopup* popup = nullptr;
};

TEST_F(PopupTest, CreationBuildsTheConfettiRingAndHidesTheWord) {
  EXPECT_FALSE(Word().ActiveSelf());
  ASSERT_TRUE(popup->textGroup) << "added to the word";
  EXPECT_FALSE(popup->textGroup->blocksRaycasts);
  EXPECT_FALSE(popup->textGroup->interactable);
  const engine::Transform& ring = popup->confettiRoot->GetTransform();
  ASSERT_EQ(ring.ChildCount(), 64u);
  EXPECT_EQ(ring.GetChild(63)->GetGameObject().Name(), "Confetti_63");
  // Pieces are made once and wait switched off with no life until a burst fires them.
  for (const PraisePopup::Piece& piece : popup->Pieces()) {
    EXPECT_FALSE(piece.rect->GetGameObject().ActiveSelf());
    EXPECT_FALSE(piece.image->raycastTarget);
    EXPECT_EQ(piece.rect->sizeDelta, engine::Vec2(12, 22));
    EXPECT_EQ(piece.life, 0);
  }
}

TEST_F(PopupTest, TheWordFollowsItsTimelineOnRealTimeAndGoesAt1_43s) {
  popup->Show("Well done!");
  EXPECT_EQ(popup->label->text, "Well done!");
  EXPECT_EQ(popup->shadow->text, "Well done!");
  EXPECT_TRUE(Word().ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(), 0.35f);
  EXPECT_NEAR(Roll(), -7, 1e-3f);
  EXPECT_EQ(Alpha(), 0);

  // Times count from Show, not from the previous row, so the loop waits only for the difference:
  // 0.40 - 0.12 = 0.28 s before the second row.
  struct Moment {
    float at;  // seconds since Show
    float alpha, scale, roll, height;
    float tolerance;
  };
  const Moment moments[] = {
      {0.12f, 1, -1, -99, 100, 1e-3f},  // faded in; still growing (-1 / -99: not checked)
      {0.40f, 1, 1, 0, 100, 1e-3f},     // popped in, upright
      {1.14f, 1, 1, 0, 100, 1e-3f},     // held
      {1.42f, 0.0f, 1, 0, 145, 0.08f},  // nearly faded and risen
  };
  float now = 0;
  for (const Moment& m : moments) {
    Wait(m.at - now);
    now = m.at;
    EXPECT_TRUE(Word().ActiveSelf()) << m.at;
    EXPECT_NEAR(Alpha(), m.alpha, m.tolerance) << m.at;
    if (m.scale > 0) {
      EXPECT_NEAR(Scale(), m.scale, 1e-3f) << m.at;
    }
    if (m.roll > -99) {
      EXPECT_NEAR(Roll(), m.roll, 1e-2f) << m.at;
    }
    // The word rises 45 units, from 100 to 145, so the alpha tolerance is scaled by that distance:
    // 0.08 allows 3.6 units near the end, 0.001 only 0.045 while it rests.
    EXPECT_NEAR(Height(), m.height, m.tolerance * 45) << m.at;
  }
  Wait(0.02f);
  EXPECT_FALSE(Word().ActiveSelf()) << "deactivated at 1.43 s";
  // The height isn't reset when the word goes, so the next Show has to put it back to 100.
  EXPECT_NEAR(Height(), 145, 1e-3f);
}

TEST_F(PopupTest, ASecondPraiseRestartsTheWordFromItsRestingPlace) {
  popup->Show("One");
  Wait(1.3f);  // rising and fading
  ASSERT_GT(Height(), 100);
  popup->Show("Two");
  EXPECT_EQ(popup->label->text, "Two");
  EXPECT_FLOAT_EQ(Scale(), 0.35f);
  EXPECT_EQ(Height(), 100);
  EXPECT_EQ(Alpha(), 0);
  // Now 1.5 s after the first Show, past the 1.43 s at which that timeline would have switched the
  // word off.
  Wait(0.2f);
  EXPECT_TRUE(Word().ActiveSelf()) << "the first timeline's end no longer applies";
  // 1.4 s into the second timeline, just before its end. The next 0.06 s bring it to 1.46 s, just
  // past it.
  Wait(1.2f);
  EXPECT_TRUE(Word().ActiveSelf());
  Wait(0.06f);
  EXPECT_FALSE(Word().ActiveSelf());
}

TEST_F(PopupTest, ConfettiStartsAtTheWordsRestingPlaceOrAtAScreenPoint) {
  popup->Show("Yay");
  EXPECT_EQ(popup->AliveCount(), 36);
  int fired = 0;
  for (const PraisePopup::Piece& piece : popup->Pieces()) {
    if (!piece.Alive()) continue;
    ++fired;
    // Pieces start scattered within 30 units of the word's resting place, and the extra 0.001
    // absorbs float rounding.
    EXPECT_LE(glm::distance(piece.position, engine::Vec2(0, 100)), 30.001f);
    EXPECT_GT(piece.velocity.y, 0) << "fired upwards, between 15 and 165 degrees";
    EXPECT_TRUE(piece.rect->GetGameObject().ActiveSelf());
  }
  EXPECT_EQ(fired, 36);

  // Long enough for the whole first burst to die, so the pieces alive below belong to the new one.
  Wait(2);
  EXPECT_EQ(popup->AliveCount(), 0);
  // Pixel (840, 310) less the screen's middle (640, 360) gives (200, -50), since piece positions
  // are measured from the canvas middle.
  popup->Burst({640 + 200, 360 - 50}, 10, 1);  // screen pixels; the canvas is the screen
  EXPECT_EQ(popup->AliveCount(), 10);
  for (const PraisePopup::Piece& piece : popup->Pieces()) {
    if (piece.Alive()) {
      EXPECT_LE(glm::distance(piece.position, engine::Vec2(200, -50)), 30.001f);
    }
  }

  popup->Show("");  // confetti only
  EXPECT_FALSE(Word().ActiveSelf());
  // The 10 pieces from the burst are still in flight and the empty praise adds its usual 36, which
  // fits in the ring of 64.
  EXPECT_EQ(popup->AliveCount(), 46);
}

TEST_F(PopupTest, ABurstLargerThanTheRingReusesPiecesInFlight) {
  // 100 pieces from a ring of 64: the last 36 take over pieces already fired, so the count stops
  // at 64.
  popup->Burst({640, 360}, 100, 1);
  EXPECT_EQ(popup->AliveCount(), 64) << "36 pieces were fired twice";
  int maxAlive = 0, frames = 0;
  float fastestFall = 0;
  bool fadedEarly = false;
  // The frame limit ends the loop even if a piece never dies. The alive test comes first, so after
  // a normal end frames equals the number of waits made.
  while (popup->AliveCount() > 0 && frames++ < 200) {
    Wait(coretest::EffectsTestWorld::kDt);
    maxAlive = std::max(maxAlive, popup->AliveCount());
    for (const PraisePopup::Piece& piece : popup->Pieces()) {
      if (!piece.Alive()) continue;
      // Falling means a negative y velocity, so the sign is turned to compare speeds.
      fastestFall = std::max(fastestFall, -piece.velocity.y);
      if (piece.age < 0.7f * piece.life && piece.image->color.a < 1) fadedEarly = true;
    }
  }
  EXPECT_LE(maxAlive, 64);
  EXPECT_LE(fastestFall, 380.0f);
  EXPECT_GT(fastestFall, 370.0f) << "they do reach the fall limit";
  EXPECT_FALSE(fadedEarly) << "a piece is opaque for the first 70 % of its life";
  // 1.4 x 1.25 = 1.75 s is the longest a piece may live, with 0.03 s of slack for whole frames.
  EXPECT_LE(frames * coretest::EffectsTestWorld::kDt, 1.4f * 1.25f + 0.03f);
  for (const PraisePopup::Piece& piece : popup->Pieces())
    EXPECT_FALSE(piece.rect->GetGameObject().ActiveSelf());
}

TEST_F(PopupTest, DisablingHidesEverythingAtOnce) {
  popup->Show("Bye");
  Wait(0.2f);
  // Comes 0.2 s into the show, with the word and confetti both in flight. No frame follows, so the
  // clean-up has to happen inside the call.
  popup->SetEnabled(false);
  EXPECT_FALSE(Word().ActiveSelf());
  EXPECT_EQ(popup->AliveCount(), 0);
  for (const PraisePopup::Piece& piece : popup->Pieces()) {
    EXPECT_FALSE(piece.rect->GetGameObject().ActiveSelf());
    EXPECT_FALSE(piece.Alive());
  }
  // The timeline is stopped as well, not merely hidden along with its word.
  EXPECT_FALSE(popup->WordAnimation().IsActive());
}

TEST(PraisePopupParts, WithoutAConfettiLayerThereIsNoConfettiButStillAWord) {
  coretest::EffectsTestWorld t;
  engine::GameObject& canvas = t.World().CreateObject("HUD", false);
  canvas.AddComponent<ui::Canvas>();
  auto& popup = canvas.AddComponent<PraisePopup>();
  engine::GameObject& word = t.World().CreateObject("Word");
  word.GetTransform().SetParent(&canvas.GetTransform(), false);
  // Only the word's root is set: label, shadow and confettiRoot stay null, and Show and Burst must
  // cope with that.
  popup.textRoot = &word.AddComponent<ui::RectTransform>();
  canvas.SetActive(true);
  EXPECT_TRUE(popup.Pieces().empty());
  popup.Show("Hi");
  popup.Burst({10, 10}, 5, 1);
  EXPECT_TRUE(word.ActiveSelf());
  EXPECT_EQ(popup.AliveCount(), 0);
}

}  // namespace
