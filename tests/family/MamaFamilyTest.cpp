/*
 * Puts the real Mama controller into the family test scene and follows one day, bedtime and
 * waking. She is put together on an inactive object, activated and then handed to the family
 * manager, whose bedtime switch drives her from there on.
 */
#include <gtest/gtest.h>

#include "FamilyTestScene.h"
#include "family/MamaRuntimeController.h"

namespace {

using familytest::FamilyTestScene;
using familytest::kDt;
using Quillmere::Recovered::MamaRuntimeController;
using Quillmere::Recovered::Mood;
using State = MamaRuntimeController::MamaState;
using engine::Vec3;

// The family with the real Mama: the pups follow her formation while she wanders, and the
// family's bedtime sends her to bed and wakes her.
TEST(MamaWithTheFamily, PupsFollowHerAsSheWandersAndTheFamilysBedtimeSendsHerToBedAndWakesHer) {
  FamilyTestScene scene({.poolSize = 4, .withMama = false});
  // Fewer than the four pool entries, so the later count of three shows that the start number is
  // used and not the pool size.
  scene.gameConfig->startPups = 3;

  engine::GameObject& bed = scene.world.CreateObject("Bed");
  bed.GetTransform().SetPosition(Vec3(6, 0, 6));
  engine::GameObject& go = scene.world.CreateObject("Mama", false);
  go.AddComponent<engine::NavMeshAgent>();
  auto& mama = go.AddComponent<MamaRuntimeController>();
  mama.config = scene.familyConfig;
  mama.bed = &bed.GetTransform();
  for (const Vec3& p : {Vec3(8, 0, 0), Vec3(-8, 0, 2), Vec3(0, 0, -8)}) {
    engine::GameObject& point = scene.world.CreateObject("Point");
    point.GetTransform().SetPosition(p);
    mama.interestPoints.emplace_back(&point.GetTransform());
  }
  ASSERT_NE(scene.world.Instantiate("MamaRig", &go.GetTransform()), nullptr);
  go.SetActive(true);
  scene.family->mama = &go.GetTransform();

  const Vec3 start = go.GetTransform().Position();
  float travelled = 0;
  Vec3 last = start;
  for (int i = 0; i < int(30.0f / kDt); ++i) {
    scene.Frame();
    // Adds up the path frame by frame, since walking back and forth could leave her close to the
    // start.
    travelled += glm::distance(go.GetTransform().Position(), last);
    last = go.GetTransform().Position();
  }
  ASSERT_TRUE(mama.Initialized());
  EXPECT_GT(travelled, 20.0f);  // several walks between her points
  ASSERT_EQ(scene.pool->Active().size(), 3u);
  for (const auto& pup : scene.pool->Active())
    EXPECT_LT(glm::distance(pup->GetTransform().Position(), last), 8.0f) << "pup far behind";

  scene.family->SetBedtime(true);
  EXPECT_EQ(mama.State(), State::GoingToBed);
  // The 20 seconds are only a limit; the loop ends as soon as she sleeps.
  for (int i = 0; i < int(20.0f / kDt) && !mama.IsAsleep(); ++i) scene.Frame();
  EXPECT_TRUE(mama.IsAsleep());
  EXPECT_EQ(mama.Mood(), Mood::Sleepy);

  scene.family->SetBedtime(false);
  EXPECT_EQ(mama.State(), State::Walk);
  EXPECT_EQ(mama.Mood(), Mood::Neutral);
}

}  // namespace
