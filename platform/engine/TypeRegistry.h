#pragma once
// Component types by name, so scenes in data can create them, and the named operations each
// type offers (the headless driver's "call", invoking a method by name).
//
// In the component's .cpp:
//   ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::CampfireWarmthController);
// The component needs `template <class V> void Fields(V&)`. Optional: a
//   template <class O> void Operations(O& o) { o("SaveProgress", [this] { SaveProgress(); }); }
// member names the operations it offers; an operation's lambda may take arguments (see
// OperationList.h).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/OperationList.h"

namespace engine {

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  void (*visitFields)(Component&, FieldVisitor&);
  void (*listOperations)(Component&, OperationList&);
};

class TypeRegistry {
 public:
  template <class T>
  static bool Register(std::string name) {
    Add(ComponentType{std::move(name), std::type_index(typeid(T)),
                      [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                      [](Component& c, FieldVisitor& v) { static_cast<T&>(c).Fields(v); },
                      [](Component& c, OperationList& ops) {
                        if constexpr (requires(T & t, OperationList & o) { t.Operations(o); })
                          static_cast<T&>(c).Operations(ops);
                      }});
    return true;
  }
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  static const char* NameOf(const Component& c);           // registered name, else the C++ name
  static void VisitFields(Component& c, FieldVisitor& v);  // no-op for unregistered types
  // Invokes a named operation without arguments; false when the component offers none by
  // that name (or it needs arguments).
  static bool Call(Component& c, std::string_view operation);
  enum class CallResult { Done, NoOperation, BadArguments };
  // With arguments; BadArguments leaves the reason in call.error and calls nothing.
  static CallResult Call(Component& c, std::string_view operation, OperationCall& call);
  static OperationList OperationsOf(Component& c);  // empty for unregistered types

 private:
  static void Add(ComponentType type);
};

#define ENGINE_REGISTER_COMPONENT(Type)                                   \
  static const bool ENGINE_CONCAT(engineComponentRegistered_, __LINE__) = \
      ::engine::TypeRegistry::Register<Type>(::engine::ShortTypeName(#Type))

}  // namespace engine
