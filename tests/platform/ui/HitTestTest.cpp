// Hit testing: canvas groups, raycast targets, sorting between canvases, the over-UI test.

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

// The middle of the test screen, where the overlapping elements of these tests are stacked.
const Vec2 kCentre{640, 360};

TEST(UIHitTest, CanvasGroupsNestThroughTheHierarchy) {
  struct Case {
    const char* label;
    float outerAlpha;
    bool outerBlocks;
    bool outerEnabled;
    bool innerBlocks;
    bool innerIgnoresParents;
    bool raycastTarget;
    const char* expected;  // the object hit at the centre
  } cases[] = {
      {"nothing in the way", 1, true, true, true, false, true, "Button"},
      {"transparent groups still block", 0, true, true, true, false, true, "Button"},
      {"outer group lets rays through", 1, false, true, true, false, true, "Background"},
      {"inner group lets rays through", 1, true, true, false, false, true, "Background"},
      {"a disabled group does nothing", 1, false, false, true, false, true, "Button"},
      {"inner group ignores the outer one", 1, false, true, true, true, true, "Button"},
      {"not a raycast target", 1, true, true, true, false, false, "Background"},
  };
  // Each case builds its own scene: a full background, then an outer group, an inner group and a
  // button in it. When the button is not hit the ray falls through to the background, so there is
  // a named object to expect in both outcomes.
  for (const Case& c : cases) {
    UIScene s;
    s.Panel("Background");
    Image& outerImage = s.Panel("Outer");
    // Otherwise this panel, which covers the background, could take the hit itself and hide
    // whether the ray got past the groups.
    outerImage.raycastTarget = false;
    auto& outer = outerImage.GetGameObject().AddComponent<CanvasGroup>();
    outer.alpha = c.outerAlpha;
    outer.blocksRaycasts = c.outerBlocks;
    // In the disabled case the group also has blocksRaycasts off; the button is still hit because
    // a disabled group's settings do not count.
    outer.SetEnabled(c.outerEnabled);
    GameObject& innerObject =
        s.Element("Inner", &outerImage.GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
            .GetGameObject();
    auto& inner = innerObject.AddComponent<CanvasGroup>();
    inner.blocksRaycasts = c.innerBlocks;
    // Cuts the inner group off from the outer one, so an outer group that lets rays through no
    // longer affects the button.
    inner.ignoreParentGroups = c.innerIgnoresParents;
    Image& button = s.Box("Button", kCentre, &innerObject);
    button.raycastTarget = c.raycastTarget;

    GameObject* hit = s.ui.Raycast(kCentre);
    ASSERT_NE(hit, nullptr) << c.label;
    EXPECT_EQ(hit->Name(), c.expected) << c.label;
  }
}

TEST(UIHitTest, OnlyGraphicsUnderThePointerAndOnActiveObjects) {
  UIScene s;
  Image& box = s.Box("Box", {200, 200});
  // The box is 100 wide around (200, 200), so its edges are at 150 and 250; the two points test
  // either side of one edge.
  EXPECT_EQ(s.ui.Raycast({249, 249}), &box.GetGameObject());
  EXPECT_EQ(s.ui.Raycast({251, 200}), nullptr);
  box.SetEnabled(false);
  EXPECT_EQ(s.ui.Raycast({200, 200}), nullptr);
  box.SetEnabled(true);
  s.canvas->SetEnabled(false);  // a disabled canvas takes nothing
  EXPECT_EQ(s.ui.Raycast({200, 200}), nullptr);
  s.canvas->SetEnabled(true);
  // The image and the canvas are both enabled again by now, so only the inactive object can
  // explain the miss.
  box.GetGameObject().SetActive(false);
  EXPECT_EQ(s.ui.Raycast({200, 200}), nullptr);
}

TEST(UIHitTest, TextsAreTargetsAndLaterSiblingsAreOnTop) {
  UIScene s;
  s.Box("First", kCentre);
  Image& second = s.Box("Second", kCentre);
  EXPECT_EQ(s.ui.Raycast(kCentre), &second.GetGameObject());
  auto& label = s.Element("Label", &second.GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                    .GetGameObject()
                    .AddComponent<Text>();
  EXPECT_EQ(s.ui.Raycast(kCentre), &label.GetGameObject());  // children draw over parents
  // A text that is no target lets the ray through to its parent, not to nothing.
  label.raycastTarget = false;
  EXPECT_EQ(s.ui.Raycast(kCentre), &second.GetGameObject());
  // Sibling order alone decides between the two boxes, so moving the second to the front of the
  // list puts it underneath.
  second.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "First");
}

TEST(UIHitTest, SortingOrderDecidesBetweenCanvases) {
  UIScene s;  // its canvas: order 0
  s.Panel("Hud");
  GameObject& shopCanvas =
      s.Element("Shop", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetGameObject();
  auto& nested = shopCanvas.AddComponent<Canvas>();
  // Takes this canvas out of its parent's drawing order and sorts it by its own number against the
  // root canvases.
  nested.overrideSorting = true;
  nested.sortingOrder = 5;
  s.Panel("ShopPanel", &shopCanvas);
  s.Panel("HudOverlay");  // after the shop in the hierarchy of the order-0 canvas

  GameObject& popupRoot = s.world.CreateObject("Popup");
  auto& popupCanvas = popupRoot.AddComponent<Canvas>();
  popupCanvas.sortingOrder = 3;
  s.Panel("PopupPanel", &popupRoot);

  // The shop draws by its own order 5, over the popup's 3 and over the later HUD sibling.
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "ShopPanel");
  // Now below the popup's 3, though still above the HUD's 0.
  nested.sortingOrder = 2;
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "PopupPanel");
  // Puts the popup under the HUD as well, which leaves the shop's 2 as the highest order.
  popupCanvas.sortingOrder = -1;
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "ShopPanel");
  nested.overrideSorting = false;  // back into the HUD's hierarchy order, under its overlay
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "HudOverlay");
  nested.sortingLayer = 1;  // not overriding: its layer means nothing
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "HudOverlay");
  popupCanvas.sortingLayer = 1;  // a higher layer wins whatever the order
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "PopupPanel");

  // The draw list runs from back to front with the same sorting, so its last entry has to be the
  // object the raycast just returned.
  std::vector<DrawItem> items;
  s.ui.CollectDrawList(items);
  std::vector<std::string> names;
  for (const DrawItem& item : items) names.push_back(item.graphic->GetGameObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Hud", "ShopPanel", "HudOverlay", "PopupPanel"}));
}

TEST(UIHitTest, PointerOverUIFollowsTheLastHandledPointers) {
  UIScene s;
  s.Box("Button", {100, 100});
  EXPECT_FALSE(s.ui.IsPointerOverUI());
  // The pointer is not pressed: hovering is enough to count as over the UI.
  s.Pointer({100, 100}, false, kMouseLeftPointerId);
  EXPECT_TRUE(s.ui.IsPointerOverUI());
  s.Pointer({400, 400}, false, kMouseLeftPointerId);
  EXPECT_FALSE(s.ui.IsPointerOverUI());

  // A touch has its own id and is asked for by it, apart from the mouse, which still rests at
  // (400, 400) over nothing.
  s.Pointer({100, 100}, true, 3);  // a touch
  EXPECT_TRUE(s.ui.IsPointerOverUI(3));
  EXPECT_EQ(s.ui.PressedPointerCount(), 1);
  s.Pointer({100, 100}, false, 3);
  EXPECT_FALSE(s.ui.IsPointerOverUI(3));  // a lifted touch is over nothing
  EXPECT_EQ(s.ui.PressedPointerCount(), 0);

  // A panel that appears under a still mouse counts from the next frame on.
  s.Pointer({400, 400}, false, kMouseLeftPointerId);
  s.Box("Late", {400, 400});
  // The answer is the one stored when the pointer was last handled; adding a box does not renew
  // it. The step below tests the resting mouse again.
  EXPECT_FALSE(s.ui.IsPointerOverUI());
  s.Step();
  EXPECT_TRUE(s.ui.IsPointerOverUI());
}

TEST(UIHitTest, WorldSpaceCanvasIsHitThroughItsCamera) {
  UIScene s;
  GameObject& cameraObject = s.world.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  // With no rotation the camera looks along +z, so a canvas at z = 0 is 5 units ahead and its
  // middle falls on the middle of the screen.
  cameraObject.GetTransform().SetPosition({0, 1, -5});
  cameraObject.AddComponent<Camera>();

  GameObject& labelCanvas = s.world.CreateObject("TreeLabel");
  auto& worldCanvas = labelCanvas.AddComponent<Canvas>();
  worldCanvas.renderMode = RenderMode::WorldSpace;
  labelCanvas.GetComponent<RectTransform>()->sizeDelta = {200, 100};
  labelCanvas.GetTransform().SetPosition({0, 1, 0});
  labelCanvas.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 2 m x 1 m
  auto& label = s.Panel("Percent", &labelCanvas);

  EXPECT_EQ(s.ui.Raycast(kCentre), &label.GetGameObject());
  // The canvas is 2 units wide and reaches x = 1, so 1.2 lies just beside it. Projecting that
  // world point gives the pixel to test.
  const Vec2 beside = Vec2(cameraObject.GetComponent<Camera>()->WorldToScreenPoint({1.2f, 1, 0}));
  EXPECT_EQ(s.ui.Raycast(beside), nullptr);
  // Behind the camera it cannot be hit.
  labelCanvas.GetTransform().SetPosition({0, 1, -10});
  // The canvas is still on the camera's axis, 5 units behind it. A projection that ignored the
  // sign of the depth would put it on this same pixel.
  EXPECT_EQ(s.ui.Raycast(kCentre), nullptr);
  // An overlay above it wins wherever both are under the pointer.
  labelCanvas.GetTransform().SetPosition({0, 1, 0});
  s.Box("HudButton", kCentre);
  EXPECT_EQ(s.ui.Raycast(kCentre)->Name(), "HudButton");
}

}  // namespace
}  // namespace uitest
