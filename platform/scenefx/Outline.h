#pragma once
// Mesh outline effect: which parts are outlined, in what colour and how wide. The renderer
// draws it for every enabled Outline on a visible object.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

enum class OutlineMode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

class Outline final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("color", color);
    v("width", width);
  }
  OutlineMode mode = OutlineMode::OutlineAll;
  Color color{1, 1, 1, 1};
  float width = 2;  // 0..10
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::OutlineMode, {"OutlineAll", 0}, {"OutlineVisible", 1}, {"OutlineHidden", 2},
                  {"OutlineAndSilhouette", 3}, {"SilhouetteOnly", 4});
