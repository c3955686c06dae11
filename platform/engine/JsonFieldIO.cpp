/*
 * Moves typed fields to and from JSON through one visitor interface: a visit function run against
 * the reader fills fields from a parsed tree, and against the writer builds a tree from them. Both
 * keep a stack of node pointers whose top is the current node; entering a field or element pushes,
 * leaving pops, and the value methods work on the top, so the calls must balance. The reader
 * gathers faults, usually with the path of the field, and carries on after them. Depth is checked
 * on the raw text before any tree is built.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/engine/Json.h"
#include "platform/engine/Layers.h"
#include "platform/engine/detail/JsonFieldIO.h"
#include "platform/engine/detail/LoadFault.h"
#include "platform/math/Numbers.h"

namespace engine::detail {

bool ParseJson(std::string_view text, Json& out, std::string& error) {
  if (!JsonNestedWithin(text)) {
    error = "malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    // Assigned only once the parse has succeeded, so a syntax error leaves the caller's earlier
    // value in out.
    out = Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }
  return true;
}

namespace {
// The whole file in as few reads as its size allows: one when the size is known, blocks when it
// is not (a file that is not a regular file reads as whatever the stream gives).
bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  constexpr size_t kBlock = size_t(1) << 16;
  std::error_code sizeUnknown;
  // On failure the size returned is the largest uintmax_t, so sizeUnknown has to be looked at
  // before the size is used.
  const uintmax_t size = std::filesystem::file_size(path, sizeUnknown);
  // One byte beyond the size, so that the end of the file shows in the first read.
  size_t want = sizeUnknown ? kBlock : size_t(size) + 1;
  out.clear();
  for (;;) {
    const size_t used = out.size();
    out.resize(used + want);
    in.read(out.data() + used, std::streamsize(want));
    // Trims the buffer to what arrived. For a 10-byte file want is 11; the read delivers 10, the
    // stream fails at the end of the file, and the loop stops after one pass. If the file has
    // grown since it was measured, the read fills up and the loop goes on in blocks.
    out.resize(used + size_t(in.gcount()));
    if (!in) break;
    want = kBlock;
  }
  return true;
}
}  // namespace

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  if (!ParseJson(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// The range is tested as a double, because narrowing a value beyond the float range is undefined.
// 1e39 is refused, as the largest float is about 3.4e38, and out then keeps its value.
bool NumberToFloat(const Json& number, float& out) {
  const double d = number.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

// The unsigned case has to come first: is_number_integer() is also true for unsigned values, and
// 2^63 or more would come out negative as an int64_t. A number stored as floating point, such as
// 3.0, gives no result.
std::optional<int64_t> JsonInteger(const Json& number) {
  if (number.is_number_unsigned()) {
    const uint64_t v = number.get<uint64_t>();
    if (v > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return int64_t(v);
  }
  if (number.is_number_integer()) return number.get<int64_t>();
  return std::nullopt;
}

// Takes a layer name or a whole number from 0 to 31. Anything else gives -1, which callers must
// rule out before shifting by the result.
int LayerOf(const Json& layer) {
  if (layer.is_string()) return Layers::NameToLayer(layer.get<std::string>());
  const std::optional<int64_t> n = JsonInteger(layer);
  return n && *n >= 0 && *n <= 31 ? int(*n) : -1;
}

// ---------------------------------------------------------------- reader

JsonFieldReader::JsonFieldReader(const Json& root, bool rejectUnknownFields, const RefResolver* r)
    : rejectUnknown(rejectUnknownFields), resolver(r) {
  // The root has no path step, so nodes is one longer than path. Only its address is kept: the
  // tree must outlive the reader.
  nodes.push_back(&root);
}

// A step without a name is a list element. The steps items, 2, name come out as "items[2].name".
std::string JsonFieldReader::FieldPath() const {
  std::string out;
  for (const PathStep& p : path) {
    if (!p.name) {
      out += "[" + std::to_string(p.index) + "]";
      continue;
    }
    if (!out.empty()) out += '.';
    out += p.name;
  }
  return out;
}

void JsonFieldReader::Fail(const std::string& what) {
  const std::string where = FieldPath();
  errors.push_back(where.empty() ? what : "field '" + where + "': " + what);
}

// Returns false without pushing anything when the field is absent, so Leave() may only follow a
// true result. Absence is not a fault here. The name pointer is kept in the path and must stay
// valid until then.
bool JsonFieldReader::Enter(const char* name) {
  const Json& cur = Current();
  if (!cur.is_object()) return false;
  // By hand rather than find(name), which would make a string of the name for every field.
  auto it = cur.begin();
  while (it != cur.end() && it.key() != name) ++it;
  if (it == cur.end()) return false;
  // Points at the key inside the tree instead of copying it. Keys are needed only while a record
  // is open, for the comparison in EndRecord().
  if (!recordStarts.empty()) visitedKeys.push_back(&it.key());
  nodes.push_back(&*it);
  path.push_back({name, 0});
  return true;
}

void JsonFieldReader::Leave() {
  nodes.pop_back();
  path.pop_back();
}

// Nested records share visitedKeys, each owning the part from its start onwards. If the outer
// record has visited two keys, the inner one starts at 2. The start is pushed even after a fault,
// since EndRecord() pops one regardless.
void JsonFieldReader::BeginRecord() {
  if (!Current().is_object()) Fail("expected an object");
  recordStarts.push_back(visitedKeys.size());
}

// Must run while the record's own node is still current, as its keys are compared with those
// visited since the matching BeginRecord().
void JsonFieldReader::EndRecord() {
  const auto seen = visitedKeys.begin() + std::ptrdiff_t(recordStarts.back());
  if (rejectUnknown && Current().is_object()) {
    for (auto it = Current().begin(); it != Current().end(); ++it)
      if (std::find_if(seen, visitedKeys.end(),
                       [&](const std::string* k) { return *k == it.key(); }) == visitedKeys.end())
        Fail("unknown field '" + it.key() + "'");
  }
  // Drops this record's keys only, so the enclosing record finds its own part as it left it.
  visitedKeys.erase(seen, visitedKeys.end());
  recordStarts.pop_back();
}

// The length comes from the data, so the caller's size is ignored. Null counts as an empty list
// without a fault; any other non-list is a fault and returns 0, so there are no elements to enter.
size_t JsonFieldReader::BeginList(size_t) {
  if (Current().is_array()) return Current().size();
  if (!Current().is_null()) Fail("expected a list");
  return 0;
}

// The index must be below the count BeginList() returned; this access does no bounds check.
void JsonFieldReader::EnterElement(size_t index) {
  nodes.push_back(&Current()[index]);
  path.push_back({nullptr, index});
}

void JsonFieldReader::LeaveElement() { Leave(); }
void JsonFieldReader::EndList() {}

void JsonFieldReader::Value(float& out) {
  if (!Current().is_number()) return Fail("expected a number");
  if (!NumberToFloat(Current(), out)) Fail("number out of range");
}

void JsonFieldReader::Value(double& out) {
  if (Current().is_number()) out = Current().get<double>();
  else Fail("expected a number");
}

// Whole numbers are accepted however they are stored: 3 and 3.0 both read, 3.5 does not. Each
// fault leaves out unchanged.
template <class Int>
void JsonFieldReader::ReadInteger(Int& out) {
  const Json& j = Current();
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    if (v > uint64_t(std::numeric_limits<Int>::max())) return Fail("number out of range");
    out = Int(v);
  } else if (j.is_number_integer()) {
    // Reached for signed storage only. The v > 0 test below keeps a negative value from turning
    // into a huge unsigned one in the comparison with the maximum.
    const int64_t v = j.get<int64_t>();
    if (v < int64_t(std::numeric_limits<Int>::min()) ||
        (v > 0 && uint64_t(v) > uint64_t(std::numeric_limits<Int>::max())))
      return Fail("number out of range");
    out = Int(v);
  } else if (j.is_number_float()) {
    // The upper limit is 2^digits itself: the type's maximum rounds up to it as a double.
    const double d = j.get<double>();
    // For int32_t digits is 31 and the limit 2147483648, so 2147483647.0 passes and 2147483648.0
    // does not. The range test must precede the cast, which is undefined for values that do not
    // fit.
    const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    if (d != std::floor(d)) return Fail("expected a whole number");
    if (d < double(std::numeric_limits<Int>::min()) || d >= limit)
      return Fail("number out of range");
    out = Int(d);
  } else {
    Fail("expected a whole number");
  }
}

void JsonFieldReader::Value(int32_t& out) { ReadInteger(out); }
void JsonFieldReader::Value(uint32_t& out) { ReadInteger(out); }
void JsonFieldReader::Value(int64_t& out) { ReadInteger(out); }

void JsonFieldReader::Value(bool& out) {
  if (Current().is_boolean()) out = Current().get<bool>();
  else Fail("expected true or false");
}

void JsonFieldReader::Value(std::string& out) {
  if (Current().is_string()) out = Current().get<std::string>();
  else if (Current().is_null()) out.clear();
  else Fail("expected a string");
}

// A count of 4 is treated as a colour, which adds two forms: a hex string, and three numbers with
// alpha set to 1. So [1, 0.5, 0] fills 1, 0.5, 0, 1.
void JsonFieldReader::Value(float* components, int count) {
  const Json& j = Current();
  if (count == 4 && j.is_string()) {  // colours may be written "#RRGGBB" or "#RRGGBBAA"
    auto c = Color::FromHex(j.get<std::string>());
    if (!c) return Fail("expected a colour like \"#RRGGBB\"");
    components[0] = c->r, components[1] = c->g, components[2] = c->b, components[3] = c->a;
    return;
  }
  // A colour may leave out its alpha: [r, g, b] is opaque.
  const bool okSize = j.is_array() && (int(j.size()) == count || (count == 4 && j.size() == 3));
  if (!okSize) return Fail("expected a list of " + std::to_string(count) + " numbers");
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return Fail("expected a list of numbers");
    if (!NumberToFloat(j[i], components[i])) return Fail("number out of range");
  }
  if (count == 4 && j.size() == 3) components[3] = 1;
}

void JsonFieldReader::Value(LayerMask& out) {
  const Json& j = Current();
  if (j.is_number_integer()) {
    // The bits as an unsigned or a signed 32-bit number (-1 is every layer).
    const std::optional<int64_t> bits = JsonInteger(j);
    if (!bits || *bits < std::numeric_limits<int32_t>::min() ||
        *bits > std::numeric_limits<uint32_t>::max())
      return Fail("layer mask out of range");
    // Conversion to unsigned wraps, so -1 and 4294967295 both set all 32 bits.
    out.bits = uint32_t(*bits);
    return;
  }
  if (!j.is_array()) return Fail("expected a layer mask (a number or a list of layers)");
  // Gathered in a local mask, so an unknown layer further down the list leaves out as it was.
  LayerMask mask;
  for (const auto& e : j) {
    const int layer = LayerOf(e);
    if (layer < 0) return Fail("unknown layer " + e.dump());
    mask.bits |= 1u << layer;
  }
  out = mask;
}

// A number is taken as it is, even when no name has that value, which lets the writer's fallback
// for unnamed values read back. A string must match a name exactly.
void JsonFieldReader::EnumValue(int& value, std::span<const EnumName> names) {
  const Json& j = Current();
  if (j.is_number_integer()) {
    const std::optional<int64_t> v = JsonInteger(j);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
      return Fail("number out of range");
    value = int(*v);
    return;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (const auto& n : names)
      if (s == n.name) {
        value = n.value;
        return;
      }
    return Fail("unknown value \"" + s + "\"");
  }
  Fail("expected a name or a number");
}

// Null clears the handle and works without a resolver; a path needs one. On a fault the handle
// keeps its old target.
void JsonFieldReader::RefValue(Handle& handle, const RefType& type) {
  const Json& j = Current();
  if (j.is_null()) {
    handle = {};
    return;
  }
  if (!j.is_string()) return Fail("expected an object path");
  if (!resolver) return Fail("references to scene objects are not allowed here");
  std::string error;
  Object* target = resolver->Resolve(j.get<std::string>(), type, error);
  if (!target) return Fail(error);
  handle = target->GetHandle();
}

void JsonFieldReader::AssetValue(Handle& handle, const AssetType& type) {
  const Json& j = Current();
  if (j.is_null()) {
    handle = {};
    return;
  }
  // The type is tested first because get<std::string>() throws on other kinds, and emptiness
  // before the first character is compared.
  if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
    return Fail("expected an asset name like \"@FireConfig\"");
  std::string error;
  const Asset* asset = Assets::LoadAny(j.get<std::string>().substr(1), type, &error);
  if (!asset) {
    // The fault is in the asset's file (or it is missing): name it first, this field as the way.
    errors.push_back(NestFault("field '" + FieldPath() + "'", error));
    return;
  }
  handle = asset->GetHandle();
}

// ---------------------------------------------------------------- writer

Json FloatToJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  // Through the shortest float text, so the double stored reads back as the same float.
  auto parsed = numbers::ParseDouble(numbers::FormatFloat(value));
  // Widening 0.1f directly would store 0.10000000149011612; going through the text "0.1" stores
  // 0.1.
  return parsed ? Json(*parsed) : Json(double(value));
}

JsonFieldWriter::JsonFieldWriter() { nodes.push_back(&root); }

// Turns a current node that is not an object into an empty one, dropping what it held, and always
// succeeds. The child pointer stays good because siblings are added only after Leave().
bool JsonFieldWriter::Enter(const char* name) {
  if (!Current().is_object()) Current() = Json::object();
  Json& child = Current()[name];
  nodes.push_back(&child);
  return true;
}

void JsonFieldWriter::Leave() { nodes.pop_back(); }

// Makes a record without fields come out as {} instead of null.
void JsonFieldWriter::BeginRecord() {
  if (!Current().is_object()) Current() = Json::object();
}
void JsonFieldWriter::EndRecord() {}

// Creates all elements up front as nulls, so the array does not grow while EnterElement() holds
// pointers into it.
size_t JsonFieldWriter::BeginList(size_t size) {
  Current() = Json::array();
  for (size_t i = 0; i < size; ++i) Current().push_back(nullptr);
  return size;
}
void JsonFieldWriter::EnterElement(size_t index) { nodes.push_back(&Current()[index]); }
void JsonFieldWriter::LeaveElement() { nodes.pop_back(); }
void JsonFieldWriter::EndList() {}

void JsonFieldWriter::Value(float& v) { Current() = FloatToJson(v); }
void JsonFieldWriter::Value(double& v) { Current() = std::isfinite(v) ? Json(v) : Json(nullptr); }
void JsonFieldWriter::Value(int32_t& v) { Current() = v; }
void JsonFieldWriter::Value(uint32_t& v) { Current() = v; }
void JsonFieldWriter::Value(int64_t& v) { Current() = v; }
void JsonFieldWriter::Value(bool& v) { Current() = v; }
void JsonFieldWriter::Value(std::string& v) { Current() = v; }
void JsonFieldWriter::Value(float* c, int count) {
  Json a = Json::array();
  for (int i = 0; i < count; ++i) a.push_back(FloatToJson(c[i]));
  Current() = std::move(a);
}
void JsonFieldWriter::Value(LayerMask& v) { Current() = v.bits; }
// When several names share a value, the first in the list is written.
void JsonFieldWriter::EnumValue(int& value, std::span<const EnumName> names) {
  for (const auto& n : names)
    if (n.value == value) {
      Current() = n.name;
      return;
    }
  Current() = value;
}

namespace {
// Walks from the object up to its root, putting each name in front: Hand under Player gives
// "/Player/Hand".
std::string PathOf(const GameObject& go) {
  std::string p;
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
    p = "/" + t->GetGameObject().Name() + p;
  return p;
}
}  // namespace

// An unset handle and one whose object has died both resolve to nothing and are written as null.
// Objects and transforms share the plain path form; other components add "#" and their type name.
void JsonFieldWriter::RefValue(Handle& handle, const RefType&) {
  Object* o = Object::Resolve(handle);
  if (!o) {
    Current() = nullptr;
  } else if (auto* go = dynamic_cast<GameObject*>(o)) {
    Current() = PathOf(*go);
  } else if (auto* t = dynamic_cast<Transform*>(o)) {
    Current() = PathOf(t->GetGameObject());
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    Current() = PathOf(c->GetGameObject()) + "#" + c->TypeName();
  } else {
    Current() = o->DebugName();
  }
}

void JsonFieldWriter::AssetValue(Handle& handle, const AssetType&) {
  auto* a = dynamic_cast<Asset*>(Object::Resolve(handle));
  // An asset made in code has no name: "@" alone would not read back as a reference.
  Current() = a && !a->AssetName().empty() ? Json("@" + a->AssetName()) : Json(nullptr);
}

}  // namespace engine::detail

namespace engine {

std::string WriteFieldsToJson(const FieldsFn& visit, bool pretty) {
  detail::JsonFieldWriter w;
  w.BeginRecord();
  visit(w);
  w.EndRecord();
  return w.Result().dump(pretty ? 2 : -1);
}

// Returns the faults found, an empty list meaning none. Fields are filled as they are visited, so
// those that read well are set even when others fail. With no resolver passed, only null is
// accepted for scene references.
std::vector<std::string> ReadFieldsFromJson(std::string_view text, const FieldsFn& visit,
                                            const JsonReadOptions& options) {
  detail::Json root;
  if (std::string error; !detail::ParseJson(text, root, error)) return {error};
  if (!root.is_object()) return {"malformed JSON: expected an object"};
  detail::JsonFieldReader r(root, options.rejectUnknownFields, nullptr);
  r.BeginRecord();
  visit(r);
  r.EndRecord();
  return r.Errors();
}

// Counts brackets outside strings without judging the syntax, which is left to the parser. With
// maxDepth 2, "[[1]]" passes and a third open bracket stops the scan.
bool JsonNestedWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character is text, whatever it is
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace engine
