// The SDK stand-ins from the caller's side: delivery on the worker, inline or held; the main
// thread dispatcher; scenarios from data; fills, readiness and full-screen ads; the consent
// flow; typed remote values; the analytics and attribution logs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/World.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/CallbackScheduler.h"
#include "platform/sdk/Journal.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/StandInScreen.h"
#include "platform/sdk/StandIns.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using sdk::CallbackScheduler;
using sdk::Delivery;

struct StandInTest : ::testing::Test {
  StandInTest() { sdk::StandIns::Reset(); }
  ~StandInTest() override { sdk::StandIns::Reset(); }
  static CallbackScheduler& Scheduler() { return CallbackScheduler::Instance(); }
  // What a frame does: SDK time moves on, then the main thread handles what was posted.
  static void Frame(double seconds) {
    // Advancing comes first so that callbacks falling due can post their work in time for the
    // drain. The other way round, the work would wait for the following frame.
    Scheduler().Advance(seconds);
    sdk::MainThreadDispatcher::Drain();
  }
};

TEST_F(StandInTest, CallbacksArriveOnTheWorkerInlineOrWhenReleased) {
  // Atomic because the callback writes them on the worker while the test reads them on the main
  // thread.
  std::atomic<int> ran{0};
  std::atomic<bool> onMain{true};
  auto callback = [&] {
    onMain = sdk::MainThreadDispatcher::IsMainThread();
    ++ran;
  };

  Scheduler().SetDelivery(Delivery::Worker);
  Scheduler().Schedule(0.5, callback);
  Scheduler().Schedule(-1, callback);  // never
  Scheduler().Advance(0.4);
  EXPECT_EQ(ran, 0);
  // 0.4 + 0.1 reaches the delay of 0.5. The count is read straight after, so Advance has to return
  // after the worker has run what was due.
  Scheduler().Advance(0.1);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(onMain);
  // A long jump shows that the negative delay does not fall due later, and that the first callback
  // does not run twice.
  Scheduler().Advance(100);
  EXPECT_EQ(ran, 1);

  Scheduler().SetDelivery(Delivery::Inline);
  // Inline delivery ignores the delay of 5 seconds and runs the callback within Schedule, on the
  // calling thread.
  Scheduler().Schedule(5, callback);
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(onMain);

  Scheduler().SetDelivery(Delivery::Held);
  Scheduler().Schedule(0, callback);
  Scheduler().Schedule(0, callback);
  // Both callbacks are due by now, yet held delivery just collects them. ReleaseHeld then runs
  // them off the main thread and returns their number, taking the count from 2 to 4.
  Scheduler().Advance(10);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(Scheduler().HeldCount(), 2u);
  EXPECT_EQ(Scheduler().ReleaseHeld(), 2u);
  EXPECT_EQ(ran, 4);
  EXPECT_FALSE(onMain);
}

TEST_F(StandInTest, TheDispatcherRunsPostsFromOtherThreadsInOrderOnTheMainThread) {
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      sdk::MainThreadDispatcher::Post([&order, i] {
        EXPECT_TRUE(sdk::MainThreadDispatcher::IsMainThread());
        order.push_back(i);
      });
  });
  // Joining first means the posts are complete, so the empty vector proves that Post queues
  // without running anything. The vector needs no lock, as it is touched on the main thread alone.
  worker.join();
  EXPECT_TRUE(order.empty());
  // Drain returns the number of posts it ran.
  EXPECT_EQ(sdk::MainThreadDispatcher::Drain(), 100u);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST_F(StandInTest, ScenariosLoadFromDataAndRefuseBadNamesAndFields) {
  std::string error;
  // The order matters: the last name stays current and is what the following checks expect.
  for (const char* name : {"default", "no-fill", "no-fetch", "consent-required"})
    EXPECT_TRUE(sdk::StandIns::UseScenario(name, error)) << name << ": " << error;
  EXPECT_EQ(sdk::StandIns::Current().name, "consent-required");
  EXPECT_EQ(sdk::StandIns::Current().consent.status, sdk::ConsentStatus::Required);

  // A scenario is chosen by plain name. An unknown name, one that is a path, or an empty one is
  // refused, and the refusal leaves the current scenario in place.
  for (const char* name : {"missing", "../prefabs/Pup", "/etc/passwd", ""})
    EXPECT_FALSE(sdk::StandIns::UseScenario(name, error)) << name;
  EXPECT_EQ(sdk::StandIns::Current().name, "consent-required");  // unchanged

  sdk::Scenario s;
  // Three kinds of bad input: an unknown word for a known field, a number where the field needs
  // another type, and text that is not JSON.
  EXPECT_FALSE(sdk::ParseScenario(R"({"fields": {"delivery": "sometimes"}})", s, error));
  EXPECT_FALSE(sdk::ParseScenario(R"({"fields": {"cloud": {"origin": 5}}})", s, error));
  EXPECT_FALSE(sdk::ParseScenario("not json", s, error));
  ASSERT_TRUE(sdk::ParseScenario(
      R"({"fields": {"max": {"fill": 0.5, "formatFill": {"rewarded": 0}}, "cloud": {"values": {"a": true, "b": 3, "c": "x"}}}})",
      s, error))
      << error;
  // A format without an entry of its own falls back to the general fill of 0.5. An explicit 0 for
  // "rewarded" wins over it and is not taken as unset.
  EXPECT_DOUBLE_EQ(s.max.FillFor("banner"), 0.5);
  EXPECT_DOUBLE_EQ(s.max.FillFor("rewarded"), 0);
  EXPECT_EQ(s.cloud.values.size(), 3u);
}

TEST_F(StandInTest, MaxReadinessFollowsTheLoadAndAShownAdEndsWithItsReward) {
  sdk::Scenario s;
  s.max.initLatency = 0;
  s.max.loadLatency = 0.5;
  // A fill of zero turns the interstitial's load into a NoFill failure, while the rewarded ad
  // keeps the general fill.
  s.max.formatFill["interstitial"] = 0;
  // The ad closes by itself after 3 seconds and its reward falls due after 1.
  s.fullScreen = {3, 1};
  sdk::StandIns::Apply(s);
  sdk::MaxSdk& max = sdk::Services::Max();
  std::vector<std::string> seen;
  // Delivery may happen on the worker thread, so the handlers share the list under a lock.
  std::mutex seenMutex;
  auto note = [&](std::string what) {
    std::lock_guard lock(seenMutex);
    seen.push_back(std::move(what));
  };
  max.Events().rewarded.loaded.Add(
      [&](const std::string&, const sdk::MaxAdInfo&) { note("loaded"); });
  max.Events().rewarded.rewardReceived.Add(
      [&](const std::string&, const sdk::MaxReward&, const sdk::MaxAdInfo&) { note("reward"); });
  max.Events().rewarded.revenuePaid.Add([&](const std::string&, const sdk::MaxAdInfo& info) {
    note("revenue " + info.adFormat + " " + info.networkName);
  });
  max.Events().rewarded.hidden.Add(
      [&](const std::string&, const sdk::MaxAdInfo&) { note("hidden"); });
  max.Events().interstitial.loadFailed.Add(
      [&](const std::string&, const sdk::MaxErrorInfo& e) { note("inter failed " + e.name); });

  max.InitializeSdk();
  // Even with no latency, initialisation completes in a frame and not inside the call.
  Frame(0);
  ASSERT_TRUE(max.IsInitialized());
  max.LoadRewardedAd("r");
  max.LoadInterstitial("i");
  // Two quarters add up to the load latency of 0.5, so the ad is not ready after the first and
  // ready after the second. The interstitial has failed by then.
  Frame(0.25);
  EXPECT_FALSE(max.IsRewardedAdReady("r"));
  Frame(0.25);
  EXPECT_TRUE(max.IsRewardedAdReady("r"));
  EXPECT_FALSE(max.IsInterstitialReady("i"));

  max.ShowRewardedAd("r");
  EXPECT_FALSE(max.IsRewardedAdReady("r"));  // shown once
  ASSERT_TRUE(sdk::StandInScreen::Instance().FullScreen());
  EXPECT_EQ(sdk::StandInScreen::Instance().FullScreen()->format, "rewarded");
  // The first second reaches the reward, and two more reach the ad's own end at 3.
  Frame(1);
  Frame(2);
  EXPECT_FALSE(sdk::StandInScreen::Instance().FullScreen());
  // The sequence is part of the contract: revenue is reported before the reward, and hidden comes
  // last, so a game may settle the reward when the ad goes away.
  const std::vector<std::string> expected{"loaded", "inter failed NoFill",
                                          "revenue REWARDED AppLovin", "reward", "hidden"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(sdk::Journal::Count("max", "OnRewardedAdHiddenEvent"), 1u);
}

TEST_F(StandInTest, TheCloseButtonEndsAFullScreenAdBeforeItsReward) {
  sdk::Scenario s;
  s.admob.loadLatency = 0;
  s.fullScreen = {0, 1};  // only the button closes it
  sdk::StandIns::Apply(s);
  std::shared_ptr<sdk::AdMobFullScreenAd> ad;
  sdk::Services::AdMob().Load(sdk::AdMobFormat::Rewarded, "unit", {},
                              [&](std::shared_ptr<sdk::AdMobFullScreenAd> loaded,
                                  std::optional<sdk::AdMobError>) { ad = std::move(loaded); });
  // The load callback arrives with this frame and moves the ad into the test's pointer, which
  // keeps it alive for the rest of the test.
  Frame(0);
  ASSERT_TRUE(ad);
  std::atomic<int> rewards{0}, closed{0};
  ad->fullScreenClosed.Add([&] { ++closed; });
  ad->Show([&] { ++rewards; });
  // An ad can be shown once; it stops being available as soon as Show is called.
  EXPECT_FALSE(ad->CanShowAd());
  // Half a second is short of the reward at 1, so closing now has to forfeit it.
  Frame(0.5);
  sdk::StandInScreen::Instance().CloseFullScreen();
  Frame(0);
  // Five more seconds pass the moment at which the reward would have come, proving that closing
  // cancelled it and did not merely come first.
  Frame(5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, 0);
}

TEST_F(StandInTest, TheConsentFormRecordsTheAnswerOfTheUser) {
  sdk::Scenario s;
  // The 1 is the time the user takes to answer, matched by Frame(1) after Show. The closing false
  // is the answer itself, a no to personalised ads.
  s.consent = {0, sdk::ConsentStatus::Required, true, std::nullopt, std::nullopt, 1, false};
  sdk::StandIns::Apply(s);
  sdk::ConsentSdk& consent = sdk::Services::Consent();
  // The scenario's status stays hidden until an update has completed.
  EXPECT_EQ(consent.Status(), sdk::ConsentStatus::Unknown);
  bool updated = false;
  // The flag is set when the callback brings no error, so it proves success and not just that the
  // call came back.
  consent.Update({}, [&](std::optional<sdk::ConsentFormError> e) { updated = !e; });
  Frame(0);
  ASSERT_TRUE(updated);
  EXPECT_EQ(consent.Status(), sdk::ConsentStatus::Required);
  ASSERT_TRUE(consent.IsConsentFormAvailable());
  std::shared_ptr<sdk::ConsentForm> form;
  consent.LoadForm(
      [&](std::shared_ptr<sdk::ConsentForm> f, std::optional<sdk::ConsentFormError>) { form = f; });
  Frame(0);
  ASSERT_TRUE(form);
  bool dismissed = false;
  form->Show([&](std::optional<sdk::ConsentFormError> e) { dismissed = !e; });
  Frame(1);
  EXPECT_TRUE(dismissed);
  // Obtained means that the user has answered, not that they agreed, so personalised ads stay off.
  EXPECT_EQ(consent.Status(), sdk::ConsentStatus::Obtained);
  EXPECT_FALSE(consent.CanShowPersonalizedAds());
}

TEST_F(StandInTest, RemoteValuesAreTypedReadsWithTheirAbsentValues) {
  sdk::Scenario s;
  s.cloud.fetchLatency = 0;
  // One value of each type, plus a string that spells a boolean, to test reads across types.
  s.cloud.values = {{"on", true},
                    {"seconds", 12.5},
                    {"link", std::string("https://x")},
                    {"text-on", std::string("true")}};
  sdk::StandIns::Apply(s);
  sdk::CloudServices& cloud = sdk::Services::Cloud();
  EXPECT_FALSE(cloud.AppConfig().GetBool("on"));  // nothing handed over before the fetch
  int completions = 0;
  // Registered before the fetch, as the completion is announced once, in the frame after it.
  cloud.FetchCompleted().Add([&](const sdk::ConfigResponse& r) {
    EXPECT_EQ(r.origin, sdk::ConfigOrigin::Remote);
    ++completions;
  });
  cloud.FetchConfigs({}, {});
  Frame(0);
  EXPECT_EQ(completions, 1);
  const sdk::RemoteConfigValues& v = cloud.AppConfig();
  EXPECT_TRUE(v.GetBool("on"));
  // A string "true" reads as a boolean, whereas the link, which spells none, reads as false.
  EXPECT_TRUE(v.GetBool("text-on"));
  EXPECT_FALSE(v.GetBool("link"));
  EXPECT_FLOAT_EQ(v.GetFloat("seconds"), 12.5f);
  // A missing key gives back the caller's default, here 3, and does not raise an error.
  EXPECT_FLOAT_EQ(v.GetFloat("missing", 3), 3);
  EXPECT_EQ(v.GetString("link"), "https://x");
  EXPECT_EQ(v.GetString("missing", "none"), "none");
}

TEST_F(StandInTest, AnalyticsAndAttributionAppendJsonLines) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("bw-sdk-log-" + std::to_string(::getpid()));
  // The logs are appended to, so leftovers would come out as the first lines. The test does not
  // create the folder again; setting the path or writing has to do that.
  std::filesystem::remove_all(folder);
  sdk::StandIns::Analytics().SetLogPath(folder / "analytics.jsonl");
  sdk::StandIns::Attribution().SetLogPath(folder / "attribution.jsonl");
  sdk::Services::AnalyticsSdk().LogEvent(
      "ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.25}});
  sdk::Services::AnalyticsSdk().LogEvent("second", {});
  sdk::Services::AttributionSdk().LogAdRevenue(
      {"AppLovin", "applovin_max_sdk", 0.25, "USD", {{"ad_unit", "u"}}});

  // Read while the logs are still in use, so a line has to reach the file by the time its call
  // returns.
  std::ifstream analytics(folder / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(analytics, line));
  const auto first = nlohmann::json::parse(line);
  EXPECT_EQ(first["event"], "ad_impression");
  // Parameters are written as an array of name, type and value, which keeps the order in which
  // they were passed.
  EXPECT_EQ(first["parameters"][0]["name"], "ad_platform");
  EXPECT_EQ(first["parameters"][1]["type"], "double");
  EXPECT_DOUBLE_EQ(first["parameters"][1]["value"].get<double>(), 0.25);
  ASSERT_TRUE(std::getline(analytics, line));
  EXPECT_EQ(nlohmann::json::parse(line)["event"], "second");
  std::ifstream attribution(folder / "attribution.jsonl");
  ASSERT_TRUE(std::getline(attribution, line));
  EXPECT_EQ(nlohmann::json::parse(line)["additionalParameters"]["ad_unit"], "u");
  // The events are also kept in memory, apart from the file.
  EXPECT_EQ(sdk::StandIns::Analytics().Events().size(), 2u);
  // The paths are reset before the folder is deleted, so that later events are not written to it.
  sdk::StandIns::Analytics().SetLogPath({});
  sdk::StandIns::Attribution().SetLogPath({});
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(StandInTest, TheWindowOverlayDrawsTheAdsAndItsCloseButtonEndsAFullScreenAd) {
  sdk::Scenario s;
  // Without latencies, one world step is enough to finish an initialisation or a load.
  s.max.initLatency = s.max.loadLatency = 0;
  s.fullScreen = {0, 1};
  sdk::StandIns::Apply(s);
  engine::World world;
  // Attached to the world, the services move on with its steps, which take the place of Frame in
  // this test.
  sdk::Services::AttachTo(world);
  sdk::AdOverlay::Enable(world);
  sdk::MaxSdk& max = sdk::Services::Max();
  max.InitializeSdk();
  world.StepWith(0.1f, 0.1f);
  max.CreateBanner("b", sdk::MaxPosition::TopCenter);
  max.ShowBanner("b");
  max.LoadRewardedAd("r");
  // Completes the load, so that the ad is ready when it is shown on the next line.
  world.StepWith(0.1f, 0.1f);
  max.ShowRewardedAd("r");
  world.StepWith(0.1f, 0.1f);
  ASSERT_NE(world.FindObjectByPath("/SdkAdOverlay/Banner"), nullptr);
  engine::GameObject* close = world.FindObjectByPath("/SdkAdOverlay/FullScreenAd/Close");
  ASSERT_NE(close, nullptr);
  auto* countdown = world.FindObjectByPath("/SdkAdOverlay/FullScreenAd/Countdown/Label");
  ASSERT_NE(countdown, nullptr);
  // The reward is due after 1 second and 0.1 has been stepped at most, so the label still shows a
  // whole second.
  EXPECT_EQ(countdown->GetComponent<engine::ui::Text>()->text, "Reward in 1");
  // Raises the click event directly, so no pointer input or layout is involved.
  close->GetComponent<engine::ui::Button>()->onClick.Raise();
  world.StepWith(0.1f, 0.1f);
  EXPECT_FALSE(sdk::StandInScreen::Instance().FullScreen());
  // The ad's state ends in the first step, and the overlay's objects have to be gone after this
  // one. The pointers taken from it above must not be used any more.
  world.StepWith(0.1f, 0.1f);
  EXPECT_EQ(world.FindObjectByPath("/SdkAdOverlay/FullScreenAd"), nullptr);
}

}  // namespace
