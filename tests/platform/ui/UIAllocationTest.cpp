// A warmed-up UI allocates nothing per frame: pointer handling with hover changes and drags,
// hit tests, the over-UI test and the draw list, counted through the global allocation
// functions.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/Text.h"
#include "tests/platform/ui/UITestScene.h"
#include "tests/support/AllocationCounter.h"


namespace uitest {
namespace {

class DragSink final : public Component, public PointerHandler {
 public:
  uint32_t HandledPointerEvents() const override { return kBeginDrag | kDrag | kEndDrag; }
  void OnDrag(const PointerEventData& e) override { travelled += e.delta.x; }
  float travelled = 0;
};

TEST(UIAllocation, SteadyFramesAllocateNothing) {
  UIScene s;
  Image& surface = s.Panel("Surface");
  auto& sink = surface.GetGameObject().AddComponent<DragSink>();
  GameObject* groups = &surface.GetGameObject();
  for (int i = 0; i < 3; ++i) {
    groups = &s.Element("Group" + std::to_string(i), groups, {0, 0}, {1, 1}, {0, 0}, {-10, -10})
                  .GetGameObject();
    groups->AddComponent<CanvasGroup>().alpha = 0.9f;
  }
  int clicks = 0;
  for (int i = 0; i < 20; ++i) {
    Image& box = s.Box("Button" + std::to_string(i), {60.0f + 60 * i, 200}, groups);
    box.GetGameObject().AddComponent<Button>().onClick.ConnectForever([&] { ++clicks; });
    Text& label = s.Element("Label", &box.GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                      .GetGameObject()
                      .AddComponent<Text>();
    label.text = "<color=#FFCC00>" + std::to_string(i) + "</color> coins";
  }
  std::vector<DrawItem> items;
  auto frame = [&](int f) {
    const float x = 40.0f + float(f % 40) * 30;
    s.ui.InjectPointer(kMouseLeftPointerId, {x, 200}, false);
    // A touch taps a button, then presses, drags across the buttons and lifts.
    const int phase = f % 8;
    if (phase == 0 || phase == 1) s.ui.InjectPointer(0, {120, 220}, phase == 0);
    if (phase >= 2 && phase <= 5) s.ui.InjectPointer(0, {100.0f + 30 * phase, 220}, phase < 5);
    s.Step();
    s.ui.IsPointerOverUI();
    s.ui.CollectDrawList(items);
  };
  for (int f = 0; f < 80; ++f) frame(f);  // warm up every path once
  ASSERT_GT(items.size(), 40u);

  testsupport::BeginCountingAllocations();
  for (int f = 0; f < 200; ++f) frame(f);
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
  EXPECT_GT(clicks, 0);
  EXPECT_GT(sink.travelled, 0);
}

}  // namespace
}  // namespace uitest
