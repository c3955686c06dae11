#pragma once
// Shared read-only assets (tuning records, sounds, sprites, materials), loaded once by name and
// shared by identity. An AssetRef reads as empty once its asset is unloaded.
//
// Files: data/assets/NAME.json holds {"type": "FireConfig", "fields": {...}}; other kinds load
// through loaders registered by extension (".wav" by the audio module, for example). Names may
// have folders ("audio/chop_01") but never leave the assets folder.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

class FieldVisitor;

class Asset : public Object {
 public:
  const std::string& AssetName() const { return assetName; }
  std::string DebugName() const override { return assetName.empty() ? "asset" : assetName; }
  bool HideAndDontSave() const { return hidden; }  // made in code, never written to data
  void SetHideAndDontSave(bool value) { hidden = value; }
  // Records visit their fields; other assets have none.
  virtual void VisitFields(FieldVisitor&) {}

 private:
  friend class Assets;
  std::string assetName;
  bool hidden = false;
};

struct AssetType {
  const char* name;
  bool (*accepts)(const Object*);
};
template <class T>
const AssetType& AssetTypeOf() {
  static const AssetType type{typeid(T).name(),
                              [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }};
  return type;
}

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::nullptr_t) {}
  AssetRef(const T* asset) : ref(const_cast<T*>(asset)) {}
  const T* Get() const { return ref.Get(); }
  const T* operator->() const { return ref.Get(); }
  const T& operator*() const { return *ref.Get(); }
  explicit operator bool() const { return ref.Get() != nullptr; }
  Handle GetHandle() const { return ref.GetHandle(); }
  void SetHandle(Handle h) { ref.SetHandle(h); }
  void Reset() { ref.Reset(); }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.Get() == b.Get(); }

 private:
  Ref<T> ref;
};

// Makes a record type loadable from data by its type name. Put in the record's .cpp:
//   ENGINE_REGISTER_ASSET(Quillmere::FireConfig);
// The record needs `template <class V> void Fields(V&)` and must derive from engine::Asset.
#define ENGINE_REGISTER_ASSET(Type)                                                        \
  static const bool ENGINE_CONCAT(engineAssetRegistered_, __LINE__) =                      \
      ::engine::Assets::RegisterRecordType<Type>(::engine::ShortTypeName(#Type))
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// "Quillmere::Recovered::PupRuntimeActor" -> "PupRuntimeActor"
std::string ShortTypeName(std::string_view qualified);

// Base that implements VisitFields from the record's Fields template.
template <class Derived>
class Record : public Asset {
 public:
  void VisitFields(FieldVisitor& v) override;  // defined in FieldsImpl.h
};

class Assets {
 public:
  using Factory = std::function<std::unique_ptr<Asset>()>;
  // path: the file found for the name; returns nothing (and sets error) when it cannot load.
  using Loader = std::function<std::unique_ptr<Asset>(const std::string& path, std::string& error)>;

  // The data folder (default: the repository's data/) holds assets/, scenes/ and prefabs/.
  static void SetDataRoot(std::string folder);
  static const std::string& DataRoot();
  static std::string Root();  // DataRoot() + "/assets"

  template <class T>
  static const T* Load(std::string_view name, std::string* error = nullptr) {
    return dynamic_cast<const T*>(LoadAny(name, AssetTypeOf<T>(), error));
  }
  // Like Load, but says nothing when the asset does not exist (a resource look-up).
  template <class T>
  static const T* TryLoad(std::string_view name) {
    std::string error;
    return dynamic_cast<const T*>(LoadAny(name, AssetTypeOf<T>(), &error));
  }
  static const Asset* LoadAny(std::string_view name, const AssetType& type, std::string* error);
  static const Asset* Find(std::string_view name);  // only if already loaded

  // Adds an asset made in code under a name (tests, built-in defaults). Replaces any loaded one.
  template <class T>
  static T& Add(std::string_view name, std::unique_ptr<T> asset) {
    T& ref = *asset;
    AddAny(name, std::move(asset));
    return ref;
  }
  template <class T>
  static T& Create(std::string_view name) {
    return Add<T>(name, std::make_unique<T>());
  }
  static void Unload(std::string_view name);
  static void UnloadAll();

  template <class T>
  static bool RegisterRecordType(std::string name) {
    static_assert(std::is_base_of_v<Asset, T>);
    RegisterFactory(std::move(name), [] { return std::unique_ptr<Asset>(std::make_unique<T>()); });
    return true;
  }
  static void RegisterFactory(std::string typeName, Factory factory);
  static std::unique_ptr<Asset> CreateRecord(std::string_view typeName);  // code defaults
  static void RegisterLoader(std::string extension, Loader loader);  // ".wav"
  // A name is safe when it stays inside the assets folder (no "..", no absolute path).
  static bool IsSafeName(std::string_view name);

 private:
  static void AddAny(std::string_view name, std::unique_ptr<Asset> asset);
};

}  // namespace engine
