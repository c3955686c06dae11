#pragma once
// The layer names as the editor gives them (data/assets/PhysicsLayers.json), applied to
// engine::Layers when a world's physics starts.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

namespace engine {

struct PhysicsLayerName {
  int32_t layer = -1;  // 0..31; others are ignored
  std::string name;

  template <class V>
  void Fields(V& v) {
    v("layer", layer);
    v("name", name);
  }
};

class PhysicsLayerSettings final : public Record<PhysicsLayerSettings> {
 public:
  template <class V>
  void Fields(V& v) {
    v("layers", layers);
  }

  void Apply() const;  // names each listed layer; unlisted layers keep their names

  std::vector<PhysicsLayerName> layers;
};

}  // namespace engine
