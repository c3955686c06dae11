// The world guide's wood flow on a small chopping world: the tree to chop, the falling tree
// until its pieces are out, the nearest piece, the next piece until the pickup goal is carried,
// then the campfire; pieces never swing the camera, and a felled tree without wood to give is
// no target.

#include <gtest/gtest.h>

#include "tests/actions/WoodTestScene.h"
#include "tutorial/TutorialWorldGuide.h"

namespace woodtest {
namespace {

using Orvanta::Tutorial::GuidedCameraLook;
using Orvanta::Tutorial::TutorialWorldGuide;

class WoodFlow : public ::testing::Test {
 protected:
  explicit WoodFlow(WoodOptions options = {}) : wood(options) {}
  void SetUp() override {
    engine::GameObject& go = wood.world.CreateObject("Guide", false);
    guide = &go.AddComponent<TutorialWorldGuide>();
    guide->player = &wood.player->GetTransform();
    guide->trees.emplace_back(wood.tree);
    guide->woodCarry = wood.carrier;
    guide->campfire = &wood.campfire->GetTransform();
    go.SetActive(true);
    wood.Frame();
  }
  engine::Transform* Target() const { return guide->Target(); }
  WoodPickupPiece* TargetPiece() const {
    return Target() ? Target()->GetGameObject().GetComponent<WoodPickupPiece>() : nullptr;
  }
  // Chops until the fall begins (the pieces still to come).
  void StartFall() {
    wood.AimAtTree();
    engine::InputFeed::SetKey(engine::KeyCode::F, true);
    ASSERT_TRUE(wood.RunUntil([&] { return wood.tree->IsFelled(); }, 5));
    engine::InputFeed::SetKey(engine::KeyCode::F, false);
  }

  WoodTestScene wood;
  TutorialWorldGuide* guide = nullptr;
};

TEST_F(WoodFlow, LeadsFromTheTreeToItsPiecesAndToTheFireOnceTheGoalIsCarried) {
  EXPECT_TRUE(guide->FollowsWoodFlow());
  EXPECT_EQ(Target(), &wood.tree->GetTransform()) << "the first frame picks the tree";
  guide->FollowWoodFlow(wood.tree, 2, true);
  EXPECT_TRUE(guide->PointerOnly());

  StartFall();
  wood.Run(0.3f);
  ASSERT_FALSE(wood.tree->PiecesReleased());
  EXPECT_EQ(Target(), &wood.tree->GetTransform()) << "keeps pointing at the falling tree";

  ASSERT_TRUE(wood.RunUntil([&] { return wood.tree->PiecesReleased(); }, 5));
  wood.Run(0.3f);
  WoodPickupPiece* first = TargetPiece();
  ASSERT_NE(first, nullptr);
  wood.Run(0.5f);
  EXPECT_EQ(TargetPiece(), first) << "a piece that can still be picked up stays the target";

  ASSERT_TRUE(wood.PickUp(*first));
  wood.Run(0.6f);
  ASSERT_EQ(wood.carrier->CarriedCount(), 1);
  WoodPickupPiece* second = TargetPiece();
  ASSERT_NE(second, nullptr) << "one carried, the goal is two";
  EXPECT_NE(second, first);
  const engine::Vec3 at = wood.player->GetTransform().Position();
  for (WoodPickupPiece* piece : wood.Pieces()) {
    if (!piece->CanPickup()) continue;
    EXPECT_LE(glm::distance(second->GetTransform().Position(), at),
              glm::distance(piece->GetTransform().Position(), at) + 1e-4f)
        << "the nearest piece";
  }
  ASSERT_TRUE(wood.PickUp(*second));
  wood.Run(0.6f);
  ASSERT_EQ(wood.carrier->CarriedCount(), 2);
  EXPECT_EQ(Target(), &wood.campfire->GetTransform());

  // Without a goal, carried wood shows nothing.
  guide->FollowWoodFlow(nullptr, 0, false);
  EXPECT_EQ(Target(), nullptr);

  // Burning: the fire, until the burned pieces are gone; a gone piece is never pointed at.
  guide->FollowWoodFlow(nullptr, 2, false);
  wood.AimAtFire();
  wood.Frame();
  wood.Press(engine::KeyCode::B);
  ASSERT_TRUE(wood.carrier->IsBurning());
  wood.Run(0.3f);
  EXPECT_EQ(Target(), &wood.campfire->GetTransform());
  ASSERT_TRUE(wood.RunUntil([&] { return !wood.carrier->IsBurning(); }, 6));
  wood.Run(0.3f);
  ASSERT_NE(TargetPiece(), nullptr) << "two pieces still lie by the stump";
  EXPECT_TRUE(TargetPiece()->CanPickup());
}

TEST_F(WoodFlow, APieceNeverStartsTheGuidedLookButTheTreeAndTheFireDo) {
  GuidedCameraLook& look = wood.player->AddComponent<GuidedCameraLook>();
  guide->playerLook = &look;
  guide->Hide();
  guide->FollowWoodFlow(nullptr, 1, false);
  EXPECT_EQ(Target(), &wood.tree->GetTransform());
  EXPECT_TRUE(look.IsGuiding());
  look.StopGuidedLook();
  ASSERT_NO_FATAL_FAILURE(StartFall());
  ASSERT_TRUE(wood.RunUntil([&] { return TargetPiece() != nullptr; }, 6));
  EXPECT_FALSE(look.IsGuiding()) << "walking up to wood does not swing the camera";
  ASSERT_TRUE(wood.PickUp(*TargetPiece()));
  wood.Run(0.6f);
  EXPECT_EQ(Target(), &wood.campfire->GetTransform());
  EXPECT_TRUE(look.IsGuiding());
}

class WoodFlowWithoutPieces : public WoodFlow {
 protected:
  WoodFlowWithoutPieces() : WoodFlow(WoodOptions{.pieces = 0}) {}
};

TEST_F(WoodFlowWithoutPieces, AFelledTreeWithNoWoodToGiveIsNoLongerATarget) {
  // Without its pieces the tree never reports them released once it has fallen.
  engine::GameObject* pieces = wood.tree->GetTransform().FindChild("Pieces")
                                   ? &wood.tree->GetTransform().FindChild("Pieces")->GetGameObject()
                                   : nullptr;
  ASSERT_NE(pieces, nullptr);
  wood.world.DestroyImmediate(*pieces);
  EXPECT_EQ(Target(), &wood.tree->GetTransform());
  StartFall();
  wood.Run(3);
  EXPECT_FALSE(wood.tree->PiecesReleased());
  EXPECT_EQ(Target(), nullptr) << "no other tree to chop, and nothing to pick up";
}

}  // namespace
}  // namespace woodtest
