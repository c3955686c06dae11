#pragma once
// Hides and shows HUD objects for several independent callers at once (the tutorial, the pause
// menu, the pup interactor, the house UI) without them fighting over the same controls.
//
// Each caller hides under an owner token of its own. An object is hidden while at least one owner
// hides it; when the last one shows it again it gets back the state saved at the FIRST hide
// (alpha, pointer blocking, interactable, the kit button's enabled flag), so a second owner
// never captures the half-hidden look the first one left. Kit joysticks only lose and regain
// input; kit look pads keep their alpha and only stop taking input. Every fade runs on real
// time, so the HUD answers while the game is paused.
//
// The registry is process-wide and outlives scenes: an object hidden by an owner that never shows
// it again stays listed after its scene is gone, and that owner's later Show drops it untouched.
// Its state starts empty with the process, before any scene loads. Main thread only.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Quillmere::UI {

// Who hides: a token that no other caller ever holds, even after its holder is gone (an address
// would come back for the next allocation and release the old holder's entries).
class HudOwner {
 public:
  HudOwner() = default;  // none: hides and shows nothing
  // An engine object's identity; handles are never handed out twice.
  explicit HudOwner(const engine::Object& object) : id(object.GetHandle().Id()) {}
  static HudOwner Unique();  // for callers that are not engine objects (a reveal list)

  bool IsNone() const { return id == 0; }
  friend bool operator==(HudOwner, HudOwner) = default;

 private:
  explicit HudOwner(uint64_t value) : id(value) {}
  uint64_t id = 0;
};

class HudVisibility {
 public:
  HudVisibility() = delete;

  using Owner = HudOwner;

  // Hides each item for `owner`, fading its alpha out over `fade` real seconds (at once when 0
  // or when the item is inactive in the hierarchy). Null and destroyed items are skipped.
  static void Hide(Owner owner, std::span<const engine::Ref<engine::GameObject>> items, float fade);
  static void Hide(Owner owner, std::span<engine::GameObject* const> items, float fade);
  static void Hide(Owner owner, std::initializer_list<engine::GameObject*> items, float fade) {
    Hide(owner, std::span<engine::GameObject* const>(items.begin(), items.size()), fade);
  }
  // Releases everything `owner` hides; objects no other owner hides come back.
  static void Show(Owner owner, float fade);
  // True while any owner hides the object; false for none or a destroyed object.
  static bool IsHidden(const engine::GameObject* item);
  // Empties the registry (a fresh process; tests between cases).
  static void ResetStatics();

  // Read-only views for tests and diagnostics.
  static size_t HiddenCount();     // objects hidden by at least one owner
  static size_t RestoringCount();  // objects whose fade back in still runs

 private:
  static void HideOne(Owner owner, engine::GameObject* item, float fade);
};

}  // namespace Quillmere::UI
