// A button bound in data to named operations: every click runs them in order with their written
// arguments; a name the target does not offer, or an argument it cannot take, warns once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonCalls.h"
#include "tests/platform/engine/TestData.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {

class CallRecorder final : public Component {
 public:
  template <class V>
  void Fields(V&) {}
  template <class O>
  void Operations(O& o) {
    o("First", [this] { calls.push_back("First"); });
    o("Second", [this] { calls.push_back("Second"); });
    o("Named", [this](const std::string& name, int times, bool loud) {
      for (int i = 0; i < times; ++i) calls.push_back(loud ? name + "!" : name);
    });
  }
  std::vector<std::string> calls;
};

}  // namespace uitest

ENGINE_REGISTER_COMPONENT(uitest::CallRecorder);

namespace uitest {
namespace {

TEST(ButtonCalls, EveryClickRunsTheBoundOperationsInOrderAndAnUnknownOneOrABadArgumentWarnsOnce) {
  enginetest::TempData data;
  data.Write("scenes/Calls.json", R"({"objects": [
    {"name": "Menu", "components": [{"type": "CallRecorder"}]},
    {"name": "Play", "components": [
      {"type": "Button"},
      {"type": "ButtonCalls", "fields": {"onClick": [
        {"target": "/Menu#CallRecorder", "operation": "Second"},
        {"target": "/Menu#CallRecorder", "operation": "Missing"},
        {"target": "/Menu#CallRecorder", "operation": "First"},
        {"target": "/Menu#CallRecorder", "operation": "Named", "arguments": ["exit", "2", "true"]},
        {"target": "/Menu#CallRecorder", "operation": "Named", "arguments": ["x", "two", "true"]}]}}
    ]}]})");
  World world;
  ASSERT_TRUE(world.LoadScene("Calls")) << world.LastSceneError();
  Log::Clear();
  Button* play = world.FindObjectByPath("/Play")->GetComponent<Button>();
  const auto& calls = world.FindObjectByPath("/Menu")->GetComponent<CallRecorder>()->calls;
  ASSERT_TRUE(play->Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"Second", "First", "exit!", "exit!"}));
  ASSERT_TRUE(play->Click());
  EXPECT_EQ(calls.size(), 8u);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);  // the missing operation, the bad argument
}

}  // namespace
}  // namespace uitest
