/*
 * Computes distance gain, stereo pan and Doppler rate from positions and velocities alone, with no
 * state kept between calls.
 */
#include "platform/audio/AudioSpatial.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine::audio_spatial {

float LinearRolloff(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1.0f;
  if (distance >= maxDistance) return 0.0f;
  // Reached only with minDistance below maxDistance, so the divisor is positive. With limits 1 and
  // 5, a distance of 2 gives 3 / 4 = 0.75.
  return (maxDistance - distance) / (maxDistance - minDistance);
}

float Pan(const AudioListenerState& listener, const glm::vec3& sourcePosition) {
  const glm::vec3 offset = sourcePosition - listener.position;
  const float length = glm::length(offset);
  if (length < 1e-4f) return 0.0f;
  const glm::vec3 right = listener.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  return std::clamp(glm::dot(offset / length, right), -1.0f, 1.0f);
}

float DopplerFactor(const glm::vec3& listenerPosition, const glm::vec3& listenerVelocity,
                    const glm::vec3& sourcePosition, const glm::vec3& sourceVelocity,
                    float dopplerLevel) {
  if (dopplerLevel <= 0.0f) return 1.0f;
  const glm::vec3 offset = sourcePosition - listenerPosition;
  const float length = glm::length(offset);
  if (length < 1e-4f) return 1.0f;
  const glm::vec3 towardSource = offset / length;
  const float listenerApproach = glm::dot(listenerVelocity, towardSource) * dopplerLevel;
  const float sourceApproach = -glm::dot(sourceVelocity, towardSource) * dopplerLevel;
  const float c = kSpeedOfSound;
  // The floor keeps the divisor positive when the source approaches at or above the speed of
  // sound. A source closing at 34.3 m/s on a still listener, at level 1, gives 343 / 308.7, about
  // 1.11.
  const float denominator = std::max(c - sourceApproach, 0.25f * c);
  return std::clamp((c + listenerApproach) / denominator, 0.25f, 4.0f);
}

}  // namespace engine::audio_spatial
