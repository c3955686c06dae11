// Layout: anchors, pivots, stretching, offsets, the canvas scaler, scale and rotation.

#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

// Checks that anchors, pivot, position and size resolve to the right rectangle on screen, in
// pixels with y pointing up. The tests place elements under a canvas, which is 1280 x 720 unless
// the test resizes the screen, and compare the result of ScreenRect with numbers worked out by
// hand. Several change offsets, screen size or active state and measure again without running a
// frame, so the layout must be current whenever it is read. The comparison allows a thousandth of
// a pixel, and the label names the failing case.
void ExpectRect(const Rect& expected, const Rect& actual, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// One element and its expected place. Anchors are fractions of the parent, size is added to the
// span between the anchors, and position moves the pivot. For the shrunk stretch case the width is
// 400 - 20 = 380; the pivot lies at 300 + 10 = 310, and half the width to its left gives x 120.
struct LayoutCase {
  const char* label;
  Vec2 anchorMin, anchorMax, position, size, pivot;
  Rect expected;  // screen pixels inside a 400 x 200 parent at (100, 50)
};

TEST(RectTransformLayout, AnchorsPivotsAndStretching) {
  const LayoutCase cases[] = {
      {"centred fixed size",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {40, 20},
       {0.5f, 0.5f},
       {280, 140, 40, 20}},
      {"centred, pivot lower-left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {40, 20},
       {0, 0},
       {300, 150, 40, 20}},
      {"top-right corner, inset", {1, 1}, {1, 1}, {-5, -5}, {40, 20}, {1, 1}, {455, 225, 40, 20}},
      {"full stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50, 400, 200}},
      {"stretch, shrunk by 20 and moved",
       {0, 0},
       {1, 1},
       {10, 0},
       {-20, -20},
       {0.5f, 0.5f},
       {120, 60, 380, 180}},
      {"horizontal band at the bottom",
       {0, 0},
       {1, 0},
       {0, 10},
       {0, 30},
       {0.5f, 0},
       {100, 60, 400, 30}},
      {"anchors span the middle half",
       {0.25f, 0.25f},
       {0.75f, 0.75f},
       {0, 0},
       {0, 0},
       {0.5f, 0.5f},
       {200, 100, 200, 100}},
  };
  UIScene s;
  // Anchors and pivot are all at the lower left, so the position is directly the parent's corner
  // on screen.
  RectTransform& parent =
      s.Element("Parent", nullptr, {0, 0}, {0, 0}, {100, 50}, {400, 200}, {0, 0});
  for (const LayoutCase& c : cases) {
    RectTransform& rect = s.Element(c.label, &parent.GetGameObject(), c.anchorMin, c.anchorMax,
                                    c.position, c.size, c.pivot);
    ExpectRect(c.expected, ScreenRect(rect), c.label);
    EXPECT_EQ(rect.LocalRect().Size(), c.expected.Size()) << c.label;
  }
}

TEST(RectTransformLayout, OffsetsMoveOneCornerAndKeepTheOther) {
  UIScene s;
  // The pivot is deliberately off centre: offsets measure the corners from the anchors, so it must
  // not affect them.
  RectTransform& rect = s.Element("Bar", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.3f, 0.8f});
  rect.SetOffsetMin({10, 20});
  rect.SetOffsetMax({-30, -40});
  EXPECT_NEAR(rect.OffsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rect.OffsetMin().y, 20, 1e-4f);
  EXPECT_NEAR(rect.OffsetMax().x, -30, 1e-4f);
  EXPECT_NEAR(rect.OffsetMax().y, -40, 1e-4f);
  // The corners are at (10, 20) and (1250, 680), which gives 1240 x 660.
  ExpectRect({10, 20, 1280 - 40, 720 - 60}, ScreenRect(rect), "offsets");

  rect.SetOffsetMax({0, 0});  // the lower-left corner stays where it was
  ExpectRect({10, 20, 1270, 700}, ScreenRect(rect), "upper corner reset");
}

TEST(RectTransformLayout, CanvasScalerMatchesWidthOrHeightInLogSpace) {
  // The factor blends the logarithms of the two ratios. For 3840 x 1080 they are 2 and 1, with
  // base-2 logarithms 1 and 0; halfway is 0.5, and 2 to that power is the square root of 2. A
  // plain average would give 1.5. Match 0 takes the width alone, match 1 the height alone.
  struct Case {
    ScaleMode mode;
    float match;
    int width, height;
    float expected;
  } cases[] = {
      {ScaleMode::ScaleWithScreenSize, 0.5f, 1920, 1080, 1},
      {ScaleMode::ScaleWithScreenSize, 0.5f, 1280, 720, 2.0f / 3},
      {ScaleMode::ScaleWithScreenSize, 0.5f, 3840, 1080, std::sqrt(2.0f)},
      {ScaleMode::ScaleWithScreenSize, 0, 3840, 1080, 2},
      {ScaleMode::ScaleWithScreenSize, 1, 3840, 1080, 1},
      {ScaleMode::ConstantPixelSize, 0.5f, 3840, 1080, 1.5f},
  };
  for (const Case& c : cases) {
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    scaler.referenceResolution = {1920, 1080};
    scaler.matchWidthOrHeight = c.match;
    // Set for every row, but only the constant pixel size row returns it.
    scaler.scaleFactor = 1.5f;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.width, c.height), c.expected, 1e-5f)
        << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST(RectTransformLayout, ScaledCanvasLaysOutInReferenceUnits) {
  // A badge anchored at the top centre, 40 units below the top edge, 300 x 76 units, on a
  // canvas made for 1920 x 1080 shown on 1280 x 720: everything is two thirds in pixels.
  UIScene s;
  auto& scaler = s.canvasObject->AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1920, 1080};
  scaler.matchWidthOrHeight = 0.5f;
  RectTransform& badge =
      s.Element("Badge", nullptr, {0.5f, 1}, {0.5f, 1}, {0, -40}, {300, 76}, {0.5f, 1});
  RectTransform& label = s.Element("Label", &badge.GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  const float k = 2.0f / 3;
  // In numbers: x 540, y about 642.67, 200 wide and about 50.67 high.
  ExpectRect({640 - 150 * k, 720 - (40 + 76) * k, 300 * k, 76 * k}, ScreenRect(badge), "badge");
  ExpectRect(ScreenRect(badge), ScreenRect(label), "label fills the badge");
  EXPECT_NEAR(s.canvas->ScaleFactor(), k, 1e-5f);
  // The canvas measures itself in reference units: 1280 pixels divided by two thirds is 1920.
  EXPECT_NEAR(s.canvas->GetRectTransform()->LocalRect().width, 1920, 1e-2f);

  Screen::SetSize(1920, 1080);  // the layout follows the screen at once
  ExpectRect({960 - 150, 1080 - 116, 300, 76}, ScreenRect(badge), "badge at reference size");
}

TEST(RectTransformLayout, TransformScaleAndZRotationTurnAboutThePivot) {
  UIScene s;
  RectTransform& parent = s.Element("Parent", nullptr, {0, 0}, {0, 0}, {400, 300}, {200, 100});
  // The pivot is the middle of the left edge, so local x runs from 0 to 40 and local y from -10 to
  // 10.
  RectTransform& child = s.Element("Child", &parent.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {50, 0}, {40, 20}, {0, 0.5f});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn anticlockwise
  child.GetTransform().SetLocalScale({2, 1, 1});
  // The child's pivot sits 50 units right of the parent's centre: after the turn, 50 above.
  const Vec3 pivot = child.TransformPoint({0, 0});
  EXPECT_NEAR(pivot.x, 400, 1e-3f);
  EXPECT_NEAR(pivot.y, 350, 1e-3f);
  // Its far edge is 2 x 40 units along its own x, which now points up.
  const Vec3 tip = child.TransformPoint({40, 0});
  EXPECT_NEAR(tip.x, 400, 1e-3f);
  EXPECT_NEAR(tip.y, 430, 1e-3f);
  // The scaled child is 80 long and 20 across. The turn stands it upright, so the long side
  // becomes the height, and x runs 10 to either side of 400.
  ExpectRect({390, 350, 20, 80}, ScreenRect(child), "turned child");
}

TEST(RectTransformLayout, InactiveElementsStillReportTheirRectangles) {
  UIScene s;
  RectTransform& panel = s.Element("Panel", nullptr, {0, 0}, {1, 1}, {0, 0}, {-100, -100});
  RectTransform& card =
      s.Element("Card", &panel.GetGameObject(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
  panel.GetGameObject().SetActive(false);
  // The panel is 1180 wide and the card's anchors span half of it, so 590 is expected although the
  // panel was hidden before the first measurement.
  EXPECT_NEAR(card.LocalRect().width, (1280 - 100) / 2.0f, 1e-3f);
  EXPECT_EQ(card.RootCanvas(), s.canvas);
}

TEST(RectTransformLayout, UIComponentsBringTheirOwnRectTransform) {
  UIScene s;
  // Made straight from the world with nothing but a name, so the RectTransform found below can
  // only have come with the Image.
  GameObject& go = s.world.CreateObject("Loose");
  go.AddComponent<Image>();
  EXPECT_NE(go.GetComponent<RectTransform>(), nullptr);
}

}  // namespace
}  // namespace uitest
