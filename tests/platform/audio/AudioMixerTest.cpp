#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"

namespace engine {
namespace {

TEST(AudioMixer, DecibelsToGain) {
  struct Case {
    float dB, gain;
  } cases[] = {{0, 1},
               {-6.0206f, 0.5f},
               {-20, 0.1f},
               {-40, 0.01f},
               {20, 10},
               {35, 10} /*clamped to +20*/,
               {-80, 0} /*silence*/,
               {-200, 0}};
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-4f) << c.dB;
  EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);
  EXPECT_EQ(AudioMixer::GainToDb(0), AudioMixer::kMinDb);
}

struct GameMixer : ::testing::Test {
  std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Game");
  AudioMixerGroup master = mixer->Master();
  AudioMixerGroup music = mixer->AddGroup("Music", master);
  AudioMixerGroup sfx = mixer->AddGroup("SFX", master);
  AudioMixerGroup ui = mixer->AddGroup("UI", sfx);
  void SetUp() override {
    ASSERT_TRUE(mixer->ExposeVolume("MusicVolume", music));
    ASSERT_TRUE(mixer->ExposeVolume("SFXVolume", sfx));
    ASSERT_TRUE(mixer->ExposeVolume("MasterVolume", master));
  }
};

TEST_F(GameMixer, GainMultipliesDownTheTree) {
  mixer->SetFloat("MasterVolume", -6.0206f);
  mixer->SetFloat("SFXVolume", -6.0206f);
  mixer->SetGroupVolume(ui.Index(), -6.0206f);
  EXPECT_NEAR(music.EffectiveGain(), 0.5f, 1e-4f);
  EXPECT_NEAR(sfx.EffectiveGain(), 0.25f, 1e-4f);
  EXPECT_NEAR(ui.EffectiveGain(), 0.125f, 1e-4f);
  EXPECT_FLOAT_EQ(AudioMixerGroup().EffectiveGain(), 1.0f);  // no group: unchanged

  // Muting a parent silences its children and nothing else.
  mixer->SetFloat("SFXVolume", -80);
  EXPECT_EQ(ui.EffectiveGain(), 0.0f);
  EXPECT_NEAR(music.EffectiveGain(), 0.5f, 1e-4f);
}

TEST_F(GameMixer, ExposedParametersByName) {
  float dB = 1;
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -12.5f));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", dB));
  EXPECT_FLOAT_EQ(dB, -12.5f);
  EXPECT_FLOAT_EQ(mixer->GroupVolume(music.Index()), -12.5f);

  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -300));  // clamped to the floor
  mixer->GetFloat("MusicVolume", dB);
  EXPECT_EQ(dB, AudioMixer::kMinDb);

  dB = 7;
  EXPECT_FALSE(mixer->SetFloat("NoSuchVolume", 0));
  EXPECT_FALSE(mixer->GetFloat("NoSuchVolume", dB));
  EXPECT_EQ(dB, 7);  // untouched on failure
  EXPECT_FALSE(mixer->ExposeVolume("", music));
  EXPECT_FALSE(mixer->ExposeVolume("MusicVolume", sfx));  // names are unique
}

TEST_F(GameMixer, GroupsByNameAndIdentity) {
  EXPECT_EQ(mixer->FindGroup("UI"), ui);
  EXPECT_EQ(mixer->FindGroup("UI").Name(), "UI");
  EXPECT_EQ(mixer->ParentIndex(ui.Index()), sfx.Index());
  EXPECT_FALSE(mixer->FindGroup("Nope"));
  EXPECT_EQ(mixer->AddGroup("Music", master), music);  // no duplicate
  EXPECT_EQ(mixer->GroupCount(), 4);
  EXPECT_TRUE(mixer->Owns(music));
  auto other = AudioMixer::Create("Other");
  EXPECT_FALSE(other->Owns(music));
  EXPECT_FALSE(other->Master() == mixer->Master());
}

}  // namespace
}  // namespace engine
