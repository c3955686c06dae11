// The pup road of the shipped gameplay scene, run in-process from the same script the driver
// runs: every step of pup handling arrives on StepCompleted once and in the order played, the
// new name stays with the pup once it is set down, and the coach that led the way has stored
// its done flag.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "actions/PupInspectInteractor.h"
#include "app/headless/Script.h"
#include "app/headless/ScriptRunner.h"
#include "core/Sfx.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using Quillmere::Recovered::PupInspectInteractor;
using Quillmere::Recovered::PupInteractionStep;
using Quillmere::Recovered::PupRuntimeActor;

std::string ReadRoad() {
  std::ifstream in(std::string(BRINDLEWICK_DATA_DIR) + "/../tests/e2e/pups/PupRoad.script");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PupRoad, EveryStepOfTheRoadArrivesOnceAndInOrder) {
  const std::filesystem::path prefs = std::filesystem::temp_directory_path() /
                                      ("bw-e2e-pup-road-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(prefs);
  engine::PlayerPrefs::Open(prefs);
  Quillmere::Sfx::ResetStaticState();
  engine::Random::Seed(2);
  engine::Log::Clear();
  {
    engine::World world(engine::WorldOptions{.orderSeed = 2});
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    auto* pups = world.FindObjectByPath("/Player")->GetComponent<PupInspectInteractor>();
    ASSERT_NE(pups, nullptr);
    std::vector<PupInteractionStep> steps;
    engine::Connection c =
        pups->StepCompleted.Connect([&](PupInteractionStep s) { steps.push_back(s); });

    const std::string road = ReadRoad();
    ASSERT_FALSE(road.empty());
    const headless::ScriptParseResult parsed = headless::ParseScript(road);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream console;
    headless::ScriptRunner runner(world, 1.0f / 60, console);
    ASSERT_TRUE(runner.Run(parsed.script)) << runner.Error();

    using S = PupInteractionStep;
    EXPECT_EQ(steps, (std::vector<S>{S::PickedUp, S::InspectOpened, S::Spun, S::Petted, S::Renamed,
                                     S::InspectClosed, S::Dropped}));
    const auto* pup =
        world.FindObjectByPath("/Family/PupPool/Pup_01")->GetComponent<PupRuntimeActor>();
    EXPECT_EQ(pup->Name(), "Biscuit");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Quillmere.PupCoachDone"), 1);
    EXPECT_EQ(
        engine::Log::Count(engine::LogLevel::Warning) + engine::Log::Count(engine::LogLevel::Error),
        0u);
  }
  Quillmere::Sfx::ResetStaticState();
  engine::PlayerPrefs::Close();
  std::filesystem::remove(prefs);
}

}  // namespace
