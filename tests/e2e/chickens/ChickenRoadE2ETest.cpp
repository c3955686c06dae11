// The chicken road in the shipped gameplay scene, played with the action key: walk to a chicken
// and hunt it, pick up its meat, carry it home where the hungry pups come over and wait in front
// of the player, feed two ("Feed (2)", "Feed (1)"), both count as fed, and the chicken is back
// at its home point 12 s after its meat is eaten.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/ChickenHuntInteractor.h"
#include "actions/ChickenRuntimeActor.h"
#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "family/PupRuntimePool.h"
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

class ChickenRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    Frames(10);
    player = world.FindObjectByPath("/Player");
    ASSERT_NE(player, nullptr);
    look = player->GetComponent<engine::FirstPersonLook>();
    hunter = player->GetComponent<ChickenHuntInteractor>();
    camera = world.FindObjectByPath("/Player/Camera")->GetComponent<engine::Camera>();
    family = world.FindFirstObjectByType<FamilyRuntimeManager>();
    label = world.FindObjectByPath("/HUD/HuntButton/Label")->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(look && hunter && camera && family && label);
  }
  void TearDown() override {
    for (KeyCode k : {KeyCode::W, KeyCode::F}) engine::InputFeed::SetKey(k, false);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.StepWith(kDt, kDt);
  }
  template <class Done>
  bool Until(Done done, float seconds) {
    for (int i = 0; i < int(seconds / kDt) && !done(); ++i) Frames(1);
    return done();
  }
  void Look(const Vec3& point) {
    const Vec3 d = point - camera->GetTransform().Position();
    look->SetBodyYaw(Deg(std::atan2(d.x, d.z)));
    look->SetPitch(Deg(std::atan2(d.y, std::hypot(d.x, d.z))));
    Frames(2);
  }
  bool WalkTo(const Vec3& point, float stopAt) {
    Look(Vec3(point.x, camera->GetTransform().Position().y, point.z));
    engine::InputFeed::SetKey(KeyCode::W, true);
    const bool there =
        Until([&] { return Flat(player->GetTransform().Position(), point) <= stopAt; }, 30);
    engine::InputFeed::SetKey(KeyCode::W, false);
    Frames(10);
    return there;
  }
  void Press() {
    Until([&] { return engine::Time::Now() >= hunter->NextActionTime() && !hunter->IsBusy(); }, 1);
    engine::InputFeed::SetKey(KeyCode::F, true);
    Frames(1);
    engine::InputFeed::SetKey(KeyCode::F, false);
  }

  engine::World world;
  engine::GameObject* player = nullptr;
  engine::FirstPersonLook* look = nullptr;
  ChickenHuntInteractor* hunter = nullptr;
  engine::Camera* camera = nullptr;
  FamilyRuntimeManager* family = nullptr;
  engine::ui::Text* label = nullptr;
};

TEST_F(ChickenRoad, HuntAChickenCarryItsMeatHomeAndFeedTwoHungryPups) {
  Frames(30);
  ASSERT_FALSE(ChickenRuntimeActor::All().empty());
  // The chicken nearest home.
  ChickenRuntimeActor* chicken = nullptr;
  for (ChickenRuntimeActor* c : ChickenRuntimeActor::All())
    if (!chicken || Flat(c->GetTransform().Position(), Vec3(0.0f)) <
                        Flat(chicken->GetTransform().Position(), Vec3(0.0f)))
      chicken = c;
  ASSERT_TRUE(chicken->CanHunt());

  // Up to it, and the hunt (it wanders: follow it until one is in reach; its neighbour from the
  // same spawn point will do as well).
  for (int tries = 0; tries < 5 && !hunter->TargetChicken(); ++tries) {
    WalkTo(chicken->GetTransform().Position(), 1.8f);
    Look(chicken->GetTransform().Position() + Vec3(0, 0.25f, 0));
  }
  ASSERT_NE(hunter->TargetChicken(), nullptr);
  chicken = hunter->TargetChicken();
  ASSERT_TRUE(chicken->CanHunt());
  const Vec3 home = chicken->Home();
  EXPECT_EQ(label->text, "Hunt");
  int hunted = 0;
  engine::Connection h = hunter->Hunted.Connect([&](ChickenRuntimeActor&) { ++hunted; });
  Press();
  ASSERT_TRUE(Until([&] { return chicken->CanPickUp(); }, 1));
  EXPECT_EQ(hunted, 1);
  Frames(60);  // the meat comes to rest

  if (Flat(player->GetTransform().Position(), chicken->Meat()->Position()) > 1.5f)
    WalkTo(chicken->Meat()->Position(), 1.2f);
  Look(chicken->Meat()->Position());
  ASSERT_EQ(hunter->TargetChicken(), chicken);
  EXPECT_EQ(label->text, "Pick up food");
  Press();
  ASSERT_TRUE(Until([&] { return hunter->IsCarryingMeat(); }, 1));
  EXPECT_EQ(ChickenHuntInteractor::MeatCarrier(), hunter);

  // Home, where the family follows Mama: the unfed pups come over and wait.
  const Vec3 pupsAt = family->Pool()->Active().front()->GetTransform().Position();
  ASSERT_TRUE(WalkTo(pupsAt, 3.0f));
  Frames(int(4 / kDt));
  std::vector<PupRuntimeActor*> waiting;
  for (const auto& ref : family->Pool()->Active())
    if (PupRuntimeActor* p = ref.Get(); p && p->WaitingForFood()) waiting.push_back(p);
  ASSERT_GE(waiting.size(), 2u);
  const Vec3 me = player->GetTransform().Position();
  for (PupRuntimeActor* p : waiting) EXPECT_LT(Flat(p->GetTransform().Position(), me), 2.2f);

  std::vector<int> left;
  engine::Connection f =
      hunter->PupFed.Connect([&](PupRuntimeActor&, int n) { left.push_back(n); });
  std::vector<PupRuntimeActor*> fed;
  for (const char* expected : {"Feed (2)", "Feed (1)"}) {
    PupRuntimeActor* pup = nullptr;
    for (PupRuntimeActor* p : waiting)
      if (!p->Fed()) pup = p;
    ASSERT_NE(pup, nullptr);
    Look(pup->GetTransform().Position() + Vec3(0, 0.2f, 0));
    ASSERT_TRUE(hunter->TargetPup()) << expected;
    EXPECT_EQ(label->text, expected);
    PupRuntimeActor* target = hunter->TargetPup();
    Press();
    EXPECT_TRUE(target->Fed());
    fed.push_back(target);
  }
  EXPECT_EQ(left, (std::vector<int>{1, 0}));
  EXPECT_NE(fed[0], fed[1]);
  EXPECT_FALSE(hunter->IsCarryingMeat());
  EXPECT_EQ(ChickenHuntInteractor::MeatCarrier(), nullptr);

  // The chicken comes back at its home point 12 s later.
  const float eaten = engine::Time::Now();
  ASSERT_TRUE(Until([&] { return chicken->IsAlive(); }, 13));
  EXPECT_NEAR(engine::Time::Now() - eaten, 12, 0.1f);
  EXPECT_LT(Flat(chicken->GetTransform().Position(), home), 0.5f);
}

}  // namespace
