// UI components build from scene data by their type names, with their enums by name.

#include <gtest/gtest.h>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/engine/TestData.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

// Writes a small scene as JSON, loads it by name into an empty world and reads the components back
// by object path. The checks cover plain fields, enums given by name, nested children and values
// that depend on several components together, such as a height scaled by the canvas above. No
// frame is run between loading and reading, so the values must hold as soon as the load returns.
TEST(UISceneData, AHudBuildsFromData) {
  enginetest::TempData data;
  data.Write("scenes/Hud.json", R"({"objects": [
    {"name": "HUD", "components": [
      {"type": "Canvas", "fields": {"sortingOrder": 900}},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
        "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}}],
     "children": [
      {"name": "Badge", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [300, 76]}},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.7], "raycastTarget": false,
          "type": "Filled", "fillOrigin": "Right", "fillAmount": 0.5}},
        {"type": "CanvasGroup", "fields": {"blocksRaycasts": false}}],
       "children": [
        {"name": "Label", "components": [
          {"type": "Text", "fields": {"text": "<color=#FF0000>5</color> s", "fontSize": 40,
            "alignment": "MiddleCenter", "bold": true, "overflow": "Ellipsis"}}]}]},
      {"name": "Name", "components": [
        {"type": "InputField", "fields": {"characterLimit": 3, "text": "Wolfgang"}},
        {"type": "Button", "fields": {"interactable": false}}]}]}]})");
  World world;
  // Asserted, because the lookups below dereference what they find; on failure the loader's own
  // error is printed.
  ASSERT_TRUE(world.LoadScene("Hud")) << world.LastSceneError();
  GameObject* badge = world.FindObjectByPath("/HUD/Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(world.FindObjectByPath("/HUD")->GetComponent<Canvas>()->sortingOrder, 900);
  EXPECT_EQ(world.FindObjectByPath("/HUD")->GetComponent<CanvasScaler>()->uiScaleMode,
            ScaleMode::ScaleWithScreenSize);
  const auto* image = badge->GetComponent<Image>();
  EXPECT_EQ(image->type, ImageType::Filled);
  // The data says "Right", while the enumerator serves right and top together, so the name in the
  // data is not that of the enumerator.
  EXPECT_EQ(image->fillOrigin, FillOrigin::RightOrTop);
  EXPECT_FALSE(image->raycastTarget);
  // Two thirds is the scale of a 1280 x 720 screen against the 1920 x 1080 reference, so 76 units
  // become about 50.67 pixels.
  EXPECT_NEAR(ScreenRect(*badge->GetComponent<RectTransform>()).height, 76 * 2.0f / 3, 1e-3f);
  const auto* label = world.FindObjectByPath("/HUD/Badge/Label")->GetComponent<Text>();
  EXPECT_EQ(label->alignment, TextAlignment::MiddleCenter);
  EXPECT_EQ(label->overflow, TextOverflow::Ellipsis);
  // Only "5 s" is counted. The data does not set richText, so tags are read as markup by default.
  EXPECT_EQ(label->CharacterCount(), 3);
  ASSERT_NE(label->GetRectTransform(), nullptr);  // added when the data left it out
  const auto* field = world.FindObjectByPath("/HUD/Name")->GetComponent<InputField>();
  EXPECT_EQ(field->GetText(), "Wol");  // the limit holds for data too
  // Buttons start out interactable, so false shows that the field was read.
  EXPECT_FALSE(world.FindObjectByPath("/HUD/Name")->GetComponent<Button>()->interactable);
}

}  // namespace
}  // namespace uitest
