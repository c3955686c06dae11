#pragma once
// The 3-D part of what a source sounds like to the listener.

#include <glm/vec3.hpp>

#include "platform/audio/AudioListenerState.h"

namespace engine {

namespace audio_spatial {
constexpr float kSpeedOfSound = 343.0f;  // m/s

// 1 up to `minDistance`, 0 from `maxDistance`, a straight line between.
float LinearRolloff(float distance, float minDistance, float maxDistance);
// -1 fully left .. 1 fully right of the listener; 0 when the source sits on the listener.
float Pan(const AudioListenerState& listener, const glm::vec3& sourcePosition);
// Playback-rate factor for a source and listener moving at the given velocities (m/s), with the
// source's Doppler level scaling both; kept within 0.25..4 so a teleport cannot blow it up.
float DopplerFactor(const glm::vec3& listenerPosition, const glm::vec3& listenerVelocity,
                    const glm::vec3& sourcePosition, const glm::vec3& sourceVelocity,
                    float dopplerLevel);
}  // namespace audio_spatial

}  // namespace engine
