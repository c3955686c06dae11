// Pup handling in the chickens' small world: what blocks a pick-up, the pick-up's effects and
// their order against the other interactors, the gates, the set-down point and the name tag,
// and the twist removal that keeps a carried pup's tilt.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/scenefx/Outline.h"
#include "tests/actions/PupHandlingTestScene.h"

namespace {

using namespace puptest;
using engine::KeyCode;
namespace math = engine::math;

// Each case first proves that the pup is targeted and its button shown, so the null target later
// comes from the block and not from a poor aim.
TEST(PupCarryTest, WoodBurningMeatAndTheHuntSwingBlockEveryPickUp) {
  enum class Block { Burning, WoodFlight, Meat, HuntSwing };
  for (Block block : {Block::Burning, Block::WoodFlight, Block::Meat, Block::HuntSwing}) {
    SCOPED_TRACE(int(block));
    PupHandlingTestScene t;
    ASSERT_EQ(t.pups->Target(), t.pup);
    ASSERT_TRUE(t.Shown(t.pickButton));
    ChickenRuntimeActor& chicken = *t.s.chickens[0];
    switch (block) {
      case Block::Burning:
        // Written straight into the component's field, which puts the wood carrier in this state
        // without playing a real fire or flight.
        ASSERT_TRUE(t.Write(*t.wood, "burning", "true"));
        break;
      case Block::WoodFlight:
        ASSERT_TRUE(t.Write(*t.wood, "pickupInProgress", "true"));
        break;
      case Block::Meat:
        ASSERT_TRUE(t.s.HuntAndWait(chicken));
        ASSERT_TRUE(t.s.PickUpMeat(chicken));
        break;
      // Stops in mid-swing on purpose: the frames stepped below must still fall inside the swing.
      case Block::HuntSwing:
        t.s.AimAt(chicken);
        t.s.Frame();
        t.s.Press();
        ASSERT_TRUE(t.s.hunter->IsBusy());
        break;
    }
    // The hunting cases turned the view to the chicken or its meat, so it has to come back to the
    // pup before the target means anything.
    t.s.AimAt(t.pup->GetTransform().Position() + Vec3(0, 0.15f, 0));
    t.s.Frame();
    EXPECT_EQ(t.pups->Target(), nullptr);
    EXPECT_FALSE(t.Shown(t.pickButton));
    // Both ways in are tried, the key and the direct call, and neither may pick the pup up.
    engine::InputFeed::SetKey(KeyCode::E, true);
    t.s.Frame();
    engine::InputFeed::SetKey(KeyCode::E, false);
    t.pups->TryPickUp();
    EXPECT_FALSE(t.pups->IsCarryingPup());
  }
}

TEST(PupCarryTest, OnlyTheRayTargetsASpawnedPupThatIsNotInHand) {
  PupHandlingTestScene t;
  ASSERT_EQ(t.pups->Target(), t.pup);
  // A wall between the player and the pup hides it.
  engine::GameObject& wall = t.s.fam.world.CreateObject("Wall");
  // Halfway between the player at z = -3 and the pup at the origin. The view line falls from 1.6
  // to 0.15, so it crosses z = -1.5 at about 0.88, well inside the wall, which reaches up to 1.5.
  wall.GetTransform().SetPosition(Vec3(0, 0.5f, -1.5f));
  wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(2, 2, 0.2f));
  t.s.Frame();
  t.s.Frame();
  EXPECT_EQ(t.pups->Target(), nullptr);
  EXPECT_TRUE(t.s.tree->Enabled());  // given back once nothing is targeted
  t.s.fam.world.Destroy(wall);
  t.s.Frame();
  t.s.Frame();
  ASSERT_EQ(t.pups->Target(), t.pup);
  EXPECT_FALSE(t.s.tree->Enabled());  // held off while a pup is targeted
  // The view stays on the pup, so it is the despawn that has to clear the target.
  t.pup->OnDespawned();
  t.s.Frame();
  EXPECT_EQ(t.pups->Target(), nullptr);
}

TEST(PupCarryTest, PickingUpGlidesThePupIntoTheHandAndHoldsTheOtherInteractorsOff) {
  // A chicken in the assist cone: the chicken interactor has switched the tree interactor off
  // itself; the carry still keeps it off until the drop.
  PupHandlingTestScene t;
  ChickenRuntimeActor& chicken = *t.s.chickens[0];
  // Beside the view line to the pup. The agent is warped to the same point as the transform, so
  // the two agree on where the chicken stands.
  chicken.GetTransform().SetPosition(Vec3(0.6f, 0, -1.2f));
  if (engine::NavMeshAgent* a = chicken.GetGameObject().GetComponent<engine::NavMeshAgent>())
    a->Warp(Vec3(0.6f, 0, -1.2f));
  t.s.Frame();
  ASSERT_EQ(t.pups->Target(), t.pup);
  engine::Outline* outline = t.pup->PoseRoot()->GetGameObject().GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->Enabled());
  EXPECT_EQ(outline->mode, engine::OutlineMode::OutlineVisible);
  EXPECT_FLOAT_EQ(outline->width, 5);

  std::vector<PupInteractionStep> steps;
  // Declared after `steps`, so it is destroyed first and the list outlives the connection that
  // writes to it.
  engine::Connection c =
      t.pups->StepCompleted.Connect([&](PupInteractionStep s) { steps.push_back(s); });
  const Vec3 before = t.pup->GetTransform().Position();
  t.Press(KeyCode::E);
  ASSERT_TRUE(t.pups->IsCarryingPup());
  EXPECT_EQ(steps, std::vector<PupInteractionStep>{PupInteractionStep::PickedUp});
  EXPECT_EQ(t.pup->State(), PupState::Held);
  EXPECT_EQ(t.pup->GetTransform().Parent(), t.hold);
  // It travels from where it was.
  EXPECT_GT(glm::length(t.pup->GetTransform().LocalPosition()), 0.5f);
  // The hold socket is about 2.6 away from the parked pup, so having moved less than 2.5 shows
  // that the pup has not jumped straight to the hand.
  EXPECT_LT(glm::length(t.pup->GetTransform().Position() - before), 2.5f);
  EXPECT_FALSE(outline->Enabled());
  EXPECT_FALSE(t.s.axe->GetGameObject().ActiveSelf());
  EXPECT_FALSE(t.s.hunter->Enabled());
  EXPECT_FALSE(t.s.tree->Enabled());
  EXPECT_FALSE(t.Shown(t.pickButton));
  EXPECT_TRUE(t.Shown(t.inspectButton));
  EXPECT_TRUE(t.Shown(t.dropButton));
  // Long enough for the glide to end: the pup then sits exactly on the socket, at 0.45 of its own
  // base scale.
  t.s.Run(0.5f);
  EXPECT_NEAR(glm::length(t.pup->GetTransform().LocalPosition()), 0, 1e-4f);
  EXPECT_NEAR(t.pup->GetTransform().LocalScale().x, 0.45f * t.pup->BaseScale().x, 1e-4f);
  EXPECT_FALSE(t.s.tree->Enabled());

  t.Press(KeyCode::G);
  EXPECT_EQ(steps.back(), PupInteractionStep::Dropped);
  EXPECT_TRUE(t.s.axe->GetGameObject().ActiveSelf());
  EXPECT_TRUE(t.s.hunter->Enabled());
}

TEST(PupCarryTest, GatesHideTheirButtonsAndKeysButADirectDropStillDrops) {
  PupHandlingTestScene t;
  t.pups->SetAllowInspect(false);
  t.pups->SetAllowDrop(false);
  t.PickUp();
  EXPECT_FALSE(t.Shown(t.inspectButton));
  EXPECT_FALSE(t.Shown(t.dropButton));
  t.Press(KeyCode::I);
  EXPECT_FALSE(t.pups->IsInspecting());
  // The inspect gate refuses the direct call as well as the key. Dropping differs: DropPup below
  // works while its gate is still shut.
  t.pups->BeginInspect();
  EXPECT_FALSE(t.pups->IsInspecting());
  t.Press(KeyCode::G);
  EXPECT_TRUE(t.pups->IsCarryingPup());
  t.pups->SetAllowInspect(true);
  t.s.Frame();
  EXPECT_TRUE(t.Shown(t.inspectButton));

  const engine::Transform& body = t.s.player->GetTransform();
  // Taken before the drop. The body only turns about the vertical, so this is a level 1.5 ahead:
  // from (0, 0, -3) facing +z it is (0, 0, -1.5). The check below compares x and z and leaves
  // height out.
  const Vec3 ahead = body.Position() + body.Forward() * 1.5f;
  t.pups->DropPup();
  EXPECT_FALSE(t.pups->IsCarryingPup());
  const Vec3 at = t.pup->GetTransform().Position();
  EXPECT_NEAR(std::hypot(at.x - ahead.x, at.z - ahead.z), 0, 0.05f);
  EXPECT_EQ(t.pup->State(), PupState::Recover);
  // Which of the two is on depends on what is in view, since the chicken interactor can switch the
  // tree interactor off itself.
  EXPECT_TRUE(t.s.tree->Enabled() || t.s.hunter->Enabled());
}

TEST(PupCarryTest, TheNameTagShowsFullyThenFadesOverItsLast035Seconds) {
  PupHandlingTestScene t;
  t.pup->SetName("Biscuit");
  t.PickUp();
  t.pups->DropPup();
  ASSERT_TRUE(t.tag->GetGameObject().ActiveSelf());
  EXPECT_EQ(t.tag->text, "Pup: Biscuit");

  // The three waits add up to 1.8, 2.0 and 2.3 s after the drop: full, partly faded, gone. With an
  // even fade, a tag lasting 2.2 s would begin to fade at 1.85 s and stand at 0.2 / 0.35, about
  // 0.57, at 2.0 s.
  t.s.Run(1.8f);
  EXPECT_TRUE(t.tag->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(t.tag->color.a, 1);
  t.s.Run(0.2f);
  EXPECT_GT(t.tag->color.a, 0.2f);
  EXPECT_LT(t.tag->color.a, 0.8f);
  t.s.Run(0.3f);
  EXPECT_FALSE(t.tag->GetGameObject().ActiveSelf());

  // Picking the same pup up again takes the tag away at once.
  t.Park(*t.pup, Vec3(0, 0, 0));
  t.pups->TryPickUp();
  ASSERT_TRUE(t.pups->IsCarryingPup());
  t.pups->DropPup();
  ASSERT_TRUE(t.tag->GetGameObject().ActiveSelf());
  // Parking costs a single frame, so the tag is still far from its fade when the pup is taken
  // again, and only the pick-up can hide it.
  t.Park(*t.pup, Vec3(0, 0, 0));
  t.pups->TryPickUp();
  t.s.Frame();
  EXPECT_FALSE(t.tag->GetGameObject().ActiveSelf());
}

TEST(PupCarryTest, LosingThePupOrTheComponentFreesTheHandsWithoutAStep) {
  for (bool disable : {true, false}) {
    SCOPED_TRACE(disable);
    PupHandlingTestScene t;
    t.PickUp();
    int steps = 0;
    // Connected after the pick-up, so PickedUp is not counted and the total must stay 0.
    engine::Connection c = t.pups->StepCompleted.Connect([&](PupInteractionStep) { ++steps; });
    const engine::Transform& body = t.s.player->GetTransform();
    const Vec3 ahead = body.Position() + body.Forward() * 1.5f;
    if (disable)
      t.pups->SetEnabled(false);
    else
      t.pup->GetGameObject().SetActive(false);
    t.s.Frame();
    EXPECT_FALSE(t.pups->IsCarryingPup());
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(t.s.axe->GetGameObject().ActiveSelf());
    EXPECT_TRUE(t.s.hunter->Enabled());
    EXPECT_FALSE(t.tag->GetGameObject().ActiveSelf());
    // Only a disabled component has to set the pup down ahead of the player; a pup whose object
    // was switched off has no place to check.
    if (disable) {
      const Vec3 at = t.pup->GetTransform().Position();
      EXPECT_NEAR(std::hypot(at.x - ahead.x, at.z - ahead.z), 0, 0.05f);
    }
  }
}

TEST(PupCarryTest, TheTwistIsRemovedAndTheTiltKept) {
  // A tilt about any level axis, after a turn about the vertical.
  struct Case {
    // All in degrees. `axisYaw` turns the level tilt axis: 0 is +x and 90 is +z.
    float tilt, axisYaw, yaw;
  };
  // The first case has no tilt, so nothing may remain of its turn; the last has no turn, so it
  // must come back as it was.
  for (const Case c : {Case{0, 0, 70}, Case{30, 0, 50}, Case{-20, 90, -120}, Case{15, 40, 0}}) {
    SCOPED_TRACE(c.yaw);
    const Vec3 axis(std::cos(c.axisYaw * math::Deg2Rad), 0, std::sin(c.axisYaw * math::Deg2Rad));
    const engine::Quat tilt = math::AngleAxis(c.tilt, axis);
    // The right-hand factor acts first: the pup turns about the vertical and is then tilted. For
    // {30, 0, 50} the 50 degree turn must go and the 30 degrees about x must stay.
    const engine::Quat q = tilt * math::AngleAxis(c.yaw, engine::Vec3Up);
    const engine::Quat r = PupInspectInteractor::WithoutYaw(q);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(r, tilt)), 1, 1e-5f);
  }
  // A half turn about a level axis has no twist to take: unchanged.
  const engine::Quat flip(0, 1, 0, 0);
  // With w and y both zero, the part that holds the turn about the vertical has no length and
  // could not be normalized.
  EXPECT_EQ(PupInspectInteractor::WithoutYaw(flip), flip);
}

}  // namespace
