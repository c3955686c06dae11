#pragma once
// A world-space text label (a name tag, a hit label). Faces the camera when billboarded.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

class TextLabel final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("color", color);
    v("fontSize", fontSize);
    v("billboard", billboard);
  }
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 0.3f;  // world height of a line in metres
  bool billboard = true;
};

}  // namespace engine
