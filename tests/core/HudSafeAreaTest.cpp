// The HUD container in the screen's safe area: the ad bar's clearance at the top, the side and
// bottom insets for edge controls outside the container, refits on change.

#include <gtest/gtest.h>

#include "core/HudSafeArea.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/core/HudTestScene.h"

namespace hudtest {
namespace {

using Quillmere::UI::HudSafeArea;

// A HUD whose safe-area container and ad bar hang under the canvas, the container fitted once
// the test has set its fields (its object starts inactive).
struct SafeAreaScene : HudScene {
  SafeAreaScene() {
    adBar = &Element("AdBar", nullptr, {0, 0}, {0, 50}, {0, 1}, {1, 1});
    adBar->pivot = {0.5f, 1};
    containerObject = &world.CreateObject("SafeArea", false);
    containerObject->GetTransform().SetParent(&canvasObject->GetTransform(), false);
    container = &containerObject->AddComponent<RectTransform>();
    safeArea = &containerObject->AddComponent<HudSafeArea>();
  }
  void Enable() { containerObject->SetActive(true); }

  RectTransform* adBar = nullptr;
  GameObject* containerObject = nullptr;
  RectTransform* container = nullptr;
  HudSafeArea* safeArea = nullptr;
};

TEST(HudSafeArea, TheTopEdgeClearsTheLargerOfTheNotchAndTheAdBarPlusTheGap) {
  // 40 canvas units of notch on a screen drawn at two pixels per unit, an ad bar 50 units high.
  struct Case {
    bool adBarActive;
    float topOffset;
    float clearance;
  };
  for (const Case c : {Case{true, -62, 62}, Case{false, -52, 12}}) {
    SCOPED_TRACE(c.adBarActive ? "ad bar shown" : "ad bar hidden");
    SafeAreaScene s;
    Screen::SetSize(3840, 2160);
    Screen::SetSafeArea({0, 0, 3840, 2160 - 80});
    auto& scaler = s.canvasObject->AddComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    s.adBar->GetGameObject().SetActive(c.adBarActive);
    s.safeArea->adBar = s.adBar;
    s.Enable();

    EXPECT_EQ(s.container->anchorMin, Vec2(0, 0));
    EXPECT_EQ(s.container->anchorMax, Vec2(1, 1));
    EXPECT_EQ(s.container->OffsetMin(), Vec2(0, 0));
    EXPECT_EQ(s.container->OffsetMax(), Vec2(0, c.topOffset));
    EXPECT_FLOAT_EQ(s.safeArea->TopClearance(), c.clearance);
  }
}

TEST(HudSafeArea, RefitsOnTheNextFrameWhenTheAdBarOrTheSafeAreaChanges) {
  SafeAreaScene s;
  s.safeArea->adBar = s.adBar;
  s.Enable();
  EXPECT_EQ(s.container->OffsetMax(), Vec2(0, -62));

  s.adBar->GetGameObject().SetActive(false);  // the banner went away
  s.Step();
  EXPECT_EQ(s.container->OffsetMax(), Vec2(0, -12));

  Screen::SetSafeArea({44, 0, 1280 - 44, 720 - 30});  // a notch on the left, a top inset
  s.Step();
  EXPECT_EQ(s.container->OffsetMin(), Vec2(44, 0));
  EXPECT_EQ(s.container->OffsetMax(), Vec2(0, -42));

  s.container->anchoredPosition = {5, 5};  // nothing changed on screen: left alone
  s.Step();
  EXPECT_EQ(s.container->anchoredPosition, Vec2(5, 5));
}

TEST(HudSafeArea, EdgeControlsMoveByTheSideAndBottomInsetsFromWhereTheyRested) {
  SafeAreaScene s;
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax;
    Vec2 shift;  // with 30 left, 50 right and 20 bottom
  };
  const Case cases[] = {
      {"bottom left (joystick)", {0, 0}, {0, 0}, {30, 20}},
      {"bottom right (action button)", {1, 0}, {1, 0}, {-50, 20}},
      {"bottom, anchored on the middle line (counts as left)", {0.5f, 0}, {0.5f, 0}, {30, 20}},
      {"top right", {1, 1}, {1, 1}, {-50, 0}},
      {"stretched along the bottom", {0, 0}, {1, 0}, {0, 20}},
      {"right half, full height (look pad)", {0.5f, 0}, {1, 1}, {-50, 0}},
  };
  const Vec2 rest(100, 120);
  for (const Case& c : cases) {
    RectTransform& e = s.Element(c.name, nullptr, rest, {80, 80}, c.anchorMin, c.anchorMax);
    s.safeArea->edgeElements.emplace_back(&e);
  }
  s.safeArea->edgeElements.emplace_back();  // an empty slot is skipped
  Screen::SetSafeArea({30, 20, 1280 - 30 - 50, 720 - 20});
  s.Enable();

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(s.safeArea->edgeElements[i]->anchoredPosition, rest + cases[i].shift);
  }
  EXPECT_EQ(s.container->OffsetMin(), Vec2(30, 20));
  EXPECT_EQ(s.container->OffsetMax(), Vec2(-50, -12));

  // A refit starts again from the rest positions, it does not add up.
  Screen::SetSafeArea({10, 0, 1280 - 10, 720});
  s.Step();
  EXPECT_EQ(s.safeArea->edgeElements[0]->anchoredPosition, rest + Vec2(10, 0));
  EXPECT_EQ(s.safeArea->edgeElements[1]->anchoredPosition, rest);
}

}  // namespace
}  // namespace hudtest
