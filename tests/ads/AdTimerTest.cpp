// The timed interstitial and the trigger components on the ad manager over the stand-ins.

#include <gtest/gtest.h>

#include "ads/AdTimer.h"
#include "ads/BannerAdz.h"
#include "ads/ShowInter.h"
#include "ads/ShowMediumRectangle.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;

// Build applies the scenario, so the remote values have to be set before it. Taking them as
// constructor arguments fixes that order for the tests. The interval is a ConfigValue, so a test
// can pass text such as "absent" as well as a number.
struct TimerWorld : AdsWorld {
  explicit TimerWorld(sdk::ConfigValue interval, bool timerOn = true) {
    Set("AdInter", true);
    Set("isShowTimerAd", timerOn);
    Set("ingameadtime", interval);
    Build();
    Run(0.5f);  // fetched, networks started, the interstitial loaded
  }
  // The object stays inactive until the component is attached. Fields changed after this call
  // still count if they are set before the next Step, which the interval test relies on.
  AdTimer& AddTimer() {
    engine::GameObject& go = world.CreateObject("Timer", false);
    timer = &go.AddComponent<AdTimer>();
    go.SetActive(true);
    return *timer;
  }
  // Compares whole messages, not parts of them. The world's constructor clears the log, so entries
  // from earlier tests are not counted.
  static size_t CountLine(const char* line) {
    size_t n = 0;
    for (const auto& e : engine::Log::Entries()) n += e.message == line;
    return n;
  }
  AdTimer* timer = nullptr;
};

TEST(AdTimer, IntervalFollowsTheRemoteValueRaisedAboveTheWarningOrTheFallback) {
  // A remote value of 0 or a text gives way to the fallback, and the result is then raised if it
  // is too short for the warning. With a warning of 5, both a remote 3 and a fallback of 2 become
  // 6, one second more than the warning. The last row expects 5, although warning + 1 is just 4,
  // so the lower bound is not simply warning + 1.
  const struct {
    sdk::ConfigValue remote;
    float fallback;
    int warning;
    float interval;
  } cases[] = {{3.0, 30, 5, 6},   {0.0, 30, 5, 30}, {std::string("absent"), 12, 5, 12},
               {45.0, 30, 5, 45}, {0.0, 2, 5, 6},   {0.0, 2, 3, 5}};
  for (const auto& c : cases) {
    TimerWorld w(c.remote);
    AdTimer& t = w.AddTimer();
    t.fallbackInterval = c.fallback;
    t.warningSeconds = c.warning;
    w.Step();
    EXPECT_FLOAT_EQ(t.Interval(), c.interval) << c.fallback << " " << c.warning;
  }
}

TEST(AdTimer, WarnsOverTheLastSecondsThenRequestsTheTimedInterstitialAndStartsAgain) {
  TimerWorld w(3.0);  // 6 s with a 5 s warning
  AdTimer& t = w.AddTimer();
  engine::GameObject* badge = w.world.FindObjectByPath("/Timer/AdTimerWarning/Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->ActiveSelf());  // hidden from the start
  auto* label = w.world.FindObjectByPath("/Timer/AdTimerWarning/Badge/Label")
                    ->GetComponent<engine::ui::Text>();
  std::vector<std::string> shown;
  // The count runs out after about 120 frames of 0.05 s. The remaining frames fall inside the 2 s
  // the interstitial stays up, so the checks after the loop see it still open.
  for (int frame = 0; frame < 130; ++frame) {  // 6.5 s
    w.Step(0.05f);
    // A label is recorded when it differs from the last one, so about 20 frames of the same second
    // give one entry.
    if (badge->ActiveSelf() && (shown.empty() || shown.back() != label->text))
      shown.push_back(label->text);
  }
  const std::vector<std::string> expected{"Ad in 5", "Ad in 4", "Ad in 3", "Ad in 2", "Ad in 1"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(TimerWorld::CountLine("Inters AppLovin Show Call"), 1u);
  // The interstitial is up: the game and the count stand still until it closes.
  ASSERT_TRUE(sdk::StandInScreen::Instance().FullScreen());
  EXPECT_EQ(engine::Time::Scale(), 0);
  // The count has already been reset to the full interval and has lost nothing since, because
  // scaled time is 0 behind the ad.
  EXPECT_FLOAT_EQ(t.SecondsLeft(), 6);
  // About 0.5 s of the ad's 2 s have passed, so it closes during this run and leaves roughly a
  // second for the new count to fall below 6.
  w.Run(2.5f);
  EXPECT_FALSE(sdk::StandInScreen::Instance().FullScreen());
  EXPECT_EQ(engine::Time::Scale(), 1);
  EXPECT_LT(t.SecondsLeft(), 6.0f);
}

TEST(AdTimer, ALongFrameCountsAQuarterSecondAndAPausedGameStopsTheCount) {
  TimerWorld w(30.0);
  AdTimer& t = w.AddTimer();
  w.Step();
  const float start = t.SecondsLeft();
  // The frame lasts 3 s, but just 0.25 s may come off the count. Otherwise a long absence could
  // use up the warning, or the whole interval, in one frame.
  w.Step(3);  // back from the background
  EXPECT_NEAR(t.SecondsLeft(), start - 0.25f, 1e-4f);
  engine::Time::SetScale(0);
  w.Run(2);
  EXPECT_NEAR(t.SecondsLeft(), start - 0.25f, 1e-4f);
  engine::Time::SetScale(1);
  // One second of 0.05 s frames adds to the earlier 0.25 s, giving 1.25 s. The wider tolerance
  // allows for rounding over some 20 subtractions.
  w.Run(1);
  EXPECT_NEAR(t.SecondsLeft(), start - 1.25f, 1e-3f);
}

TEST(AdTimer, WaitsWhileTheRemoteSwitchIsOffAndKeepsWhatItCounted) {
  TimerWorld w(10.0, false);
  AdTimer& t = w.AddTimer();
  w.Run(3);
  EXPECT_FLOAT_EQ(t.SecondsLeft(), 10);
  // Changes the live configuration object directly, without another fetch, so the timer has to
  // notice the switch while it is running.
  w.remote->isShowTimerAd = true;
  w.Run(1.5f);  // counting begins within a second
  EXPECT_LT(t.SecondsLeft(), 10);
  t.GetGameObject().SetActive(false);
  const float held = t.SecondsLeft();
  w.Run(1);
  t.GetGameObject().SetActive(true);
  // The tolerance covers about one 0.05 s frame. At least 0.5 s had been counted before the object
  // was disabled, so a count restarted at 10 would fail here.
  EXPECT_NEAR(t.SecondsLeft(), held, 0.06f);
}

// Doubled braces stand for single ones, and {0} or {0:D} takes the seconds. An index other than 0,
// an unclosed or stray brace, or a name in braces gives the default text with the seconds still
// filled in.
TEST(AdTimer, AMalformedWarningFormatFallsBack) {
  EXPECT_EQ(AdTimer::FormatWarning("Ad in {0}", 3), "Ad in 3");
  EXPECT_EQ(AdTimer::FormatWarning("{{ad}} {0:D} s", 4), "{ad} 4 s");
  for (const char* bad : {"Ad in {1}", "Ad in {0", "Ad } {0}", "{x}"})
    EXPECT_EQ(AdTimer::FormatWarning(bad, 2), "Ad in 2") << bad;
}

TEST(AdTriggers, ShowInterShowsOnceAndBringsItsPanelBackOnce) {
  TimerWorld w(30.0);
  engine::GameObject& panel = w.world.CreateObject("Panel", false);
  engine::GameObject& go = w.world.CreateObject("Trigger", false);
  ShowInter& trigger = go.AddComponent<ShowInter>();
  trigger.inter = true;
  trigger.Panel = &panel;
  for (int round = 0; round < 2; ++round) {
    go.SetActive(true);
    w.Run(3);  // the interstitial shows and closes
    go.SetActive(false);
    if (round == 0) {
      EXPECT_TRUE(panel.ActiveSelf());
      // Hidden by hand so that the second round would reveal the trigger activating the panel
      // again.
      panel.SetActive(false);
    }
  }
  EXPECT_EQ(AdsWorld::Calls("max", "ShowInterstitial"), 1u);
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST(AdTriggers, TheMediumRectangleFollowsItsScreenAndGoesAlsoOffline) {
  AdsWorld w;
  w.Set("AdMrec", true);
  w.Set("AdBanner", true);
  w.Build();
  w.Run(1);
  engine::GameObject& screen = w.world.CreateObject("Screen", false);
  screen.AddComponent<ShowMediumRectangle>();
  // The second round proves that hiding the rectangle does not stop it from being shown again.
  // Both checks come straight after SetActive, with no frame between.
  for (int round = 0; round < 2; ++round) {
    screen.SetActive(true);
    EXPECT_TRUE(sdk::StandInScreen::Instance().AnyVisible("max", "mrec"));
    screen.SetActive(false);
    EXPECT_FALSE(sdk::StandInScreen::Instance().AnyVisible("max", "mrec"));
  }
  screen.SetActive(true);
  // The connection goes away while the rectangle is visible. Hiding must not depend on being
  // online, or the ad would stay over the next screen.
  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  screen.SetActive(false);
  EXPECT_FALSE(sdk::StandInScreen::Instance().AnyVisible("max", "mrec"));

  // BannerAdz asks for the banners when enabled online.
  engine::Device::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  engine::GameObject& banners = w.world.CreateObject("Banners", false);
  banners.AddComponent<BannerAdz>();
  banners.SetActive(true);
  EXPECT_TRUE(sdk::StandInScreen::Instance().AnyVisible("max", "banner"));
}

}  // namespace
