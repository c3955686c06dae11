#pragma once
// Internal: field visitors over nlohmann::ordered_json. Heavy header; only engine .cpp files
// include it.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Json.h"

namespace engine::detail {

using Json = nlohmann::ordered_json;

// Resolves reference paths while reading scene data.
struct RefResolver {
  virtual ~RefResolver() = default;
  virtual Object* Resolve(const std::string& path, const RefType& type, std::string& error) const = 0;
};

class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(const Json& root, bool rejectUnknownFields, const RefResolver* resolver);
  bool Reading() const override { return true; }
  bool Enter(const char* name) override;
  void Leave() override;
  void BeginRecord() override;
  void EndRecord() override;
  size_t BeginList(size_t size) override;
  void EnterElement(size_t index) override;
  void LeaveElement() override;
  void EndList() override;
  void Value(float&) override;
  void Value(double&) override;
  void Value(int32_t&) override;
  void Value(uint32_t&) override;
  void Value(int64_t&) override;
  void Value(bool&) override;
  void Value(std::string&) override;
  void Value(float* components, int count) override;
  void Value(LayerMask&) override;
  void EnumValue(int& value, std::span<const EnumName> names) override;
  void RefValue(Handle& handle, const RefType& type) override;
  void AssetValue(Handle& handle, const AssetType& type) override;

  const std::vector<std::string>& Errors() const { return errors; }

 private:
  const Json& Current() const { return *nodes.back(); }
  void Fail(const std::string& what);
  std::string FieldPath() const;
  template <class Int>
  void ReadInteger(Int& out);

  // A step of the way to the current node: a field's name, or a list element's index. Names
  // are the visitor's, alive while it is inside the field.
  struct PathStep {
    const char* name;  // null for a list element
    size_t index;
  };

  std::vector<const Json*> nodes;
  std::vector<PathStep> path;
  // The keys the open records' fields were found under, each record's after the one it is in
  // (recordStarts). They point into the data tree, so that reading a field copies no text.
  std::vector<const std::string*> visitedKeys;
  std::vector<size_t> recordStarts;
  std::vector<std::string> errors;
  bool rejectUnknown;
  const RefResolver* resolver;
};

class JsonFieldWriter final : public FieldVisitor {
 public:
  JsonFieldWriter();
  bool Reading() const override { return false; }
  bool Enter(const char* name) override;
  void Leave() override;
  void BeginRecord() override;
  void EndRecord() override;
  size_t BeginList(size_t size) override;
  void EnterElement(size_t index) override;
  void LeaveElement() override;
  void EndList() override;
  void Value(float&) override;
  void Value(double&) override;
  void Value(int32_t&) override;
  void Value(uint32_t&) override;
  void Value(int64_t&) override;
  void Value(bool&) override;
  void Value(std::string&) override;
  void Value(float* components, int count) override;
  void Value(LayerMask&) override;
  void EnumValue(int& value, std::span<const EnumName> names) override;
  void RefValue(Handle& handle, const RefType& type) override;
  void AssetValue(Handle& handle, const AssetType& type) override;

  Json& Result() { return root; }

 private:
  Json& Current() { return *nodes.back(); }
  Json root = Json::object();
  std::vector<Json*> nodes;
};

Json FloatToJson(float value);  // shortest round-trip form

// Parses outside text (data files, stored records); nesting deeper than kMaxJsonDepth is
// refused before the tree is built. On failure `error` reads "malformed JSON: ...".
bool ParseJson(std::string_view text, Json& out, std::string& error);
// Reads and parses a data file. On failure `error` reads "PATH: cannot be read" or
// "PATH: malformed JSON: ...".
bool ReadJsonFile(const std::string& path, Json& out, std::string& error);

// Readers of data numbers: a value the target cannot hold is refused, never clamped or wrapped.
bool NumberToFloat(const Json& number, float& out);      // false beyond the float range
std::optional<int64_t> JsonInteger(const Json& number);  // integers within int64 only
int LayerOf(const Json& layer);  // a layer number (0..31) or name; -1 when neither

}  // namespace engine::detail
