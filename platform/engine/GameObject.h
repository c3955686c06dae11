/*
 * Owns its components and embeds its transform, through which the searches walk to children and
 * ancestors. Adding a component goes through Attach, which wakes and enables it at once if the
 * object is built and active. Activation and parent changes are handed to the World, which
 * maintains the hierarchy-wide active flag.
 */
#pragma once
// A named object in a scene: active flag, layer, tag, transform and the components it owns.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
 public:
  GameObject(World& world, Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  std::string DebugName() const override { return name; }

  // The object's own switch; it can be true while an inactive ancestor keeps ActiveInHierarchy
  // false.
  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Activating runs Awake and OnEnable of the components that become active before returning.
  void SetActive(bool active);

  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }
  void SetLayerRecursively(int value);
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  World& GetWorld() const { return *world; }
  Scene& GetScene() const { return *scene; }
  bool IsDestroyed() const { return destroyRequested; }

  // Components
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    // On a built, active object this runs Awake, and OnEnable if still enabled, before returning.
    // Values the caller sets through the returned reference therefore come too late for Awake;
    // pass them as constructor arguments or add the component while the object is inactive.
    Attach(std::move(owned));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // Returns the first match in the order added, or null. Components already marked for destruction
  // are skipped, though they are still in the list.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyRequested) return t;
    return nullptr;
  }
  // Appends to out without clearing it, so results of several calls can be gathered in one list.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyRequested) out.push_back(t);
  }
  // This object first, then descendants depth-first pre-order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search for its whole subtree, unless inactive ones are included.
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children())
      if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : transform.Children())
      child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    // Unlike the searches downwards, this one does not look at active flags, so a component on an
    // inactive ancestor is found too.
    for (const Transform* t = &transform; t; t = t->Parent())
      if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  // Holds components awaiting destruction as well; callers that walk it must check IsDestroyed
  // themselves.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  std::vector<Transform*>& SceneRoots() const;
  void BeforeParentChange();
  void AfterParentChange();

  World* world;
  Scene* scene;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;  // becomes true when the world activates it
  bool destroyRequested = false;
  // While false, SetActive, Attach and parent changes just record their data, and no lifecycle
  // hook is run from them.
  bool built = false;              // false while a scene loader is still filling it in
  size_t worldSlot = 0;            // index in World::objects
  // Declared before components, so it is destroyed after them and still exists while their
  // destructors run.
  Transform transform{*this};
  std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
