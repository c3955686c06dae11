#pragma once
// Editor fields, declared once per component or record:
//
//   template <class V> void Fields(V& v) {
//     v("startPups", startPups);
//     v("config", config);          // AssetRef<FireConfig>: "@FireConfig" in data
//     v("family", family);          // Ref<FamilyRuntimeManager>: "/Family" in data
//   }
//
// The same declaration serves every visitor: the data loader (code defaults first, then what
// the file holds), the record serializer, and the state dump of the headless driver.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace engine {

class GameObject;
class Transform;

// Names of an enum's values, for data written by name. Specialise with ENGINE_ENUM_NAMES.
struct EnumName {
  const char* name;
  int value;
};
template <class E>
struct EnumNames {
  static constexpr std::span<const EnumName> Get() { return {}; }
};
#define ENGINE_ENUM_NAMES(Enum, ...)                                               \
  template <>                                                                      \
  struct engine::EnumNames<Enum> {                                                 \
    static std::span<const engine::EnumName> Get() {                               \
      static const engine::EnumName names[] = {__VA_ARGS__};                       \
      return names;                                                                \
    }                                                                              \
  }

// A (min, max) pair of floats, written [min, max] in data.
struct FloatRange {
  float min = 0;
  float max = 0;
  bool operator==(const FloatRange&) const = default;
};

// What a reference field accepts, so data can name an object, its transform or a component.
struct RefType {
  const char* name;
  bool (*accepts)(const Object*);
  Object* (*fromObject)(GameObject&);  // an object path without "#Type" resolves through this
};
inline Object* RefFromGameObject(GameObject& go) { return &go; }
inline Object* RefFromTransform(GameObject& go) { return &go.GetTransform(); }

template <class T>
Object* RefFromComponent(GameObject& go) {
  return go.GetComponent<T>();
}

template <class T>
const RefType& RefTypeOf();

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void operator()(const char* name, T& value) {
    if (!Enter(name)) return;  // absent in the data: the default stands
    Visit(value);
    Leave();
  }

  virtual bool Reading() const = 0;

  // Navigation. Enter returns false when the field is absent (reading) or not wanted.
  virtual bool Enter(const char* name) = 0;
  virtual void Leave() = 0;
  virtual void BeginRecord() = 0;
  virtual void EndRecord() = 0;
  // Lists: BeginList takes the current size and returns the size to use (reading: the data's).
  virtual size_t BeginList(size_t size) = 0;
  virtual void EnterElement(size_t index) = 0;
  virtual void LeaveElement() = 0;
  virtual void EndList() = 0;

  // Values
  virtual void Value(float&) = 0;
  virtual void Value(double&) = 0;
  virtual void Value(int32_t&) = 0;
  virtual void Value(uint32_t&) = 0;
  virtual void Value(int64_t&) = 0;
  virtual void Value(bool&) = 0;
  virtual void Value(std::string&) = 0;
  virtual void Value(float* components, int count) = 0;  // vectors, quaternions, colours
  virtual void Value(LayerMask&) = 0;
  virtual void EnumValue(int& value, std::span<const EnumName> names) = 0;
  virtual void RefValue(Handle& handle, const RefType& type) = 0;
  virtual void AssetValue(Handle& handle, const AssetType& type) = 0;

  template <class T>
  void Visit(T& value) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                  std::is_same_v<T, int64_t> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, LayerMask>) {
      Value(value);
    } else if constexpr (std::is_same_v<T, Vec2>) {
      Value(&value.x, 2);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      Value(&value.x, 3);
    } else if constexpr (std::is_same_v<T, Vec4>) {
      Value(&value.x, 4);
    } else if constexpr (std::is_same_v<T, Color>) {
      Value(&value.r, 4);
    } else if constexpr (std::is_same_v<T, FloatRange>) {
      Value(&value.min, 2);
    } else if constexpr (std::is_same_v<T, Quat>) {
      Value(&value.x, 4);  // x, y, z, w
    } else if constexpr (std::is_enum_v<T>) {
      int v = int(value);
      EnumValue(v, EnumNames<T>::Get());
      value = T(v);
    } else if constexpr (IsRef<T>::value) {
      Handle h = value.GetHandle();
      RefValue(h, RefTypeOf<typename IsRef<T>::Target>());
      value.SetHandle(h);
    } else if constexpr (IsAssetRef<T>::value) {
      Handle h = value.GetHandle();
      AssetValue(h, AssetTypeOf<typename IsAssetRef<T>::Target>());
      value.SetHandle(h);
    } else if constexpr (IsVector<T>::value) {
      const size_t n = BeginList(value.size());
      value.resize(n);
      for (size_t i = 0; i < n; ++i) {
        EnterElement(i);
        Visit(value[i]);
        LeaveElement();
      }
      EndList();
    } else {
      BeginRecord();
      value.Fields(*this);
      EndRecord();
    }
  }

 private:
  template <class T> struct IsRef : std::false_type {};
  template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
  template <class T> struct IsAssetRef : std::false_type {};
  template <class U> struct IsAssetRef<AssetRef<U>> : std::true_type { using Target = U; };
  template <class T> struct IsVector : std::false_type {};
  template <class U> struct IsVector<std::vector<U>> : std::true_type {};
};

template <class T>
const RefType& RefTypeOf() {
  static const RefType type{
      typeid(T).name(),
      [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; },
      [](GameObject& go) -> Object* {
        if constexpr (std::is_same_v<T, GameObject>) return RefFromGameObject(go);
        else if constexpr (std::is_same_v<T, Transform>) return RefFromTransform(go);
        else return RefFromComponent<T>(go);
      }};
  return type;
}

}  // namespace engine

namespace engine {
template <class Derived>
void Record<Derived>::VisitFields(FieldVisitor& v) {
  static_cast<Derived*>(this)->Fields(v);
}
}  // namespace engine
