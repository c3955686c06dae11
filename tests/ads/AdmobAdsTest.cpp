// The AdMob half over the AdMob stand-in: readiness through its own adapter, the start-up loads,
// the memory gate, the load-state machine of the full-screen slots, app-open expiry on the
// monotonic clock and the paid-event lines.

#include <gtest/gtest.h>

#include <vector>

#include "tests/ads/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;

// Switches on the AdMob slots along with the general banner, rectangle and app-open switches.
// Nothing is built here, so a test can still change the scenario before it calls Build.
struct AdmobWorld : AdsWorld {
  AdmobWorld() {
    for (const char* key : {"AdmobBanner1", "AdmobMediumBanner", "AdmobIntertital", "AdmobRewarded",
                            "AdmobAppOpen", "AdBanner", "AdMrec", "AdAppopen", "AdAppopen2"})
      Set(key, true);
  }
};

// Joins each call's name and arguments with a space, so a call without arguments ends in one, as
// in "MobileAds.Initialize ". Banner hides are left out, which keeps them from disturbing the
// expected load order.
std::vector<std::string> AdmobCalls() {
  std::vector<std::string> out;
  for (const auto& e : sdk::Journal::Entries())
    if (e.sdk == "admob" && e.kind == "call" && e.name != "BannerView.Hide")
      out.push_back(e.name + " " + e.args);
  return out;
}

TEST(AdmobAds, ReadyOnlyThroughItsOwnAdapterAndThenLoadsItsSlotsInOrder) {
  {
    AdmobWorld w;
    // Another adapter reports ready while AdMob's own does not. Readiness must come from the
    // second entry, so one ready adapter is not enough.
    w.scenario.admob.adapters = {{"Some.Mediation.Adapter", true, "Ready"},
                                 {"GoogleMobileAds.Common.MobileAds", false, "Timeout"}};
    Ads_Manager& m = w.Build();
    w.Run(1);
    EXPECT_FALSE(m.Admob().IsReady());
    EXPECT_TRUE(engine::Log::Contains("Lumo >> Adapter: Some.Mediation.Adapter is initialized."));
    EXPECT_TRUE(engine::Log::Contains(
        "Lumo >> Adapter: Timeout not ready.Name=GoogleMobileAds.Common.MobileAds"));
    EXPECT_EQ(AdmobCalls(), std::vector<std::string>{"MobileAds.Initialize "});
    m.ShowAdmobInterstitial();
    m.Admob().ShowAdmobSmallBanner();
    // The count is still 1, the initialization itself. Show requests made before AdMob is ready
    // are dropped without reaching the SDK.
    EXPECT_EQ(AdmobCalls().size(), 1u);
  }
  AdmobWorld w;
  Ads_Manager& m = w.Build();
  w.Run(0.3f);
  EXPECT_TRUE(m.Admob().IsReady());
  // Every load carries npa=1 because the world starts with the stored consent removed. The order
  // matters too: a slot that moves in the start-up sequence fails the comparison.
  const std::vector<std::string> expected{"MobileAds.Initialize ",
                                          "BannerView.Create admob-banner, BANNER, Top",
                                          "BannerView.LoadAd admob-banner, npa=1",
                                          "AppOpenAd.Load admob-appopen, npa=1",
                                          "AppOpenAd.Load admob-appopen2, npa=1",
                                          "BannerView.Create admob-mrec, MEDIUM_RECTANGLE, Top",
                                          "BannerView.LoadAd admob-mrec, npa=1",
                                          "InterstitialAd.Load admob-inter, npa=1",
                                          "RewardedAd.Load admob-rewarded, npa=1"};
  EXPECT_EQ(AdmobCalls(), expected);
}

TEST(AdmobAds, AClosedMemoryGateKeepsAdMobOutEntirely) {
  AdmobWorld w;
  w.Set("RewardedMaxMissAdmob", true);
  // With no rewarded fill on MAX and the fallback switch on, the later MAX request is passed on to
  // AdMob, so that route meets the closed gate as well.
  w.scenario.max.formatFill["rewarded"] = 0;
  // The gate is decided during Build, so the memory size has to be set first. 1024 is the largest
  // size that still closes it.
  engine::Device::SetSystemMemorySizeMB(1024);
  Ads_Manager& m = w.Build();
  w.Run(1);
  m.Admob().ShowAdmobRewardedVideo({});
  EXPECT_FALSE(w.noAdNotice->ActiveSelf());  // not even the notice
  m.ShowRewardedVideo({});                   // MAX finds nothing and falls back to a closed AdMob
  m.ShowAdmobInterstitial();
  m.ShowAdmobAppOpenAd();
  m.ShowMediumBanner();
  m.ShowSmallBanner();
  w.Run(1);
  // The SDK is still initialized under a closed gate. What must be absent is any load, show or
  // banner call after that.
  EXPECT_EQ(AdmobCalls(), std::vector<std::string>{"MobileAds.Initialize "});
}

TEST(AdmobAds, FullScreenSlotsFollowTheirLoadStates) {
  AdmobWorld w;
  // Loads take 0.5 s instead of 0.1 s, so the Loading state lasts long enough to be observed at
  // 0.4 s.
  w.scenario.admob.loadLatency = 0.5;
  Ads_Manager& m = w.Build();
  w.Run(0.4f);  // ready; the interstitial and rewarded loads are out
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
  EXPECT_EQ(Ads_Manager::rAdStatus, AdLoadingStatus::Loading);
  m.Admob().LoadAdmobInterstitial();  // no second request while one is out
  EXPECT_EQ(AdsWorld::Calls("admob", "InterstitialAd.Load"), 1u);
  w.Run(0.6f);
  struct Step {
    const char* what;
    AdLoadingStatus interstitial;
    AdLoadingStatus rewarded;
  };
  std::vector<Step> seen{{"loaded", Ads_Manager::iAdStatus, Ads_Manager::rAdStatus}};
  m.ShowAdmobInterstitial();
  w.Run(0.1f);
  seen.push_back({"interstitial opened", Ads_Manager::iAdStatus, Ads_Manager::rAdStatus});
  // The ad closes 2 s after it opened and the reload takes 0.5 s. The 0.1 s and 2.6 s runs
  // together cover those 2.5 s, so NotLoaded has already become Loaded again.
  w.Run(2.6f);  // closed: NotLoaded, then the reload it asks for
  seen.push_back({"interstitial closed", Ads_Manager::iAdStatus, Ads_Manager::rAdStatus});
  w.scenario.admob.fill = 0;
  sdk::StandIns::AdMob().Configure(w.scenario.admob, w.scenario.fullScreen, 1);
  m.Admob().ShowAdmobRewardedVideo({});
  w.Run(0.1f);
  seen.push_back({"rewarded opened", Ads_Manager::iAdStatus, Ads_Manager::rAdStatus});
  w.Run(2.7f);  // closed; its reload finds no fill
  seen.push_back(
      {"rewarded closed, reload failed", Ads_Manager::iAdStatus, Ads_Manager::rAdStatus});

  const std::vector<Step> expected{
      {"loaded", AdLoadingStatus::Loaded, AdLoadingStatus::Loaded},
      {"interstitial opened", AdLoadingStatus::NotLoaded, AdLoadingStatus::Loaded},
      {"interstitial closed", AdLoadingStatus::Loaded, AdLoadingStatus::Loaded},
      {"rewarded opened", AdLoadingStatus::Loaded, AdLoadingStatus::NotLoaded},
      {"rewarded closed, reload failed", AdLoadingStatus::Loaded, AdLoadingStatus::NoInventory}};
  // An assertion, not an expectation, because the loop below indexes both lists by the size of
  // one.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].interstitial, expected[i].interstitial) << seen[i].what;
    EXPECT_EQ(seen[i].rewarded, expected[i].rewarded) << seen[i].what;
  }
  EXPECT_TRUE(
      engine::Log::Contains("Interstitial ad received a paid event. (currency: USD, value: 1500"));
}

// The limit is 4 * 3600 = 14400 s. The ad loaded within the first 0.5 s, so after a 14399 s step
// its age is still below the limit, and 2 s more take it past.
TEST(AdmobAds, AnAppOpenAdExpiresFourHoursAfterItLoaded) {
  AdmobWorld w;
  Ads_Manager& m = w.Build();
  w.Run(0.5f);
  ASSERT_TRUE(m.Admob().IsAppOpenAdAvailable());
  // Both flags are cleared once the app-open ads have loaded, without any ad having been shown.
  EXPECT_FALSE(Ads_Manager::firstOpen);
  EXPECT_FALSE(Ads_Manager::firstOpen2);
  w.Step(4 * 3600 - 1.0f);  // one long frame of real time
  EXPECT_TRUE(m.Admob().IsAppOpenAdAvailable());
  w.Step(2);  // 4 h + 1 s
  EXPECT_FALSE(m.Admob().IsAppOpenAdAvailable());
  // Drops the two start-up loads, so the single load counted below is the one that the refused
  // show asked for.
  sdk::Journal::Clear();
  m.ShowAdmobAppOpenAd();
  EXPECT_TRUE(engine::Log::Contains("Lumo >> Admob: AppOpen Ad: No Ad Loaded"));
  EXPECT_EQ(AdsWorld::Calls("admob", "AppOpenAd.Show"), 0u);
  EXPECT_EQ(AdsWorld::Calls("admob", "AppOpenAd.Load"), 1u);
}

}  // namespace
