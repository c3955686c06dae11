// Wood in the small world: pieces picked up into the stack, the full toast, the burn test
// against the campfire's capsule, the burn piece by piece into the fire, and the axe views that
// come back only after a burn.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Time.h"
#include "tests/actions/WoodTestScene.h"

namespace {

using namespace woodtest;
using engine::KeyCode;

// Felled tree, every piece picked up and settled in the stack.
void PickUpAll(WoodTestScene& s) {
  // gtest's ASSERT macros need a void function and leave only this helper, so a failure here is
  // recorded while the calling test runs on.
  ASSERT_TRUE(s.FellTree());
  for (WoodPickupPiece* piece : s.Pieces()) {
    ASSERT_TRUE(s.PickUp(*piece)) << piece->GetGameObject().Name();
    // Nothing is offered while a piece flies, so the next pick-up has to wait until this one has
    // settled.
    ASSERT_TRUE(s.RunUntil([&] { return !s.carrier->IsPickupInProgress(); }, 1));
  }
}

TEST(WoodCarryTest, FourPiecesFillTheStackTwoByTwoAndShowTheToast) {
  WoodTestScene s;
  std::vector<int> picked;
  engine::Connection c = s.carrier->PickedUp.Connect([&](int n) { picked.push_back(n); });
  PickUpAll(s);
  EXPECT_EQ(picked, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(s.carrier->IsFull());
  EXPECT_TRUE(s.carrier->IsCarryingOrBusy());
  EXPECT_FALSE(s.axe->GetGameObject().ActiveSelf());  // hidden from the first piece on
  const auto pieces = s.Pieces();
  const int items = WoodTestScene::Layer("Items");
  // Slots fill left then right, and each further pair lies 0.14 m higher: (-0.12, 0), (0.12, 0),
  // (-0.12, 0.14), (0.12, 0.14). The x values are those of the scene's FirstPose and SecondPose.
  for (size_t k = 0; k < pieces.size(); ++k) {
    engine::Transform& xf = pieces[k]->GetTransform();
    EXPECT_EQ(xf.Parent(), s.woodRoot);
    EXPECT_EQ(pieces[k]->GetGameObject().Layer(), items);
    const float x = k % 2 == 0 ? -0.12f : 0.12f;
    const float y = 0.14f * float(k / 2);
    EXPECT_NEAR(xf.LocalPosition().x, x, 1e-5f);
    EXPECT_NEAR(xf.LocalPosition().y, y, 1e-5f);
    EXPECT_NEAR(xf.LocalScale().x, 0.65f, 1e-5f);
    EXPECT_TRUE(pieces[k]->IsClaimed());
    EXPECT_FALSE(pieces[k]->IsOutlined());
  }
  EXPECT_TRUE(s.toast->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.toast->text, "Burn the wood first before picking up more.");
  // Just past the 2.8 s that the toast stays up.
  s.Run(2.9f);
  EXPECT_FALSE(s.toast->GetGameObject().ActiveSelf());
}

// The 264 in the name stands for 2.64 s, or 0.66 s a piece on average. The 32 is 8 warmth for each
// of the four pieces; the scene sets the decay to zero, so nothing else moves the level.
TEST(WoodCarryTest, BurningFourPiecesTakes264SecondsAndAdds32) {
  WoodTestScene s;
  PickUpAll(s);
  const float before = s.warmth->CurrentLevel();
  std::vector<int> burned;
  int started = 0;
  engine::Connection c1 = s.carrier->Burned.Connect([&](int n) { burned.push_back(n); });
  engine::Connection c2 = s.carrier->BurnStarted.Connect([&] { ++started; });

  s.AimAtFire();
  s.Frame();
  ASSERT_TRUE(s.carrier->CampfireInReach());
  EXPECT_TRUE(s.burnButton->GetGameObject().ActiveSelf());
  engine::InputFeed::SetKey(KeyCode::B, true);
  s.Frame();
  engine::InputFeed::SetKey(KeyCode::B, false);
  const float start = engine::Time::Now();
  ASSERT_TRUE(s.carrier->IsBurning());
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(s.burnButton->GetGameObject().ActiveSelf());
  // The last pick-up showed the toast less than 2.8 s ago, so it is the start of the burn that
  // hides it here, not its timer.
  EXPECT_FALSE(s.toast->GetGameObject().ActiveSelf());
  ASSERT_TRUE(s.RunUntil([&] { return !s.carrier->IsBurning(); }, 4));
  // The tolerance allows two frames of rounding for each of the four pieces.
  EXPECT_NEAR(engine::Time::Now() - start, 2.64f, 4 * 2 * kDt);
  // Burned is raised once for the whole stack, with the number of pieces, and not once per piece.
  EXPECT_EQ(burned, std::vector<int>{4});
  EXPECT_NEAR(s.warmth->CurrentLevel() - before, 32, 1e-4f);
  EXPECT_EQ(s.carrier->CarriedCount(), 0);
  EXPECT_TRUE(s.axe->GetGameObject().ActiveSelf());  // back only now
  s.Run(1.1f);
  EXPECT_TRUE(s.Pieces().empty());  // burned pieces are destroyed a second after landing
}

TEST(WoodCarryTest, TheBurnTestSeesOnlyTheCapsuleWhateverStandsBetween) {
  WoodTestScene s({.pieces = 1});
  s.AimAtFire();
  s.Frame();
  EXPECT_FALSE(s.carrier->CampfireInReach());  // nothing carried
  PickUpAll(s);
  // A wall between the player and the fire does not block the throw.
  engine::GameObject& wall = s.world.CreateObject("Wall", false);
  wall.SetLayer(WoodTestScene::Layer("Structures"));
  // Player and fire share the same z, so the wall is thin along x. Centred at y = 0 it reaches up
  // to 2 m, above the 1.6 m eye, so the aimed line really does cross it.
  wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.2f, 4, 4));
  wall.GetTransform().SetPosition(
      (s.player->GetTransform().Position() + s.campfire->GetTransform().Position()) * 0.5f);
  wall.SetActive(true);
  s.AimAtFire();
  s.Frame();
  EXPECT_TRUE(s.carrier->CampfireInReach());
  // Looks level towards -z while the fire lies towards +x. The wood is still carried, so only the
  // aim can take the fire out of reach.
  s.AimAway();
  s.Frame();
  EXPECT_FALSE(s.carrier->CampfireInReach());
  EXPECT_FALSE(s.burnButton->GetGameObject().ActiveSelf());
  // Beyond the ray's reach (5 m) the fire is out of reach.
  s.campfire->GetTransform().SetPosition(Vec3(12, 0, -2.2f));
  // The capsule is a child of the campfire and moves with it. Its near side is now about 11 m
  // away; at its usual place it is about 2.7 m away.
  s.AimAtFire();
  s.Frame();
  EXPECT_FALSE(s.carrier->CampfireInReach());
}

TEST(WoodCarryTest, AFullStackRefusesWithTheToastWhichStays28SecondsAfterItsLastShowing) {
  WoodTestScene s({.pieces = 2, .capacity = 1});
  ASSERT_TRUE(s.FellTree());
  const auto pieces = s.Pieces();
  ASSERT_TRUE(s.PickUp(*pieces[0]));
  s.Run(0.6f);
  ASSERT_TRUE(s.toast->GetGameObject().ActiveSelf());
  s.Run(3);
  ASSERT_FALSE(s.toast->GetGameObject().ActiveSelf());
  // A full stack leaves the piece targetable; the refusal, and the toast explaining it, come only
  // with the attempt.
  EXPECT_TRUE(s.carrier->CanTarget(pieces[1]));
  EXPECT_FALSE(s.carrier->TryPickup(pieces[1]));
  EXPECT_TRUE(s.toast->GetGameObject().ActiveSelf());
  EXPECT_FALSE(pieces[1]->IsClaimed());
  s.Run(2);
  // The repeat comes 2 s into the first showing. Another 2 s later is 4 s after that one, so a
  // toast still visible proves the timer restarted; one more second makes 3 s since the repeat and
  // it is gone.
  EXPECT_FALSE(s.carrier->TryPickup(pieces[1]));  // shown again: stays 2.8 s from now
  s.Run(2);
  EXPECT_TRUE(s.toast->GetGameObject().ActiveSelf());
  s.Run(1);
  EXPECT_FALSE(s.toast->GetGameObject().ActiveSelf());
}

TEST(WoodCarryTest, APickUpIsRefusedInOrderFirstUntargetableThenFullThenUnprepared) {
  WoodTestScene s({.pieces = 2, .capacity = 1});
  ASSERT_TRUE(s.FellTree());
  const auto pieces = s.Pieces();
  ASSERT_TRUE(s.PickUp(*pieces[0]));
  // Long enough for the toast of the first pick-up, which filled the stack, to run out. Any toast
  // seen from here on comes from the calls below.
  s.Run(3.5f);
  ASSERT_FALSE(s.toast->GetGameObject().ActiveSelf());
  // A piece that cannot be taken is refused before the full stack is noticed: no toast.
  pieces[1]->Body()->SetKinematic(true);
  EXPECT_FALSE(s.carrier->TryPickup(pieces[1]));
  EXPECT_FALSE(s.toast->GetGameObject().ActiveSelf());
  EXPECT_FALSE(s.carrier->TryPickup(nullptr));
  pieces[1]->Body()->SetKinematic(false);
  // The same call on the same piece now reaches the check for a full stack, because the kinematic
  // flag no longer stops it earlier.
  EXPECT_FALSE(s.carrier->TryPickup(pieces[1]));
  EXPECT_TRUE(s.toast->GetGameObject().ActiveSelf());
  EXPECT_FALSE(pieces[1]->IsClaimed());

  // Without a slot template nothing can be taken, silently, and the piece stays free.
  WoodTestScene t({.pieces = 1});
  ASSERT_TRUE(t.FellTree());
  // The stack is empty and the piece can be taken, so only the missing template is left to refuse
  // it. The refusal must come before the claim, the outline change and the hiding of the axe.
  t.carrier->secondPose = nullptr;
  WoodPickupPiece* piece = t.Pieces().at(0);
  EXPECT_FALSE(t.carrier->TryPickup(piece));
  EXPECT_FALSE(piece->IsClaimed());
  EXPECT_TRUE(piece->IsOutlined());
  EXPECT_EQ(t.carrier->CarriedCount(), 0);
  EXPECT_FALSE(t.toast->GetGameObject().ActiveSelf());
  EXPECT_TRUE(t.axe->GetGameObject().ActiveSelf());
}

TEST(WoodCarryTest, APieceDestroyedInFlightLeavesTheStackAndIsNotPaidFor) {
  WoodTestScene s({.pieces = 3});
  ASSERT_TRUE(s.FellTree());
  const auto pieces = s.Pieces();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(s.PickUp(*pieces[size_t(i)]));
    ASSERT_TRUE(s.RunUntil([&] { return !s.carrier->IsPickupInProgress(); }, 1));
  }
  ASSERT_TRUE(s.PickUp(*pieces[2]));
  ASSERT_TRUE(s.carrier->IsPickupInProgress());
  // A piece counts as carried from the start of its flight, so its loss has to lower the count
  // again.
  EXPECT_EQ(s.carrier->CarriedCount(), 3);
  s.world.Destroy(pieces[2]->GetGameObject());
  s.Frame();
  EXPECT_EQ(s.carrier->CarriedCount(), 2);
  // The flight must also end without its piece, since a pick-up left in progress would keep later
  // ones from being offered.
  ASSERT_TRUE(s.RunUntil([&] { return !s.carrier->IsPickupInProgress(); }, 1));

  std::vector<int> burned;
  engine::Connection c = s.carrier->Burned.Connect([&](int n) { burned.push_back(n); });
  const float before = s.warmth->CurrentLevel();
  s.AimAtFire();
  s.Frame();
  s.carrier->TryBurn();
  ASSERT_TRUE(s.carrier->IsBurning());
  s.Run(0.3f);  // the top piece is in the air: it goes before it lands
  s.world.Destroy(pieces[1]->GetGameObject());
  ASSERT_TRUE(s.RunUntil([&] { return !s.carrier->IsBurning(); }, 4));
  // Burning starts at the top of the stack, so pieces[1] was the one in flight. Only pieces[0]
  // reaches the fire and pays its 8.
  EXPECT_EQ(burned, std::vector<int>{1});
  EXPECT_NEAR(s.warmth->CurrentLevel() - before, 8, 1e-4f);
}

TEST(WoodCarryTest, NothingIsOfferedWhileAPieceFliesOrWoodBurns) {
  WoodTestScene s({.pieces = 3});
  ASSERT_TRUE(s.FellTree());
  const auto pieces = s.Pieces();
  ASSERT_TRUE(s.PickUp(*pieces[0]));
  ASSERT_TRUE(s.carrier->IsPickupInProgress());
  s.AimAt(pieces[1]->GetTransform().Position());
  // PickUp has used only the two frames of its key press, so the first piece is still in the air
  // when the second is aimed at.
  s.Frame();
  EXPECT_EQ(s.interactor->WoodTarget(), nullptr);
  EXPECT_FALSE(s.carrier->CanTarget(pieces[1]));
  ASSERT_TRUE(s.RunUntil([&] { return !s.carrier->IsPickupInProgress(); }, 1));
  s.AimAtFire();
  s.Frame();
  s.carrier->TryBurn();
  ASSERT_TRUE(s.carrier->IsBurning());
  s.AimAt(pieces[1]->GetTransform().Position());
  s.Frame();
  EXPECT_EQ(s.interactor->WoodTarget(), nullptr);
  EXPECT_FALSE(s.carrier->TryPickup(pieces[1]));
  EXPECT_TRUE(s.RunUntil([&] { return !s.carrier->IsBurning(); }, 2));
  // The view has not moved since the burn, so one frame is enough for the interactor to offer the
  // piece again.
  s.Frame();
  EXPECT_EQ(s.interactor->WoodTarget(), pieces[1]);
}

}  // namespace
