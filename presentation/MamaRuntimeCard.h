#pragma once
// A card that shows one line of text for a while (scaled time, so it stays up while the game is
// paused). The card hides itself at the first frame unless it is this component's own object,
// which then stays shown; without a text element it makes one.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine::ui {
class Text;
}

namespace Quillmere::Recovered {

class MamaRuntimeCard final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("card", card);
    v("line", line);
    v("remaining", remaining);
    v("initialized", initialized);
  }
  template <class O>
  void Operations(O& o) {
    o("Show", [this](std::string message, float seconds) { Show(message, seconds); });
  }

  // Shows `message` for `seconds` (at least 0.1) of scaled time.
  void Show(const std::string& message, float seconds);
  float Remaining() const { return remaining; }

  engine::Ref<engine::GameObject> card;  // empty: this object
  engine::Ref<engine::ui::Text> line;    // empty: the card's first text, else a made one

 private:
  void Start() override;
  void Update() override;
  void Initialize();
  bool IsOwnCard() const { return card.Get() == &GetGameObject(); }

  float remaining = 0;  // seconds left on screen
  bool initialized = false;
};

}  // namespace Quillmere::Recovered
