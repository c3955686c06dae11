#include "core/HudVisibility.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/fps/ActionButton.h"
#include "platform/fps/LookPad.h"
#include "platform/fps/OnScreenJoystick.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Quillmere::UI {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::Ref;
using engine::ui::CanvasGroup;

// What an object looked like before its first hide, and who hides it now.
struct Entry {
  Ref<CanvasGroup> group;
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
  bool isJoystick = false;  // decided at the hide; the component may be gone by the show
  Ref<engine::OnScreenJoystick> joystick;
  Ref<engine::ActionButton> button;
  bool buttonWasEnabled = false;
  engine::tween::Tween tween;  // the fade out
  std::vector<HudVisibility::Owner> owners;
};

// A fade back in that still runs, and the alpha it heads for.
struct Restore {
  engine::tween::Tween tween;
  float alpha = 1;
};

// Keyed by the object's handle, which no later object ever gets. Kept in insertion order so a
// Show walks its objects the same way every run; the HUD has tens of objects, not thousands.
struct Registry {
  std::vector<std::pair<Handle, Entry>> entries;
  std::vector<std::pair<Handle, Restore>> restoring;
};

Registry& State() {
  static Registry registry;
  return registry;
}

template <class Map>
auto Find(Map& map, Handle key) {
  return std::find_if(map.begin(), map.end(), [key](const auto& e) { return e.first == key; });
}

bool IsLive(const GameObject* item) {
  return item && !item->IsDestroyed();
}

// A real-time tween of the group's alpha; it dies with the group.
engine::tween::Tween FadeAlpha(CanvasGroup& group, float to, float seconds) {
  const Ref<CanvasGroup> ref(group);
  return engine::tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                           [ref](float a) {
                             if (ref) ref->alpha = a;
                           },
                           to, seconds)
      .SetIgnoreTimeScale()
      .SetTarget(group);
}

void EraseRestoring(Handle key) {
  auto& restoring = State().restoring;
  if (auto it = Find(restoring, key); it != restoring.end()) restoring.erase(it);
}

}  // namespace

HudOwner HudOwner::Unique() {
  // The top bit keeps these apart from object handles, whose generation stays far below 2^31.
  static uint64_t next = 0;
  return HudOwner((uint64_t(1) << 63) | ++next);
}

void HudVisibility::Hide(Owner owner, std::span<const Ref<GameObject>> items, float fade) {
  if (owner.IsNone()) return;
  for (const Ref<GameObject>& item : items) HideOne(owner, item.Get(), fade);
}

void HudVisibility::Hide(Owner owner, std::span<GameObject* const> items, float fade) {
  if (owner.IsNone()) return;
  for (GameObject* item : items) HideOne(owner, item, fade);
}

void HudVisibility::HideOne(Owner owner, GameObject* item, float fade) {
  if (!IsLive(item)) return;
  Registry& state = State();
  const Handle key = item->GetHandle();
  if (auto it = Find(state.entries, key); it != state.entries.end()) {
    // Already hidden: the first hide's saved state and fade stand.
    auto& owners = it->second.owners;
    if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    return;
  }

  Entry entry;
  entry.owners.push_back(owner);
  auto* joystick = item->GetComponent<engine::OnScreenJoystick>();
  auto* button = item->GetComponent<engine::ActionButton>();
  CanvasGroup* group = item->GetComponent<CanvasGroup>();
  if (!group) group = &item->AddComponent<CanvasGroup>();
  entry.group = group;
  entry.isJoystick = joystick != nullptr;
  entry.joystick = joystick;
  entry.button = button;
  entry.alpha = group->alpha;

  // Hidden again while fading back in: remember the alpha that fade was heading for, not the
  // value it has reached, or the object would come back dimmer each time.
  if (auto it = Find(state.restoring, key); it != state.restoring.end()) {
    it->second.tween.Kill();
    entry.alpha = it->second.alpha;
    state.restoring.erase(it);
  }
  entry.blocks = group->blocksRaycasts;
  entry.interactable = group->interactable;

  if (joystick) {
    joystick->SetEnabled(false);
  } else {
    if (button) {
      entry.buttonWasEnabled = button->Enabled();
      button->SetEnabled(false);
    }
    group->blocksRaycasts = false;
    group->interactable = false;
    if (!item->GetComponent<engine::LookPad>()) {
      if (fade > 0 && item->ActiveInHierarchy())
        entry.tween = FadeAlpha(*group, 0, fade);
      else
        group->alpha = 0;
    }
  }
  state.entries.emplace_back(key, std::move(entry));
}

void HudVisibility::Show(Owner owner, float fade) {
  if (owner.IsNone()) return;
  Registry& state = State();

  std::vector<Handle> released;
  for (auto& [key, entry] : state.entries) {
    auto it = std::find(entry.owners.begin(), entry.owners.end(), owner);
    if (it == entry.owners.end()) continue;
    entry.owners.erase(it);
    if (entry.owners.empty()) released.push_back(key);
  }

  for (const Handle key : released) {
    auto it = Find(state.entries, key);
    if (it == state.entries.end()) continue;
    Entry entry = std::move(it->second);
    state.entries.erase(it);

    auto* item = static_cast<GameObject*>(engine::Object::Resolve(key));
    if (!IsLive(item)) continue;
    entry.tween.Kill();

    if (entry.isJoystick) {
      // Not saved by the hide: a joystick always comes back taking input.
      if (auto* joystick = entry.joystick.Get()) joystick->SetEnabled(true);
      continue;
    }
    if (auto* button = entry.button.Get()) button->SetEnabled(entry.buttonWasEnabled);
    CanvasGroup* group = entry.group.Get();
    if (!group) {
      EraseRestoring(key);
      continue;
    }
    group->blocksRaycasts = entry.blocks;
    group->interactable = entry.interactable;

    if (fade > 0 && item->ActiveInHierarchy()) {
      Restore restore{FadeAlpha(*group, entry.alpha, fade), entry.alpha};
      const engine::tween::TweenId id = restore.tween.Id();
      restore.tween.OnComplete([key, id] {
        auto& restoring = State().restoring;
        if (auto r = Find(restoring, key); r != restoring.end() && r->second.tween.Id() == id)
          restoring.erase(r);
      });
      if (auto r = Find(state.restoring, key); r != state.restoring.end()) {
        r->second.tween.Kill();
        r->second = restore;
      } else {
        state.restoring.emplace_back(key, restore);
      }
    } else {
      group->alpha = entry.alpha;
      EraseRestoring(key);
    }
  }
}

bool HudVisibility::IsHidden(const GameObject* item) {
  if (!IsLive(item)) return false;
  auto& entries = State().entries;
  return Find(entries, item->GetHandle()) != entries.end();
}

void HudVisibility::ResetStatics() {
  State().entries.clear();
  State().restoring.clear();
}

size_t HudVisibility::HiddenCount() {
  return State().entries.size();
}
size_t HudVisibility::RestoringCount() {
  return State().restoring.size();
}

}  // namespace Quillmere::UI
