/*
 * Holds the process-wide table of component types and answers lookups by registered name or by C++
 * type. Operations on a live component go from its typeid to the registered entry, whose function
 * pointers cast back to the concrete type. Type lookups match exactly, so a derived class does not
 * inherit its base's registration.
 */
#include "platform/engine/TypeRegistry.h"

#include <typeinfo>
#include <unordered_map>

namespace engine {
namespace {
struct Registry {
  std::vector<std::unique_ptr<ComponentType>> types;
  std::unordered_map<std::string, ComponentType*> byName;
  std::unordered_map<std::type_index, ComponentType*> byType;
};
Registry& Reg() {
  // Constructed on first use, because registrations run from static initialisers in other source
  // files, whose order is not fixed.
  static Registry r;
  return r;
}
}  // namespace

std::string ShortTypeName(std::string_view qualified) {
  // "A::B::Foo" becomes "Foo"; a name without "::" is kept apart from its leading spaces.
  const size_t colon = qualified.rfind("::");
  std::string_view s = colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

void TypeRegistry::Add(ComponentType type) {
  auto owned = std::make_unique<ComponentType>(std::move(type));
  // The entry lives on the heap, so this pointer stays valid when the vector grows. Registering a
  // name again redirects the lookup to the newer entry, while the older one stays owned in types.
  ComponentType* raw = owned.get();
  Reg().byName[raw->name] = raw;
  Reg().byType.insert_or_assign(raw->type, raw);
  Reg().types.push_back(std::move(owned));
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
  auto it = Reg().byName.find(std::string(name));
  return it == Reg().byName.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
  auto it = Reg().byType.find(type);
  return it == Reg().byType.end() ? nullptr : it->second;
}

const char* TypeRegistry::NameOf(const Component& c) {
  if (const ComponentType* t = Find(std::type_index(typeid(c)))) return t->name.c_str();
  return typeid(c).name();
}

void TypeRegistry::VisitFields(Component& c, FieldVisitor& v) {
  if (const ComponentType* t = Find(std::type_index(typeid(c)))) t->visitFields(c, v);
}

bool TypeRegistry::Call(Component& c, std::string_view operation) {
  OperationCall call;
  return Call(c, operation, call) == CallResult::Done;
}

TypeRegistry::CallResult TypeRegistry::Call(Component& c, std::string_view operation,
                                            OperationCall& call) {
  // The list is built anew for each call and must outlive the invocation below. The first entry
  // with a matching name wins.
  const OperationList ops = OperationsOf(c);
  for (const auto& e : ops.entries)
    if (e.name == operation) return e.call(call) ? CallResult::Done : CallResult::BadArguments;
  return CallResult::NoOperation;
}

OperationList TypeRegistry::OperationsOf(Component& c) {
  OperationList ops;
  if (const ComponentType* t = Find(std::type_index(typeid(c)))) t->listOperations(c, ops);
  return ops;
}

}  // namespace engine
