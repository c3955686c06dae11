#pragma once
// The length of one in-game day in scaled seconds, for --day: morning, afternoon and evening of
// the DayCycleConfig asset (each at least 0; a field absent keeps the record's default), or
// the record's defaults when the asset is missing or unreadable.

#include <string>

namespace headless {

struct DayLength {
  double seconds = 0;
  std::string note;  // why the defaults were used, empty when the asset was read
};

DayLength ReadDayLength();  // from the current data folder's assets/DayCycleConfig.json

}  // namespace headless
