// The tutorial in the whole gameplay scene, once warm, allocates nothing per frame: the world
// guide rebuilding its path to the campfire five times a second, its bobbing arrows and
// spinning marker, the guided look, the typing bubble, the hand's loop and the marker's bounce.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/World.h"
#include "tests/support/AllocationCounter.h"
#include "tutorial/TutorialBubble.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialTargetMarker.h"
#include "tutorial/TutorialWorldGuide.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using namespace engine;

template <class T>
T* Find(World& world, const char* path) {
  GameObject* go = world.FindObjectByPath(path);
  return go ? go->GetComponent<T>() : nullptr;
}

TEST(TutorialFrame, AWarmFrameWithEveryWidgetAndThePathShownAllocatesNothing) {
  if (!testsupport::kAllocationCounting) GTEST_SKIP() << "not counted under AddressSanitizer";
  World world(WorldOptions{1u});
  bwtest::StoreTutorialDone();
  ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
  world.Step(1.0f / 60);
  auto* bubble = Find<Quillmere::Tutorial::TutorialBubble>(world, "/HUD/SafeArea/Tutorial/Bubble");
  auto* hand = Find<Quillmere::Tutorial::TutorialHand>(world, "/HUD/SafeArea/Tutorial/Hand");
  auto* marker =
      Find<Quillmere::Tutorial::TutorialTargetMarker>(world, "/HUD/SafeArea/Tutorial/Marker");
  auto* guide = Find<Orvanta::Tutorial::TutorialWorldGuide>(world, "/TutorialGuide");
  GameObject* campfire = world.FindObjectByPath("/World/CampfireSpot");
  GameObject* coins = world.FindObjectByPath("/HUD/SafeArea/CoinPlate");
  ASSERT_TRUE(bubble && hand && marker && guide && campfire && coins);

  bubble->Show(std::string(600, 'a'), "OK!", nullptr, true);  // types for 15 s
  hand->Tap(coins->GetComponent<ui::RectTransform>());
  marker->SetEdgeOnly(false);
  marker->Show(&campfire->GetTransform(), 0);
  guide->Show(&campfire->GetTransform());
  // Past the first autosave (a record written every 10 s of real time is no frame's work), and
  // long enough that the null device's record of sounds (test bookkeeping the blips fill) has
  // grown its storage: emptied, it takes the measured stretch without growing.
  for (int i = 0; i < 610; ++i) world.Step(1.0f / 60);
  ASSERT_GT(guide->ActiveArrowCount(), 0);
  world.GetSystem<AudioSystem>().GetNullDevice()->ClearPlayed();

  int worst = 0;
  for (int i = 0; i < 240; ++i) {
    testsupport::BeginCountingAllocations();
    world.Step(1.0f / 60);
    worst = std::max(worst, testsupport::EndCountingAllocations());
  }
  EXPECT_EQ(worst, 0);
  EXPECT_TRUE(bubble->IsTyping());
}

}  // namespace
