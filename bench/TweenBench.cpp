// Tweens: one frame's tween update with a thousand tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
  World world;
  tween::TweenSystem& tweens = world.GetSystem<tween::TweenSystem>();
  std::vector<Transform*> items;

  explicit Scene(int count) {
    for (int i = 0; i < count; ++i) items.push_back(&world.CreateObject("Item").GetTransform());
    world.Step(kFrame);
  }
  // Only the tween pass, with the time of a 60 Hz frame.
  void Update() {
    TimeState& time = world.GetTime();
    time.deltaTime = kFrame;
    time.unscaledDeltaTime = kFrame;
    tweens.Update(world);
  }
};

// Endless back-and-forth scale, move and turn tweens, as idle UI and world props run them.
void BM_TransformTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count);
  for (int i = 0; i < count; ++i) {
    Transform& t = *scene.items[size_t(i)];
    const float duration = 0.5f + 0.001f * static_cast<float>(i);
    if (i % 3 == 0)
      tween::Scale(t, 1.1f, duration).SetLoops(-1, tween::LoopType::Yoyo);
    else if (i % 3 == 1)
      tween::LocalMove(t, {0, 8, 0}, duration)
          .SetEase(tween::Ease::InOutSine)
          .SetLoops(-1, tween::LoopType::Yoyo);
    else
      tween::LocalRotateZ(t, 4, duration)
          .SetEase(tween::Ease::OutBack)
          .SetLoops(-1, tween::LoopType::Yoyo);
  }
  for (auto _ : state) scene.Update();
  state.counters["tweens"] = static_cast<double>(scene.tweens.ActiveCount());
}

// Looping sequences of four steps each, like a panel's heartbeat loops.
void BM_LoopingSequences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count / 4);
  for (Transform* t : scene.items) {
    tween::NewSequence()
        .AppendInterval(0.12f)
        .Append(tween::Scale(*t, 1.095f, 0.14f))
        .Append(tween::Scale(*t, 1.0f, 0.11f).SetEase(tween::Ease::InQuad))
        .Append(tween::Scale(*t, 1.06f, 0.12f))
        .Append(tween::Scale(*t, 1.0f, 0.17f).SetEase(tween::Ease::OutBack))
        .AppendInterval(0.72f)
        .SetLoops(-1)
        .SetIgnoreTimeScale()
        .SetLink(t->GetGameObject());
  }
  for (auto _ : state) scene.Update();
  state.counters["tweens"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(BM_TransformTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
