// The audio director on a small scene built in code: the music's players, ducking, the tension
// layer, the crackle and the mixer switches. Without a day cycle the phase is the afternoon.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actions/CampfireWarmthController.h"
#include "core/FireConfig.h"
#include "core/Sfx.h"
#include "family/MamaRuntimeController.h"
#include "family/RecoveredDayNightController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/GameAudio.h"

namespace {

using namespace Quillmere;
using namespace Quillmere::Recovered;
using engine::AudioClip;
using engine::AudioSource;
using engine::PlayerPrefs;

// The tests compare clips by address, so they rely on loading the same name twice giving the same
// object.
const AudioClip* Clip(const std::string& name) {
  return engine::Assets::Load<AudioClip>("audio/" + name);
}

// Builds a director with its mixer and a few clips on an inactive object. Each test adds what it
// needs, such as players, a day or a fire, and then activates root, so the director starts with
// everything in place. Preferences and the Sfx state are shared by the whole process and are
// therefore reset around each test.
class GameAudioTest : public ::testing::Test {
 protected:
  GameAudioTest() {
    PlayerPrefs::DeleteAll();
    Sfx::ResetStaticState();
    // Assets are created by name outside the test's world, so the counter gives each mixer a name
    // of its own.
    mixer = &engine::Assets::Create<engine::AudioMixer>("test/Mixer" + std::to_string(n++));
    mixer->AddGroup("Music");
    mixer->AddGroup("SFX");
    mixer->AddGroup("Ambience");
    mixer->ExposeVolume("music", "Music");
    mixer->ExposeVolume("sfx", "SFX");
    mixer->ExposeVolume("amb", "Ambience");
    // Created inactive so that the fields below are set before the director starts.
    root = &world.CreateObject("Audio", false);
    audio = &root->AddComponent<GameAudio>();
    audio->mixer = mixer;
    audio->musicVolumeParameter = "music";
    audio->sfxVolumeParameter = "sfx";
    audio->ambienceVolumeParameter = "amb";
    // Of the four day phases just the afternoon gets a clip, which is enough for tests without a
    // day cycle.
    audio->musicAfternoon = Clip("music_day_loop");
    audio->musicShop = Clip("music_shop_loop");
    audio->musicTensionClip = Clip("music_tension_loop");
  }
  ~GameAudioTest() override { Sfx::ResetStaticState(); }

  // Makes a silent source under the director's object. With playOnAwake off, a source found
  // playing was started by the director.
  AudioSource* Source(const std::string& name) {
    engine::GameObject& go = world.CreateObject(name);
    go.GetTransform().SetParent(&root->GetTransform(), false);
    auto& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    return &s;
  }
  // Call this before root is activated, so that the director has its players from its first step.
  void WithPlayers(bool both = true) {
    audio->musicA = Source("MusicA");
    if (both) audio->musicB = Source("MusicB");
    audio->musicTension = Source("Tension");
  }
  // The small slack absorbs rounding in the summed time. Run(0.25) at 0.05 should take five steps,
  // and without it a sum just short of 0.25 would add a sixth.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.StepWith(dt, dt);
  }
  // Starts from 1, a level no test expects, so a parameter that cannot be read does not pass for 0
  // dB or for the muted -80.
  float MixerDb(const char* parameter) const {
    float db = 1;
    mixer->GetFloat(parameter, db);
    return db;
  }

  // Shared by the tests of the process and also used for the fire config's name.
  static inline int n = 0;
  engine::World world;
  engine::AudioMixer* mixer = nullptr;
  engine::GameObject* root = nullptr;
  GameAudio* audio = nullptr;
};

TEST_F(GameAudioTest, TheMusicFadesInOnItsPlayerAndASingleOneStillChangesTrack) {
  WithPlayers();
  root->SetActive(true);
  Run(1.5f);
  AudioSource* b = audio->musicB.Get();
  EXPECT_EQ(audio->CurrentTrack(), GameAudio::Track::Afternoon);
  EXPECT_TRUE(b->IsPlaying()) << "the first track goes on the other player";
  EXPECT_EQ(b->clip.Get(), Clip("music_day_loop"));
  EXPECT_NEAR(b->volume, 0.55f * 0.5f, 0.03f) << "half way through the 3 s fade in";
  // This makes 3.5 s in all, past the end of the fade, so the volume must rest at exactly its full
  // 0.55.
  Run(2);
  EXPECT_NEAR(b->volume, 0.55f, 1e-4f);

  // One player only: no crossfade, but the music is heard all the same.
  engine::World other;
  // A second world keeps this director apart from the fixture's one, which goes on existing but is
  // not stepped here.
  engine::GameObject& go = other.CreateObject("Audio", false);
  auto& single = go.AddComponent<GameAudio>();
  auto& player = go.AddComponent<AudioSource>();
  player.playOnAwake = false;
  single.musicA = &player;
  single.musicAfternoon = Clip("music_day_loop");
  go.SetActive(true);
  // 80 steps of 0.05 are 4 s, longer than the 3 s fade.
  for (int i = 0; i < 80; ++i) other.StepWith(0.05f, 0.05f);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.volume, 0.55f, 1e-4f);
}

// The day is set through its fields, as the scene's data or a dump would show it.
void SetDay(RecoveredDayNightController& day, const std::string& json) {
  // Fields the JSON does not name keep their value, so a test that has set bedtime must also clear
  // it by name.
  const auto errors = engine::ReadFieldsFromJson(
      json, [&](engine::FieldVisitor& v) { engine::TypeRegistry::VisitFields(day, v); });
  // A failed assertion leaves just this helper. The failure is recorded, but the calling test runs
  // on.
  ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameAudioTest, EachPhaseHasItsTrackAndASwitchMidCrossfadeCarriesOnFromWhatIsHeard) {
  WithPlayers();
  audio->musicMorning = Clip("music_day_loop");
  audio->musicAfternoon = Clip("music_afternoon_loop");
  audio->musicEvening = Clip("music_evening_loop");
  audio->musicNight = Clip("music_night_loop");
  // The day object stays inactive, so that dayTime rests where SetDay puts it. A clock running at
  // one unit a second would take 119.9 past 120 during the 4 s run and change the phase.
  engine::GameObject& dayObject = world.CreateObject("Day", false);
  auto& day = dayObject.AddComponent<RecoveredDayNightController>();
  audio->dayNight = &day;
  root->SetActive(true);

  // The times sit on both sides of each boundary: 120 already belongs to the afternoon and 225 to
  // the evening. Bedtime wins over the time, since 10 alone would be morning. The last case clears
  // it and leaves the morning playing for the part after the loop.
  const struct {
    const char* day;
    GameAudio::Track track;
    const char* clip;
  } cases[] = {
      {R"({"dayTime": 0})", GameAudio::Track::Morning, "music_day_loop"},
      {R"({"dayTime": 119.9})", GameAudio::Track::Morning, "music_day_loop"},
      {R"({"dayTime": 120})", GameAudio::Track::Afternoon, "music_afternoon_loop"},
      {R"({"dayTime": 224.9})", GameAudio::Track::Afternoon, "music_afternoon_loop"},
      {R"({"dayTime": 225})", GameAudio::Track::Evening, "music_evening_loop"},
      {R"({"dayTime": 10, "bedtime": true})", GameAudio::Track::Night, "music_night_loop"},
      {R"({"dayTime": 10, "bedtime": false})", GameAudio::Track::Morning, "music_day_loop"},
  };
  for (const auto& c : cases) {
    SetDay(day, c.day);
    // Longer than a 3 s crossfade, so each case starts from a settled track.
    Run(4);
    EXPECT_EQ(audio->CurrentTrack(), c.track) << c.day;
    EXPECT_EQ(audio->ActiveMusic()->clip.Get(), Clip(c.clip)) << c.day;
  }

  // Morning fully in; half way into the afternoon the evening comes.
  AudioSource* morningPlayer = audio->ActiveMusic();
  SetDay(day, R"({"dayTime": 150})");
  // Half of the crossfade, so the afternoon's player has reached 0.275 when the evening interrupts
  // it.
  Run(1.5f);
  AudioSource* afternoonPlayer = audio->ActiveMusic();
  ASSERT_NE(afternoonPlayer, morningPlayer);
  EXPECT_EQ(afternoonPlayer->clip.Get(), Clip("music_afternoon_loop"));
  ASSERT_NEAR(afternoonPlayer->volume, 0.55f * 0.5f, 0.02f);
  SetDay(day, R"({"dayTime": 230})");
  // One step is enough to switch. With two players the evening has to take over the one still
  // fading out the morning, while the afternoon fades from the 0.275 it had reached and not from
  // 0.55.
  Run(0.05f);
  EXPECT_EQ(audio->ActiveMusic(), morningPlayer);
  EXPECT_EQ(morningPlayer->clip.Get(), Clip("music_evening_loop"));
  EXPECT_NEAR(afternoonPlayer->volume, 0.55f * 0.5f, 0.02f) << "no jump back to full";
  Run(3);
  EXPECT_FALSE(afternoonPlayer->IsPlaying());
  EXPECT_NEAR(morningPlayer->volume, 0.55f, 1e-4f);
}

TEST_F(GameAudioTest, APhaseWithoutAClipKeepsTheMusicPlaying) {
  WithPlayers();
  // Takes away the clip that the fixture sets, so the afternoon has nothing to play.
  audio->musicAfternoon = nullptr;
  audio->musicMorning = Clip("music_day_loop");
  engine::GameObject& dayObject = world.CreateObject("Day", false);
  auto& day = dayObject.AddComponent<RecoveredDayNightController>();
  audio->dayNight = &day;
  root->SetActive(true);
  Run(4);
  AudioSource* playing = audio->ActiveMusic();
  ASSERT_TRUE(playing->IsPlaying());
  SetDay(day, R"({"dayTime": 150})");
  // Long enough for a whole fade, so full volume afterwards shows that no fade-out was begun.
  // CurrentTrack keeps naming what is heard, not the phase of the day.
  Run(4);
  EXPECT_EQ(audio->CurrentTrack(), GameAudio::Track::Morning);
  EXPECT_TRUE(playing->IsPlaying());
  EXPECT_NEAR(playing->volume, 0.55f, 1e-4f);
}

TEST_F(GameAudioTest, DucksLastTheLongestRequestClampedToTheirBounds) {
  WithPlayers();
  root->SetActive(true);
  // The director runs a little before the first request, so that it is already listening.
  Run(0.1f);
  // A second value of 0 means no second request. Requests of 1 and 5 s give 5 and not their sum,
  // 20 is cut to 8, and 0.05 is raised to 0.2.
  const struct {
    float first, second, duckedFor;
  } cases[] = {{1, 5, 5}, {20, 0, 8}, {0.05f, 0, 0.2f}};
  for (const auto& c : cases) {
    // Longer than the longest duck of 8 s, so nothing is left over from the case before.
    Run(10);  // back to full
    ASSERT_FLOAT_EQ(audio->DuckFactor(), 1);
    Sfx::MusicDuckRequested().Raise(c.first);
    if (c.second > 0) Sfx::MusicDuckRequested().Raise(c.second);
    // Stops 0.05 s before the release, with fine steps so that the edge is met closely.
    Run(c.duckedFor - 0.05f, 0.01f);
    // Going all the way down takes 0.26 s, so the 0.2 s duck is released before it gets to 0.35
    // and can just be checked for having begun.
    if (c.duckedFor >= 0.3f)
      EXPECT_NEAR(audio->DuckFactor(), 0.35f, 1e-4f) << c.first;
    else
      EXPECT_LT(audio->DuckFactor(), 1) << c.first;
    // The first 0.05 s use up the rest of the duck, which leaves 0.3 s for the music to come back
    // fully.
    Run(0.35f, 0.01f);
    EXPECT_FLOAT_EQ(audio->DuckFactor(), 1) << "released after " << c.duckedFor << " s";
  }
  // A full duck takes 0.26 s down.
  Sfx::MusicDuckRequested().Raise(2);
  // At an even pace the factor falls by 0.65 in 0.26 s, or 2.5 a second, so after 0.2 s it is near
  // 0.5. The next 0.07 s bring it to the bottom.
  Run(0.2f, 0.01f);
  EXPECT_GT(audio->DuckFactor(), 0.4f);
  Run(0.07f, 0.01f);
  EXPECT_NEAR(audio->DuckFactor(), 0.35f, 1e-4f);
}

TEST_F(GameAudioTest, AnAngryMamaRaisesTheTensionOverASecondAndAHalfAndQuietsTheMusic) {
  WithPlayers();
  engine::GameObject& mamaObject = world.CreateObject("Mama", false);
  auto& mama = mamaObject.AddComponent<MamaRuntimeController>();
  // The director is still inactive here, so it has to read the present mood when it starts and
  // cannot count on hearing a change.
  mama.SetMood(Mood::Angry);  // already angry when the director starts listening
  audio->mama = &mama;
  root->SetActive(true);
  Run(0.75f);
  EXPECT_NEAR(audio->TensionLevel(), 0.5f, 0.04f);
  // With the first part this makes 4.25 s, which covers both the tension's rise and the music's
  // own 3 s fade in. The volume below is then 0.55 x 0.25 = 0.1375.
  Run(3.5f);
  EXPECT_FLOAT_EQ(audio->TensionLevel(), 1);
  AudioSource* tension = audio->musicTension.Get();
  EXPECT_TRUE(tension->IsPlaying());
  EXPECT_NEAR(tension->volume, 0.7f, 1e-4f);
  EXPECT_NEAR(audio->musicB->volume, 0.55f * 0.25f, 1e-4f) << "a quarter of the music is left";

  // The event is raised by hand without setting the mood, so the director must follow the value
  // the event carries.
  mama.MoodChanged.Raise(Mood::Neutral);
  Run(0.75f);
  EXPECT_NEAR(audio->TensionLevel(), 0.5f, 0.04f);
  Run(1);
  EXPECT_FLOAT_EQ(audio->TensionLevel(), 0);
  // At level 0 the layer is stopped, not left playing in silence.
  EXPECT_FALSE(tension->IsPlaying());
  EXPECT_NEAR(audio->musicB->volume, 0.55f, 1e-4f);
}

TEST_F(GameAudioTest, TheCrackleFollowsTheFireLevel) {
  auto& config = engine::Assets::Create<FireConfig>("test/Fire" + std::to_string(n++));
  config.maxLevel = 100;
  engine::GameObject& fireObject = world.CreateObject("Fire", false);
  auto& fire = fireObject.AddComponent<CampfireWarmthController>();
  fire.config = &config;
  fireObject.SetActive(true);
  AudioSource* crackle = Source("Crackle");
  crackle->clip = Clip("fire_crackle_loop");
  crackle->loop = true;
  audio->campfireCrackle = crackle;
  audio->campfire = &fire;
  root->SetActive(true);
  // Above a small threshold the volume is 0.25 + 0.75 x level / maxLevel: 50 gives 0.625 and 1.5
  // gives 0.26125. At 0.5 the fire counts as out and the volume is 0.
  const struct {
    float level, volume;
  } cases[] = {{0.5f, 0}, {1.5f, 0.26125f}, {50, 0.625f}, {100, 1}};
  for (const auto& c : cases) {
    fire.RestoreLevel(c.level);
    // A single step must be enough, so the crackle takes its new volume at once and does not fade
    // to it.
    world.StepWith(0, 0.02f);
    EXPECT_NEAR(crackle->volume, c.volume, 1e-4f) << c.level;
    // Holds for the silent case too: the source keeps running at volume 0.
    EXPECT_TRUE(crackle->IsPlaying());
  }
}

TEST_F(GameAudioTest, TheSwitchesMuteTheirGroupsWithinAQuarterSecond) {
  root->SetActive(true);
  Run(0.1f);
  EXPECT_FLOAT_EQ(MixerDb("music"), 0);
  EXPECT_FLOAT_EQ(MixerDb("sfx"), 0);

  // Just the stored preference changes and the director is not told, so it has to pick up the new
  // value within the quarter second.
  PlayerPrefs::SetInt("MusicEnabled", 0);
  Run(0.25f);
  EXPECT_FLOAT_EQ(MixerDb("music"), -80);
  EXPECT_FLOAT_EQ(MixerDb("sfx"), 0) << "the effects keep their switch";
  EXPECT_FLOAT_EQ(MixerDb("amb"), 0);

  // The sound switch covers both the effects and the ambience. Turning the music on in the same go
  // shows that the two switches work apart from each other.
  PlayerPrefs::SetInt("SoundEnabled", 0);
  PlayerPrefs::SetInt("MusicEnabled", 1);
  Run(0.25f);
  EXPECT_FLOAT_EQ(MixerDb("music"), 0);
  EXPECT_FLOAT_EQ(MixerDb("sfx"), -80);
  EXPECT_FLOAT_EQ(MixerDb("amb"), -80);
}

}  // namespace

// Stray sources of the director's scene are sent to the world group, wherever they sit (on an
// inactive object, switched off, made after the start); those of the mixer already, of another
// scene and not yet on an object are left as they are.
TEST_F(GameAudioTest, StraySourcesOfItsOwnSceneGoToTheWorldGroup) {
  audio->worldGroup = mixer->FindGroup("Ambience");
  const engine::AudioMixerGroup sfx = mixer->FindGroup("SFX");
  AudioSource* stray = Source("Stray");
  AudioSource* own = Source("OwnGroup");
  own->outputAudioMixerGroup = sfx;
  engine::GameObject& hidden = world.CreateObject("Hidden", false);
  // This object is active itself but has an inactive parent, so a search limited to active objects
  // would miss its source.
  engine::GameObject& deep = world.CreateObject("Deep");
  deep.GetTransform().SetParent(&hidden.GetTransform(), false);
  auto& underInactive = deep.AddComponent<AudioSource>();
  AudioSource* switchedOff = Source("Off");
  switchedOff->SetEnabled(false);
  engine::Scene& elsewhere = world.CreateScene("Elsewhere");
  auto& otherScene = world.CreateObject("Other", true, &elsewhere).AddComponent<AudioSource>();
  // Belongs to no object and so to no scene, which the sweep has to cope with.
  auto loose = std::make_unique<AudioSource>();

  root->SetActive(true);
  Run(0.1f);
  EXPECT_EQ(stray->outputAudioMixerGroup, audio->worldGroup);
  EXPECT_EQ(underInactive.outputAudioMixerGroup, audio->worldGroup);
  EXPECT_EQ(switchedOff->outputAudioMixerGroup, audio->worldGroup);
  EXPECT_EQ(own->outputAudioMixerGroup, sfx) << "already on the mixer";
  EXPECT_FALSE(otherScene.outputAudioMixerGroup) << "another scene's";
  EXPECT_FALSE(loose->outputAudioMixerGroup);

  // A source added later is found by the next sweep, two seconds on.
  AudioSource* late = Source("Late");
  // The first sweep ran at the start, so about 1.1 s in the new source is still without a group.
  // The next 1.5 s pass the two-second mark.
  Run(1);
  EXPECT_FALSE(late->outputAudioMixerGroup);
  Run(1.5f);
  EXPECT_EQ(late->outputAudioMixerGroup, audio->worldGroup);
}
