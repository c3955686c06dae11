#pragma once
// A world-space picture (an icon over an animal's head). Faces the camera when billboarded.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/scenefx/Sprite.h"

namespace engine {

class SpriteRenderer final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("size", size);
    v("flipX", flipX);
    v("billboard", billboard);
    v("sortingOrder", sortingOrder);
  }
  AssetRef<Sprite> sprite;
  Color color{1, 1, 1, 1};
  float size = 0.5f;  // world height in metres
  bool flipX = false;
  bool billboard = true;
  int sortingOrder = 0;
};

}  // namespace engine
