// Pointer events: clicks, drags, the drag threshold, hover enter and exit, bubbling,
// interactable buttons.

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

using Log = std::vector<std::string>;

// A button inside a drag surface, both recording; the button also counts its clicks.
struct ButtonOnSurface : UIScene {
  // The button is a child of the surface and records no drag events, so a drag that starts on the
  // button goes up to the surface. Neither records enter or exit, which keeps hover out of the
  // logs compared below.
  ButtonOnSurface() {
    surface = &Panel("Surface").GetGameObject();
    Record(*surface, kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag | kEndDrag);
    buttonObject = &Box("Button", {300, 300}, surface).GetGameObject();
    button = &buttonObject->AddComponent<Button>();
    Record(*buttonObject, kPointerDown | kPointerUp | kPointerClick);
    connection = button->onClick.Connect([this] { ++clicks; });
  }
  GameObject* surface = nullptr;
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
  Connection connection;
  int clicks = 0;
};

TEST(UIPointerEvents, TapClicksTheButtonUnderIt) {
  ButtonOnSurface s;
  s.Tap({300, 300});
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.log, (Log{"Button:Down", "Button:Up", "Button:Click"}));

  s.log.clear();
  s.Tap({600, 600});  // the surface alone
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.log, (Log{"Surface:Down", "Surface:Up", "Surface:Click"}));
}

TEST(UIPointerEvents, PressAndReleaseInOneFrameStillClick) {
  ButtonOnSurface s;
  // Both samples are injected before the one Step, so they have to be handled in turn. If only the
  // latest state counted, the press would be lost and no click would follow.
  s.ui.InjectPointer(0, {300, 300}, true);
  s.ui.InjectPointer(0, {300, 300}, false);
  s.Step();
  EXPECT_EQ(s.clicks, 1);
}

TEST(UIPointerEvents, ReleasingOffTheButtonDoesNotClick) {
  ButtonOnSurface s;
  // With no drag handler left on the surface, the long move cannot turn into a drag. The test then
  // shows the release rule alone: the pressed button gets the Up even though the pointer is
  // elsewhere, but neither object gets a click.
  s.surface->GetComponent<Recorder>()->events =
      kPointerDown | kPointerUp | kPointerClick;  // no drags
  s.Swipe({300, 300}, {600, 600});
  EXPECT_EQ(s.clicks, 0);
  EXPECT_EQ(s.log, (Log{"Button:Down", "Button:Up"}));
}

TEST(UIPointerEvents, DragPastTheThresholdGoesToTheSurfaceAndCancelsTheClick) {
  ButtonOnSurface s;
  // The samples are at x 310, 320, 330 and 340. The first has moved exactly 10, and reaching the
  // threshold is enough: the drag begins there, the button gets its Up early, and that same sample
  // already sends the first of four Drag events.
  s.Swipe({300, 300}, {340, 300}, 4);  // 10 px per frame, threshold 10
  EXPECT_EQ(s.clicks, 0);
  EXPECT_EQ(s.log, (Log{"Button:Down", "Surface:BeginDrag", "Button:Up", "Surface:Drag",
                        "Surface:Drag", "Surface:Drag", "Surface:Drag", "Surface:EndDrag"}));
  const auto& drags = s.surface->GetComponent<Recorder>()->received;
  // The six are BeginDrag, four Drags and EndDrag, so index 1 is the first Drag. The size is
  // asserted because the lines below index into the list.
  ASSERT_EQ(drags.size(), 6u);
  EXPECT_EQ(drags[1].delta, Vec2(10, 0));  // each drag carries the movement of its sample
  EXPECT_EQ(drags[1].pressPosition, Vec2(300, 300));
  EXPECT_TRUE(drags[1].dragging);
}

TEST(UIPointerEvents, SmallMovesBelowTheThresholdStillClick) {
  ButtonOnSurface s;
  // Three steps of 3 pixels end at 9, one short of the threshold of 10.
  s.Swipe({300, 300}, {309, 300}, 3);
  EXPECT_EQ(s.clicks, 1);
  s.ui.SetDragThreshold(5);
  s.log.clear();
  // The same swipe now crosses the threshold of 5 at its second sample, 6 pixels out, so the click
  // count stays at 1.
  s.Swipe({300, 300}, {309, 300}, 3);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.log.front(), "Button:Down");
  EXPECT_EQ(s.log[1], "Surface:BeginDrag");
}

TEST(UIPointerEvents, ASurfaceThatTakesBothSeesWhetherItsClickWasADrag) {
  UIScene s;
  // Without a mask the recorder takes hover, press, click and drag events alike.
  Recorder& surface = s.Record(s.Panel("Surface").GetGameObject());
  // The object that was pressed is also the one being dragged, so its press is not cancelled when
  // the drag begins. It still gets Up and Click, and both come before EndDrag.
  s.Swipe({300, 300}, {400, 300});
  EXPECT_EQ(s.log, (Log{"Surface:Enter", "Surface:Down", "Surface:BeginDrag", "Surface:Drag",
                        "Surface:Drag", "Surface:Drag", "Surface:Drag", "Surface:Up",
                        "Surface:Click", "Surface:EndDrag", "Surface:Exit"}));
  // Index 8 follows from the order above: Enter, Down, BeginDrag, four Drags, Up, Click.
  EXPECT_TRUE(surface.received[8].dragging);  // the click of a drag says so
  surface.received.clear();
  s.Tap({300, 300});
  // A plain tap gives Enter, Down, Up and Click, so the click is at index 3.
  EXPECT_FALSE(surface.received[3].dragging);
}

TEST(UIPointerEvents, HoverEntersAndExitsAlongTheHierarchy) {
  UIScene s;
  Image& button = s.Box("Button", {300, 300});
  s.Record(button.GetGameObject(), kPointerEnter | kPointerExit);
  // The label is anchored to the lower half of the button, so the samples at y 330 and y 270 fall
  // on either side of its upper edge.
  Text& label = s.Element("Label", &button.GetGameObject(), {0, 0}, {1, 0.5f}, {0, 0}, {0, 0})
                    .GetGameObject()
                    .AddComponent<Text>();
  s.Record(label.GetGameObject(), kPointerEnter | kPointerExit);
  const int mouse = kMouseLeftPointerId;

  s.Pointer({300, 330}, false, mouse);  // on the button, above its label
  s.Pointer({300, 270}, false, mouse);  // onto the label: the button is still under the mouse
  s.Pointer({300, 330}, false, mouse);
  s.Pointer({600, 600}, false, mouse);
  // Moving onto a child does not exit its parent, so the button enters once and exits once while
  // the label comes and goes in between.
  EXPECT_EQ(s.log, (Log{"Button:Enter", "Label:Enter", "Label:Exit", "Button:Exit"}));
}

TEST(UIPointerEvents, SlidingOffAPressedButtonExitsAndLiftingATouchExits) {
  UIScene s;
  Image& button = s.Box("Button", {300, 300});
  s.Record(button.GetGameObject(), kPointerDown | kPointerUp | kPointerExit);
  s.Pointer({300, 300}, true);
  // Still pressed, the pointer leaves the button: Exit comes at once, while Up waits for the
  // release and still goes to the button that was pressed.
  s.Pointer({500, 300}, true);
  s.Pointer({500, 300}, false);
  EXPECT_EQ(s.log, (Log{"Button:Down", "Button:Exit", "Button:Up"}));
  s.log.clear();
  // A lifted touch no longer hovers over anything, so here Exit follows Up without any move.
  s.Tap({300, 300});
  EXPECT_EQ(s.log, (Log{"Button:Down", "Button:Up", "Button:Exit"}));
}

TEST(UIPointerEvents, HiddenPanelUnderAStillPointerStopsBeingHovered) {
  UIScene s;
  Image& panel = s.Box("Panel", {300, 300});
  s.Record(panel.GetGameObject(), kPointerEnter | kPointerExit);
  s.Pointer({300, 300}, false, kMouseLeftPointerId);
  auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  // No pointer sample is injected here. The frame has to repeat the hit test at the last mouse
  // position, or the panel would stay hovered.
  s.Step();
  EXPECT_EQ(s.log, (Log{"Panel:Enter", "Panel:Exit"}));
  EXPECT_EQ(s.ui.HoveredObject(), nullptr);
}

TEST(UIPointerEvents, NonInteractableButtonsTakeEventsButDoNotClick) {
  // A button can be clicked only if its own flag and the groups above it all allow it; each of the
  // last three rows turns off one of the three.
  struct Case {
    const char* label;
    bool own, outer, inner;
    bool clicks;
  } cases[] = {
      {"all allow", true, true, true, true},
      {"button not interactable", false, true, true, false},
      {"outer group not interactable", true, false, true, false},
      {"inner group not interactable", true, true, false, false},
  };
  for (const Case& c : cases) {
    UIScene s;
    Image& outerPanel = s.Panel("Outer");
    outerPanel.GetGameObject().AddComponent<CanvasGroup>().interactable = c.outer;
    Image& innerPanel = s.Panel("Inner", &outerPanel.GetGameObject());
    innerPanel.GetGameObject().AddComponent<CanvasGroup>().interactable = c.inner;
    GameObject& buttonObject =
        s.Box("Button", {300, 300}, &innerPanel.GetGameObject()).GetGameObject();
    auto& button = buttonObject.AddComponent<Button>();
    button.interactable = c.own;
    Recorder& feedback = s.Record(buttonObject, kPointerDown | kPointerUp);
    int clicks = 0;
    button.onClick.ConnectForever([&] { ++clicks; });

    s.Tap({300, 300});
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.label;
    EXPECT_EQ(feedback.received.size(), 2u) << c.label;  // press feedback still sees the pointer
    EXPECT_EQ(button.IsInteractable(), c.clicks) << c.label;
    // A click made from code obeys the same rule, and its result tells whether it was accepted.
    EXPECT_EQ(button.Click(), c.clicks) << c.label;
  }
}

TEST(UIPointerEvents, OnlyTheLeftMouseButtonClicks) {
  ButtonOnSurface s;
  s.Tap({300, 300}, kMouseRightPointerId);
  EXPECT_EQ(s.clicks, 0);
  s.Tap({300, 300}, kMouseLeftPointerId);
  EXPECT_EQ(s.clicks, 1);
}

TEST(UIPointerEvents, AHandlerThatDestroysItsButtonIsSafe) {
  ButtonOnSurface s;
  // The handler destroys the button while its click is still being dispatched, so the dispatch
  // must not rely on the object afterwards.
  s.connection = s.button->onClick.Connect([&] { s.world.Destroy(*s.buttonObject); });
  s.Tap({300, 300});
  s.Step();
  EXPECT_EQ(s.world.FindObjectByName("Button"), nullptr);
  // With the button gone, a tap at the same place reaches the surface behind it.
  s.Tap({300, 300});
  EXPECT_EQ(s.log.back(), "Surface:Click");
}

}  // namespace
}  // namespace uitest
