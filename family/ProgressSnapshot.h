#pragma once
// The progress record kept between runs: the day, the time of day, the bedtime flag, the family's
// size, the campfire level and each visible pup's needs. It is stored as one JSON text whose keys
// are the field names, in declaration order. Pup names, positions, Mama, trees, wood and
// chickens are not part of it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fields.h"

namespace Quillmere::Recovered {

// One visible pup: its pool index names the same pup at the next start.
struct PupSnapshot {
  template <class V>
  void Fields(V& v) {
    v("poolIndex", poolIndex);
    v("hunger", hunger);
    v("happiness", happiness);
    v("health", health);
    v("fed", fed);
  }

  int32_t poolIndex = 0;
  float hunger = 0;  // 0 = full, 1 = starving
  float happiness = 0;
  float health = 0;
  bool fed = false;  // fed today
};

struct ProgressReadResult;

struct ProgressSnapshot {
  static constexpr int32_t kVersion = 1;

  template <class V>
  void Fields(V& v) {
    v("version", version);
    v("day", day);
    v("dayTime", dayTime);
    v("bedtime", bedtime);
    v("totalPups", totalPups);
    v("temperature", temperature);
    v("pups", pups);
  }

  int32_t version = kVersion;
  int32_t day = 1;
  float dayTime = 0;  // scaled seconds into the day
  bool bedtime = false;
  // The family's size as a signed 64-bit decimal in the invariant culture: it grows far beyond
  // what a JSON number keeps exactly everywhere.
  std::string totalPups;
  float temperature = 0;          // the campfire level
  std::vector<PupSnapshot> pups;  // in activation order

  std::string ToJson() const;

  // totalPups read as a 64-bit integer (surrounding white space and a sign allowed); nothing
  // for any other text.
  std::optional<int64_t> FamilySize() const;
  // Version 1, a day of 1 or more, a finite time and level, and a family size of 0 or more.
  bool IsValid() const;

  // Reads a stored text. Non-finite numbers come back non-finite, so validation can reject them:
  // the bare literals NaN, Infinity and -Infinity that some writers put in place of numbers,
  // numbers beyond the float range, and null where a number belongs (our own writer's form of a
  // non-finite number). Empty (null) pup entries are left out.
  static ProgressReadResult FromJson(std::string_view text);
};

struct ProgressReadResult {
  enum class Status {
    Record,      // `record` holds what the text gave; keys it lacks keep their defaults
    NotARecord,  // well-formed JSON that is no object (null, a list, a number, ...)
    Failed,      // malformed text or a value of the wrong kind; `failure` says what
  };
  Status status = Status::Failed;
  ProgressSnapshot record;
  std::string failure;
};

}  // namespace Quillmere::Recovered
