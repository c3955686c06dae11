// The launch scene's pieces: the privacy panel's first-run choice, the splash loader's real-time
// fill and the scene load after it, and the slideshow's timeline.

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "shell/FirstPrivacyPanel.h"
#include "shell/LoadingSplash.h"
#include "shell/SplashImageBlend.h"
#include "tests/shell/ShellTestWorld.h"

namespace shelltest {
namespace {

using engine::ui::Image;

// The launch scene in small: a privacy panel and a splash whose loader leads to "MainMenu".
struct LaunchScene : ShellWorld {
  // Everything is wired while the objects are inactive, so the loader and the flow meet their
  // references already set when they first wake. The panel and the splash both start hidden, which
  // lets a test tell that the flow itself showed one of them. The flow object is activated last,
  // after both of its references are in place.
  LaunchScene() {
    WriteScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    panel = &world->CreateObject("PrivacyPanel", false);
    splash = &world->CreateObject("Splash", false);
    bar = &world->CreateObject("Bar").AddComponent<Image>();
    bar->type = engine::ui::ImageType::Filled;
    loader = &splash->AddComponent<LoadingSplash>();
    loader->progress_bar = bar;
    loader->SceneLoad = "MainMenu";
    GameObject& flow = world->CreateObject("Launch", false);
    privacy = &flow.AddComponent<FirstPrivacyPanel>();
    privacy->userSplash = splash;
    privacy->consentadPanel = panel;
    flow.SetActive(true);
  }
  bool InMenu() const { return world->FindObjectByPath("/Menu") != nullptr; }

  GameObject* panel = nullptr;
  GameObject* splash = nullptr;
  Image* bar = nullptr;
  LoadingSplash* loader = nullptr;
  FirstPrivacyPanel* privacy = nullptr;
};

// Both objects start hidden, so after one step each row must show exactly one of them. The row
// with 2 proves that the check is for non-zero, not for equality with 1.
TEST(FirstPrivacyPanel, ShowsThePanelUntilConsentAdIsNonZero) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool panelShown;
  };
  const Case cases[] = {
      {"absent", -1, true}, {"zero", 0, true}, {"one", 1, false}, {"two", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchScene s;
    if (c.stored >= 0) PlayerPrefs::SetInt("ConsentAd", c.stored);
    // The half speed is there so that the scale of 1 checked below can only come from the flow
    // resetting it.
    Time::SetScale(0.5f);
    s.Step();
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(s.panel->ActiveSelf(), c.panelShown);
    EXPECT_EQ(s.splash->ActiveSelf(), !c.panelShown);
  }
}

// No step runs between the button call and the checks, so the swap from panel to splash must
// happen inside Okbutton.
TEST(FirstPrivacyPanel, OkStoresAndFlushesTheFlagAndShowsTheSplashFromAnEmptyBar) {
  LaunchScene s;
  s.Step();
  ASSERT_TRUE(s.panel->ActiveSelf());
  // A visibly filled bar makes the near-zero value below proof that showing the splash empties it.
  s.bar->SetFillAmount(0.6f);
  s.privacy->Okbutton();
  EXPECT_TRUE(s.splash->ActiveSelf());
  EXPECT_FALSE(s.panel->ActiveSelf());
  EXPECT_LT(s.bar->fillAmount, 0.01f);
  // The simulated crash drops preferences that were not saved, so reading 1 afterwards proves the
  // flag reached storage inside Okbutton.
  PlayerPrefs::SimulateCrashForTests();
  EXPECT_EQ(PlayerPrefs::GetInt("ConsentAd", 0), 1);
}

// Counted in frames of 0.01 s: one step, then 249, make 2.50 s and half a bar; another 250 make
// 5.00 s and a full one. The load comes one frame later, so the full bar is drawn before the scene
// changes.
TEST(LoadingSplash, FillsOverFiveRealSecondsWhilePausedThenLoadsTheNextScene) {
  LaunchScene s;
  PlayerPrefs::SetInt("ConsentAd", 1);
  Time::SetScale(0);
  s.Step();  // the splash shows and fills from this frame on
  // The first step set the scale back to 1, so the pause has to be applied again.
  Time::SetScale(0);
  s.StepFor(2.49f);
  EXPECT_NEAR(s.bar->fillAmount, 0.5f, 0.003f);
  s.StepFor(2.5f);
  EXPECT_FLOAT_EQ(s.bar->fillAmount, 1);
  EXPECT_FALSE(s.InMenu());
  s.Step();
  EXPECT_TRUE(s.InMenu());
}

// The order stays the same as with a long fill: a full bar first, the scene load on the following
// frame.
TEST(LoadingSplash, ZeroSecondsFillsInOneFrameAndLoadsOnTheNext) {
  LaunchScene s;
  PlayerPrefs::SetInt("ConsentAd", 1);
  s.loader->t = 0;
  s.Step();
  EXPECT_FLOAT_EQ(s.bar->fillAmount, 1);
  EXPECT_FALSE(s.InMenu());
  s.Step();
  EXPECT_TRUE(s.InMenu());
}

TEST(LoadingSplash, MissingBarOrSceneNameIsLoggedAndTheLaunchSceneStays) {
  {
    LaunchScene s;
    // The reference is cleared before the splash first becomes active. The message is expected
    // without any step, so the loader must check its references as soon as it is shown. The six
    // seconds then outlast the normal five-second fill.
    s.loader->progress_bar = nullptr;
    s.privacy->Okbutton();
    EXPECT_TRUE(Log::Contains("LoadingSplash: UI references missing!"));
    s.StepFor(6);
    EXPECT_FALSE(s.InMenu());
  }
  {
    LaunchScene s;
    // An empty name does not stop the fill: the bar still reaches 1, and only the load is refused.
    s.loader->SceneLoad.clear();
    s.privacy->Okbutton();
    s.StepFor(5.1f);
    EXPECT_TRUE(Log::Contains("LoadingSplash: Scene name is empty!"));
    EXPECT_FALSE(s.InMenu());
    EXPECT_FLOAT_EQ(s.bar->fillAmount, 1);
  }
}

// The splash is hidden 2 s into the fill. Another 4 s hidden would pass the five-second mark if
// the timer kept running. Shown again, it must start from zero: nothing has loaded after 4.9 s and
// the menu is there after 5.1 s, whereas a fill that kept its first 2 s would finish after 3 s.
TEST(LoadingSplash, HidingTheSplashStopsAndEmptiesTheBar) {
  LaunchScene s;
  s.privacy->Okbutton();
  s.StepFor(2);
  s.splash->SetActive(false);
  EXPECT_FLOAT_EQ(s.bar->fillAmount, 0);
  s.StepFor(4);
  EXPECT_FALSE(s.InMenu());
  s.splash->SetActive(true);
  s.StepFor(4.9f);
  EXPECT_FALSE(s.InMenu());
  s.StepFor(0.2f);
  EXPECT_TRUE(s.InMenu());
}

// The slideshow on two layers.
struct SlideScene : ShellWorld {
  // The slideshow starts when its object is activated, so the layers, pictures and order are set
  // before that. A is laid out away from the origin so that a return to its own place differs from
  // a reset to zero.
  explicit SlideScene(std::vector<std::string> sprites, bool randomOrder = false) {
    GameObject& go = world->CreateObject("Splash", false);
    a = &world->CreateObject("A").AddComponent<Image>();
    b = &world->CreateObject("B").AddComponent<Image>();
    a->GetRectTransform()->anchoredPosition = {10, 20};
    blend = &go.AddComponent<SplashImageBlend>();
    blend->imageA = a;
    blend->imageB = b;
    blend->splashSprites = std::move(sprites);
    blend->randomOrder = randomOrder;
    go.SetActive(true);
  }
  Image* a = nullptr;
  Image* b = nullptr;
  SplashImageBlend* blend = nullptr;
};

// One picture takes 3 + 1.2 = 4.2 s. At 3.6 s the fade is half done and the index already names
// the incoming picture. At 4.25 s the first swap is over, and at 12.65 s three swaps (12.6 s) have
// brought the index back to 0.
TEST(SplashImageBlend, EachPictureShowsThreeSecondsThenCrossFadesForOnePointTwo) {
  SlideScene s({"p0", "p1", "p2"});
  EXPECT_EQ(s.a->sprite, "p0");
  EXPECT_FLOAT_EQ(s.a->color.a, 1);
  EXPECT_FLOAT_EQ(s.b->color.a, 0);
  EXPECT_FALSE(s.a->raycastTarget);
  Time::SetScale(0);  // real time: the paused game does not stop it
  s.StepFor(2.95f);
  EXPECT_FLOAT_EQ(s.a->color.a, 1);
  EXPECT_EQ(s.blend->CurrentIndex(), 0);
  s.StepFor(0.65f);  // halfway through the cross-fade
  EXPECT_EQ(s.b->sprite, "p1");
  EXPECT_EQ(s.blend->CurrentIndex(), 1);
  EXPECT_NEAR(s.a->color.a, 0.5f, 0.05f);
  EXPECT_NEAR(s.b->color.a, 0.5f, 0.05f);
  s.StepFor(0.65f);  // 4.25 s: the layers have swapped
  EXPECT_EQ(s.blend->CurrentImage(), s.b);
  EXPECT_FLOAT_EQ(s.b->color.a, 1);
  EXPECT_FLOAT_EQ(s.a->color.a, 0);
  s.StepFor(4.2f * 2);  // two more pictures: the order wraps around to the first
  EXPECT_EQ(s.blend->CurrentIndex(), 0);
  EXPECT_EQ(s.blend->CurrentImage()->sprite, "p0");
}

TEST(SplashImageBlend, APictureGrowsAndDriftsFromWhereItWasLaidOut) {
  SlideScene s({"p0", "p1"});
  Time::SetScale(0);
  // Two seconds fall inside the three-second hold, so the growth and drift seen here belong to the
  // display itself and not to the fade.
  s.StepFor(2);
  const Vec2 at = s.a->GetRectTransform()->anchoredPosition;
  EXPECT_GT(s.a->GetTransform().LocalScale().x, 1.02f);
  EXPECT_LE(std::abs(at.x - 10), 25.0f);
  EXPECT_LE(std::abs(at.y - 20), 25.0f);
  EXPECT_NE(at, Vec2(10, 20));
  s.StepFor(2.3f);  // A has faded out: back where it was laid out, at its start scale
  EXPECT_EQ(s.a->GetRectTransform()->anchoredPosition, Vec2(10, 20));
  EXPECT_FLOAT_EQ(s.a->GetTransform().LocalScale().x, 1);
}

// A single picture still swaps layers every 4.2 s: B is current at 4.25 s and A at 8.45 s. With
// two pictures, a random order that never repeats the last one can only alternate.
TEST(SplashImageBlend, OnePictureFadesIntoItselfAndRandomOrderAlternatesTwo) {
  {
    SlideScene s({"only"});
    s.StepFor(4.25f);
    EXPECT_EQ(s.blend->CurrentImage(), s.b);
    EXPECT_EQ(s.b->sprite, "only");
    s.StepFor(4.2f);
    EXPECT_EQ(s.blend->CurrentImage(), s.a);
  }
  {
    SlideScene s({"x", "y"}, true);
    int last = s.blend->CurrentIndex();
    for (int i = 0; i < 6; ++i) {
      s.StepFor(4.2f);
      EXPECT_NE(s.blend->CurrentIndex(), last);
      last = s.blend->CurrentIndex();
    }
  }
}

TEST(SplashImageBlend, MissingLayersOrPicturesWarnAndStoppingKillsEverything) {
  {
    SlideScene s({});
    EXPECT_TRUE(Log::Contains("SplashImageBlend: Splash sprites are empty."));
    EXPECT_FALSE(s.blend->IsPlaying());
  }
  {
    SlideScene s({"p0"});
    // The loop is already running with both layers here. Starting it again with one missing must
    // warn and leave nothing playing.
    s.blend->imageB = nullptr;
    s.blend->PlaySplashLoop();
    EXPECT_TRUE(Log::Contains("SplashImageBlend: Assign Image A and Image B."));
    EXPECT_FALSE(s.blend->IsPlaying());
  }
  {
    SlideScene s({"p0", "p1"});
    s.StepFor(1);
    s.blend->GetGameObject().SetActive(false);
    // The scale is read after the object is hidden, and the next 5 s are longer than a whole
    // picture. A surviving tween would change the scale.
    const float scale = s.a->GetTransform().LocalScale().x;
    s.StepFor(5);
    EXPECT_FALSE(s.blend->IsPlaying());
    EXPECT_FLOAT_EQ(s.a->GetTransform().LocalScale().x, scale);
    EXPECT_EQ(s.a->sprite, "p0");
  }
}

}  // namespace
}  // namespace shelltest
