#pragma once
// The house record kept between runs: per house its type id, pool index, state (Placed or
// Stored), position and yaw. Written by the engine's record serializer; read leniently, so a
// coordinate the writer could not express (null, for a non-finite value) comes back as NaN and
// the house is restored as stored rather than the whole record being lost.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fields.h"

namespace Quillmere::Recovered {

struct HouseSaveEntry {
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("index", index);
    v("state", state);
    v("x", x);
    v("y", y);
    v("z", z);
    v("yaw", yaw);
  }

  std::string id;  // the type's id, else the pool object's name, else empty
  int32_t index = 0;
  int32_t state = 1;  // a HouseState value: 3 Placed or 1 Stored
  float x = 0, y = 0, z = 0;
  float yaw = 0;  // degrees about the vertical axis, 0..360
};

struct HouseSaveData;

struct HouseReadResult {
  enum class Status {
    Record,      // `record` holds the document
    NotARecord,  // well-formed text that is no document (null, a list, ...)
    Failed,      // malformed text; `failure` says what
  };
  Status status = Status::Failed;
  std::vector<std::optional<HouseSaveEntry>> entries;  // empty entries stay in place as none
  int32_t version = 1;
  std::string failure;
};

struct HouseSaveData {
  static constexpr int32_t kVersion = 1;

  template <class V>
  void Fields(V& v) {
    v("version", version);
    v("houses", houses);
  }

  int32_t version = kVersion;
  std::vector<HouseSaveEntry> houses;  // in save order

  std::string ToJson() const;
  static HouseReadResult FromJson(std::string_view text);
};

}  // namespace Quillmere::Recovered
