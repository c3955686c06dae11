// The MAX half over the MAX stand-in: start-up order and gating, banner set-up, unit-true
// banner handlers, load retries with back-off, the revenue report and the first app-open.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/ads/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;

// Walks the whole journal once and keeps the "max" entries of kind "call" whose name is in the
// list. The result therefore stays in call order, whatever the order of the names passed in, and
// repeated calls stay repeated. Each string is the name, a space and the arguments, so one
// comparison covers order, unit and position.
std::vector<std::string> MaxCalls(std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (const auto& e : sdk::Journal::Entries()) {
    if (e.sdk != "max" || e.kind != "call") continue;
    for (const char* n : names)
      if (e.name == n) out.push_back(e.name + " " + e.args);
  }
  return out;
}

TEST(MaxAds, StartUpSetsUpTheMaxSlotsInOrderAndNothingOffline) {
  AdsWorld w;
  for (const char* key : {"AdBanner", "AdBanner2", "AdMrec", "AdInter", "AdAppopen"})
    w.Set(key, true);
  // The double-banner switch is a field of the built manager and not a remote key, so it has to be
  // set between Build and the first Run.
  w.Build().isDoubleBannerBanner = true;
  w.Run(1);
  // The app-open load sits between the banners and the MREC, and the rewarded load comes last
  // although no key set here asks for it. An added, lost or swapped call fails the comparison.
  const std::vector<std::string> expected{
      "CreateBanner max-banner, TopCenter", "CreateBanner max-banner2, TopCenter",
      "LoadAppOpenAd max-appopen",          "CreateMRec max-mrec, BottomLeft",
      "LoadInterstitial max-inter",         "LoadRewardedAd max-rewarded"};
  EXPECT_EQ(MaxCalls({"CreateBanner", "CreateMRec", "LoadInterstitial", "LoadRewardedAd",
                      "LoadAppOpenAd"}),
            expected);

  // The empty result expected further down also relies on a new world starting with an empty
  // journal, since the first world has just recorded the same calls.
  AdsWorld offline;
  offline.Set("AdInter", true);
  Ads_Manager& m = offline.Build();
  // The connection drops 0.05 s into the run. InitSuccess must still be in the log a second later,
  // while no banner, interstitial or rewarded call may have been made.
  offline.Run(0.05f);
  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  offline.Run(1);
  EXPECT_TRUE(engine::Log::Contains("InitSuccess"));
  EXPECT_TRUE(MaxCalls({"CreateBanner", "LoadInterstitial", "LoadRewardedAd"}).empty());
  // Back online, a rewarded ad the player asks for still pays: its handlers were registered.
  engine::Device::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Two requests share this counter. Ending at 1 shows both that the second request pays and that
  // the first, which found nothing loaded, is not paid late.
  int paid = 0;
  m.ShowRewardedVideo([&paid] { ++paid; });  // not loaded yet: the notice and a load
  offline.Run(0.5f);
  m.ShowRewardedVideo([&paid] { ++paid; });
  offline.Run(1.5f);
  EXPECT_EQ(paid, 1);
}

// The adaptive pass expects one banner with a background colour and no width. The fixed pass
// expects two banners of width 300 and no background colour, although both passes ask for banner
// 2.
TEST(MaxAds, Banner1IsAdaptiveOrFixedAndAnAdaptiveBannerLeavesBanner2Out) {
  for (const bool adaptive : {true, false}) {
    AdsWorld w;
    w.Set("AdBanner", true);
    w.Set("AdBanner2", true);
    w.Set("AdBannerAdaptive", adaptive);
    Ads_Manager& m = w.Build();
    m.isDoubleBannerBanner = true;
    w.Run(1);
    const std::vector<std::string> adaptiveCalls{
        "CreateBanner max-banner, TopCenter",
        "SetBannerExtraParameter max-banner, adaptive_banner, true",
        "SetBannerBackgroundColor max-banner, 0, 0, 0, 1"};
    const std::vector<std::string> fixedCalls{
        "CreateBanner max-banner, TopCenter",
        "SetBannerExtraParameter max-banner, adaptive_banner, false",
        "SetBannerWidth max-banner, 300",
        "CreateBanner max-banner2, TopCenter",
        "SetBannerExtraParameter max-banner2, adaptive_banner, false",
        "SetBannerWidth max-banner2, 300"};
    EXPECT_EQ(MaxCalls({"CreateBanner", "SetBannerExtraParameter", "SetBannerWidth",
                        "SetBannerBackgroundColor"}),
              adaptive ? adaptiveCalls : fixedCalls);
    // Clearing here leaves only what the next two calls cause. With an adaptive banner 1 neither
    // may reach the SDK, because banner 2 was never created; with fixed banners at least one of
    // them must.
    sdk::Journal::Clear();
    m.Max().ShowMaxSmallBanner2();
    m.Max().ResetMaxBannerPos(sdk::MaxPosition::BottomCenter);
    EXPECT_EQ(MaxCalls({"ShowBanner", "UpdateBannerPosition"}).empty(), adaptive);
  }
}

TEST(MaxAds, EachBannersHandlersAnswerOnlyToItsOwnUnit) {
  AdsWorld w;
  w.Set("AdBanner", true);
  w.Set("AdBanner2", true);
  // With a fill of 0 no banner load succeeds on its own, so the loaded flags can change only
  // through the events raised by hand below.
  w.scenario.max.formatFill["banner"] = 0;
  Ads_Manager& m = w.Build();
  m.isDoubleBannerBanner = true;
  m.isShowBanner = true;
  w.Run(1);
  ASSERT_FALSE(m.Max().IsBannerLoaded());
  // Events are raised by unit name on the one banner event that both units share, so each handler
  // has to compare the name before it touches its flag.
  sdk::StandIns::Max().Events().banner.loaded.Raise("max-banner2", {});
  w.Step();
  EXPECT_TRUE(m.Max().IsBanner2Loaded());
  EXPECT_FALSE(m.Max().IsBannerLoaded());
  // A failure of banner 1 must not clear the flag that banner 2 has just gained.
  sdk::StandIns::Max().Events().banner.loadFailed.Raise("max-banner", {});
  w.Step();
  EXPECT_TRUE(m.Max().IsBanner2Loaded());
}

// Each failed load doubles the wait, starting at 2 s and stopping at 64 s. Every load fails here
// and with no latency, so the gap between two load calls is the retry delay alone.
TEST(MaxAds, FailedFullScreenLoadsAreRetriedAfterTwoToSixtyFourSecondsOfScaledTime) {
  AdsWorld w;
  w.Set("AdInter", true);
  w.scenario.max.formatFill["interstitial"] = 0;
  w.scenario.max.loadLatency = 0;
  Ads_Manager& m = w.Build();
  std::vector<float> loadTimes;
  float t = 0;
  size_t seen = 0;
  // Eight loads need 2+4+8+16+32+64+64 = 190 s after the first one, which fits into the 200 s
  // limit. A ninth would come at about 254 s, so the time limit ends the loop.
  while (t < 200 && loadTimes.size() < 9) {
    w.Step(0.05f);
    t += 0.05f;
    const size_t now = AdsWorld::Calls("max", "LoadInterstitial");
    // The journal gives a running total, so a changed total marks a load made during this step.
    // The recorded time is the end of the step, up to 0.05 s late.
    if (now != seen) loadTimes.push_back(t);
    seen = now;
  }
  // The loop below reads up to index 7, so fewer than eight times must end the test here. Its
  // tolerance of 0.11 s covers one step of error at either end of a gap.
  ASSERT_GE(loadTimes.size(), 8u);
  const float expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i)
    EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], expected[i], 0.11f) << "retry " << i + 1;
  // Every load so far has failed, so the attempt count equals the number of loads. Plain doubling
  // would make the seventh delay 128 s; the cap holds it at 64.
  EXPECT_EQ(m.Max().InterstitialRetryAttempt(), int(loadTimes.size()));
  EXPECT_FLOAT_EQ(MaxAds::RetryDelay(7), 64);
}

TEST(MaxAds, EveryImpressionReportsItsRevenueOnceConsentIsKnown) {
  AdsWorld w;
  w.Set("AdInter", true);
  w.Set("AdBanner2", true);
  w.Set("AdmobBanner1", true);  // banner 1 on AdMob: banner 2's MAX revenue still counts
  // The stored choice and the consent update below are both in place before the first frame runs.
  engine::PlayerPrefs::SetInt("ConsentAd", 1);
  Ads_Manager& m = w.Build();
  m.isDoubleBannerBanner = true;
  sdk::Services::Consent().Update({}, nullptr);
  w.Run(1);
  m.ShowMaxInterstitial();
  w.Run(0.2f);
  const auto events = sdk::StandIns::Analytics().Events();
  // One interstitial shown must give exactly one event, and the index below needs it to exist. The
  // parameters are then compared by position, so their order is checked along with their values.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "ad_impression");
  const std::vector<std::pair<std::string, sdk::AnalyticsParameter::Value>> expected{
      {"ad_platform", std::string("AppLovin")},
      {"ad_source", std::string("AppLovin")},
      {"ad_unit_name", std::string("max-inter")},
      {"ad_format", std::string("INTER")},
      {"value", 0.0015},
      {"currency", std::string("USD")}};
  ASSERT_EQ(events[0].parameters.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[0].parameters[i].name, expected[i].first);
    EXPECT_EQ(events[0].parameters[i].value, expected[i].second) << expected[i].first;
  }
  const auto records = sdk::StandIns::Attribution().Records();
  // The same impression goes to the attribution service once as well, with the unit and the format
  // as additional parameters.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].monetizationNetwork, "AppLovin");
  EXPECT_EQ(records[0].mediationNetwork, sdk::kMediationNetworkApplovinMax);
  EXPECT_DOUBLE_EQ(records[0].revenue, 0.0015);
  EXPECT_EQ(records[0].currency, "USD");
  const std::vector<std::pair<std::string, std::string>> extra{{"ad_unit", "max-inter"},
                                                               {"ad_type", "INTER"}};
  EXPECT_EQ(records[0].additionalParameters, extra);

  // Banner 2's impressions count too; values no report could carry are dropped.
  auto& banner = sdk::StandIns::Max().Events().banner.revenuePaid;
  // Of these four values only 0.0002 is reported. NaN, -1 and infinity are dropped, so the count
  // goes from the interstitial's 1 to 2.
  banner.Raise("max-banner2", {"max-banner2", "BANNER", "AppLovin", 0.0002});
  banner.Raise("max-banner2", {"max-banner2", "BANNER", "AppLovin", std::nan("")});
  banner.Raise("max-banner2", {"max-banner2", "BANNER", "AppLovin", -1});
  banner.Raise("max-banner2",
               {"max-banner2", "BANNER", "AppLovin", std::numeric_limits<double>::infinity()});
  w.Step();
  EXPECT_EQ(sdk::StandIns::Analytics().Events().size(), 2u);

  // Before the player's consent is known nothing is sent.
  engine::PlayerPrefs::DeleteKey("ConsentAd");
  // This is the same impression that was counted above. That it now leaves the count at 2 shows
  // that consent is looked up for each impression and not remembered from start-up.
  banner.Raise("max-banner2", {"max-banner2", "BANNER", "AppLovin", 0.0002});
  w.Step();
  EXPECT_EQ(sdk::StandIns::Analytics().Events().size(), 2u);
}

TEST(MaxAds, TheFirstAppOpenOfTheRunShowsOnceAndAClosedInterstitialGivesBackAPausedGame) {
  AdsWorld w;
  w.Set("AdAppopen", true);
  w.Set("FirstAppOpen", true);
  w.Set("AdInter", true);
  Ads_Manager& m = w.Build();
  w.Run(5);  // loaded, shown, closed after 2 s and loaded again
  // The second load leaves another app-open ad ready, yet the show count stays at 1: the
  // first-open show happens once per run and not once per load.
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 1u);
  EXPECT_EQ(AdsWorld::Calls("max", "LoadAppOpenAd"), 2u);
  EXPECT_TRUE(engine::Log::Contains("FirstOpen AppOpen Ad"));

  engine::Time::SetScale(0);  // a paused game
  m.ShowMaxInterstitial();
  w.Run(3);
  EXPECT_TRUE(engine::Log::Contains("Interstitial dismissed"));
  // Closing the ad has to put back the time scale it found, here 0, and not simply set it to 1, or
  // a paused game would start moving behind the player's back.
  EXPECT_EQ(engine::Time::Scale(), 0);
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

}  // namespace
