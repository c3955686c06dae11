// The ad manager's core over the SDK stand-ins: start-up order and consent, the memory gate,
// the app-open rules on focus, fallbacks between the networks, the no-ad notice, the reward
// hand-off from a worker thread, and the single instance.

#include <gtest/gtest.h>

#include <vector>

#include "economy/RewardedVideoLink.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;

std::vector<std::string> CallsOf(const char* sdkName) {
  std::vector<std::string> out;
  for (const auto& e : sdk::Journal::Entries())
    if (e.sdk == sdkName && e.kind == "call") out.push_back(e.name);
  return out;
}

TEST(AdsManager, StartsMaxThenAdMobOnceTheRemoteValuesAreIn) {
  AdsWorld w;
  w.Build();
  EXPECT_EQ(engine::Device::SleepTimeout(), engine::Device::kNeverSleep);
  EXPECT_EQ(Ads_Manager::instance(), w.manager);
  w.Run(0.05f);
  EXPECT_TRUE(CallsOf("max").empty());  // nothing before the fetch
  w.Run(1);
  const std::vector<std::string> max = CallsOf("max");
  ASSERT_GE(max.size(), 3u);
  EXPECT_EQ(max[0], "SetHasUserConsent");
  EXPECT_EQ(max[1], "SetSdkKey");
  EXPECT_EQ(max[2], "InitializeSdk");
  EXPECT_EQ(sdk::StandIns::Max().SdkKey(), "max-key");
  EXPECT_EQ(AdsWorld::Calls("admob", "MobileAds.Initialize"), 1u);
  EXPECT_TRUE(engine::Log::Contains("Initial Max AppLovin"));
  // The manager survives scene loads.
  EXPECT_EQ(&w.manager->GetGameObject().GetScene(), &w.world.PersistentScene());
}

TEST(AdsManager, NetworksAreToldThePlayersRealConsent) {
  const struct {
    bool panelAccepted;
    sdk::ConsentStatus status;
    bool personalized;
  } cases[] = {{false, sdk::ConsentStatus::NotRequired, false},
               {true, sdk::ConsentStatus::Unknown, false},
               {true, sdk::ConsentStatus::NotRequired, true}};
  for (const auto& c : cases) {
    AdsWorld w;
    w.Set("AdmobIntertital", true);
    w.Set("AdmobInter", true);
    w.scenario.consent.status = c.status;
    if (c.panelAccepted) engine::PlayerPrefs::SetInt("ConsentAd", 1);
    w.Build();
    // The consent flow's update comes back before the remote values do.
    if (c.status != sdk::ConsentStatus::Unknown) sdk::Services::Consent().Update({}, nullptr);
    w.Run(1);
    EXPECT_EQ(sdk::StandIns::Max().HasUserConsent(), c.personalized);
    bool sawRequest = false;
    for (const auto& e : sdk::Journal::Entries()) {
      if (e.name != "InterstitialAd.Load") continue;
      sawRequest = true;
      EXPECT_NE(e.args.find(c.personalized ? "npa=0" : "npa=1"), std::string::npos) << e.args;
    }
    EXPECT_TRUE(sawRequest);
  }
}

TEST(AdsManager, MemoryGateAtAndAbove1024MB) {
  const struct {
    int megabytes;
    AdType status;
    const char* line;
  } cases[] = {
      {1024, AdType::NoAds, "Lumo >> System Memory is less than or equal to 1024, Not Showing Ads"},
      {1025, AdType::Ads, "Lumo >> System Memory is greater than 1024, Showing Ads"}};
  for (const auto& c : cases) {
    AdsWorld w;
    engine::Device::SetSystemMemorySizeMB(c.megabytes);
    for (const char* key :
         {"AdmobBanner1", "AdmobIntertital", "AdmobRewarded", "AdBanner", "AdInter"})
      w.Set(key, true);
    w.Build();
    EXPECT_EQ(Ads_Manager::adsStatus, c.status);
    EXPECT_TRUE(engine::Log::Contains(c.line));
    w.Run(1);
    const bool admobLoads = AdsWorld::Calls("admob", "InterstitialAd.Load") +
                                AdsWorld::Calls("admob", "RewardedAd.Load") +
                                AdsWorld::Calls("admob", "BannerView.Create") >
                            0;
    EXPECT_EQ(admobLoads, c.status == AdType::Ads) << c.megabytes;
    // MAX never looks at the gate.
    EXPECT_EQ(AdsWorld::Calls("max", "LoadInterstitial"), 1u);
  }
}

TEST(AdsManager, FocusShowsAnAppOpenOnlyAfterTheFirstLoadAndMoreThanTenSecondsApart) {
  AdsWorld w;
  w.Set("AdAppopen", true);
  w.Set("InGameAppOpen", true);
  w.scenario.fullScreen.autoCloseSeconds = 0.5;
  w.Build();
  w.world.SendApplicationFocus(true);  // before any app-open has loaded: nothing
  w.Run(1);
  EXPECT_FALSE(Ads_Manager::firstOpen);
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 0u);

  w.world.SendApplicationFocus(true);  // the first gap test passes at once
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 1u);
  w.Run(2);      // the ad closes and the next one loads
  w.Run(7.95f);  // 10 s after the stamp: not more than 10
  w.world.SendApplicationFocus(false);
  w.world.SendApplicationFocus(true);
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 1u);
  w.Run(0.1f);  // now more than 10 s, the stamp having stayed
  w.world.SendApplicationFocus(true);
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 2u);

  // After an interstitial or rewarded ad, the next focus only consumes the flag.
  w.Run(11);
  Ads_Manager::OppenApp_Not_Shown = true;
  w.world.SendApplicationFocus(true);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 2u);
  w.world.SendApplicationFocus(true);
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 3u);
}

TEST(AdsManager, TheGapStampIsRenewedAlsoWhenInGameAppOpenIsOff) {
  AdsWorld w;
  w.Set("AdAppopen", true);
  w.Build();
  w.Run(1);
  w.world.SendApplicationFocus(true);  // passes the gap, shows nothing (switch off)
  w.remote->InGameAppOpen = true;
  w.Run(5);
  w.world.SendApplicationFocus(true);  // 5 s after the renewed stamp
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 0u);
  w.Run(5.5f);
  w.world.SendApplicationFocus(true);
  EXPECT_EQ(AdsWorld::Calls("max", "ShowAppOpenAd"), 1u);
}

TEST(AdsManager, InterstitialFallbacksMakeOneRequestPerNetworkAndNeverSwitchBack) {
  for (const bool startOnMax : {true, false}) {
    AdsWorld w;
    w.scenario.max.fill = w.scenario.admob.fill = 0;
    for (const char* key : {"AdInter", "AdmobIntertital", "InterMaxMissAdmob", "InterAdmobMissMax"})
      w.Set(key, true);
    Ads_Manager& m = w.Build();
    w.Run(0.6f);  // started; the first loads found nothing, the MAX retry waits 2 s
    sdk::Journal::Clear();
    if (startOnMax)
      m.ShowMaxInterstitial();
    else
      m.ShowAdmobInterstitial();
    EXPECT_EQ(AdsWorld::Calls("max", "LoadInterstitial"), 1u);
    EXPECT_EQ(AdsWorld::Calls("admob", "InterstitialAd.Load"), 1u);
    EXPECT_EQ(AdsWorld::Calls("max", "ShowInterstitial"), 0u);
  }
}

TEST(AdsManager, AGuardStopsAnInterstitialRequestWithoutFallback) {
  AdsWorld w;
  w.scenario.max.fill = 0;
  for (const char* key : {"AdInter", "InterMaxMissAdmob", "InterAdmobMissMax"}) w.Set(key, true);
  Ads_Manager& m = w.Build();
  w.Run(0.6f);
  sdk::Journal::Clear();
  m.ShowAdmobInterstitial();  // AdmobIntertital off: AdMob stops at once, MAX is not asked
  EXPECT_TRUE(CallsOf("max").empty());
  EXPECT_TRUE(CallsOf("admob").empty());
  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  m.ShowGenericInterstitial();
  m.ShowTimerInterstitial();
  m.ShowMaxInterstitial();
  EXPECT_TRUE(CallsOf("max").empty());
}

TEST(AdsManager, TheNoAdNoticeStaysOneSecondOfScaledTimeRestartedByASecondCall) {
  AdsWorld w;
  w.scenario.max.formatFill["rewarded"] = 0;
  Ads_Manager& m = w.Build();
  w.Run(0.6f);
  ASSERT_TRUE(m.IsInvoking("LoadRewardedVideo"));  // the failed load's retry

  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  sdk::Journal::Clear();
  m.ShowRewardedVideo({});
  EXPECT_TRUE(w.noAdNotice->ActiveSelf());
  EXPECT_EQ(AdsWorld::Calls("max", "LoadRewardedAd"), 0u);  // offline: no load
  w.Run(0.5f);
  m.ShowRewardedVideo({});
  w.Run(0.9f);
  EXPECT_TRUE(w.noAdNotice->ActiveSelf());
  engine::Time::SetScale(0);
  w.Run(1);  // scaled time stands still
  EXPECT_TRUE(w.noAdNotice->ActiveSelf());
  engine::Time::SetScale(1);
  w.Run(0.15f);
  EXPECT_FALSE(w.noAdNotice->ActiveSelf());
  EXPECT_TRUE(m.IsInvoking("LoadRewardedVideo"));  // hiding the notice left the retry alone
}

TEST(AdsManager, ARewardFromTheWorkerThreadPaysOnceOnTheMainThread) {
  AdsWorld w;
  Ads_Manager& m = w.Build();
  w.Run(1);
  int paid = 0;
  m.ShowRewardedVideo([&paid] { ++paid; });
  EXPECT_EQ(AdsWorld::Calls("max", "ShowRewardedAd"), 1u);
  w.Run(1.2f);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(engine::Log::Contains("Rewarded ad received reward"));
  size_t workerCallbacks = 0;
  for (const auto& e : sdk::Journal::Entries()) {
    if (e.kind != "callback") continue;
    EXPECT_EQ(e.thread, "worker") << e.name;
    ++workerCallbacks;
  }
  EXPECT_GT(workerCallbacks, 3u);

  // A duplicate report of the same reward pays nothing more.
  sdk::StandIns::Max().Events().rewarded.rewardReceived.Raise("max-rewarded", {}, {});
  w.Step();
  EXPECT_EQ(paid, 1);
}

TEST(AdsManager, ARewardReachesItsReceiverOnlyWhileItLives) {
  AdsWorld w;
  Ads_Manager& m = w.Build();
  w.Run(1);
  int paid = 0;
  engine::GameObject& shop = w.world.CreateObject("Shop");
  m.ShowRewardedVideo(RewardUserDelegate::Bound(shop, [&paid] { ++paid; }));
  w.world.Destroy(shop);
  w.Run(1.5f);
  EXPECT_TRUE(engine::Log::Contains("Rewarded ad received reward"));
  EXPECT_EQ(paid, 0);
}

TEST(AdsManager, ALaterCopyIsDestroyedAndLeavesTheLiveManagerAlone) {
  AdsWorld w;
  w.Set("AdmobBanner1", true);
  w.Set("AdBanner", true);
  Ads_Manager& first = w.Build("Ads");
  w.Run(1);
  ASSERT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
  ASSERT_TRUE(first.Admob().IsBannerAdAvailable());

  Ads_Manager& later = w.Build("Ads (copy)");
  EXPECT_TRUE(later.IsDuplicate());
  w.Run(1);
  EXPECT_EQ(Ads_Manager::instance(), &first);
  EXPECT_EQ(w.world.FindObjectByName("Ads (copy)"), nullptr);
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
  EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
  EXPECT_TRUE(first.Admob().IsBannerAdAvailable());
  EXPECT_EQ(AdsWorld::Calls("max", "InitializeSdk"), 1u);  // the copy started nothing
}

}  // namespace

namespace {

TEST(AdsManager, TheHouseShopsRequestIsARewardedAdThatHoldsTheGameWhileItShows) {
  AdsWorld w;
  Ads_Manager& m = w.Build();
  w.Run(1);
  auto* link = Quillmere::Recovered::RewardedVideoLink::Instance();
  ASSERT_NE(link, nullptr);
  int paid = 0;
  engine::Time::SetScale(0.5f);
  link->ShowRewardedVideo([&paid] { ++paid; });
  w.Step();
  EXPECT_EQ(engine::Time::Scale(), 0);  // the game stands still behind the ad
  w.Run(1.1f);
  EXPECT_EQ(paid, 1);
  w.Run(1);
  EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.5f);  // the scale it had, not 1
  w.world.Destroy(m.GetGameObject());
  w.Step();
  EXPECT_EQ(Quillmere::Recovered::RewardedVideoLink::Instance(), nullptr);
}

}  // namespace
