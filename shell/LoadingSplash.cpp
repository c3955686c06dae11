/*
 * Runs one coroutine that advances a fill bar frame by frame and then asks the world for the
 * configured scene. OnEnable keeps the handle that OnDisable uses to stop it. The bar is looked up
 * again in each frame, as its reference may go empty while the coroutine is suspended.
 */
#include "shell/LoadingSplash.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

void LoadingSplash::OnEnable() {
  engine::ui::Image* bar = progress_bar.Get();
  if (!bar) {
    engine::Log::Error("LoadingSplash: UI references missing!", &GetGameObject());
    return;
  }
  bar->SetFillAmount(0);
  loader = StartRoutine(Fill());
}

void LoadingSplash::OnDisable() {
  StopRoutine(loader);
  if (engine::ui::Image* bar = progress_bar.Get()) bar->SetFillAmount(0);
}

// The first step runs in the enabling frame; the load follows in the frame after the bar is full.
engine::Routine LoadingSplash::Fill() {
  // The floor keeps the division below away from zero: with t at 0, a first frame of 0.016 s gives
  // 1.6, clamped to 1.
  const float duration = std::max(0.01f, t);
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::UnscaledDelta();
    if (engine::ui::Image* bar = progress_bar.Get())
      bar->SetFillAmount(std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await engine::NextFrame{};
  }
  if (engine::ui::Image* bar = progress_bar.Get()) bar->SetFillAmount(1);
  if (SceneLoad.empty()) {
    engine::Log::Error("LoadingSplash: Scene name is empty!", &GetGameObject());
    co_return;
  }
  GetWorld().LoadScene(SceneLoad);
}

ENGINE_REGISTER_COMPONENT(LoadingSplash);
