#pragma once
// dynamic_cast for components, which lookups ask of every component they pass. A final type is
// the component's type exactly when it is a T at all, so for one a comparison of the two types
// answers, instead of a walk of the class hierarchy; every other type is cast as usual.

#include <type_traits>
#include <typeinfo>

#include "platform/engine/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* component) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_final_v<Plain> && std::is_base_of_v<Component, Plain>) {
    if (!component || typeid(*component) != typeid(Plain)) return nullptr;
    return static_cast<T*>(component);
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace engine
