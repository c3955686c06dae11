#pragma once
// A button whose feature does not exist yet: a tap logs what it will do and shows a short
// message ("COMING SOON") that pops in, stays, fades out and hides, on real time.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Sequence.h"

namespace engine::ui {
class Text;
}

namespace Quillmere::UI {

class UIPlaceholderButton final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("feature", feature);
    v("messageLabel", messageLabel);
    v("message", message);
    v("messageSeconds", messageSeconds);
  }
  template <class O>
  void Operations(O& o) {
    o("OnTap", [this] { OnTap(); });
  }

  const std::string& Feature() const { return feature; }
  void OnTap();  // the button's click

  // What this button will do once implemented (shown in the log).
  std::string feature = "Feature";
  engine::Ref<engine::ui::Text> messageLabel;  // empty: the log line only
  std::string message = "COMING SOON";
  float messageSeconds = 1.2f;  // at full size; at least 0.2

 private:
  void Awake() override;
  void OnDisable() override;
  void HideLabel() const;

  engine::tween::Sequence sequence;
  engine::Connection clicked;
};

}  // namespace Quillmere::UI
