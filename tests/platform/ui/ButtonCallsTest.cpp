// A button bound in data to named operations: every click runs them in order; a name the target
// does not offer warns once.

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
  }
  std::vector<std::string> calls;
};

}  // namespace uitest

ENGINE_REGISTER_COMPONENT(uitest::CallRecorder);

namespace uitest {
namespace {

TEST(ButtonCalls, EveryClickRunsTheBoundOperationsInOrderAndAnUnknownOneWarnsOnce) {
  enginetest::TempData data;
  data.Write("scenes/Calls.json", R"({"objects": [
    {"name": "Menu", "components": [{"type": "CallRecorder"}]},
    {"name": "Play", "components": [
      {"type": "Button"},
      {"type": "ButtonCalls", "fields": {"onClick": [
        {"target": "/Menu#CallRecorder", "operation": "Second"},
        {"target": "/Menu#CallRecorder", "operation": "Missing"},
        {"target": "/Menu#CallRecorder", "operation": "First"}]}}]}]})");
  World world;
  ASSERT_TRUE(world.LoadScene("Calls")) << world.LastSceneError();
  Log::Clear();
  Button* play = world.FindObjectByPath("/Play")->GetComponent<Button>();
  const auto& calls = world.FindObjectByPath("/Menu")->GetComponent<CallRecorder>()->calls;
  ASSERT_TRUE(play->Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"Second", "First"}));
  ASSERT_TRUE(play->Click());
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace uitest
