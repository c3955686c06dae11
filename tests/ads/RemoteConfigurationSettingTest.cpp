// The remote configuration end to end over the cloud stand-in: one fetch per run, every key
// read by its exact spelling, absent keys overriding defaults, the copies into the ad manager,
// and the start of the networks only once the values are in.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "ads/RemoteConfigurationSetting.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;

// The sixty-three keys as the remote service spells them.
const char* const kKeys[] = {"AdmobBanner1",
                             "AdmobBanner2",
                             "AdmobMediumBanner",
                             "AdmobIntertital",
                             "AdmobRewarded",
                             "AdmobAppOpen",
                             "AdBanner",
                             "AdBannerAdaptive",
                             "AdBanner2",
                             "AdMrec",
                             "AdInter",
                             "AdAppopen",
                             "FirstAppOpen",
                             "InGameAppOpen",
                             "AdAppopen2",
                             "FirstAppOpen2",
                             "InGameAppOpen2",
                             "InterMaxCloseAppOpen",
                             "InterAdmobCloseAppOpen",
                             "AdmobGenericIntertital",
                             "Force_update",
                             "InterMaxMissAdmob",
                             "InterAdmobMissMax",
                             "RewardedMaxMissAdmob",
                             "RewardedAdmobMissMax",
                             "isShowTimerAd",
                             "AdmobTimerAd",
                             "ingameadtime",
                             "hideBanneronAppopen",
                             "hideBanneronMrec",
                             "IsShowPanelAD_1",
                             "IsShowPanelAD_2",
                             "IsShowPanelAD_3",
                             "IsShowPanelAD_4",
                             "IsShowPanelAD_5",
                             "IsShowPanelAD_6",
                             "IsShowPanelAD_7",
                             "IsShowPanelAD_8",
                             "IsShowPanelAD_9",
                             "ShowAppOpenOnPanel_1",
                             "ShowAppOpenOnPanel_2",
                             "ShowAppOpenOnPanel_3",
                             "ShowAppOpenOnPanel_4",
                             "ShowAppOpenOnPanel_5",
                             "ShowAppOpenOnPanel_6",
                             "ShowAppOpenOnPanel_7",
                             "ShowAppOpenOnPanel_8",
                             "ShowAppOpenOnPanel_9",
                             "ShowAdMobOnPanel_1",
                             "ShowAdMobOnPanel_2",
                             "ShowAdMobOnPanel_3",
                             "ShowAdMobOnPanel_4",
                             "ShowAdMobOnPanel_5",
                             "ShowAdMobOnPanel_6",
                             "ShowAdMobOnPanel_7",
                             "ShowAdMobOnPanel_8",
                             "ShowAdMobOnPanel_9",
                             "isShowRateUs",
                             "isShowMoreGame",
                             "isShowPrivacy",
                             "rateus",
                             "moreapps",
                             "PrivacyPolicy"};

// Each key gets a value that differs from what its field holds when the key is absent, so a
// misspelt key shows up as a wrong field. Of the sixty-three keys, one is a number, three are
// links and the other fifty-nine are switches.
TEST(RemoteConfiguration, ReadsEverySixtyThreeKeysByTheirExactSpelling) {
  AdsWorld w;
  for (const char* key : kKeys) {
    const std::string k = key;
    // The stored type has to match the type of the field that reads the key. Each link ends in its
    // own key, so two links read into each other's fields would be noticed.
    if (k == "ingameadtime") {
      w.Set(key, 7.5);
    } else if (k == "rateus" || k == "moreapps" || k == "PrivacyPolicy") {
      w.Set(key, std::string("https://example.com/") + key);
    } else {
      w.Set(key, true);
    }
  }
  // Spelled like the fields, not like the keys: not read.
  w.Set("moreapp", std::string("wrong"));
  // If the fields were read by their own names, they would now hold "wrong" and the link checks
  // below would fail.
  w.Set("privacypolicy", std::string("wrong"));
  w.Build();
  w.Run(0.5);
  ASSERT_TRUE(w.remote->Fetched());

  std::set<std::string> visited;
  // The callback runs with bool, float and string fields, so it is compiled once for each type.
  // The constexpr branches are needed because the float comparison does not compile for a string.
  w.remote->ForEachKey([&](const char* key, auto& field) {
    visited.insert(key);
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, bool>)
      EXPECT_TRUE(field) << key;
    else if constexpr (std::is_same_v<T, float>)
      EXPECT_FLOAT_EQ(field, 7.5f) << key;
    else
      EXPECT_EQ(field, std::string("https://example.com/") + key) << key;
  });
  // Comparing whole sets catches both a key that is never visited and a visited key that is not in
  // the list. A name listed twice would vanish in the set, which is why the count of 63 is checked
  // as well.
  EXPECT_EQ(visited, std::set<std::string>(std::begin(kKeys), std::end(kKeys)));
  EXPECT_EQ(visited.size(), 63u);
  EXPECT_EQ(w.remote->moreapp, "https://example.com/moreapps");
  EXPECT_EQ(w.remote->privacypolicy, "https://example.com/PrivacyPolicy");
  // All nine panel switches are on at this point, so the false for panel 10 comes from the range
  // check and not from a switch that is off.
  EXPECT_TRUE(w.remote->PanelAdEnabled(9));
  EXPECT_FALSE(w.remote->PanelAdEnabled(10));

  // The links and the six network switches reach the ad manager.
  EXPECT_EQ(w.manager->privacyLink, "https://example.com/PrivacyPolicy");
  EXPECT_EQ(w.manager->moreGamesLink, "https://example.com/moreapps");
  EXPECT_EQ(w.manager->rateUsLink, "https://example.com/rateus");
  EXPECT_TRUE(w.manager->isAdmobBanner1 && w.manager->isAdmobBanner2 && w.manager->isAdmobMedium &&
              w.manager->isAdmobInter && w.manager->isAdmobRewarded && w.manager->isAdmobAppOpen);
}

// One key is present and the rest are absent. An absent key does not leave its field alone: the
// fetch writes 0 over the number's default of 30 and false over a switch that was on.
TEST(RemoteConfiguration, AnAbsentKeyOverridesTheDefault) {
  AdsWorld w;
  w.Set("AdBanner", true);
  w.Build();
  // This is set after Build and before the first frame, so the later false can come only from the
  // fetch.
  w.remote->isShowTimerAd = true;  // editor values stand only until the fetch
  EXPECT_FLOAT_EQ(w.remote->ingameadtime, 30);
  EXPECT_EQ(RemoteConfigurationSetting::instance(), nullptr);  // set by its first frame
  // One frame is enough to publish the instance but too short for the fetch to finish, which
  // separates the two moments.
  w.Step();
  EXPECT_EQ(RemoteConfigurationSetting::instance(), w.remote);
  EXPECT_FALSE(w.remote->Fetched());
  w.Run(0.5);
  ASSERT_TRUE(w.remote->Fetched());
  // The default of 30 is gone because the key was never set in the cloud. AdBanner, the one key
  // that was set, keeps its value of true.
  EXPECT_FLOAT_EQ(w.remote->ingameadtime, 0);
  EXPECT_FALSE(w.remote->isShowTimerAd);
  EXPECT_TRUE(w.remote->AdBanner);
  EXPECT_EQ(w.remote->rateus, "");
  EXPECT_TRUE(engine::Log::Contains("Using remote configuration values."));
}

// The origin changes only the line that is logged. In all three cases there is exactly one fetch.
TEST(RemoteConfiguration, LogsWhereTheValuesCameFrom) {
  const struct {
    sdk::ConfigOrigin origin;
    const char* line;
  } cases[] = {{sdk::ConfigOrigin::Remote, "Using remote configuration values."},
               {sdk::ConfigOrigin::Cached, "Using cached configuration values."},
               {sdk::ConfigOrigin::Default, "Using default configuration values."}};
  for (const auto& c : cases) {
    // Each origin needs its own world, because the values are fetched once per run. The count of 1
    // holds in the later passes only because a new world also starts with an empty journal.
    AdsWorld w;
    w.scenario.cloud.origin = c.origin;
    w.Build();
    w.Run(0.5);
    EXPECT_TRUE(engine::Log::Contains(c.line)) << c.line;
    EXPECT_EQ(AdsWorld::Calls("cloud", "FetchConfigs"), 1u);
  }
}

// With no keys at all the switches read false, which still has to lead to a full start of both
// SDKs. The test then separates what start-up does by itself from what needs a switch.
TEST(RemoteConfiguration, DefaultValuesWithNoKeysStillStartBothNetworksWithOnlyTheRewardedLoad) {
  AdsWorld w;
  w.scenario.cloud.origin = sdk::ConfigOrigin::Default;
  w.Build();
  w.Run(1);
  EXPECT_TRUE(engine::Log::Contains("Using default configuration values."));
  // Each SDK is initialised exactly once, even though no value came from the service.
  EXPECT_EQ(AdsWorld::Calls("max", "InitializeSdk"), 1u);
  EXPECT_EQ(AdsWorld::Calls("admob", "MobileAds.Initialize"), 1u);
  EXPECT_TRUE(engine::Log::Contains("InitSuccess"));
  EXPECT_TRUE(engine::Log::Contains("Lumo >> Admob consent is send"));
  // Every switch reads MAX: MAX sets up its slots, but only the rewarded ad needs no switch.
  EXPECT_EQ(AdsWorld::Calls("max", "LoadRewardedAd"), 1u);
  for (const char* call : {"CreateBanner", "CreateMRec", "LoadInterstitial", "LoadAppOpenAd"})
    EXPECT_EQ(AdsWorld::Calls("max", call), 0u) << call;
  // Entries of other SDKs and entries that are not calls pass this check. For AdMob the only call
  // allowed is its initialisation, so a banner or an ad load on that side would fail and be named.
  for (const auto& e : sdk::Journal::Entries())
    EXPECT_TRUE(e.sdk != "admob" || e.kind != "call" || e.name == "MobileAds.Initialize") << e.name;
}

// A failed initialisation of the cloud services is logged with its reason and does not end the
// chain: the fetch runs, the values arrive and MAX starts as usual.
TEST(RemoteConfiguration, ACloudStartupFailureIsLoggedAndTheFetchStillFollows) {
  AdsWorld w;
  w.scenario.cloud.initError = "no project id";
  w.Build();
  w.Run(0.5);
  EXPECT_TRUE(engine::Log::Contains("Cloud services initialization failed: no project id"));
  EXPECT_EQ(AdsWorld::Calls("cloud", "FetchConfigs"), 1u);
  EXPECT_TRUE(w.remote->Fetched());
  EXPECT_EQ(AdsWorld::Calls("max", "InitializeSdk"), 1u);
}

// Both ways of getting no answer must end in the same state: nothing fetched, no defaults
// overwritten and neither network started.
TEST(RemoteConfiguration, AFetchThatNeverCompletesOrThrowsLeavesEverythingOff) {
  for (const bool throws : {false, true}) {
    AdsWorld w;
    w.Set("AdInter", true);
    if (throws) {
      w.scenario.cloud.fetchThrows = "request refused";
    } else {
      w.scenario.cloud.fetchLatency = -1;
    }
    Ads_Manager& m = w.Build();
    // Three seconds is well beyond the half second in which the other tests see the fetch
    // complete.
    w.Run(3);
    EXPECT_FALSE(w.remote->Fetched());
    // AdInter is on in the cloud but stays off here, and the 30 is still the default. The rule
    // that absent keys become 0 applies only once a fetch has completed.
    EXPECT_FALSE(w.remote->AdInter);
    EXPECT_FLOAT_EQ(w.remote->ingameadtime, 30);
    EXPECT_EQ(AdsWorld::Calls("max", "InitializeSdk"), 0u);
    EXPECT_EQ(AdsWorld::Calls("admob", "MobileAds.Initialize"), 0u);
    // The equality checks both directions: the failure line must be there when the fetch throws
    // and must be missing when it merely hangs.
    EXPECT_EQ(throws,
              engine::Log::Contains("Remote configuration fetch request failed: request refused"));
    // A rewarded request this early reaches a MAX that has not started: the notice, no ad.
    m.ShowRewardedVideo({});
    // The notice object becomes active, and one rewarded load is still asked for although MAX was
    // never initialised. The request is made with an empty callback, which has to be accepted.
    EXPECT_TRUE(w.noAdNotice->ActiveSelf());
    EXPECT_EQ(AdsWorld::Calls("max", "LoadRewardedAd"), 1u);
  }
}

TEST(RemoteConfiguration, AMissingAdsManagerIsLoggedAndTheOneOnItsObjectStarts) {
  AdsWorld w;
  w.Build();
  // The reference is cleared after Build has set it and before the first frame, so start-up itself
  // has to find the other manager.
  w.remote->adsManager.Reset();
  w.Run(0.5);
  EXPECT_TRUE(engine::Log::Contains(
      "RemoteConfigurationSetting has no adsManager; using the ad manager on its own object."));
  // The log line alone would not show that the replacement works. One MAX initialisation proves
  // that the manager found on the same object was really started.
  EXPECT_EQ(AdsWorld::Calls("max", "InitializeSdk"), 1u);
}

}  // namespace
