#include "economy/HouseSaveData.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"

namespace Quillmere::Recovered {
namespace {

using Json = nlohmann::json;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A number as a float (values beyond the float range become infinite); an absent key keeps its
// default of 0; anything else (null is how the writer puts a non-finite value) is NaN.
float ReadCoordinate(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end()) return 0;
  if (!it->is_number()) return kNaN;
  return float(it->get<double>());
}

std::optional<int32_t> ReadInt(const Json& entry, const char* key, int32_t fallback) {
  const auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return int32_t(v);
  }
  if (it->is_number_float()) {
    const double d = it->get<double>();
    if (d != std::floor(d) || std::abs(d) > 2147483647.0) return std::nullopt;
    return int32_t(d);
  }
  return std::nullopt;
}

}  // namespace

std::string HouseSaveData::ToJson() const {
  return engine::JsonUtility::ToJson(*this);
}

HouseReadResult HouseSaveData::FromJson(std::string_view text) {
  HouseReadResult result;
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    result.failure = e.what();
    return result;
  }
  if (!root.is_object()) {
    result.status = HouseReadResult::Status::NotARecord;
    return result;
  }
  result.status = HouseReadResult::Status::Record;
  const std::optional<int32_t> version = ReadInt(root, "version", kVersion);
  // A version that is no whole number is no version this reader knows.
  result.version = version.value_or(0);
  const auto houses = root.find("houses");
  if (houses == root.end() || !houses->is_array()) return result;
  for (const Json& item : *houses) {
    if (!item.is_object()) {
      result.entries.emplace_back();
      continue;
    }
    HouseSaveEntry entry;
    const auto id = item.find("id");
    if (id != item.end() && id->is_string()) entry.id = id->get<std::string>();
    const std::optional<int32_t> index = ReadInt(item, "index", 0);
    const std::optional<int32_t> state = ReadInt(item, "state", 0);
    if (!index || !state) {  // no house to name
      result.entries.emplace_back();
      continue;
    }
    entry.index = *index;
    entry.state = *state;
    entry.x = ReadCoordinate(item, "x");
    entry.y = ReadCoordinate(item, "y");
    entry.z = ReadCoordinate(item, "z");
    entry.yaw = ReadCoordinate(item, "yaw");
    result.entries.push_back(entry);
  }
  return result;
}

}  // namespace Quillmere::Recovered
