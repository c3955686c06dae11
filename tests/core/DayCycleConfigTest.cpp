#include <gtest/gtest.h>

#include "core/DayCycleConfig.h"

namespace {

TEST(DayCycleConfig, DayLengthCountsEachPhaseAsAtLeastZeroAndLeavesOutTheNight) {
  struct Case {
    float morning, afternoon, evening, expected;
  };
  const Case cases[] = {
      {120, 105, 75, 300},  // the code defaults
      {-5, 105, 75, 180},   // a negative phase adds nothing instead of shortening the day
      {0, 0, 0, 0},        {-1, -2, -3, 0}, {10, -20, 30, 40},
  };
  for (const auto& c : cases) {
    Quillmere::DayCycleConfig config;
    config.morningSec = c.morning;
    config.afternoonSec = c.afternoon;
    config.eveningSec = c.evening;
    config.nightSec = 1000;  // the night is not part of the day
    EXPECT_FLOAT_EQ(config.DayLength(), c.expected)
        << c.morning << " / " << c.afternoon << " / " << c.evening;
  }
}

}  // namespace
