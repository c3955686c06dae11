#include "family/ProgressSnapshot.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"
#include "platform/math/Numbers.h"

namespace Quillmere::Recovered {

namespace {

using Json = nlohmann::ordered_json;

// Strings that stand in for the non-finite literals while the text is parsed. The NUL in front
// keeps them apart from any text a record could hold.
const std::string kNaNMark{"\0NaN", 4};
const std::string kInfinityMark{"\0+Inf", 5};
const std::string kMinusInfinityMark{"\0-Inf", 5};

void AppendQuotedMark(std::string& out, const std::string& mark) {
  out += "\"\\u0000";
  out.append(mark, 1);
  out += '"';
}

// A number token the double range cannot hold: true when it is too large (rather than too small),
// that is when its first significant digit lands on a positive power of ten once the exponent is
// applied. Either side of the range is hundreds of powers away, so the sign alone decides.
bool OverflowsDouble(std::string_view number) {
  size_t i = number.starts_with('-') ? 1 : 0;
  int64_t integerDigits = 0;  // significant digits before the point
  int64_t leadingZeros = 0;   // zeros after the point before the first significant digit
  bool significant = false, afterPoint = false;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      afterPoint = true;
    } else if (!afterPoint) {
      if (significant || c != '0') significant = true, ++integerDigits;
    } else if (!significant) {
      if (c == '0')
        ++leadingZeros;
      else
        significant = true;
    }
  }
  int64_t exponent = 0;
  if (i < number.size()) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    for (; i < number.size(); ++i)
      exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), int64_t{1} << 40);
    if (negative) exponent = -exponent;
  }
  const int64_t power = integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1);
  return power + exponent > 0;
}

// Rewrites what JSON cannot say but stored texts may hold: NaN, Infinity and -Infinity outside
// strings, and numbers too large for a double, become marked strings the reader turns into the
// non-finite values. Everything else is copied as it is, malformed text included.
std::string MarkNonFiniteLiterals(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      size_t end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '-' || text[end] == '+' || text[end] == '.'))
      ++end;
    const std::string_view token = text.substr(i, end - i);
    i = end;
    if (token == "NaN") {
      AppendQuotedMark(out, kNaNMark);
    } else if (token == "Infinity") {
      AppendQuotedMark(out, kInfinityMark);
    } else if (token == "-Infinity") {
      AppendQuotedMark(out, kMinusInfinityMark);
    } else {
      double value = 0;
      const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
      if (ec == std::errc::result_out_of_range && ptr == token.data() + token.size() &&
          OverflowsDouble(token))
        AppendQuotedMark(out, token.starts_with('-') ? kMinusInfinityMark : kInfinityMark);
      else
        out.append(token);
    }
  }
  return out;
}

// Reads the keys of one JSON object into typed values; a key that is absent keeps its value.
// The first value of the wrong kind is kept as the failure.
class ObjectReader {
 public:
  ObjectReader(const Json& object, std::string where) : object(object), where(std::move(where)) {}

  void Int32(const char* key, int32_t& out) {
    const Json* j = Find(key);
    if (!j) return;
    if (j->is_number_integer() || j->is_number_unsigned()) {
      // Unsigned values above int64 arrive as unsigned: compare without converting them first.
      if (j->is_number_unsigned()
              ? j->get<uint64_t>() <= uint64_t(INT32_MAX)
              : j->get<int64_t>() >= INT32_MIN && j->get<int64_t>() <= INT32_MAX)
        out = int32_t(j->get<int64_t>());
      else
        Fail(key, "number out of range");
    } else if (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>() &&
               std::abs(j->get<double>()) <= INT32_MAX) {
      out = int32_t(j->get<double>());
    } else {
      Fail(key, "expected a whole number");
    }
  }

  void Float(const char* key, float& out) {
    const Json* j = Find(key);
    if (!j) return;
    if (j->is_number()) {
      const double d = j->get<double>();
      // Converting a double beyond the float range is undefined; it stands for an infinity.
      constexpr float kInfinity = std::numeric_limits<float>::infinity();
      if (d > double(std::numeric_limits<float>::max()))
        out = kInfinity;
      else if (d < -double(std::numeric_limits<float>::max()))
        out = -kInfinity;
      else
        out = float(d);
    } else if (j->is_null()) {
      out = std::numeric_limits<float>::quiet_NaN();
    } else if (j->is_string() && j->get_ref<const std::string&>() == kNaNMark) {
      out = std::numeric_limits<float>::quiet_NaN();
    } else if (j->is_string() && j->get_ref<const std::string&>() == kInfinityMark) {
      out = std::numeric_limits<float>::infinity();
    } else if (j->is_string() && j->get_ref<const std::string&>() == kMinusInfinityMark) {
      out = -std::numeric_limits<float>::infinity();
    } else {
      Fail(key, "expected a number");
    }
  }

  void Bool(const char* key, bool& out) {
    const Json* j = Find(key);
    if (!j) return;
    if (j->is_boolean())
      out = j->get<bool>();
    else
      Fail(key, "expected true or false");
  }

  void String(const char* key, std::string& out) {
    const Json* j = Find(key);
    if (!j) return;
    if (j->is_string())
      out = j->get<std::string>();
    else if (j->is_null())
      out.clear();
    else
      Fail(key, "expected a string");
  }

  void Pups(const char* key, std::vector<PupSnapshot>& out) {
    const Json* j = Find(key);
    if (!j || j->is_null()) return;
    if (!j->is_array()) return Fail(key, "expected a list");
    out.clear();
    out.reserve(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
      const Json& entry = (*j)[i];
      if (entry.is_null()) continue;
      const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
      if (!entry.is_object()) return Fail(at.c_str(), "expected an object");
      PupSnapshot pup;
      ObjectReader r(entry, at);
      r.Int32("poolIndex", pup.poolIndex);
      r.Float("hunger", pup.hunger);
      r.Float("happiness", pup.happiness);
      r.Float("health", pup.health);
      r.Bool("fed", pup.fed);
      if (!r.failure.empty()) return Fail(r.failure);
      out.push_back(pup);
    }
  }

  const std::string& Failure() const { return failure; }

 private:
  const Json* Find(const char* key) const {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }
  void Fail(const char* key, const char* what) {
    Fail("field '" + (where.empty() ? std::string(key) : where + "." + key) + "': " + what);
  }
  void Fail(std::string message) {
    if (failure.empty()) failure = std::move(message);
  }

  const Json& object;
  std::string where;
  std::string failure;
};

}  // namespace

std::string ProgressSnapshot::ToJson() const {
  return engine::JsonUtility::ToJson(*this);
}

std::optional<int64_t> ProgressSnapshot::FamilySize() const {
  return engine::numbers::ParseInt64(totalPups);
}

bool ProgressSnapshot::IsValid() const {
  const std::optional<int64_t> size = FamilySize();
  return version == kVersion && day >= 1 && std::isfinite(dayTime) && std::isfinite(temperature) &&
         size && *size >= 0;
}

ProgressReadResult ProgressSnapshot::FromJson(std::string_view text) {
  ProgressReadResult result;
  Json root;
  try {
    root = Json::parse(MarkNonFiniteLiterals(text));
  } catch (const std::exception& e) {
    result.failure = e.what();
    return result;
  }
  if (!root.is_object()) {
    result.status = ProgressReadResult::Status::NotARecord;
    return result;
  }
  ProgressSnapshot& r = result.record;
  ObjectReader reader(root, "");
  reader.Int32("version", r.version);
  reader.Int32("day", r.day);
  reader.Float("dayTime", r.dayTime);
  reader.Bool("bedtime", r.bedtime);
  reader.String("totalPups", r.totalPups);
  reader.Float("temperature", r.temperature);
  reader.Pups("pups", r.pups);
  if (!reader.Failure().empty()) {
    result.failure = reader.Failure();
    result.record = {};
    return result;
  }
  result.status = ProgressReadResult::Status::Record;
  return result;
}

}  // namespace Quillmere::Recovered
