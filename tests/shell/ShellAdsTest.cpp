// The app shell over the ad layer and the consent stand-in: per-panel ads one second after their
// button, the menu's interstitial and rewarded ad, the link buttons and links from the remote
// configuration, and the consent form's flow.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "shell/GDPR.h"
#include "shell/GenericUIManager.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;

// The persistent ad object, fetched, and a menu with its three link buttons.
struct MenuWithAds : AdsWorld {
  MenuWithAds() { Set("AdInter", true); }  // MAX serves interstitials
  // Remote values must be set before this call, because the fetch completes inside it. The menu is
  // created only afterwards, so the link buttons' switches are already known when it wakes. Its
  // buttons are assigned while it is still inactive for the same reason.
  void Open() {
    Build();
    Run(1);  // the fetch completes, the networks start and the first ads load
    engine::GameObject& go = world.CreateObject("Menu", false);
    menu = &go.AddComponent<GenericUIManager>();
    for (auto* button : {&menu->privacyBtn, &menu->rateUsBtn, &menu->moreGameBtn})
      *button = &world.CreateObject("Link").AddComponent<engine::ui::Button>();
    go.SetActive(true);
    Step();
  }
  bool ButtonShown(const engine::Ref<engine::ui::Button>& b) const {
    return b->GetGameObject().ActiveSelf();
  }
  GenericUIManager* menu = nullptr;
};

// The switches are read in a fixed order. An index outside 1 to 9 is rejected even when its panel
// is enabled, and a disabled panel stops next. Then the app-open switch picks the kind of ad and
// the AdMob switch picks the network. Panel 5, with app open on and AdMob off, therefore gets a
// MAX app-open ad.
TEST(PanelAds, EachShowsOneSecondOfRealTimeAfterItsButtonByItsThreeSwitches) {
  struct Case {
    int panel;
    bool enabled, appOpen, admob;
    const char* line;
  };
  const Case cases[] = {
      {0, true, false, false, "<color=red><b>[ADS]</b> INVALID PANEL INDEX</color>"},
      {10, true, false, false, "<color=red><b>[ADS]</b> INVALID PANEL INDEX</color>"},
      {3, false, false, false, "<color=red><b>[PANEL 3]</b> AD DISABLED</color>"},
      {1, true, true, true, "<color=green><b>[PANEL 1]</b> ADMOB APP OPEN</color>"},
      {5, true, true, false, "<color=orange><b>[PANEL 5]</b> MAX APP OPEN</color>"},
      {9, true, false, true, "<color=green><b>[PANEL 9]</b> ADMOB INTERSTITIAL</color>"},
      {2, true, false, false, "<color=orange><b>[PANEL 2]</b> MAX INTERSTITIAL</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MenuWithAds s;
    const std::string n = std::to_string(c.panel);
    s.Set("IsShowPanelAD_" + n, c.enabled);
    s.Set("ShowAppOpenOnPanel_" + n, c.appOpen);
    s.Set("ShowAdMobOnPanel_" + n, c.admob);
    s.Open();
    // Only the difference is checked below, so shows made while the world was opening do not
    // matter.
    const size_t maxShows = AdsWorld::Calls("max", "ShowInterstitial");
    engine::Time::SetScale(0);  // real time: a paused menu still shows it
    s.menu->ShowPanel__Ads(c.panel);
    // The line must be missing at 0.9 s and present at 1.05 s, which pins the delay to about one
    // second.
    s.Run(0.9f);
    EXPECT_FALSE(engine::Log::Contains(c.line));
    s.Run(0.15f);
    EXPECT_TRUE(engine::Log::Contains(c.line));
    // This row also proves that the request reaches the network. The other rows are judged by
    // their log line alone.
    if (c.panel == 2) {
      EXPECT_EQ(AdsWorld::Calls("max", "ShowInterstitial"), maxShows + 1);
    }
  }
}

// Build is not called, so the ad object with the remote settings does not exist. The index is
// valid and the wait of 1.5 s is longer than the delay, so the silence comes from the missing
// component.
TEST(PanelAds, WithoutTheRemoteComponentNothingIsShownOrLogged) {
  AdsWorld s;
  engine::GameObject& go = s.world.CreateObject("Menu");
  GenericUIManager& menu = go.AddComponent<GenericUIManager>();
  menu.ShowPanel__Ads(1);
  s.Run(1.5f);
  for (const engine::LogEntry& e : engine::Log::Entries())
    EXPECT_EQ(e.message.find("[PANEL"), std::string::npos) << e.message;
}

TEST(MenuAds, TheMenuInterstitialNeedsTheNetworkAndTheRewardedAdPaysNothing) {
  MenuWithAds s;
  // With this switch off the interstitial goes to MAX, whose calls are counted below.
  s.Set("AdmobGenericIntertital", false);
  s.Open();
  // The same call is made offline and then online. The count going from 0 to 1 shows that the
  // offline request is dropped, not kept for later.
  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  s.menu->Generic_AdInter();
  EXPECT_EQ(AdsWorld::Calls("max", "ShowInterstitial"), 0u);
  engine::Device::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  s.menu->Generic_AdInter();
  EXPECT_EQ(AdsWorld::Calls("max", "ShowInterstitial"), 1u);
  s.Run(3);  // the stand-in's ad closes by itself
  s.menu->Rewarded_Video_Ad();
  EXPECT_EQ(AdsWorld::Calls("max", "ShowRewardedAd"), 1u);
  s.Run(3);
  // The ad has run and closed by now, and no reward may be left waiting for a later claim.
  EXPECT_FALSE(s.manager->HasRewardPending());
}

// Two of the three links use schemes other than web ones. Each is refused with one warning, which
// accounts for the count of 2, and only the privacy link is opened. RateUs is called although its
// button is hidden, so the scheme check does not depend on the button.
TEST(MenuLinks, ButtonsFollowTheRemoteSwitchesAndOnlyWebLinksOpen) {
  MenuWithAds s;
  s.Set("isShowPrivacy", true);
  s.Set("isShowRateUs", false);
  s.Set("isShowMoreGame", true);
  s.Set("PrivacyPolicy", std::string("https://example.com/privacy"));
  s.Set("moreapps", std::string("javascript:alert(1)"));
  s.Set("rateus", std::string("file:///etc/passwd"));
  s.Open();
  EXPECT_TRUE(s.ButtonShown(s.menu->privacyBtn));
  EXPECT_FALSE(s.ButtonShown(s.menu->rateUsBtn));
  EXPECT_TRUE(s.ButtonShown(s.menu->moreGameBtn));
  s.menu->PrivacyOpen();
  s.menu->MoreGamesOpen();
  s.menu->RateUs();
  EXPECT_EQ(engine::Device::OpenedURLs(),
            (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 2u);
}

// The consent flow against the stand-in.
struct ConsentFlow : AdsWorld {
  // The scenario is applied before the component exists, because the flow asks for consent as soon
  // as it starts. Tests that need an error or a particular answer must therefore fill in the
  // scenario before calling this.
  GDPR& Start(sdk::ConsentStatus status, bool formAvailable = true) {
    scenario.consent.status = status;
    scenario.consent.formAvailable = formAvailable;
    scenario.consent.answerSeconds = 0.5;
    sdk::StandIns::Apply(scenario);
    GDPR& flow = world.CreateObject("GDPR").AddComponent<GDPR>();
    Step();
    return flow;
  }
  static size_t FormsShown() { return AdsWorld::Calls("consent", "ConsentForm.Show"); }
};

TEST(GDPR, TheFormShowsWhileConsentIsRequiredAndNotAgainOnceItIsObtained) {
  ConsentFlow s;
  s.scenario.consent.userConsents = true;
  GDPR& flow = s.Start(sdk::ConsentStatus::Required);
  s.Run(0.3f);
  EXPECT_EQ(ConsentFlow::FormsShown(), 1u);
  EXPECT_TRUE(flow.HasForm());
  // The stand-in's user answers after 0.5 s: consent is obtained, so the reloaded form stays.
  s.Run(2);
  // One load for the form that was shown and one after its dismissal. The second form is kept but
  // not shown, since consent is no longer required.
  EXPECT_EQ(AdsWorld::Calls("consent", "LoadConsentForm"), 2u);
  EXPECT_EQ(ConsentFlow::FormsShown(), 1u);
}

// A player who dismisses the form without choosing: consent stays required until the third
// showing, where the choice is made.
class UndecidedPlayer final : public sdk::ConsentSdk {
 public:
  // Reports success at once, inside the call. All completions of this class run that way, so
  // loading, showing and dismissing follow each other without waiting for a frame.
  void Update(const sdk::ConsentRequestParameters&, UpdateCompletion completion) override {
    completion(std::nullopt);
  }
  bool IsConsentFormAvailable() const override { return true; }
  sdk::ConsentStatus Status() const override { return status; }
  bool CanShowPersonalizedAds() const override { return false; }
  void LoadForm(LoadCompletion completion) override {
    ++loads;
    // The new form keeps a reference to the player, through which showing it updates the shared
    // count and status.
    completion(std::make_shared<Form>(*this), std::nullopt);
  }
  int shown = 0, loads = 0;

 private:
  struct Form final : sdk::ConsentForm {
    explicit Form(UndecidedPlayer& player) : player(player) {}
    void Show(std::function<void(std::optional<sdk::ConsentFormError>)> dismissed) override {
      // The status changes before the dismissal is reported, so the flow already sees the consent
      // as obtained when it decides whether to show the next form.
      if (++player.shown == 3) player.status = sdk::ConsentStatus::Obtained;
      dismissed(std::nullopt);
    }
    UndecidedPlayer& player;
  };
  sdk::ConsentStatus status = sdk::ConsentStatus::Required;
};

// Each dismissal loads a new form, which is shown only while consent is still required. Forms 1
// and 2 leave it required, form 3 obtains it, and form 4 is loaded but stays unshown: 3 showings,
// 4 loads.
TEST(GDPR, ADismissalWhileConsentIsStillRequiredBringsTheFormBack) {
  AdsWorld s;
  UndecidedPlayer player;
  sdk::Services::Bindings bindings;
  bindings.consent = &player;
  sdk::Services::Install(bindings);
  s.world.CreateObject("GDPR").AddComponent<GDPR>();
  s.Run(1);
  // The bindings point at the local player, so they are replaced with empty ones before it goes
  // out of scope.
  sdk::Services::Install({});
  EXPECT_EQ(player.shown, 3);
  EXPECT_EQ(player.loads, 4);  // loaded again after the last dismissal, and not shown
}

// The flow can end at four points. When consent is not required, no form is shown. When no form is
// available, none is loaded. A failed update logs one error and skips the load, and a failed load
// logs one error and shows nothing. No failure is retried within the second.
TEST(GDPR, NoFormWhenNotRequiredOrUnavailableAndErrorsEndTheFlow) {
  {
    ConsentFlow s;
    s.Start(sdk::ConsentStatus::NotRequired);
    s.Run(1);
    EXPECT_EQ(ConsentFlow::FormsShown(), 0u);
  }
  {
    ConsentFlow s;
    s.Start(sdk::ConsentStatus::Required, false);
    s.Run(1);
    EXPECT_EQ(AdsWorld::Calls("consent", "LoadConsentForm"), 0u);
  }
  {
    ConsentFlow s;
    s.scenario.consent.updateError = "no network";
    s.Start(sdk::ConsentStatus::Required);
    s.Run(1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(AdsWorld::Calls("consent", "LoadConsentForm"), 0u);
  }
  {
    ConsentFlow s;
    s.scenario.consent.loadError = "form broken";
    s.Start(sdk::ConsentStatus::Required);
    s.Run(1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(ConsentFlow::FormsShown(), 0u);
  }
}

// Debug geography and the test device go together: both are set or neither is. The device id must
// be 32 uppercase hexadecimal digits, so the same digits in lowercase, a short text and an empty
// one are all turned down. A release build ignores even a well-formed id.
TEST(GDPR, DebugSettingsOnlyInDebugBuildsAndOnlyForAWellFormedTestDevice) {
  const std::string id = "0123456789ABCDEF0123456789ABCDEF";
  const sdk::ConsentRequestParameters debug = GDPR::RequestParameters(id, true);
  EXPECT_FALSE(debug.tagForUnderAgeOfConsent);
  EXPECT_EQ(debug.debugGeography, sdk::DebugGeography::EEA);
  EXPECT_EQ(debug.testDeviceHashedIds, std::vector<std::string>{id});
  // Each entry spells out std::string because a braced list in a range-for needs one common
  // element type; a bare literal would make a different pair.
  for (const auto& [device, debugBuild] :
       {std::pair{id, false}, std::pair{std::string("0123456789abcdef0123456789abcdef"), true},
        std::pair{std::string("TOO-SHORT"), true}, std::pair{std::string(), true}}) {
    const sdk::ConsentRequestParameters p = GDPR::RequestParameters(device, debugBuild);
    EXPECT_EQ(p.debugGeography, sdk::DebugGeography::Disabled) << device;
    EXPECT_TRUE(p.testDeviceHashedIds.empty()) << device;
  }
}

}  // namespace
