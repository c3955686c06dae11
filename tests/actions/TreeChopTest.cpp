// Chopping in the small wood world: the swing's timing and the hit that fells a fresh tree, what
// the centre ray offers, presses lost inside the interval, a swing cancelled before its hit, the
// percentage label, and the fall's timeline down to the released pieces.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/actions/WoodTestScene.h"

namespace {

using namespace woodtest;
using engine::KeyCode;

TEST(TreeChopTest, HoldingTheKeySwingsEveryIntervalAndTheFifthHitFellsTheTree) {
  WoodTestScene s;
  std::vector<float> chops;
  std::vector<std::string> labels;
  std::vector<int> felledAfter;  // how many chops had been heard when the fall began
  engine::Connection c1 = TreeCuttable::Chopped().Connect([&](TreeCuttable& t) {
    EXPECT_EQ(&t, s.tree);
    chops.push_back(engine::Time::Now());
    labels.push_back(s.label->text);
  });
  engine::Connection c2 = TreeCuttable::Felled().Connect(
      [&](TreeCuttable&) { felledAfter.push_back(int(chops.size())); });
  s.AimAtTree();
  s.Frame();
  ASSERT_EQ(s.interactor->Target(), s.tree);
  EXPECT_TRUE(s.tree->IsTargeted());
  EXPECT_TRUE(s.labelCanvas->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.label->text, "100%");
  EXPECT_TRUE(s.chopButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.chopLabel->text, "CHOP");

  engine::InputFeed::SetKey(KeyCode::F, true);
  const float start = engine::Time::Now() + kDt;  // the first swing begins with the next frame
  s.Run(3);
  engine::InputFeed::SetKey(KeyCode::F, false);

  ASSERT_EQ(chops.size(), 5u);
  for (size_t i = 0; i < chops.size(); ++i)
    EXPECT_NEAR(chops[i] - start, 0.24f + 0.45f * float(i), 2.5f * kDt) << "hit " << i;
  EXPECT_NEAR(chops[4] - start, 2.04f, 2.5f * kDt);
  EXPECT_EQ(labels, (std::vector<std::string>{"80%", "60%", "40%", "20%", "0%"}));
  EXPECT_EQ(felledAfter, std::vector<int>{5});
  EXPECT_TRUE(s.tree->IsFelled());
  EXPECT_FALSE(s.tree->CanChop());
  EXPECT_FALSE(s.labelCanvas->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.interactor->Target(), nullptr);
}

TEST(TreeChopTest, WholeSharesReadWholeWhateverTheHitPoints) {
  // 60 of 100 must not read 61 %; a share just above a whole number rounds up.
  struct Case {
    float maxHealth, damage;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {100, 20, {"80%", "60%", "40%", "20%", "0%"}},
      {100, 30, {"70%", "40%", "10%", "0%"}},
      {3, 1, {"67%", "34%", "0%"}},
      {1000, 70, {"93%", "86%", "79%"}},
  };
  for (const Case& c : cases) {
    WoodTestScene s({.treeHealth = c.maxHealth});
    s.AimAtTree();
    s.Frame();
    ASSERT_EQ(s.label->text, "100%");
    std::vector<std::string> seen;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      s.tree->Chop(c.damage, Vec3(0, 1.2f, 0), s.player->GetTransform().Position());
      seen.push_back(s.label->text);
    }
    EXPECT_EQ(seen, c.labels) << "max " << c.maxHealth << " damage " << c.damage;
  }
}

TEST(TreeChopTest, TheRayOffersTheFirstThingItMeetsAndATreeNeedsAVisibleAxe) {
  WoodTestScene s({.pieces = 1});
  ASSERT_TRUE(s.FellTree());
  WoodPickupPiece* piece = s.Pieces().at(0);
  ASSERT_TRUE(piece->CanPickup());

  // A second tree: rebuild a standing one by hand in front of the piece is not needed; a
  // standing tree of a fresh world shows the axe rule.
  WoodTestScene t({.pieces = 1});
  t.axe->GetGameObject().SetActive(false);
  t.AimAtTree();
  t.Frame();
  EXPECT_EQ(t.interactor->Target(), nullptr);
  EXPECT_FALSE(t.interactor->HasAction());
  EXPECT_FALSE(t.chopButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(t.labelCanvas->GetGameObject().ActiveSelf());

  // Wood needs no axe: the loose piece of the felled tree is offered with its own words.
  s.axe->GetGameObject().SetActive(false);
  s.AimAt(piece->GetTransform().Position());
  s.Frame();
  EXPECT_EQ(s.interactor->WoodTarget(), piece);
  EXPECT_TRUE(s.chopButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.chopLabel->text, "PICK UP");
}

TEST(TreeChopTest, ATreeInFrontOfAPieceIsChosenAndAPieceInFrontOfATreeIsChosen) {
  WoodTestScene s({.pieces = 1});
  // A loose piece lying on the ground between the player and the tree, then one behind it.
  engine::GameObject& loose = s.world.CreateObject("Loose", false);
  loose.SetLayer(WoodTestScene::Layer("Carryable"));
  loose.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.6f, 0.6f, 0.6f));
  loose.AddComponent<engine::Rigidbody>().SetUseGravity(false);
  auto& piece = loose.AddComponent<WoodPickupPiece>();
  const Vec3 eye = s.camera->GetTransform().Position();
  const Vec3 trunk = s.tree->GetTransform().Position() + Vec3(0, 1.2f, 0);
  loose.GetTransform().SetPosition(eye + (trunk - eye) * 0.5f);
  loose.SetActive(true);
  s.AimAtTree();
  s.Frame();
  EXPECT_EQ(s.interactor->Target(), nullptr);
  EXPECT_EQ(s.interactor->WoodTarget(), &piece);

  loose.GetTransform().SetPosition(trunk + (trunk - eye) * 0.5f);
  s.Frame();
  EXPECT_EQ(s.interactor->Target(), s.tree);
  EXPECT_EQ(s.interactor->WoodTarget(), nullptr);
}

TEST(TreeChopTest, DisablingBetweenTheSwingAndItsHitCancelsTheDamage) {
  WoodTestScene s;
  int chops = 0;
  engine::Connection c = TreeCuttable::Chopped().Connect([&](TreeCuttable&) { ++chops; });
  s.AimAtTree();
  s.Frame();
  s.Press(KeyCode::F);  // the swing starts; its hit is 0.24 s away
  s.Run(0.1f);
  s.interactor->SetEnabled(false);
  EXPECT_FALSE(s.chopButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(s.tree->IsTargeted());
  s.Run(0.5f);
  EXPECT_EQ(chops, 0);
  EXPECT_FLOAT_EQ(s.tree->Health(), 100);
  EXPECT_EQ(s.axe->LocalPosition(), Vec3(0.3f, -0.3f, 0.5f));
}

TEST(TreeChopTest, APressInsideTheIntervalIsLostEvenWhenHeldPastIt) {
  // A stack of one: every later press at a piece is a refused pick-up, which starts the interval
  // without a flight, so each accepted press shows in the next action time.
  WoodTestScene s({.pieces = 2, .capacity = 1});
  ASSERT_TRUE(s.FellTree());
  const auto pieces = s.Pieces();
  ASSERT_TRUE(s.PickUp(*pieces[0]));
  s.Run(0.6f);
  ASSERT_EQ(s.carrier->CarriedCount(), 1);
  s.AimAt(pieces[1]->GetTransform().Position());
  s.Frame();
  ASSERT_EQ(s.interactor->WoodTarget(), pieces[1]);
  EXPECT_EQ(s.chopLabel->text, "PICK UP");  // a full stack still offers the piece

  s.Press(KeyCode::F);
  const float next = s.interactor->NextChopTime();
  EXPECT_NEAR(next - engine::Time::Now(), 0.45f - kDt, 1e-4f);
  s.Run(0.1f);
  s.Press(KeyCode::F);
  EXPECT_EQ(s.interactor->NextChopTime(), next);
  engine::InputFeed::SetKey(KeyCode::F, true);  // goes down inside the interval ...
  s.Run(0.6f);                                  // ... and is held past its end: still lost
  EXPECT_EQ(s.interactor->NextChopTime(), next);
  engine::InputFeed::SetKey(KeyCode::F, false);
  s.Frame();
  s.Press(KeyCode::F);
  EXPECT_GT(s.interactor->NextChopTime(), next);
  EXPECT_EQ(s.carrier->CarriedCount(), 1);
  EXPECT_FALSE(pieces[1]->IsClaimed());
}

}  // namespace
