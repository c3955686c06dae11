// Hunting and feeding in the family's small world: what the interactor aims at (the ray's first
// hit, then the assist cones), the hunt swing and its blow, the meat's flight into the hand,
// two servings with their labels and signals, the respawn, the tree interactor switched off and
// given back, and what a switch-off in the middle of an action leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameplayVfxDirector.h"
#include "family/MeatCarrierRef.h"
#include "platform/tween/Tweens.h"
#include "tests/actions/ChickenTestScene.h"

namespace {

using namespace chickentest;

TEST(ChickenHuntTest, TheHuntSwingLandsItsBlowAt026AndTheMeatFliesToTheHand) {
  ChickenTestScene s;
  ChickenRuntimeActor& chicken = *s.chickens[0];
  std::vector<float> hunted;
  int picked = 0;
  engine::Connection c1 = s.hunter->Hunted.Connect([&](ChickenRuntimeActor& c) {
    EXPECT_EQ(&c, &chicken);
    hunted.push_back(engine::Time::Now());
  });
  engine::Connection c2 = s.hunter->MeatPickedUp.Connect([&] { ++picked; });
  s.AimAt(chicken);
  s.Frame();
  ASSERT_EQ(s.hunter->TargetChicken(), &chicken);
  EXPECT_TRUE(s.ButtonShown());
  EXPECT_EQ(s.label->text, "Hunt");
  EXPECT_FALSE(s.tree->Enabled());  // a huntable chicken keeps the axe for the hunt

  s.Press();
  const float start = engine::Time::Now();
  EXPECT_TRUE(s.hunter->IsBusy());
  s.Frame();
  EXPECT_FALSE(s.ButtonShown());  // nothing is offered while the swing runs
  ASSERT_TRUE(s.RunUntil([&] { return !s.hunter->IsBusy(); }, 1));
  EXPECT_NEAR(engine::Time::Now() - start, 0.46f, 2 * kDt);
  ASSERT_EQ(hunted.size(), 1u);
  EXPECT_NEAR(hunted[0] - start, 0.26f, 2 * kDt);
  EXPECT_FALSE(chicken.CanHunt());
  EXPECT_TRUE(chicken.CanPickUp());
  EXPECT_EQ(s.axe->LocalPosition(), Vec3(0.3f, -0.3f, 0.5f));

  ASSERT_TRUE(s.PickUpMeat(chicken));
  EXPECT_EQ(picked, 1);
  engine::Transform& meat = *chicken.Meat();
  EXPECT_EQ(meat.Parent(), s.hold);
  EXPECT_NEAR(glm::length(meat.LocalPosition() - Vec3(0.24f, -0.21f, 0.55f)), 0, 1e-5f);
  EXPECT_NEAR(meat.LocalScale().x, 0.45f, 1e-5f);
  EXPECT_TRUE(chicken.IsCarried());
  EXPECT_EQ(ChickenHuntInteractor::MeatCarrier(), s.hunter);
  EXPECT_EQ(MeatCarrierRef::Get(), s.hunter);
  EXPECT_FALSE(s.axe->GetGameObject().ActiveSelf());
  EXPECT_FALSE(s.tree->Enabled());
  EXPECT_EQ(s.hunter->ServingsLeft(), 2);
}

TEST(ChickenHuntTest, TwoServingsFeedTwoPupsThenTheMeatIsGoneAndTheChickenReturns) {
  ChickenTestScene s;
  ChickenRuntimeActor& chicken = *s.chickens[0];
  ASSERT_TRUE(s.HuntAndWait(chicken));
  ASSERT_TRUE(s.PickUpMeat(chicken));
  std::vector<std::pair<PupRuntimeActor*, int>> fed;
  engine::Connection c = s.hunter->PupFed.Connect([&](PupRuntimeActor& p, int left) {
    fed.push_back({&p, left});
  });
  const auto& active = s.fam.pool->Active();
  ASSERT_GE(active.size(), 2u);
  PupRuntimeActor* first = active[0].Get();
  PupRuntimeActor* second = active[1].Get();
  const Vec3 eye = s.camera->GetTransform().Position();
  for (PupRuntimeActor* pup : {first, second}) pup->SetFed(false);

  auto feed = [&](PupRuntimeActor* pup, const char* label) {
    pup->GetTransform().SetPosition(Vec3(eye.x, 0, eye.z + 1.5f));
    s.AimAt(pup->GetTransform().Position() + Vec3(0, 0.2f, 0));
    s.Frame();
    EXPECT_EQ(s.hunter->TargetPup(), pup);
    EXPECT_EQ(s.label->text, label);
    s.Run(0.35f);
    s.Press();
    EXPECT_TRUE(pup->Fed());
    pup->GetTransform().SetPosition(Vec3(eye.x + 20, 0, eye.z));  // out of the way
  };
  feed(first, "Feed (2)");
  EXPECT_EQ(s.hunter->ServingsLeft(), 1);
  EXPECT_TRUE(s.hunter->IsCarryingMeat());
  feed(second, "Feed (1)");
  ASSERT_EQ(fed.size(), 2u);
  EXPECT_EQ(fed[0], std::make_pair(first, 1));
  EXPECT_EQ(fed[1], std::make_pair(second, 0));
  EXPECT_FALSE(s.hunter->IsCarryingMeat());
  EXPECT_EQ(ChickenHuntInteractor::MeatCarrier(), nullptr);
  EXPECT_TRUE(s.axe->GetGameObject().ActiveSelf());
  EXPECT_FALSE(chicken.Meat()->GetGameObject().ActiveSelf());
  EXPECT_EQ(chicken.Meat()->Parent(), &chicken.GetTransform());
  s.Frame();
  EXPECT_TRUE(s.tree->Enabled());  // given back

  s.Run(11.8f);
  EXPECT_FALSE(chicken.IsAlive());
  ASSERT_TRUE(s.RunUntil([&] { return chicken.IsAlive(); }, 0.5f));
  EXPECT_TRUE(chicken.CanHunt());
  EXPECT_LT(std::hypot(chicken.GetTransform().Position().x, chicken.GetTransform().Position().z),
            0.5f);
}

TEST(ChickenHuntTest, TheRaysFirstHitDecidesAndTheAssistConeStillFindsAChicken) {
  ChickenTestScene s;
  ChickenRuntimeActor& chicken = *s.chickens[0];
  // A wall between the player and the chicken.
  engine::GameObject& wall = s.fam.world.CreateObject("Wall", false);
  wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(3, 3, 0.2f));
  wall.GetTransform().SetPosition(Vec3(0, 1, -1.5f));
  wall.SetActive(true);
  s.AimAt(chicken);
  s.Frame();
  // 3 m away: beyond the assist's 2.8 m, and the wall hides it from the ray.
  EXPECT_EQ(s.hunter->TargetChicken(), nullptr);
  EXPECT_FALSE(s.ButtonShown());
  EXPECT_TRUE(s.tree->Enabled());
  // At 2.5 m, 30 degrees off the view, the cone takes it through the wall.
  s.player->GetTransform().SetPosition(Vec3(0, 0, -2.5f));
  s.AimAt(Vec3(std::tan(0.5236f) * 2.5f, 1.6f, 0));
  s.Frame();
  EXPECT_EQ(s.hunter->TargetChicken(), &chicken);

  // The cone rule: distance, angle, and the 0.4 m that counts whatever the angle.
  struct Case {
    Vec3 chickenAt;
    bool taken;
  };
  s.fam.world.Destroy(wall);
  s.player->GetTransform().SetPosition(Vec3(0, 0, 0));
  s.AimAt(Vec3(0, 1.6f, 10));  // looking along +z, level
  const std::vector<Case> cases = {
      {Vec3(0, 0, 2.7f), true},     {Vec3(0, 0, 2.9f), false}, {Vec3(1.2f, 0, 2.0f), true},
      {Vec3(1.0f, 0, 0.0f), false}, {Vec3(0, 0, -0.3f), true}, {Vec3(-2.0f, 0, 1.0f), false},
  };
  for (const Case& c : cases) {
    chicken.GetTransform().SetPosition(c.chickenAt);
    s.Frame();
    chicken.GetTransform().SetPosition(c.chickenAt);  // the agent may have stepped
    s.Frame();
    EXPECT_EQ(s.hunter->TargetChicken() == &chicken, c.taken)
        << c.chickenAt.x << ", " << c.chickenAt.z;
  }
}

TEST(ChickenHuntTest, OfTwoEquallyNearChickensTheLaterOneIsTaken) {
  ChickenTestScene s({.chickens = 2});
  for (ChickenRuntimeActor* c : s.chickens)
    if (auto* a = c->agent.Get()) a->SetEnabled(false);
  s.player->GetTransform().SetPosition(Vec3(0, 0, 0));
  s.chickens[0]->GetTransform().SetPosition(Vec3(-0.8f, 0, 2));
  s.chickens[1]->GetTransform().SetPosition(Vec3(0.8f, 0, 2));
  s.AimAt(Vec3(0, 0.1f, 2));  // between them: the ray meets neither
  s.Frame();
  EXPECT_EQ(s.hunter->TargetChicken(), ChickenRuntimeActor::All().back());
}

TEST(ChickenHuntTest, TwoPressesWithin03SecondsStartOneActionAndAMissPausesToo) {
  ChickenTestScene s;
  ChickenRuntimeActor& chicken = *s.chickens[0];
  int hunted = 0;
  engine::Connection c = s.hunter->Hunted.Connect([&](ChickenRuntimeActor&) { ++hunted; });
  s.AimAt(Vec3(0, 1.6f, -10));  // at nothing
  s.Frame();
  s.hunter->TryAction();
  const float paused = s.hunter->NextActionTime();
  EXPECT_NEAR(paused - engine::Time::Now(), 0.3f, 1e-4f);
  s.AimAt(chicken);
  s.Frame();
  s.hunter->TryAction();  // inside the pause: nothing
  EXPECT_FALSE(s.hunter->IsBusy());
  s.Run(0.3f);
  s.hunter->TryAction();
  EXPECT_TRUE(s.hunter->IsBusy());
  s.Frame();
  s.hunter->TryAction();  // during the swing: nothing
  s.Run(0.6f);
  EXPECT_EQ(hunted, 1);
}

TEST(ChickenHuntTest, NoChickenIsOfferedWithWoodInHand) {
  ChickenTestScene s;
  WoodCarryController& wood = s.player->AddComponent<WoodCarryController>();
  s.hunter->woodCarry = &wood;
  engine::GameObject& piece = s.fam.world.CreateObject("Piece");
  piece.AddComponent<engine::BoxCollider>();
  piece.AddComponent<engine::Rigidbody>();
  WoodPickupPiece& p = piece.AddComponent<WoodPickupPiece>();
  engine::GameObject& root = s.fam.world.CreateObject("Stack");
  root.GetTransform().SetParent(&s.camera->GetTransform(), false);
  wood.woodRoot = &root.GetTransform();
  wood.firstPose = &root.GetTransform();
  wood.secondPose = &root.GetTransform();
  s.Frame();
  ASSERT_TRUE(wood.TryPickup(&p));
  s.AimAt(*s.chickens[0]);
  s.Frame();
  EXPECT_EQ(s.hunter->TargetChicken(), nullptr);
  EXPECT_FALSE(s.ButtonShown());
}

TEST(ChickenHuntTest, TheTreeInteractorIsGivenBackOnlyByItsOwner) {
  ChickenTestScene s;
  s.AimAt(*s.chickens[0]);
  s.Frame();
  ASSERT_FALSE(s.tree->Enabled());
  s.AimAt(Vec3(0, 1.6f, -20));
  s.Frame();
  EXPECT_TRUE(s.tree->Enabled());
  // Switched off by someone else: the chicken interactor leaves it off.
  s.tree->SetEnabled(false);
  s.AimAt(*s.chickens[0]);
  s.Frame();
  s.AimAt(Vec3(0, 1.6f, -20));
  s.Frame();
  EXPECT_FALSE(s.tree->Enabled());
}

TEST(ChickenHuntTest, SwitchedOffMidSwingOrMidFlightNothingIsLost) {
  ChickenTestScene s;
  ChickenRuntimeActor& chicken = *s.chickens[0];
  const Vec3 rest = s.axe->LocalPosition();
  s.AimAt(chicken);
  s.Frame();
  s.Press();
  s.Run(0.15f);
  s.hunter->SetEnabled(false);
  EXPECT_FALSE(s.hunter->IsBusy());
  EXPECT_EQ(s.axe->LocalPosition(), rest);  // not left mid-swing
  EXPECT_TRUE(chicken.CanHunt());           // the blow never landed
  s.hunter->SetEnabled(true);

  // The axe's tweens killed from outside mid-swing (the tree interactor does this when it is
  // switched off): the hunt does not jam.
  s.Run(0.35f);
  s.AimAt(chicken);
  s.Frame();
  s.Press();
  s.Frame();
  engine::tween::KillTarget(*s.axe);
  ASSERT_TRUE(s.RunUntil([&] { return !s.hunter->IsBusy(); }, 1));
  s.Run(0.5f);
  ASSERT_TRUE(chicken.CanPickUp());

  // Switched off during the meat's flight: the meat goes back and the chicken comes back.
  s.Run(0.5f);
  s.AimAt(chicken.Meat()->Position());
  s.Frame();
  s.Press();
  ASSERT_TRUE(s.hunter->IsBusy());
  s.Run(0.2f);
  s.hunter->SetEnabled(false);
  EXPECT_FALSE(s.hunter->IsCarryingMeat());
  EXPECT_FALSE(chicken.IsCarried());
  EXPECT_FALSE(chicken.Meat()->GetGameObject().ActiveSelf());
  s.hunter->SetEnabled(true);
  s.Run(12.2f);
  EXPECT_TRUE(chicken.IsAlive());
}

TEST(ChickenHuntTest, MeatKeptInHandThroughASwitchOffMarksTheCarrierAgainWhenSwitchedOn) {
  ChickenTestScene s;
  ChickenRuntimeActor& chicken = *s.chickens[0];
  ASSERT_TRUE(s.HuntAndWait(chicken));
  ASSERT_TRUE(s.PickUpMeat(chicken));
  s.hunter->SetEnabled(false);  // build mode, or a pup in hand
  EXPECT_TRUE(s.hunter->IsCarryingMeat());
  EXPECT_EQ(s.hunter->ServingsLeft(), 2);
  EXPECT_EQ(ChickenHuntInteractor::MeatCarrier(), nullptr);
  EXPECT_TRUE(s.axe->GetGameObject().ActiveSelf());
  EXPECT_TRUE(s.tree->Enabled());
  s.hunter->SetEnabled(true);
  EXPECT_EQ(ChickenHuntInteractor::MeatCarrier(), s.hunter);  // the pups come again
  EXPECT_FALSE(s.axe->GetGameObject().ActiveSelf());
  s.Frame();
  EXPECT_FALSE(s.tree->Enabled());
}

TEST(ChickenHuntTest, InEasyCatchAChickenWaitsWithin6MetresAndWalksOnBeyond72) {
  ChickenTestScene s({.playerPosition = Vec3(0, 0, -20)});
  ChickenRuntimeActor& chicken = *s.chickens[0];
  ChickenRuntimeActor::SetEasyCatch(true);
  s.Run(0.5f);
  EXPECT_LE(chicken.agent->speed, 0.7f + 1e-5f);
  auto placePlayer = [&](float distance) {
    const Vec3 c = chicken.GetTransform().Position();
    s.player->GetTransform().SetPosition(Vec3(c.x, 0, c.z - distance));
    s.Frame();
  };
  placePlayer(5);
  EXPECT_FALSE(chicken.agent->HasPath());
  s.Run(1.0f);  // half a turn at 240 degrees a second
  // Turned towards the player (on -z).
  EXPECT_LT(chicken.GetTransform().Forward().z, -0.9f);
  placePlayer(7.0f);
  EXPECT_TRUE(chicken.IsCalm());
  placePlayer(7.3f);
  EXPECT_FALSE(chicken.IsCalm());
  placePlayer(6.5f);
  EXPECT_FALSE(chicken.IsCalm());  // walking again until within 6 m
  ChickenRuntimeActor::SetEasyCatch(false);
  s.Frame();
  EXPECT_FLOAT_EQ(chicken.agent->speed, 1.5f);
}

TEST(ChickenHuntTest, TheSpawnPoolDealsChickensToThePointsInRings) {
  ChickenTestScene s({.chickens = 10, .spawnPosition = Vec3(-10, 0, 10)});
  std::vector<engine::Transform*> points;
  for (Vec3 at : {Vec3(-10, 0, 10), Vec3(0, 0, 10), Vec3(10, 0, 10)}) {
    engine::GameObject& p = s.fam.world.CreateObject("Point");
    p.GetTransform().SetPosition(at);
    points.push_back(&p.GetTransform());
  }
  engine::GameObject& poolObject = s.fam.world.CreateObject("Chickens", false);
  ChickenSpawnPool& pool = poolObject.AddComponent<ChickenSpawnPool>();
  for (engine::Transform* p : points) pool.spawnPoints.emplace_back(p);
  for (ChickenRuntimeActor* c : s.chickens) pool.chickens.emplace_back(c);
  poolObject.SetActive(true);
  s.Frame();
  const std::vector<Vec3> expected = {
      Vec3(-10, 0, 10),    Vec3(0, 0, 10),       Vec3(10, 0, 10),      Vec3(-7.75f, 0, 10),
      Vec3(2.25f, 0, 10),  Vec3(12.25f, 0, 10),  Vec3(-10, 0, 12.25f), Vec3(0, 0, 12.25f),
      Vec3(10, 0, 12.25f), Vec3(-12.25f, 0, 10),
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const Vec3 home = s.chickens[i]->Home();
    EXPECT_NEAR(glm::length(home - expected[i]), 0, 1e-4f) << "chicken " << i;
  }
  EXPECT_EQ(ChickenSpawnPool::OffsetForSlot(9, 2.25f), Vec3(6.75f, 0, 0));
}

TEST(ChickenHuntTest, OnlyAHuntThatMakesMeatIsHeardAndOnlyARespawnShowsTheEffect) {
  ChickenTestScene s({.chickens = 2});
  engine::GameObject& effects = s.fam.world.CreateObject("Effects", false);
  GameplayVfxDirector& director = effects.AddComponent<GameplayVfxDirector>();
  director.cues.push_back({GameplayVfxCue::ChickenRespawn, "vfx/ChickenRespawn", 1, 5});
  effects.SetActive(true);

  // A chicken without meat cannot be hunted: the swing lands and nothing is raised.
  ChickenRuntimeActor& meatless = *s.chickens[1];
  s.fam.world.Destroy(meatless.Meat()->GetGameObject());
  for (ChickenRuntimeActor* c : s.chickens)
    if (auto* a = c->agent.Get()) a->SetEnabled(false);
  meatless.GetTransform().SetPosition(Vec3(0, 0, -1.5f));
  s.chickens[0]->GetTransform().SetPosition(Vec3(4, 0, 4));
  s.Frame();
  int hunted = 0;
  engine::Connection c = s.hunter->Hunted.Connect([&](ChickenRuntimeActor&) { ++hunted; });
  s.AimAt(meatless);
  s.Frame();
  ASSERT_EQ(s.hunter->TargetChicken(), &meatless);
  s.Press();
  s.Run(0.6f);
  EXPECT_EQ(hunted, 0);
  EXPECT_TRUE(meatless.IsAlive());

  // The first spawns showed nothing; a respawn after the meat is eaten does.
  ChickenRuntimeActor& chicken = *s.chickens[0];
  EXPECT_EQ(director.ActiveCount(), 0);
  ASSERT_TRUE(chicken.Hunt(Vec3(0.0f), s.camera->GetTransform().Position()));
  s.Run(0.5f);
  ASSERT_TRUE(chicken.ClaimMeat());
  chicken.FinishMeat();
  s.Run(11.9f);
  EXPECT_EQ(director.ActiveCount(), 0);
  s.Run(0.2f);
  EXPECT_TRUE(chicken.IsAlive());
  EXPECT_EQ(director.ActiveCount(), 1);
}

}  // namespace
