#pragma once
// Everything the gameplay scene plays that is not a one-off effect: the music by time of day or
// by the open house shop, crossfaded between two players, ducked while loud effects play and
// darkened by a tension layer while Mama is angry; four ambience loops faded by the time of day;
// animal calls around the listener; the campfire crackle following the fire; and the mute state
// of the mixer's music, effect and ambience groups from the stored switches "SoundEnabled" and
// "MusicEnabled" (polled every 0.25 s, so a switch flipped in a menu holds at once).
//
// It runs on real time, so the music keeps playing and fading while the game is paused; the
// calls run on scaled time and pause with the game. It also lends the scene's effect voices to
// the sound service, sends stray audio sources into the mixer, and pauses the app's menu music
// while the scene lives. Every missing reference silences only its own part; nothing is logged.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "family/Mood.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "platform/math/Types.h"

namespace engine {
class Transform;
}
namespace Quillmere {
class DayCycleConfig;
}

namespace Quillmere::Recovered {

class CampfireWarmthController;
class HouseUIController;
class MamaRuntimeController;
class RecoveredDayNightController;

class GameAudio final : public engine::Component {
 public:
  enum class Track : int32_t {
    None = 0,
    Morning = 1,
    Afternoon = 2,
    Evening = 3,
    Night = 4,
    Shop = 5
  };
  enum class Phase : int32_t { Morning = 0, Afternoon = 1, Evening = 2, Night = 3 };

  template <class V>
  void Fields(V& v) {
    v("mixer", mixer);
    v("musicVolumeParameter", musicVolumeParameter);
    v("sfxVolumeParameter", sfxVolumeParameter);
    v("ambienceVolumeParameter", ambienceVolumeParameter);
    v("musicGroup", musicGroup);
    v("ambienceGroup", ambienceGroup);
    v("worldGroup", worldGroup);
    v("musicA", musicA);
    v("musicB", musicB);
    v("musicTension", musicTension);
    v("musicVolume", musicVolume);
    v("tensionVolume", tensionVolume);
    v("crossfadeSeconds", crossfadeSeconds);
    v("duckedVolume", duckedVolume);
    v("musicMorning", musicMorning);
    v("musicAfternoon", musicAfternoon);
    v("musicEvening", musicEvening);
    v("musicNight", musicNight);
    v("musicShop", musicShop);
    v("musicTensionClip", musicTensionClip);
    v("ambWind", ambWind);
    v("ambLeaves", ambLeaves);
    v("ambBirds", ambBirds);
    v("ambCrickets", ambCrickets);
    v("windClip", windClip);
    v("leavesClip", leavesClip);
    v("birdsClip", birdsClip);
    v("cricketsClip", cricketsClip);
    v("windVolume", windVolume);
    v("leavesVolume", leavesVolume);
    v("birdsVolume", birdsVolume);
    v("cricketsVolume", cricketsVolume);
    v("ambienceFadeSeconds", ambienceFadeSeconds);
    v("ambientVoices", ambientVoices);
    v("woodpeckerClips", woodpeckerClips);
    v("owlClips", owlClips);
    v("wolfHowlClips", wolfHowlClips);
    v("woodpeckerInterval", woodpeckerInterval);
    v("owlInterval", owlInterval);
    v("howlInterval", howlInterval);
    v("oneShotDistance", oneShotDistance);
    v("oneShotVolume", oneShotVolume);
    v("sfxVoices", sfxVoices);
    v("campfireCrackle", campfireCrackle);
    v("campfire", campfire);
    v("crackleMinVolume", crackleMinVolume);
    v("pickupShimmers", pickupShimmers);
    v("dayNight", dayNight);
    v("dayConfig", dayConfig);
    v("houseUI", houseUI);
    v("mama", mama);
    v("activeMusic", activeMusic);
    v("fadingMusic", fadingMusic);
    v("currentTrack", currentTrack);
    v("fadeT", fadeT);
    v("duckUntil", duckUntil);
    v("duckFactor", duckFactor);
    v("mamaAngry", mamaAngry);
    v("tensionLevel", tensionLevel);
    v("nextSettingsPoll", nextSettingsPoll);
    v("nextRouteSweep", nextRouteSweep);
    v("nextWoodpecker", nextWoodpecker);
    v("nextOwl", nextOwl);
    v("nextHowl", nextHowl);
    v("ambientVoiceIndex", ambientVoiceIndex);
    v("lastSoundOn", lastSoundOn);
    v("lastMusicOn", lastMusicOn);
    v("settingsApplied", settingsApplied);
    v("pausedMenuMusic", pausedMenuMusic);
  }
  template <class O>
  void Operations(O& o) {
    o("Duck", [this](float seconds) { Duck(seconds); });
  }

  static GameAudio* Instance();  // the latest director created, or none

  void Duck(float seconds);  // keeps the music ducked for `seconds` (0.2..8) of real time
  void OnMamaMood(Mood mood);
  Phase CurrentPhase() const;
  Track CurrentTrack() const { return currentTrack; }
  float DuckFactor() const { return duckFactor; }
  float TensionLevel() const { return tensionLevel; }
  engine::AudioSource* ActiveMusic() const { return activeMusic.Get(); }  // fading in or in

  engine::AssetRef<engine::AudioMixer> mixer;
  std::string musicVolumeParameter = "IrNSHtJ";  // exposed volumes (dB); empty: left alone
  std::string sfxVolumeParameter = "nShPvhL";
  std::string ambienceVolumeParameter = "NNpSMmL";
  engine::AudioMixerGroup musicGroup;
  engine::AudioMixerGroup ambienceGroup;  // the ambience loops and the calls
  engine::AudioMixerGroup worldGroup;     // stray sources; empty: they are left alone
  engine::Ref<engine::AudioSource> musicA;
  engine::Ref<engine::AudioSource> musicB;
  engine::Ref<engine::AudioSource> musicTension;
  float musicVolume = 0.55f;
  float tensionVolume = 0.7f;
  float crossfadeSeconds = 3;  // at least 0.1
  float duckedVolume = 0.35f;  // music factor while ducked
  engine::AssetRef<engine::AudioClip> musicMorning;
  engine::AssetRef<engine::AudioClip> musicAfternoon;
  engine::AssetRef<engine::AudioClip> musicEvening;
  engine::AssetRef<engine::AudioClip> musicNight;
  engine::AssetRef<engine::AudioClip> musicShop;
  engine::AssetRef<engine::AudioClip> musicTensionClip;
  engine::Ref<engine::AudioSource> ambWind;
  engine::Ref<engine::AudioSource> ambLeaves;
  engine::Ref<engine::AudioSource> ambBirds;
  engine::Ref<engine::AudioSource> ambCrickets;
  engine::AssetRef<engine::AudioClip> windClip;
  engine::AssetRef<engine::AudioClip> leavesClip;
  engine::AssetRef<engine::AudioClip> birdsClip;
  engine::AssetRef<engine::AudioClip> cricketsClip;
  float windVolume = 0.35f;
  float leavesVolume = 0.25f;
  float birdsVolume = 0.45f;
  float cricketsVolume = 0.45f;
  float ambienceFadeSeconds = 4;  // seconds to fade through a full unit of volume; at least 0.1
  std::vector<engine::Ref<engine::AudioSource>> ambientVoices;
  std::vector<engine::AssetRef<engine::AudioClip>> woodpeckerClips;
  std::vector<engine::AssetRef<engine::AudioClip>> owlClips;
  std::vector<engine::AssetRef<engine::AudioClip>> wolfHowlClips;
  engine::Vec2 woodpeckerInterval{25, 60};  // seconds between two draws, min and max
  engine::Vec2 owlInterval{18, 40};
  engine::Vec2 howlInterval{40, 90};
  engine::Vec2 oneShotDistance{14, 28};  // metres from the listener, min and max
  float oneShotVolume = 0.6f;
  std::vector<engine::Ref<engine::AudioSource>> sfxVoices;  // lent to the sound service
  engine::Ref<engine::AudioSource> campfireCrackle;
  engine::Ref<CampfireWarmthController> campfire;
  float crackleMinVolume = 0.25f;  // crackle of the weakest burning fire
  std::vector<engine::Ref<engine::AudioSource>> pickupShimmers;  // loops kept playing
  engine::Ref<RecoveredDayNightController> dayNight;
  engine::AssetRef<DayCycleConfig> dayConfig;
  engine::Ref<HouseUIController> houseUI;
  engine::Ref<MamaRuntimeController> mama;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void FollowMama();
  void PauseMenuMusic();
  void SetupLoop(engine::AudioSource* source, const engine::AssetRef<engine::AudioClip>& clip,
                 const engine::AudioMixerGroup& group) const;
  void UpdateMusic(float dt);
  void StartTrack(Track wanted);
  void UpdateAmbience(Phase phase, float dt) const;
  void UpdateOneShots(Phase phase);
  void PlayAround(const std::vector<engine::AssetRef<engine::AudioClip>>& clips, float factor);
  void UpdateWorldLoops() const;
  void ApplySettings(bool force);
  void SetParam(const std::string& name, bool on) const;
  void RouteOrphanSources() const;
  const engine::AudioClip* ClipFor(Track track) const;
  float Draw(float a, float b);
  float DrawIn(const engine::Vec2& range);

  engine::Ref<engine::AudioSource> activeMusic;  // the player fading in
  engine::Ref<engine::AudioSource> fadingMusic;  // the player fading out
  Track currentTrack = Track::None;
  float fadeT = 1;  // crossfade progress 0..1
  // The fading player's share of the level when its fade-out began: a switch in the middle of
  // a crossfade carries on from where the sound was, instead of jumping back up.
  float fadeOutFrom = 1;
  float duckUntil = 0;  // real time
  float duckFactor = 1;
  bool mamaAngry = false;
  float tensionLevel = 0;
  float nextSettingsPoll = 0;  // real times
  float nextRouteSweep = 0;
  float nextWoodpecker = 0;  // scaled times
  float nextOwl = 0;
  float nextHowl = 0;
  int32_t ambientVoiceIndex = 0;
  bool lastSoundOn = true;
  bool lastMusicOn = true;
  bool settingsApplied = false;
  engine::Ref<engine::AudioSource> pausedMenuMusic;
  engine::Ref<engine::GameObject> appAudioObject;  // the app audio manager's object, or none
  // The calls draw from their own generator: the shared one drives the family's wandering, and
  // the director's draws must not move where the pups go.
  std::minstd_rand calls{0x5eed};
  engine::Connection duckLink;
  engine::Connection moodLink;
};

}  // namespace Quillmere::Recovered

ENGINE_ENUM_NAMES(Quillmere::Recovered::GameAudio::Track, {"None", 0}, {"Morning", 1},
                  {"Afternoon", 2}, {"Evening", 3}, {"Night", 4}, {"Shop", 5});
