/*
 * Keeps an object's scene, root list and activation in step when it is switched, gains a component
 * or changes parent.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(World& w, Scene& s, std::string n) : world(&w), scene(&s), name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  if (built) world->RefreshActivation(*this);
}

void GameObject::SetLayerRecursively(int value) {
  layer = value;
  for (Transform* child : transform.Children()) child->GetGameObject().SetLayerRecursively(value);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner = this;
  // Stored before Awake runs, so Awake can already find the component through its object.
  components.push_back(std::move(component));
  if (!built || !activeInHierarchy) return;
  world->AwakeComponent(c);
  // Checked again because Awake may have disabled or destroyed the component, or deactivated the
  // object.
  if (c.enabled && activeInHierarchy && !c.destroyRequested) world->EnableComponent(c);
}

std::vector<Transform*>& GameObject::SceneRoots() const { return scene->roots; }

void GameObject::BeforeParentChange() {
  // Needs the old parent still in place: an object without one is listed as a root and must leave
  // that list.
  if (!transform.Parent()) std::erase(scene->roots, &transform);
}

void GameObject::AfterParentChange() {
  if (Transform* p = transform.Parent()) {
    // Children live in their parent's scene.
    Scene* newScene = p->GetGameObject().scene;
    if (newScene != scene) {
      // The whole subtree moves, since each object holds its own scene pointer.
      std::vector<Transform*> stack{&transform};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetGameObject().scene = newScene;
        for (Transform* c : t->Children()) stack.push_back(c);
      }
    }
  } else {
    scene->roots.push_back(&transform);
  }
  // A new parent can change whether the object is active in the hierarchy.
  if (built) world->RefreshActivation(*this);
}

}  // namespace engine
