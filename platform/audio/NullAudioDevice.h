#pragma once
// Plays nothing, but keeps the exact set of voices of the last frame and a record of every sound
// that started, so headless runs and tests can see what would have been heard.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine {

struct AudioPlayRecord {
  // The record holds on to the samples, so the clip's name it views lives as long as it does,
  // and recording a sound copies no text.
  std::shared_ptr<const AudioSamples> samples;
  std::string_view clip;  // the clip's name
  std::string group;      // output group's name, "" for none
  bool oneShot = false;
  bool loop = false;
  float volume = 1;       // the source's volume
  float volumeScale = 1;  // PlayOneShot's scale; 1 for Play
  float gain = 1;  // what was heard at the start: volume, scale, mute, group, roll-off, listener
  float pitch = 1;
  float spatialBlend = 0;
  glm::vec3 position{0.0f};
  double startTime = 0;  // engine clock (real seconds) when it started
  float clipTime = 0;    // seconds into the clip where it started
  uint64_t voiceId = 0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  // Room for a long run's sounds, and for as many voices as the engine mixes, up front: a warm
  // frame that starts a sound, or first sounds two at once, allocates nothing.
  static constexpr size_t kReservedRecords = 1024;
  static constexpr size_t kReservedVoices = 64;
  NullAudioDevice() {
    played.reserve(kReservedRecords);
    voices.reserve(kReservedVoices);
  }

  std::string_view Name() const override { return "null"; }
  void Submit(std::span<const AudioVoice> voices, double clock) override;

  const std::vector<AudioPlayRecord>& Played() const { return played; }  // oldest first
  void ClearPlayed() { played.clear(); }
  // Sounding at the last frame (their group names are not kept: read them from Played()).
  const std::vector<AudioVoice>& Voices() const { return voices; }
  const AudioVoice* FindVoice(uint64_t id) const;
  double Clock() const { return clock; }

 private:
  std::vector<AudioPlayRecord> played;
  std::vector<AudioVoice> voices;
  double clock = 0;
};

}  // namespace engine
