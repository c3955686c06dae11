// The wood road in the shipped gameplay scene, played as a keyboard-and-mouse player would: walk
// to a tree, chop it down with the action key, pick up four of its pieces, walk to the campfire
// and burn them with the burn key; the fire level and its meter rise by 32 (less the decay of
// the burn's own seconds). Then the same road as the headless driver's script.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "actions/CampfireWarmthController.h"
#include "actions/TreeChopInteractor.h"
#include "actions/TreeCuttable.h"
#include "actions/WoodCarryController.h"
#include "actions/WoodPickupPiece.h"
#include "app/headless/HeadlessRun.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using namespace Quillmere::Recovered;
using engine::KeyCode;
using engine::Vec3;
constexpr float kDt = 1.0f / 60;

float Deg(float radians) {
  return radians * 180.0f / float(M_PI);
}
float Flat(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class WoodRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    Frames(10);
    player = world.FindObjectByPath("/Player");
    ASSERT_NE(player, nullptr);
    look = player->GetComponent<engine::FirstPersonLook>();
    interactor = player->GetComponent<TreeChopInteractor>();
    carrier = player->GetComponent<WoodCarryController>();
    camera = world.FindObjectByPath("/Player/Camera")->GetComponent<engine::Camera>();
    fire = world.FindObjectByPath("/World/CampfireSpot/Campfire")
               ->GetComponent<CampfireWarmthController>();
    ASSERT_TRUE(look && interactor && carrier && camera && fire);
  }
  void TearDown() override {
    for (KeyCode k : {KeyCode::W, KeyCode::F, KeyCode::B}) engine::InputFeed::SetKey(k, false);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.StepWith(kDt, kDt);
  }
  template <class Done>
  bool Until(Done done, float seconds) {
    for (int i = 0; i < int(seconds / kDt) && !done(); ++i) Frames(1);
    return done();
  }
  // Turns the body and the head so the centre of the view meets `point`.
  void Look(const Vec3& point) {
    const Vec3 eye = camera->GetTransform().Position();
    const Vec3 d = point - eye;
    look->SetBodyYaw(Deg(std::atan2(d.x, d.z)));
    look->SetPitch(Deg(std::atan2(d.y, std::hypot(d.x, d.z))));
    Frames(2);
  }
  // Walks straight at `point` until it is `stopAt` metres away on the ground.
  bool WalkTo(const Vec3& point, float stopAt) {
    Look(Vec3(point.x, camera->GetTransform().Position().y, point.z));
    engine::InputFeed::SetKey(KeyCode::W, true);
    const bool there =
        Until([&] { return Flat(player->GetTransform().Position(), point) <= stopAt; }, 30);
    engine::InputFeed::SetKey(KeyCode::W, false);
    Frames(20);
    return there;
  }

  engine::World world;
  engine::GameObject* player = nullptr;
  engine::FirstPersonLook* look = nullptr;
  TreeChopInteractor* interactor = nullptr;
  WoodCarryController* carrier = nullptr;
  engine::Camera* camera = nullptr;
  CampfireWarmthController* fire = nullptr;
};

TEST_F(WoodRoad, ChopABroadleafTreeCarryItsFourPiecesAndBurnThemInTheFire) {
  engine::GameObject* treeObject = world.FindObjectByPath("/World/Trees/Tree_14");
  ASSERT_NE(treeObject, nullptr);
  TreeCuttable* tree = treeObject->GetComponent<TreeCuttable>();
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(WalkTo(treeObject->GetTransform().Position(), 2.0f));
  Look(tree->HitPoint().Position());
  ASSERT_EQ(interactor->Target(), tree);
  engine::GameObject* shot = world.FindObjectByPath("/HUD/ShotButton");
  EXPECT_TRUE(shot->ActiveSelf());
  EXPECT_EQ(world.FindObjectByPath("/HUD/ShotButton/Label")->GetComponent<engine::ui::Text>()->text,
            "CHOP");

  int felled = 0;
  engine::Connection c =
      TreeCuttable::Felled().Connect([&](TreeCuttable& t) { felled += &t == tree; });
  engine::InputFeed::SetKey(KeyCode::F, true);
  ASSERT_TRUE(Until([&] { return tree->IsFelled(); }, 3));
  engine::InputFeed::SetKey(KeyCode::F, false);
  ASSERT_TRUE(Until([&] { return tree->PiecesReleased(); }, 4));
  Frames(60);  // the pieces settle on the ground
  EXPECT_EQ(felled, 1);
  EXPECT_FALSE(tree->standing->GetGameObject().ActiveSelf());
  EXPECT_TRUE(tree->stump->ActiveSelf());
  EXPECT_TRUE(tree->fallenLog->ActiveSelf());

  // A broadleaf tree drops four pieces.
  std::vector<WoodPickupPiece*> free;
  for (WoodPickupPiece* p : world.FindObjectsByType<WoodPickupPiece>())
    if (p->CanPickup()) free.push_back(p);
  ASSERT_EQ(free.size(), 4u);
  auto pickUp = [&](WoodPickupPiece* piece) {
    const int before = carrier->CarriedCount();
    if (Flat(player->GetTransform().Position(), piece->GetTransform().Position()) > 2.5f)
      WalkTo(piece->GetTransform().Position(), 1.6f);
    Look(piece->GetTransform().Position());
    EXPECT_EQ(interactor->WoodTarget(), piece) << piece->GetGameObject().Name();
    EXPECT_EQ(
        world.FindObjectByPath("/HUD/ShotButton/Label")->GetComponent<engine::ui::Text>()->text,
        "PICK UP");
    Until([&] { return engine::Time::Now() >= interactor->NextChopTime(); }, 1);
    engine::InputFeed::SetKey(KeyCode::F, true);
    Frames(1);
    engine::InputFeed::SetKey(KeyCode::F, false);
    Until([&] { return !carrier->IsPickupInProgress(); }, 1);
    Frames(2);
    return carrier->CarriedCount() == before + 1;
  };
  for (WoodPickupPiece* piece : free) ASSERT_TRUE(pickUp(piece));
  EXPECT_TRUE(carrier->IsFull());
  EXPECT_FALSE(world.FindObjectByPath("/Player/Camera/VM_Axe")->ActiveSelf());
  EXPECT_TRUE(world.FindObjectByPath("/HUD/SafeArea/WoodFullToast")->ActiveSelf());

  // To the campfire, aim at it and burn with the burn key.
  const Vec3 campfire = fire->GetTransform().Position();
  ASSERT_TRUE(WalkTo(campfire, 2.6f));
  Look(campfire + Vec3(0, 0.4f, 0));
  ASSERT_TRUE(carrier->CampfireInReach());
  EXPECT_TRUE(world.FindObjectByPath("/HUD/BurnButton")->ActiveSelf());
  int burned = 0;
  engine::Connection b = carrier->Burned.Connect([&](int n) { burned += n; });
  const float level = fire->CurrentLevel();
  const int percent = fire->DisplayedPercent();
  const float start = engine::Time::Now();
  engine::InputFeed::SetKey(KeyCode::B, true);
  Frames(1);
  engine::InputFeed::SetKey(KeyCode::B, false);
  ASSERT_TRUE(carrier->IsBurning());
  ASSERT_TRUE(Until([&] { return !carrier->IsBurning(); }, 4));
  const float seconds = engine::Time::Now() - start;
  EXPECT_NEAR(seconds, 2.64f, 0.15f);
  EXPECT_EQ(burned, 4);
  const float decay = 0.2f * seconds;  // the fire keeps sinking while the wood flies
  EXPECT_NEAR(fire->CurrentLevel() - level, 32 - decay, 0.05f);
  EXPECT_NEAR(fire->DisplayedPercent() - percent, 32, 1);
  EXPECT_EQ(carrier->CarriedCount(), 0);
  EXPECT_TRUE(world.FindObjectByPath("/Player/Camera/VM_Axe")->ActiveSelf());
}

}  // namespace
