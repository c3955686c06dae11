/*
 * Runs the gameplay scene's sound as a set of levels eased a little each frame towards targets.
 * Start prepares the players silent and sets the timers; Update then picks the phase of the day
 * and passes it or the frame's real delta to the music, ambience and call steps. Duck requests and
 * Mama's mood arrive through signals and only store a deadline or a flag, which UpdateMusic reads
 * on its next pass. Playback volumes live on the sources, while the player's mute switches act on
 * the mixer's parameters, so neither overwrites the other.
 */
#include "presentation/GameAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <random>
#include <span>
#include <typeinfo>

#include "actions/CampfireWarmthController.h"
#include "core/DayCycleConfig.h"
#include "core/Sfx.h"
#include "economy/HouseUIController.h"
#include "family/MamaRuntimeController.h"
#include "family/RecoveredDayNightController.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/storage/PlayerPrefs.h"

namespace Quillmere::Recovered {

namespace {

constexpr float kSettingsPollSeconds = 0.25f;
constexpr float kRouteSweepSeconds = 2;
// Bounds for one duck request: a very short effect still dips the music for a noticeable moment,
// and a very long one cannot hold it down for more than 8 seconds.
constexpr float kMinDuckSeconds = 0.2f;
constexpr float kMaxDuckSeconds = 8;
// With the default duckedVolume of 0.35 the dip covers 0.65, so it takes 0.65 / 2.5 = 0.26 seconds
// each way.
constexpr float kDuckSpeed = 2.5f;  // duck factor per real second
constexpr float kTensionRampSeconds = 1.5f;
constexpr float kTensionMusicCut = 0.75f;  // main music lost at full tension
constexpr float kOnDb = 0;
constexpr float kOffDb = -80;
// At or below this level the crackle is silent instead of resting at crackleMinVolume.
constexpr float kSilentFire = 0.01f;
// Day lengths used when no day config is assigned: morning runs to 120 seconds and afternoon to
// 225.
constexpr float kDefaultMorningSec = 120;
constexpr float kDefaultAfternoonSec = 105;
// The app audio manager lives in the app shell, above this folder: it is known by its type name.
constexpr const char* kAppAudioManagerType = "AudioManager";

// Set by the newest director in Awake and cleared in OnDestroy only by the director it still
// points to.
engine::Ref<GameAudio> instance;

// Stops exactly on the target and never oscillates around it, so callers may compare the result
// with 0 or 1. maxDelta must not be negative.
float MoveTowards(float current, float target, float maxDelta) {
  if (current < target) return std::min(target, current + maxDelta);
  return std::max(target, current - maxDelta);
}

// Loops are faded, never stopped: a loop heard again resumes where it was.
void Fade(engine::AudioSource* source, float target, float step) {
  // A source without a clip is left untouched, its volume included.
  if (!source || !source->clip) return;
  source->volume = MoveTowards(source->volume, target, step);
  // Play waits until the volume has risen above zero, so a loop whose target is 0 from the start,
  // such as the crickets by day, does not begin until it is needed.
  if (source->volume > 0 && !source->IsPlaying()) source->Play();
}

bool CanStart(const engine::AudioSource& source) {
  return source.clip && source.IsActiveAndEnabled() && !source.IsPlaying();
}

// Returns an object carrying an active, enabled app audio manager, or null when the scene runs
// without one. A disabled manager does not count.
engine::GameObject* FindAppAudioObject(const engine::World& world) {
  engine::GameObject* found = nullptr;
  world.VisitObjects([&found](engine::GameObject& go) {
    for (const auto& c : go.Components())
      if (c->IsActiveAndEnabled() &&
          std::strcmp(engine::TypeRegistry::NameOf(*c), kAppAudioManagerType) == 0) {
        found = &go;
        return false;
      }
    return true;
  });
  return found;
}

}  // namespace

GameAudio* GameAudio::Instance() {
  return instance.Get();
}

float GameAudio::Draw(float a, float b) {
  // The standard distribution requires its lower bound first, so the bounds are sorted and a range
  // entered the wrong way round still works.
  return std::uniform_real_distribution<float>(std::min(a, b), std::max(a, b))(calls);
}

float GameAudio::DrawIn(const engine::Vec2& range) {
  return Draw(range.x, range.y);
}

void GameAudio::Awake() {
  instance = this;
  Sfx::RegisterVoices(sfxVoices);
  // This link lasts from Awake to OnDestroy, so duck requests are recorded even while the
  // component is disabled. The callback captures this, which is why OnDestroy must disconnect it.
  duckLink = Sfx::MusicDuckRequested().Connect([this](float seconds) { Duck(seconds); });
}

// Does nothing if Mama is not assigned yet; Start looks for her and connects then.
void GameAudio::OnEnable() {
  FollowMama();
}

void GameAudio::OnDisable() {
  moodLink.Disconnect();
}

void GameAudio::OnDestroy() {
  duckLink.Disconnect();
  // A newer director may have taken over the instance already, and destroying the old one must not
  // clear it.
  if (instance.Get() == this) instance = nullptr;
  if (engine::AudioSource* menuMusic = pausedMenuMusic.Get()) menuMusic->UnPause();
  pausedMenuMusic = nullptr;
}

// A Mama who is already angry when the director starts listening still darkens the music.
void GameAudio::FollowMama() {
  MamaRuntimeController* m = mama.Get();
  if (!m) return;
  moodLink = m->MoodChanged.Connect([this](Mood mood) { OnMamaMood(mood); });
  OnMamaMood(m->Mood());
}

void GameAudio::Duck(float seconds) {
  const float hold = std::clamp(seconds, kMinDuckSeconds, kMaxDuckSeconds);
  // Requests overlap by keeping the later deadline. Duck(3) at time 10 holds until 13; Duck(0.1)
  // at 11 would end at 11.2, so 13 stands.
  duckUntil = std::max(duckUntil, engine::Time::RealNow() + hold);
}

void GameAudio::OnMamaMood(Mood mood) {
  mamaAngry = mood == Mood::Angry;
}

void GameAudio::Start() {
  engine::World& world = GetWorld();
  // References assigned in the scene win; the search only fills the empty ones.
  if (!dayNight) dayNight = world.FindFirstObjectByType<RecoveredDayNightController>();
  if (!houseUI) houseUI = world.FindFirstObjectByType<HouseUIController>();
  if (!campfire) campfire = world.FindFirstObjectByType<CampfireWarmthController>();
  if (!mama) {
    mama = world.FindFirstObjectByType<MamaRuntimeController>();
    // A Mama who was assigned beforehand was already followed in OnEnable, so only one found here
    // needs connecting.
    if (mama && IsActiveAndEnabled()) FollowMama();
  }
  // Must come before RouteOrphanSources below: it also records the app's audio object, which the
  // sweep has to skip.
  PauseMenuMusic();

  // The two music players get no clip here; StartTrack assigns one when a track is chosen.
  SetupLoop(musicA.Get(), {}, musicGroup);
  SetupLoop(musicB.Get(), {}, musicGroup);
  SetupLoop(musicTension.Get(), musicTensionClip, musicGroup);
  SetupLoop(ambWind.Get(), windClip, ambienceGroup);
  SetupLoop(ambLeaves.Get(), leavesClip, ambienceGroup);
  SetupLoop(ambBirds.Get(), birdsClip, ambienceGroup);
  SetupLoop(ambCrickets.Get(), cricketsClip, ambienceGroup);
  // currentTrack starts as None, so the first UpdateMusic starts a track. With both players
  // present it goes to musicB, because StartTrack picks the one that is not active.
  activeMusic = musicA;
  fadingMusic = musicB;

  if (engine::AudioSource* crackle = campfireCrackle.Get();
      crackle && crackle->clip && !crackle->IsPlaying())
    crackle->Play();
  for (const auto& shimmer : pickupShimmers)
    if (engine::AudioSource* s = shimmer.Get(); s && CanStart(*s)) s->Play();

  const float t = engine::Time::Now();
  // The first woodpecker comes after half a normal wait, 12.5 to 30 seconds with the default
  // range.
  nextWoodpecker = t + 0.5f * DrawIn(woodpeckerInterval);
  nextOwl = t + DrawIn(owlInterval);
  nextHowl = t + DrawIn(howlInterval);

  // Forced, so the mixer gets the stored switches even when they equal the remembered defaults.
  ApplySettings(true);
  RouteOrphanSources();
  const float now = engine::Time::RealNow();
  nextSettingsPoll = now + kSettingsPollSeconds;
  nextRouteSweep = now + kRouteSweepSeconds;
}

void GameAudio::PauseMenuMusic() {
  engine::GameObject* app = FindAppAudioObject(GetWorld());
  appAudioObject = app;
  if (!app) return;
  std::vector<engine::AudioSource*> sources;
  app->GetComponents(sources);
  for (engine::AudioSource* source : sources) {
    // Only loops that are sounding count as menu music; short effects on the same object play out.
    if (!source->loop || !source->IsPlaying()) continue;
    source->Pause();
    pausedMenuMusic = source;
  }
}

void GameAudio::SetupLoop(engine::AudioSource* source,
                          const engine::AssetRef<engine::AudioClip>& clip,
                          const engine::AudioMixerGroup& group) const {
  if (!source) return;
  // An empty clip argument keeps whatever clip the source already has.
  if (clip) source->clip = clip;
  source->loop = true;
  source->playOnAwake = false;
  source->spatialBlend = 0;
  // Loops begin silent and are raised by the fades, so nothing bursts in at full volume when the
  // scene opens.
  source->volume = 0;
  if (group) source->outputAudioMixerGroup = group;
}

void GameAudio::Update() {
  const float dt = engine::Time::UnscaledDelta();
  const float now = engine::Time::RealNow();
  if (now >= nextSettingsPoll) {
    nextSettingsPoll = now + kSettingsPollSeconds;
    ApplySettings(false);
  }
  if (now >= nextRouteSweep) {
    nextRouteSweep = now + kRouteSweepSeconds;
    RouteOrphanSources();
  }
  const Phase phase = CurrentPhase();
  UpdateMusic(dt);
  UpdateAmbience(phase, dt);
  UpdateOneShots(phase);
  UpdateWorldLoops();
}

// Bedtime overrides the clock, and without a day controller it is always afternoon. With the
// default lengths, 119 seconds is morning, 120 is afternoon and 225 is evening.
GameAudio::Phase GameAudio::CurrentPhase() const {
  const RecoveredDayNightController* day = dayNight.Get();
  if (!day) return Phase::Afternoon;
  if (day->IsBedtime()) return Phase::Night;
  const DayCycleConfig* config = dayConfig.Get();
  const float morning = config ? config->morningSec : kDefaultMorningSec;
  const float afternoon = config ? config->afternoonSec : kDefaultAfternoonSec;
  const float time = day->DayTime();
  if (time < morning) return Phase::Morning;
  if (time < morning + afternoon) return Phase::Afternoon;
  return Phase::Evening;
}

const engine::AudioClip* GameAudio::ClipFor(Track track) const {
  switch (track) {
    case Track::Morning:
      return musicMorning.Get();
    case Track::Afternoon:
      return musicAfternoon.Get();
    case Track::Evening:
      return musicEvening.Get();
    case Track::Night:
      return musicNight.Get();
    case Track::Shop:
      return musicShop.Get();
    case Track::None:
      break;
  }
  return nullptr;
}

void GameAudio::UpdateMusic(float dt) {
  const HouseUIController* ui = houseUI.Get();
  Track wanted = Track::Shop;
  // An open shop outranks the time of day; closing it makes the phase's track wanted again and
  // crossfades back.
  if (!ui || !ui->IsShopOpen()) {
    switch (CurrentPhase()) {
      case Phase::Morning:
        wanted = Track::Morning;
        break;
      case Phase::Afternoon:
        wanted = Track::Afternoon;
        break;
      case Phase::Evening:
        wanted = Track::Evening;
        break;
      case Phase::Night:
        wanted = Track::Night;
        break;
    }
  }
  if (wanted != currentTrack) StartTrack(wanted);

  // The floor of 0.1 seconds prevents a division by zero when the crossfade is set to 0.
  fadeT = std::min(1.0f, fadeT + dt / std::max(0.1f, crossfadeSeconds));
  const float duckTarget = engine::Time::RealNow() < duckUntil ? duckedVolume : 1.0f;
  duckFactor = MoveTowards(duckFactor, duckTarget, kDuckSpeed * dt);
  // Without a tension clip the target stays 0, so an angry Mama does not thin out the main music
  // with nothing to replace it.
  const float tensionTarget = mamaAngry && musicTensionClip ? 1.0f : 0.0f;
  tensionLevel = MoveTowards(tensionLevel, tensionTarget, dt / kTensionRampSeconds);

  // Ducking and tension multiply. At full tension without a duck, the default level is 0.55 * (1 -
  // 0.75) = 0.1375.
  const float level = musicVolume * duckFactor * (1 - kTensionMusicCut * tensionLevel);
  engine::AudioSource* active = activeMusic.Get();
  if (active) active->volume = level * fadeT;
  // If both references name the same player, the fade-out must not overwrite the volume just set
  // for the fade-in.
  if (engine::AudioSource* fading = fadingMusic.Get(); fading && fading != active) {
    fading->volume = level * fadeOutFrom * (1 - fadeT);
    // The old player is stopped once it is silent, which frees it to take the next track.
    if (fadeT >= 1 && fading->IsPlaying()) fading->Stop();
  }
  if (engine::AudioSource* tension = musicTension.Get()) {
    tension->volume = duckFactor * tensionLevel * tensionVolume;
    if (tensionLevel > 0 && tension->clip && !tension->IsPlaying()) tension->Play();
    if (tensionLevel <= 0 && tension->IsPlaying()) tension->Stop();
  }
}

// A wanted track without a clip leaves the music playing on; it is asked for again next frame.
void GameAudio::StartTrack(Track wanted) {
  const engine::AudioClip* clip = ClipFor(wanted);
  // currentTrack is left unchanged here, so the running music keeps its clip and fade.
  if (!clip && currentTrack != Track::None) return;
  currentTrack = wanted;
  if (!clip) return;
  engine::AudioSource* active = activeMusic.Get();
  // In the middle of a crossfade this is the player still fading out; its remaining sound is cut
  // and it restarts with the new clip.
  engine::AudioSource* next = active == musicA.Get() ? musicB.Get() : musicA.Get();
  // With a single player there is no crossfade, but the music still changes.
  if (!next) next = active;
  if (!next) return;
  if (next != active) {
    fadingMusic = active;
    activeMusic = next;
    // Switching at fadeT 0.4 stores 0.4, so the outgoing player starts its fade at level * 0.4,
    // exactly where it was.
    fadeOutFrom = fadeT;  // the share the former player had reached
  }
  next->clip = clip;
  next->volume = 0;
  next->Play();
  fadeT = 0;
}

void GameAudio::UpdateAmbience(Phase phase, float dt) const {
  // The step is in volume units: at the default 4 seconds, birds going from 0.45 to 0 take 1.8
  // seconds.
  const float step = dt / std::max(0.1f, ambienceFadeSeconds);
  float birds = birdsVolume;
  float crickets = 0;
  if (phase == Phase::Evening) {
    birds = 0.3f * birdsVolume;
    crickets = 0.6f * cricketsVolume;
  } else if (phase == Phase::Night) {
    birds = 0;
    crickets = cricketsVolume;
  }
  Fade(ambWind.Get(), windVolume, step);
  Fade(ambLeaves.Get(), leavesVolume, step);
  Fade(ambBirds.Get(), birds, step);
  Fade(ambCrickets.Get(), crickets, step);
}

void GameAudio::UpdateOneShots(Phase phase) {
  const float t = engine::Time::Now();
  const bool day = phase == Phase::Morning || phase == Phase::Afternoon;
  const bool dark = phase == Phase::Evening || phase == Phase::Night;
  // A draw that falls in the wrong phase is lost, so the calls stay sparse.
  if (t >= nextWoodpecker) {
    // The next time counts from now rather than from the missed deadline, so a long frame cannot
    // cause a burst of calls.
    nextWoodpecker = t + DrawIn(woodpeckerInterval);
    if (day) PlayAround(woodpeckerClips, 1);
  }
  if (t >= nextOwl) {
    nextOwl = t + DrawIn(owlInterval);
    if (dark) PlayAround(owlClips, 0.9f);
  }
  if (t >= nextHowl) {
    nextHowl = t + DrawIn(howlInterval);
    if (phase == Phase::Night) PlayAround(wolfHowlClips, 1);
  }
}

void GameAudio::PlayAround(const std::vector<engine::AssetRef<engine::AudioClip>>& clips,
                           float factor) {
  if (clips.empty() || ambientVoices.empty()) return;
  const engine::AssetRef<engine::AudioClip>& clip =
      clips[std::min(clips.size() - 1, size_t(Draw(0, float(clips.size()))))];
  if (!clip) return;
  const int count = int(ambientVoices.size());
  engine::AudioSource* voice = nullptr;
  // Searches once round the ring for an idle voice. When all are busy the call is dropped rather
  // than cutting one off.
  for (int i = 0; i < count && !voice; ++i) {
    engine::AudioSource* candidate = ambientVoices[size_t((ambientVoiceIndex + i) % count)].Get();
    if (candidate && !candidate->IsPlaying()) voice = candidate;
  }
  if (!voice) return;
  ambientVoiceIndex = (ambientVoiceIndex + 1) % count;

  const engine::AudioListener* listener = GetWorld().FindFirstObjectByType<engine::AudioListener>();
  // Without a listener the calls surround the director's own position.
  const engine::Vec3 centre =
      listener ? listener->GetTransform().Position() : GetTransform().Position();
  const float angle = Draw(0, 2 * glm::pi<float>());  // a direction in the horizontal plane
  const engine::Vec2 flat(std::cos(angle), std::sin(angle));
  const float r = DrawIn(oneShotDistance);
  // The call sits above the centre by 0.3 of its horizontal distance: 20 metres out is 6 metres
  // up.
  voice->GetTransform().SetPosition(centre + engine::Vec3(flat.x * r, r * 0.3f, flat.y * r));

  voice->clip = clip;
  voice->loop = false;
  if (ambienceGroup) voice->outputAudioMixerGroup = ambienceGroup;
  voice->spatialBlend = 1;
  voice->minDistance = 8;
  voice->maxDistance = 70;
  // A slight random pitch keeps repeats of one clip from sounding identical.
  voice->pitch = Draw(0.95f, 1.05f);
  voice->volume = oneShotVolume * factor;
  voice->Play();
}

void GameAudio::UpdateWorldLoops() const {
  if (engine::AudioSource* crackle = campfireCrackle.Get(); crackle && crackle->clip) {
    float volume = 1;
    if (const CampfireWarmthController* fire = campfire.Get()) {
      const float level = std::clamp(fire->NormalizedLevel(), 0.0f, 1.0f);
      // Above the silent threshold the level is mapped onto crackleMinVolume..1: a half-strength
      // fire gives 0.25 + 0.75 * 0.5 = 0.625. Without a campfire the crackle plays at full volume.
      volume = level <= kSilentFire ? 0 : crackleMinVolume + (1 - crackleMinVolume) * level;
    }
    crackle->volume = volume;
    // Checked each frame because a source that was inactive earlier may have become able to play.
    if (CanStart(*crackle)) crackle->Play();
  }
  for (const auto& shimmer : pickupShimmers)
    if (engine::AudioSource* s = shimmer.Get(); s && CanStart(*s)) s->Play();
}

void GameAudio::ApplySettings(bool force) {
  // A missing switch counts as on, and any stored value other than 1 as off.
  const bool soundOn = engine::PlayerPrefs::GetInt("SoundEnabled", 1) == 1;
  const bool musicOn = engine::PlayerPrefs::GetInt("MusicEnabled", 1) == 1;
  // Unchanged switches leave the mixer alone, so the frequent polls cost only the two reads.
  if (!force && settingsApplied && soundOn == lastSoundOn && musicOn == lastMusicOn) return;
  lastSoundOn = soundOn;
  lastMusicOn = musicOn;
  settingsApplied = true;
  SetParam(sfxVolumeParameter, soundOn);
  SetParam(ambienceVolumeParameter, soundOn);
  SetParam(musicVolumeParameter, musicOn);
}

void GameAudio::SetParam(const std::string& name, bool on) const {
  const engine::AudioMixer* m = mixer.Get();
  if (!m || name.empty()) return;
  m->SetFloat(name, on ? kOnDb : kOffDb);
}

// Repeated during play so that sources created after Start are also routed, within about two
// seconds.
void GameAudio::RouteOrphanSources() const {
  if (!worldGroup) return;
  // Every source of the director's own scene: the few sources that exist, each looked up to its
  // root, rather than every component of the scene. The sweep allocates nothing.
  const std::vector<engine::Transform*>& roots = GetGameObject().GetScene().Roots();
  const engine::GameObject* app = appAudioObject.Get();
  for (engine::AudioSource* source : engine::AudioSource::All()) {
    if (!source->HasGameObject() || source->IsDestroyed()) continue;
    const engine::GameObject& go = source->GetGameObject();
    if (&go == app) continue;
    const engine::Transform* root = &go.GetTransform();
    while (root->Parent()) root = root->Parent();
    // A source whose root is not in this scene belongs to another one and keeps its output.
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) continue;
    const engine::AudioMixerGroup& output = source->outputAudioMixerGroup;
    // Mixers are compared, not groups, so sources already in the music or ambience group of the
    // same mixer are not pulled into worldGroup.
    if (output && output.Mixer() == worldGroup.Mixer()) continue;
    source->outputAudioMixerGroup = worldGroup;
  }
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::GameAudio);
