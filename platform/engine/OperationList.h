#pragma once
// The named operations one component offers to scripted runs, with typed arguments:
//   o("SetTotalPups", [this](int64_t total, int maxActivations) { SetTotalPups(total, ...); });
// Arguments arrive as numbers, booleans, strings and object paths; each parameter type says
// how its argument reads (int/int64 need a whole number in range, float/double any number,
// bool a boolean, std::string a string, GameObject*/Transform*/a component pointer an object
// path or null).

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

struct OperationArg {
  enum class Kind { Null, Number, Bool, String };
  Kind kind = Kind::Null;
  double number = 0;
  bool exact = false;  // the number was written as a whole number that fits `integer`
  int64_t integer = 0;
  bool flag = false;
  std::string text;  // a string, or an object path
};

// One call: its arguments, how to find an object by path, and the first argument's fault.
struct OperationCall {
  std::vector<OperationArg> args;
  std::function<GameObject*(std::string_view path)> findObject;
  std::string error;  // "argument 2 (total): ..." when an argument does not read
};

namespace detail {

template <class T>
struct OperationParam;

template <class T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)struct OperationParam<T> {
  static constexpr const char* kName = "whole number";
  static bool Read(const OperationArg& a, OperationCall&, T& out) {
    if (a.kind != OperationArg::Kind::Number) return false;
    if (a.exact) {
      if (a.integer < int64_t(std::numeric_limits<T>::min()) ||
          (a.integer > 0 && uint64_t(a.integer) > uint64_t(std::numeric_limits<T>::max())))
        return false;
      out = T(a.integer);
      return true;
    }
    if (a.number != std::floor(a.number)) return false;
    // In double: max() + 1 is a power of two, so the upper bound is exact even for int64.
    if (!(a.number >= double(std::numeric_limits<T>::min()) &&
          a.number < double(std::numeric_limits<T>::max()) + 1.0))
      return false;
    out = T(a.number);
    return true;
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct OperationParam<T> {
  static constexpr const char* kName = "number";
  static bool Read(const OperationArg& a, OperationCall&, T& out) {
    if (a.kind != OperationArg::Kind::Number) return false;
    out = T(a.number);
    return std::isfinite(out);
  }
};

template <>
struct OperationParam<bool> {
  static constexpr const char* kName = "boolean";
  static bool Read(const OperationArg& a, OperationCall&, bool& out) {
    out = a.flag;
    return a.kind == OperationArg::Kind::Bool;
  }
};

template <>
struct OperationParam<std::string> {
  static constexpr const char* kName = "string";
  static bool Read(const OperationArg& a, OperationCall&, std::string& out) {
    out = a.text;
    return a.kind == OperationArg::Kind::String;
  }
};

// An object path ("/Player"), or null for none; a path that names nothing does not read.
inline bool ReadObject(const OperationArg& a, OperationCall& call, GameObject*& out) {
  out = nullptr;
  if (a.kind == OperationArg::Kind::Null) return true;
  if (a.kind != OperationArg::Kind::String || !call.findObject) return false;
  out = call.findObject(a.text);
  return out != nullptr;
}

template <>
struct OperationParam<GameObject*> {
  static constexpr const char* kName = "object path";
  static bool Read(const OperationArg& a, OperationCall& call, GameObject*& out) {
    return ReadObject(a, call, out);
  }
};

template <>
struct OperationParam<Transform*> {
  static constexpr const char* kName = "object path";
  static bool Read(const OperationArg& a, OperationCall& call, Transform*& out) {
    GameObject* go = nullptr;
    if (!ReadObject(a, call, go)) return false;
    out = go ? &go->GetTransform() : nullptr;
    return true;
  }
};

template <class T>
requires std::is_base_of_v<Component, T>
struct OperationParam<T*> {
  static constexpr const char* kName = "path of an object with the component";
  static bool Read(const OperationArg& a, OperationCall& call, T*& out) {
    GameObject* go = nullptr;
    out = nullptr;
    if (!ReadObject(a, call, go)) return false;
    if (go) out = go->GetComponent<T>();
    return !go || out;
  }
};

template <class T>
using OperationValue = std::remove_cvref_t<T>;

}  // namespace detail

class OperationList {
 public:
  struct Entry {
    std::string name;
    std::vector<std::string> parameters;       // what each argument must be, for messages
    std::function<bool(OperationCall&)> call;  // false with call.error when an argument is bad
  };

  template <class F>
  void operator()(std::string name, F fn) {
    Add(std::move(name), std::function(std::move(fn)));
  }

  std::vector<Entry> entries;

 private:
  template <class... Args>
  void Add(std::string name, std::function<void(Args...)> fn) {
    Entry e{
        std::move(name), {detail::OperationParam<detail::OperationValue<Args>>::kName...}, nullptr};
    e.call = [fn = std::move(fn)](OperationCall& call) {
      constexpr size_t count = sizeof...(Args);
      if (call.args.size() != count) {
        call.error = "takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
                     ", got " + std::to_string(call.args.size());
        return false;
      }
      return Invoke<Args...>(fn, call, std::index_sequence_for<Args...>{});
    };
    entries.push_back(std::move(e));
  }

  template <class... Args, size_t... I>
  static bool Invoke(const std::function<void(Args...)>& fn, OperationCall& call,
                     std::index_sequence<I...>) {
    std::tuple<detail::OperationValue<Args>...> values;
    bool ok = true;
    ((ok = ok && ReadArg(call, I, std::get<I>(values))), ...);
    if (!ok) return false;
    fn(std::get<I>(values)...);
    return true;
  }

  static std::string Article(std::string_view kind) {
    return (kind.find_first_of("aeiou") == 0 ? "an " : "a ") + std::string(kind);
  }

  template <class T>
  static bool ReadArg(OperationCall& call, size_t index, T& out) {
    if (detail::OperationParam<T>::Read(call.args[index], call, out)) return true;
    call.error = "argument " + std::to_string(index + 1) + " must be " +
                 Article(detail::OperationParam<T>::kName);
    return false;
  }
};

}  // namespace engine
