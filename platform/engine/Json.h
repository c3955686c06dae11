#pragma once
// JSON for fields: the record serializer for stored records, and the plumbing the data loader
// and the state dump use. Numbers are written and read in the invariant locale; floats are
// written in their shortest form that reads back to the same value.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fields.h"

namespace engine {

using FieldsFn = std::function<void(FieldVisitor&)>;

// Writes the visited fields as one JSON object, in declaration order.
std::string WriteFieldsToJson(const FieldsFn& visit, bool pretty = false);

// Reads a JSON object into the visited fields; fields it lacks keep their values. Returns the
// error messages (empty when it read cleanly).
struct JsonReadOptions {
  bool rejectUnknownFields = false;
  bool allowReferences = false;
};
std::vector<std::string> ReadFieldsFromJson(std::string_view text, const FieldsFn& visit,
                                            const JsonReadOptions& options = {});

// Outside JSON text (data files, stored records, script values) nested deeper than this is
// refused before it is parsed: copying, writing and visiting a tree recurse once per level.
constexpr int kMaxJsonDepth = 256;
bool JsonNestedWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// The record serializer for stored records (progress, houses, ...).
class JsonUtility {
 public:
  template <class T>
  static std::string ToJson(const T& record, bool pretty = false) {
    T& r = const_cast<T&>(record);  // the writer only reads the fields
    return WriteFieldsToJson([&](FieldVisitor& v) { r.Fields(v); }, pretty);
  }
  // Overwrites the fields the text holds. Returns a failure message for malformed text (the
  // record may then be partly written: callers read into a fresh record).
  template <class T>
  static std::optional<std::string> FromJsonOverwrite(std::string_view text, T& record) {
    auto errors = ReadFieldsFromJson(text, [&](FieldVisitor& v) { record.Fields(v); });
    if (errors.empty()) return std::nullopt;
    return errors.front();
  }
};

}  // namespace engine
