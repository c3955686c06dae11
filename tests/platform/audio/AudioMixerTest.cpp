/*
 * Checks the mixer: groups form a tree under Master, hold their volumes in decibels, and multiply
 * their gain with that of the groups above them. Exposed parameters are names through which
 * SetFloat and GetFloat reach a group's volume. The tests go from the decibel conversion to a tree
 * built in code, then to the GameMixer asset and to JSON with mistakes in it.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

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
  // Gain is 10^(dB / 20): -20 dB gives 0.1 and +20 dB gives 10.
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-4f) << c.dB;
  EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);
  // Zero has no logarithm, so the floor stands in for it.
  EXPECT_EQ(AudioMixer::GainToDb(0), AudioMixer::kMinDb);
}

// mixer must be declared first, because the group handles are made from it as the fixture is
// built. SFX must likewise exist before UI names it as parent.
struct GameMixer : ::testing::Test {
  AudioMixer mixer;
  AudioMixerGroup master = mixer.Master();
  AudioMixerGroup music = mixer.AddGroup("Music");
  AudioMixerGroup sfx = mixer.AddGroup("SFX");
  AudioMixerGroup ui = mixer.AddGroup("UI", "SFX");
  void SetUp() override {
    ASSERT_TRUE(mixer.ExposeVolume("MusicVolume", "Music"));
    ASSERT_TRUE(mixer.ExposeVolume("SFXVolume", "SFX"));
    ASSERT_TRUE(mixer.ExposeVolume("MasterVolume", "Master"));
  }
};

TEST_F(GameMixer, GainMultipliesDownTheTree) {
  mixer.SetFloat("MasterVolume", -6.0206f);
  mixer.SetFloat("SFXVolume", -6.0206f);
  // UI has no exposed parameter, so its volume is set by group index.
  mixer.SetGroupVolume(ui.Index(), -6.0206f);
  EXPECT_NEAR(music.EffectiveGain(), 0.5f, 1e-4f);
  EXPECT_NEAR(sfx.EffectiveGain(), 0.25f, 1e-4f);
  // Three halvings, Master, SFX and UI: 0.5 * 0.5 * 0.5. Music has only Master above it and stays
  // at 0.5.
  EXPECT_NEAR(ui.EffectiveGain(), 0.125f, 1e-4f);
  EXPECT_FLOAT_EQ(AudioMixerGroup().EffectiveGain(), 1.0f);  // no group: unchanged
  EXPECT_FLOAT_EQ(AudioMixerGroup(&mixer, "Nope").EffectiveGain(), 1.0f);

  // Muting a parent silences its children and nothing else.
  mixer.SetFloat("SFXVolume", -80);
  // Exactly 0, not the 0.0001 that the formula gives for -80 dB.
  EXPECT_EQ(ui.EffectiveGain(), 0.0f);
  EXPECT_NEAR(music.EffectiveGain(), 0.5f, 1e-4f);
}

TEST_F(GameMixer, ExposedParametersByName) {
  float dB = 1;
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -12.5f));
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", dB));
  EXPECT_FLOAT_EQ(dB, -12.5f);
  EXPECT_FLOAT_EQ(mixer.GroupVolume(music.Index()), -12.5f);

  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -300));  // clamped to the floor
  mixer.GetFloat("MusicVolume", dB);
  EXPECT_EQ(dB, AudioMixer::kMinDb);

  dB = 7;
  EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0));
  EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", dB));
  EXPECT_EQ(dB, 7);  // untouched on failure
  EXPECT_FALSE(mixer.ExposeVolume("", "Music"));
  EXPECT_FALSE(mixer.ExposeVolume("MusicVolume", "SFX"));  // names are unique
  EXPECT_FALSE(mixer.ExposeVolume("Other", "NoGroup"));
}

TEST_F(GameMixer, GroupsByNameAndIdentity) {
  EXPECT_EQ(mixer.FindGroup("UI"), ui);
  EXPECT_EQ(mixer.FindGroup("UI").Name(), "UI");
  EXPECT_EQ(mixer.ParentIndex(ui.Index()), sfx.Index());
  EXPECT_FALSE(mixer.FindGroup("Nope"));
  EXPECT_EQ(mixer.AddGroup("Music"), music);  // no duplicate
  // Master counts too: Master, Music, SFX and UI.
  EXPECT_EQ(mixer.GroupCount(), 4);
  EXPECT_FALSE(music == sfx);
  AudioMixer other;
  // Both are root groups, but a handle also compares the mixer it belongs to.
  EXPECT_FALSE(other.Master() == mixer.Master());
  EXPECT_TRUE(AudioMixerGroup() == AudioMixerGroup(&mixer, "Nope"));  // both lead nowhere
}

TEST(AudioMixer, TheGameMixerLoadsFromData) {
  const AudioMixer* mixer = Assets::Load<AudioMixer>("GameMixer");
  ASSERT_NE(mixer, nullptr);
  for (const char* group : {"Music", "SFX", "UI", "Voices", "World", "Ambience"})
    EXPECT_TRUE(mixer->FindGroup(group)) << group;
  EXPECT_EQ(mixer->ParentIndex(mixer->FindGroupIndex("UI")), mixer->FindGroupIndex("SFX"));
  // The music director's three switches.
  EXPECT_TRUE(mixer->SetFloat("IrNSHtJ", -80));
  EXPECT_EQ(mixer->FindGroup("Music").EffectiveGain(), 0.0f);
  // SetFloat works through the const pointer: the loaded asset itself changes, for whoever shares
  // it.
  EXPECT_TRUE(mixer->SetFloat("nShPvhL", -80));
  EXPECT_EQ(mixer->FindGroup("Voices").EffectiveGain(), 0.0f);
  EXPECT_TRUE(mixer->SetFloat("NNpSMmL", 0));
  // At 0 dB the group's own gain is 1, so the groups above it must multiply to 1 as well.
  EXPECT_EQ(mixer->FindGroup("Ambience").EffectiveGain(), 1.0f);
  // Drops the changed volumes with the asset, so that a later load does not start out silenced.
  Assets::Unload("GameMixer");
}

TEST(AudioMixer, MistakesInDataAreLoggedAndMended) {
  Log::Clear();
  auto mixer = std::make_unique<AudioMixer>();
  const std::string text = R"({
    "groups": [{"name": "Music", "parent": "Later", "volume": -6.0206},
               {"name": "Later"}, {"name": "Later"}],
    "exposedParameters": [{"name": "X", "group": "Missing"}]})";
  // The JSON is well formed, so no errors come back here; the mistakes go to the log and the rest
  // of the data is kept.
  const auto errors = ReadFieldsFromJson(text, [&](FieldVisitor& v) { mixer->VisitFields(v); });
  EXPECT_TRUE(errors.empty());
  // Groups are read in order and a parent has to come before its child; Music falls back to index
  // 0, the master group.
  EXPECT_EQ(mixer->ParentIndex(mixer->FindGroupIndex("Music")), 0);  // no earlier "Later"
  EXPECT_NEAR(mixer->FindGroup("Music").EffectiveGain(), 0.5f, 1e-4f);
  EXPECT_FALSE(mixer->SetFloat("X", 0));
  // One for the parent not yet known, one for the second "Later", one for the parameter whose
  // group is missing.
  EXPECT_EQ(Log::Count(LogLevel::Error), 3u);
}

}  // namespace
}  // namespace engine
