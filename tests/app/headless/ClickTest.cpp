/*
 * Runs small scripts against a scene of buttons and checks that clicks by path, touches and mouse
 * presses arrive as button clicks, or fail with a message naming the script line. A counting
 * component listens to the button on its own object and exposes its total as a field, which the
 * scripts read back with expect. Each script is a separate headless run over the same temporary
 * data directory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless/HeadlessRun.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "tests/platform/engine/TestData.h"

namespace clicktest {

// Counts the clicks of the button on its object.
class ClickCounter final : public engine::Component {
 public:
  // Publishing the total under the name "clicks" is what lets a script read it as
  // /path#ClickCounter clicks.
  template <class V>
  void Fields(V& v) {
    v("clicks", clicks);
  }
  int32_t clicks = 0;

 private:
  // The counter needs a Button on its own object. Without one nothing is connected and the count
  // stays at 0.
  void Awake() override {
    if (auto* button = GetGameObject().GetComponent<engine::ui::Button>())
      clicked = button->onClick.Connect([this] { ++clicks; });
  }
  engine::Connection clicked;
};

}  // namespace clicktest

// The scene file and the scripts use the bare type name ClickCounter, without its namespace.
ENGINE_REGISTER_COMPONENT(clicktest::ClickCounter);

namespace {

TEST(HeadlessClick, ClicksAButtonByPathAndFailsOnOnesThatTakeNoClick) {
  enginetest::TempData data;
  // The pad is anchored at the bottom left with a size of 200 by 200, so it covers 0 to 200 on
  // both axes. Label has no components, which makes it the target that cannot be clicked.
  data.Write("scenes/Shop.json", R"({"objects": [
    {"name": "Canvas", "children": [
      {"name": "Buy", "components": [{"type": "Button"}, {"type": "ClickCounter"}]},
      {"name": "Label"},
      {"name": "Pad", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "sizeDelta": [200, 200]}},
        {"type": "Image"}, {"type": "Button"}, {"type": "ClickCounter"}]}
    ], "components": [{"type": "Canvas"}]}
  ]})");
  auto run = [&](const std::string& script) {
    headless::HeadlessOptions o;
    o.scene = "Shop";
    o.scriptText = script;
    o.dataDir = data.root.string();
    o.prefsFile = (data.root / "prefs.sqlite").string();
    o.quiet = true;
    std::ostringstream console;
    return headless::RunHeadless(o, console);
  };
  // The second click is followed directly by the expect, so a click by path has to count at once,
  // without waiting for a frame.
  auto r = run(
      "click /Canvas/Buy\nwait 1\nclick /Canvas/Buy\nexpect /Canvas/Buy#ClickCounter clicks 2\n");
  EXPECT_EQ(r.exitCode, 0) << r.error;
  r = run("set /Canvas/Buy#Button interactable false\nclick /Canvas/Buy\n");
  // Searching backwards from position 0 tests for a prefix, so only the start of the message is
  // fixed.
  EXPECT_EQ(r.error.rfind("line 2: '/Canvas/Buy' takes no click now", 0), 0u) << r.error;
  r = run("click /Canvas/Label\n");
  EXPECT_EQ(r.error.rfind("line 1: '/Canvas/Label' has no Button", 0), 0u) << r.error;

  // Scripted taps and mouse clicks reach the canvas as a window's would; a cancelled touch
  // clicks nothing, nor does a click outside the pad.
  r = run(R"(
touch begin 3 50 50
touch end 3 50 50
wait 1
expect /Canvas/Pad#ClickCounter clicks 1
touch begin 4 60 60
touch cancel 4
mouse move 300 300
mouse button 0 down
mouse button 0 up
wait 1
expect /Canvas/Pad#ClickCounter clicks 1
mouse move -200 -200
mouse button 0 down
mouse button 0 up
wait 1
expect /Canvas/Pad#ClickCounter clicks 2
)");
  // Mouse moves are relative. 300,300 lies outside the pad, and the move by -200,-200 then brings
  // the pointer to 100,100, inside it.
  EXPECT_EQ(r.exitCode, 0) << r.error;
}

}  // namespace
