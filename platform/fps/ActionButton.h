#pragma once
// An on-screen action button of the first-person kit ("ShotButton", "SprintButton", ...). It is
// held from the moment a finger or the mouse presses it until that pointer lets go, and it
// reports a click for exactly the frame in which the press came, like a key going down, so an
// action bound to it fires on the press rather than on the release. A press and a release that
// arrive between the same two frames still give that one frame's click.
//
// A disabled button lets go at once and takes no press; so does one whose canvas groups are not
// interactable. Game code finds buttons by object name (FindInChildren, Find).

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class World;

class ActionButton final : public Component, public ui::PointerHandler {
 public:
  template <class V>
  void Fields(V& v) {
    v("held", held);
  }
  template <class O>
  void Operations(O& o) {
    o("Press", [this] { Press(); });
    o("Release", [this] { Release(); });
    o("Tap", [this] { Press(), Release(); });
  }

  bool Held() const { return held && IsActiveAndEnabled(); }
  bool Clicked() const;  // pressed during the current frame

  // What a pointer does, for the headless driver and tests. Press is ignored while the button
  // cannot take input.
  void Press();
  void Release();

  // The first button named `name` on `root` or below it, inactive ones included.
  static ActionButton* FindInChildren(const GameObject& root, std::string_view name);
  // The first button named `name` in the loaded scenes, inactive ones included.
  static ActionButton* Find(const World& world, std::string_view name);

  uint32_t HandledPointerEvents() const override { return ui::kPointerDown | ui::kPointerUp; }
  void OnPointerDown(const ui::PointerEventData& event) override;
  void OnPointerUp(const ui::PointerEventData& event) override;

 private:
  void OnDisable() override;
  bool TakesInput() const;

  static constexpr int kScriptedPointer = -1000;  // Press/Release, not a real pointer

  bool held = false;
  bool pressStamped = false;
  uint64_t pressFrame = 0;
  int holder = 0;  // the pointer that holds the button; only its release lets go
};

}  // namespace engine
