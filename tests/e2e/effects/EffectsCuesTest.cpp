// The gameplay scene's effects, driven by a headless script: every cue of the effect director
// shows a pooled particle effect and sounds through the sound service, the praise pop-up pops
// and goes on real time, and the wind is published.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/headless/Script.h"
#include "app/headless/ScriptRunner.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/render/FrameScene.h"
#include "platform/render/SceneCollector.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using Quillmere::Recovered::AllGameplayVfxCues;
using Quillmere::Recovered::GameplayVfxCue;
using Quillmere::Recovered::GameplayVfxCueName;
using Quillmere::Recovered::GameplayVfxDirector;

class GameplaySceneRun : public ::testing::Test {
 protected:
  GameplaySceneRun() {
    prefsFile = std::filesystem::temp_directory_path() /
                ("bw-e2e-effects-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(prefsFile);
    engine::PlayerPrefs::Open(prefsFile);
    Quillmere::Sfx::ResetStaticState();
    engine::Random::Seed(5);
    engine::Log::Clear();
  }
  ~GameplaySceneRun() override {
    world.reset();
    Quillmere::Sfx::ResetStaticState();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefsFile);
  }

  // Loads the shipped gameplay scene and follows `script` at 60 frames a second.
  void Run(const std::string& script) {
    world = std::make_unique<engine::World>(engine::WorldOptions{.orderSeed = 5});
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world->LoadScene("RealGame")) << world->LastSceneError();
    const headless::ScriptParseResult parsed = headless::ParseScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    headless::ScriptRunner runner(*world, 1.0f / 60, console);
    ASSERT_TRUE(runner.Run(parsed.script)) << runner.Error();
  }
  const std::vector<engine::AudioPlayRecord>& Played() {
    return world->GetSystem<engine::AudioSystem>().GetNullDevice()->Played();
  }

  std::filesystem::path prefsFile;
  std::unique_ptr<engine::World> world;
  std::ostringstream console;
};

TEST_F(GameplaySceneRun, EveryCueShowsAPooledEffectWithItsSound) {
  std::string script = "wait 2\n";
  for (GameplayVfxCue cue : AllGameplayVfxCues()) {
    const std::string name(GameplayVfxCueName(cue));
    // A frame apart, so every sound reaches the device before a later one could take its voice.
    script += "call /Effects#GameplayVfxDirector Play" + name + "\nwait 1\n";
    script += "expect /Effects/" + name + " active true\n";
  }
  script += "wait 4s\n";  // every effect has gone back to its pool
  for (GameplayVfxCue cue : AllGameplayVfxCues())
    script += "expect /Effects/" + std::string(GameplayVfxCueName(cue)) + " active false\n";
  script += "call /Effects#GameplayVfxDirector PlayTreeHit\nwait 1\n";
  ASSERT_NO_FATAL_FAILURE(Run(script));

  const GameplayVfxDirector* director = GameplayVfxDirector::Instance();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->ActiveCount(), 1);
  size_t treeHits = 0;
  for (const engine::Transform* child : director->GetTransform().Children())
    treeHits += child->GetGameObject().Name() == "TreeHit";
  EXPECT_EQ(treeHits, 1u) << "the second tree hit reused the pooled instance";

  std::multiset<std::string> heard;
  for (const engine::AudioPlayRecord& r : Played()) heard.emplace(r.clip);
  for (GameplayVfxCue cue : AllGameplayVfxCues()) {
    bool sounded = false;
    for (const auto& entry : director->cueSounds)
      if (entry.cue == cue)
        for (const auto& sound : entry.sounds)
          for (const auto& clip : sound->clips) sounded |= heard.count(clip->Name()) > 0;
    EXPECT_TRUE(sounded) << GameplayVfxCueName(cue) << " played no sound";
  }
  for (const engine::AudioPlayRecord& r : Played())
    EXPECT_FALSE(r.group.empty()) << r.clip << " reached no mixer group";
  for (const engine::LogEntry& e : engine::Log::Entries())
    EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

TEST_F(GameplaySceneRun, ThePraiseWordPopsAndGoesWhilePausedAndTheWindBlows) {
  engine::Shader::ResetGlobalsForTests();
  ASSERT_NO_FATAL_FAILURE(Run(R"(wait 2
timescale 0
call /HUD/SafeArea/PraisePopup#PraisePopup ShowPraise
wait 1
expect /HUD/SafeArea/PraisePopup/Word active true
expect /HUD/SafeArea/PraisePopup/Word/Label#Text text "Great!"
wait 1.3rs
expect /HUD/SafeArea/PraisePopup/Word active true
wait 0.2rs
expect /HUD/SafeArea/PraisePopup/Word active false
)"));
  const engine::Vec4 wind = engine::Shader::GetGlobalVector("_QuillmereWind");
  EXPECT_EQ(wind, engine::Vec4(1, 1, 0.35f, 1));
  EXPECT_EQ(engine::Shader::GetGlobalVector("_QuillmereWindDir").y, 12);
}

// Cues played while the scene's director is switched off show nothing and count nothing, so
// once it is back every cue shows again.
TEST_F(GameplaySceneRun, CuesPlayedWhileTheDirectorIsOffDoNotUseUpItsEffects) {
  ASSERT_NO_FATAL_FAILURE(Run("wait 2\n"));
  GameplayVfxDirector* director = GameplayVfxDirector::Instance();
  ASSERT_NE(director, nullptr);
  engine::GameObject& effects = director->GetGameObject();
  effects.SetActive(false);
  for (int i = 0; i < 30; ++i) {
    GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {float(i), 1, 0});
    world->Step(1.0f / 60);
  }
  EXPECT_EQ(director->ActiveCount(), 0);
  effects.SetActive(true);
  GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {0, 1, 0});
  EXPECT_EQ(director->ActiveCount(), 1) << "the cue shows again";
  size_t shown = 0;
  for (const engine::Transform* child : effects.GetTransform().Children())
    shown += child->GetGameObject().ActiveSelf() && child->GetGameObject().Name() != "Wind";
  EXPECT_GE(shown, 1u);
}

// The renderer bends the shipped trees with the wind the scene publishes: what it would draw of
// them moves between two moments of the wave, and stands still once the wind drops.
TEST_F(GameplaySceneRun, TheTreesDrawnSwayWithTheSceneWind) {
  ASSERT_NO_FATAL_FAILURE(Run("wait 2\n"));
  engine::render::SceneCollector collector;
  auto treeCentres = [&](double time) {
    world->GetTime().time = time;
    engine::render::FrameScene frame;
    collector.Collect(*world, 16.0f / 9, frame);
    std::vector<engine::Vec3> centres;
    for (const auto& list : frame.opaque)
      for (const engine::render::MeshInstance& i : list) centres.emplace_back(i.model[3]);
    return centres;
  };
  auto largestMove = [&] {
    const std::vector<engine::Vec3> early = treeCentres(10.0), late = treeCentres(11.3);
    EXPECT_EQ(early.size(), late.size());
    float largest = 0;
    for (size_t i = 0; i < std::min(early.size(), late.size()); ++i)
      largest = std::max(largest, glm::distance(early[i], late[i]));
    return largest;
  };
  EXPECT_GT(largestMove(), 0.02f) << "a crown sways";
  engine::Shader::SetGlobalVector("_QuillmereWind", engine::Vec4(0, 1, 0.35f, 1));
  EXPECT_EQ(largestMove(), 0.0f) << "no wind, nothing sways";
}

}  // namespace
