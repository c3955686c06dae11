/*
 * Sums the three daytime phases: 120, 105 and 75 give 300 seconds.
 */
#include "core/DayCycleConfig.h"

#include <algorithm>

namespace Quillmere {

float DayCycleConfig::DayLength() const {
  return std::max(0.0f, morningSec) + std::max(0.0f, afternoonSec) + std::max(0.0f, eveningSec);
}

}  // namespace Quillmere

ENGINE_REGISTER_ASSET(Quillmere::DayCycleConfig);
