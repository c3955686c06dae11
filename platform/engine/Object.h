#pragma once
// Object identity and weak references.
//
// Every engine object (game object, transform, component, asset) has a Handle: a slot index plus
// a generation. A slot's generation moves on when its object dies, so a handle to a dead object
// reads as empty instead of dangling, and no identity is ever handed out twice in a process.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool IsNull() const { return generation == 0; }
  uint64_t Id() const { return (uint64_t(generation) << 32) | index; }
  friend bool operator==(Handle, Handle) = default;
};

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = UINT32_MAX;
};
// The object table's slots as Object.cpp last left them, so a look-up (every Ref read) is
// inlined where it is made instead of being a call.
inline const ObjectSlot* objectSlots = nullptr;
inline size_t objectSlotCount = 0;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle; }
  uint64_t InstanceId() const { return handle.Id(); }
  virtual std::string DebugName() const;  // for logs: "Campfire (CampfireWarmthController)"

  // nullptr once the object is gone
  static Object* Resolve(Handle h) {
    if (h.generation == 0 || h.index >= detail::objectSlotCount) return nullptr;
    const detail::ObjectSlot& slot = detail::objectSlots[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
  }

 private:
  Handle handle;
};

// Weak reference to an Object-derived T. Reads as empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(handle)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAssigned() const { return !handle.IsNull(); }  // was set, even if since destroyed
  void Reset() { handle = {}; }
  Handle GetHandle() const { return handle; }
  void SetHandle(Handle h) { handle = h; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  Handle handle;
};

}  // namespace engine
