/*
 * Checks particle playback, animator parameters, materials, render settings, shader globals and
 * sprite loading through their public calls. Tests that depend on start-up settings create the
 * object inactive, fill in the component's fields and then activate it, so that activation finds
 * the final values. Time moves when a test steps its World. The time scale, the log, the shader
 * globals and the asset root are reached through static calls and outlast a test, so the scale and
 * the root are put back after use and the log is cleared before its warnings are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb/stb_image_write.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/scenefx/Animator.h"
#include "platform/scenefx/Material.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/scenefx/SceneRenderSettings.h"
#include "platform/scenefx/Sprite.h"

namespace {

// With the default step, ten frames make one second of game time.
void Frames(engine::World& w, int n, float dt = 0.1f) {
  for (int i = 0; i < n; ++i) w.Step(dt);
}

TEST(ParticleSystem, OneShotBurstIsAliveUntilItsParticlesDieAndPausesWithTime) {
  engine::World world;
  auto& go = world.CreateObject("Fx", false);
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  ps.looping = false;
  ps.duration = 0.5f;
  // With no steady rate the burst at time 0 is the sole source, and the equal lifetime bounds make
  // its 12 particles die together after one second.
  ps.rateOverTime = 0;
  ps.bursts = {{0, 12}};
  ps.startLifetime = {1, 1};
  go.SetActive(true);
  EXPECT_TRUE(ps.IsAlive());
  Frames(world, 1);
  EXPECT_EQ(ps.ParticleCount(), 12);
  engine::Time::SetScale(0);
  // Thirty frames would be 3 seconds, well past the one second of life, if the zero scale did not
  // stop time.
  Frames(world, 30);
  EXPECT_TRUE(ps.IsAlive()) << "paused: nothing ages";
  // Needed for the ageing below and for later tests, as the scale is not tied to this world.
  engine::Time::SetScale(1);
  // Another 1.2 seconds carries the system past both its duration of 0.5 and the lifetime of 1.
  Frames(world, 12);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystem, StopAndClearReachChildrenIncludingInactiveOnes) {
  engine::World world;
  auto& root = world.CreateObject("Fx", false);
  auto& child = world.CreateObject("Sparks", false);
  child.GetTransform().SetParent(&root.GetTransform());
  auto& a = root.AddComponent<engine::ParticleSystem>();
  auto& b = child.AddComponent<engine::ParticleSystem>();
  a.playOnAwake = b.playOnAwake = false;
  a.Play();  // with children: b plays too, though its object is inactive
  EXPECT_TRUE(b.IsPlaying());
  // Puts particles into the root directly, so the clearing stop has something to remove.
  a.Emit(3);
  EXPECT_TRUE(a.IsAlive());
  a.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(a.IsAlive());
  EXPECT_FALSE(b.IsEmitting());
  EXPECT_EQ(a.ParticleCount(), 0);
}

TEST(ParticleSystem, ContinuousEmissionStopsAtCapacity) {
  engine::World world;
  auto& go = world.CreateObject("Fx", false);
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  ps.rateOverTime = 100;
  ps.maxParticles = 20;
  ps.startLifetime = {10, 10};
  go.SetActive(true);
  // Half a second at 100 per second would give 50 particles. None dies within its 10 seconds, so
  // the count rests at the limit of 20.
  Frames(world, 5);
  EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST(Animator, DeclaredParametersHoldValuesUndeclaredOnesWarnOnce) {
  engine::World world;
  engine::Log::Clear();
  // A warning given once is remembered by key, so a key left by an earlier test could swallow the
  // one counted here.
  engine::Log::ResetOnceKeys();
  auto& anim = world.CreateObject("Wolf").AddComponent<engine::Animator>();
  anim.AddParameter("Speed", engine::AnimatorParameterType::Float);
  anim.AddParameter("Pounce", engine::AnimatorParameterType::Trigger);
  anim.SetFloat("Speed", 0.75f);
  EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), 0.75f);
  anim.SetTrigger("Pounce");
  // Consuming reports the trigger as set and resets it in the same call, which is why the read
  // after it is false.
  EXPECT_TRUE(anim.ConsumeTrigger("Pounce"));
  EXPECT_FALSE(anim.GetTrigger("Pounce"));
  anim.SetBool("Missing", true);
  anim.SetBool("Missing", true);
  // Counted before the GetBool below, so the result covers the two writes alone.
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
  EXPECT_FALSE(anim.GetBool("Missing"));
  EXPECT_TRUE(anim.HasParameter("Speed", engine::AnimatorParameterType::Float));
  // Name and type both have to match.
  EXPECT_FALSE(anim.HasParameter("Speed", engine::AnimatorParameterType::Bool));
}

TEST(Material, CloneIsIndependentAndPropertiesAreNamed) {
  engine::Material sky;
  sky.SetFloat("_Exposure", 1.3f);
  sky.SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  auto copy = sky.Clone();
  copy->SetName("Sky (copy)");
  copy->SetFloat("_Exposure", 0.2f);
  EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 1.3f);
  EXPECT_FLOAT_EQ(copy->GetFloat("_Exposure"), 0.2f);
  EXPECT_TRUE(copy->HasProperty("_Tint"));
  EXPECT_FALSE(copy->HasProperty("_Sun"));
  EXPECT_EQ(copy->Name(), "Sky (copy)");
}

TEST(RenderSettings, SceneSettingsApplyAtCreationAndAreHeldPerWorld) {
  {
    // The inner scope destroys this world before the next is made, so the last check shows that
    // its fog does not carry over.
    engine::World world;
    auto& sun = world.CreateObject("Sun").AddComponent<engine::Light>();
    auto& go = world.CreateObject("Env", false);
    auto& settings = go.AddComponent<engine::SceneRenderSettings>();
    settings.sun = &sun;
    settings.fog = true;
    settings.fogEndDistance = 150;
    go.SetActive(true);
    EXPECT_EQ(engine::RenderSettings::Get().sun.Get(), &sun);
    EXPECT_TRUE(engine::RenderSettings::Get().fog);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Get().fogEndDistance, 150);
  }
  engine::World fresh;
  EXPECT_FALSE(engine::RenderSettings::Get().fog);
}

TEST(Shader, GlobalVectorsByIdAndName) {
  const int wind = engine::Shader::PropertyToID("_QuillmereWind");
  EXPECT_EQ(engine::Shader::PropertyToID("_QuillmereWind"), wind);
  // Written by id and read back by name, so both routes must reach the same slot. A vector that
  // was not set reads as zero.
  engine::Shader::SetGlobalVector(wind, {1, 2, 3, 4});
  EXPECT_EQ(engine::Shader::GetGlobalVector("_QuillmereWind"), engine::Vec4(1, 2, 3, 4));
  EXPECT_EQ(engine::Shader::GetGlobalVector("_Never"), engine::Vec4(0.0f));
}

TEST(Sprite, LoadsPngAssetsByName) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("bw-sprite-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "assets/icons");
  const unsigned char pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
  ASSERT_TRUE(stbi_write_png((dir / "assets/icons/dot.png").c_str(), 2, 2, 4, pixels, 8));
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // load.
  std::ofstream(dir / "assets/icons/broken.png") << "not a png";
  const std::string previous = engine::Assets::DataRoot();
  engine::Assets::SetDataRoot(dir.string());
  const engine::Sprite* s = engine::Assets::Load<engine::Sprite>("icons/dot");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 2);
  // Four bytes per pixel: index 5 is the green channel of the second pixel, which was written as
  // pure green.
  EXPECT_EQ(s->Pixels()[4 * 1 + 1], 255);
  std::string error;
  EXPECT_EQ(engine::Assets::Load<engine::Sprite>("icons/broken", &error), nullptr);
  EXPECT_NE(error.find("broken.png"), std::string::npos);
  // Unloading comes before the root changes and the folder goes. The sprite pointer must not be
  // used from here on.
  engine::Assets::UnloadAll();
  engine::Assets::SetDataRoot(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
