// The draw list the renderer reads: order, final colour, corners, fill.

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

TEST(UIDrawList, ColoursCarryTheGroupsAlphaAndInvisibleItemsAreLeftOut) {
  UIScene s;
  Image& panel = s.Panel("Panel");
  panel.color = {1, 1, 1, 0.5f};
  // The group sits on the panel's own object and so applies to the panel's image as well as to its
  // children: 0.5 * 0.8 = 0.4.
  panel.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.8f;
  Image& bar = s.Box("Bar", {200, 100}, &panel.GetGameObject());
  bar.color = {0.2f, 0.4f, 0.6f, 1};
  GameObject& hiddenGroup = s.Element("Hidden", &panel.GetGameObject()).GetGameObject();
  hiddenGroup.AddComponent<CanvasGroup>().alpha = 0;
  // Its own colour is opaque; only the zero alpha of the group above it keeps it off the list.
  s.Box("Ghost", {300, 100}, &hiddenGroup);
  Text& label = s.Element("Label", &panel.GetGameObject()).GetGameObject().AddComponent<Text>();
  label.text = "Day 2";

  std::vector<DrawItem> items;
  s.ui.CollectDrawList(items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].image, &panel);
  EXPECT_NEAR(items[0].color.a, 0.4f, 1e-6f);
  EXPECT_EQ(items[1].image, &bar);
  // 1 * 0.8: the bar takes on the group's alpha but not the 0.5 in its parent's colour.
  EXPECT_NEAR(items[1].color.a, 0.8f, 1e-6f);
  EXPECT_EQ(items[1].color.g, 0.4f);
  // Corner 0 is the lower left and corner 2 the upper right of a 100 by 100 box centred on (200,
  // 100).
  EXPECT_EQ(items[1].corners[0], Vec3(150, 50, 0));
  EXPECT_EQ(items[1].corners[2], Vec3(250, 150, 0));
  EXPECT_EQ(items[1].size, Vec2(100, 100));
  EXPECT_EQ(items[2].text, &label);
  EXPECT_EQ(items[2].image, nullptr);
  EXPECT_EQ(items[2].rootCanvas, s.canvas);

  s.ui.CollectDrawList(items);  // refills, does not append
  EXPECT_EQ(items.size(), 3u);
}

TEST(UIDrawList, FilledImagesDrawPartOfTheirRectangle) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    // The expected region in fractions of the rectangle, from (0, 0) at the lower left to (1, 1)
    // at the upper right.
    Vec2 min, max;
  } cases[] = {
      {FillMethod::Horizontal, FillOrigin::LeftOrBottom, 0.25f, {0, 0}, {0.25f, 1}},
      {FillMethod::Horizontal, FillOrigin::RightOrTop, 0.25f, {0.75f, 0}, {1, 1}},
      {FillMethod::Vertical, FillOrigin::LeftOrBottom, 0.6f, {0, 0}, {1, 0.6f}},
      {FillMethod::Horizontal, FillOrigin::LeftOrBottom, 1.7f, {0, 0}, {1, 1}},
      {FillMethod::Horizontal, FillOrigin::LeftOrBottom, -1, {0, 0}, {0, 1}},
  };
  // The amount is held to the range 0 to 1: 1.7 fills everything, and -1 leaves a strip of no
  // width whose max.x is 0. From the right or top the region grows backwards, so 0.25 starts at
  // 0.75.
  for (const Case& c : cases) {
    Image image;
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    Vec2 min, max;
    image.FilledRegion(min, max);
    EXPECT_EQ(min, c.min) << c.amount;
    EXPECT_EQ(max, c.max) << c.amount;
  }
  // Keeps the default image type, so its amount of 0.1 is ignored and the whole rectangle is
  // drawn.
  Image simple;
  simple.fillAmount = 0.1f;
  Vec2 min, max;
  simple.FilledRegion(min, max);
  EXPECT_EQ(max, Vec2(1, 1));  // only filled images fill
}

}  // namespace
}  // namespace uitest
