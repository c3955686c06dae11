#pragma once
// The splash's loader: fills its bar over `t` seconds of real time, then loads the next scene (the
// menu) at once. Disabling it stops the fill and empties the bar, so a splash shown again starts
// from nothing.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/Image.h"

class LoadingSplash final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("progress_bar", progress_bar);
    v("t", t);
    v("SceneLoad", SceneLoad);
  }

  engine::Ref<engine::ui::Image> progress_bar;  // a filled image
  float t = 5;            // seconds of real time to fill the bar (at least 0.01)
  std::string SceneLoad;  // the scene loaded once the bar is full

 private:
  void OnEnable() override;
  void OnDisable() override;
  engine::Routine Fill();

  engine::RoutineHandle loader;
};
