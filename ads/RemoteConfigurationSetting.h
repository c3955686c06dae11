#pragma once
// The app's remote configuration: fetched once per run, its values held in public fields named
// after their keys. It sits on the ad manager's persistent object, and the fetch completion is
// the ad layer's start signal: the ad switches and links go to the ad manager, which then
// starts both networks. Until then every field holds its default (switches off, 30 s for the
// timed interstitial, empty links) and no network is started.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/CloudServices.h"

class Ads_Manager;

class RemoteConfigurationSetting final : public engine::Component {
 public:
  // The user and application attributes of the fetch request: both empty.
  struct UserAttributes {};
  struct AppAttributes {};

  static constexpr int kPanels = 9;
  static constexpr std::array<const char*, kPanels> kShowPanelAdKeys{
      "IsShowPanelAD_1", "IsShowPanelAD_2", "IsShowPanelAD_3", "IsShowPanelAD_4", "IsShowPanelAD_5",
      "IsShowPanelAD_6", "IsShowPanelAD_7", "IsShowPanelAD_8", "IsShowPanelAD_9"};
  static constexpr std::array<const char*, kPanels> kAppOpenOnPanelKeys{
      "ShowAppOpenOnPanel_1", "ShowAppOpenOnPanel_2", "ShowAppOpenOnPanel_3",
      "ShowAppOpenOnPanel_4", "ShowAppOpenOnPanel_5", "ShowAppOpenOnPanel_6",
      "ShowAppOpenOnPanel_7", "ShowAppOpenOnPanel_8", "ShowAppOpenOnPanel_9"};
  static constexpr std::array<const char*, kPanels> kAdMobOnPanelKeys{
      "ShowAdMobOnPanel_1", "ShowAdMobOnPanel_2", "ShowAdMobOnPanel_3",
      "ShowAdMobOnPanel_4", "ShowAdMobOnPanel_5", "ShowAdMobOnPanel_6",
      "ShowAdMobOnPanel_7", "ShowAdMobOnPanel_8", "ShowAdMobOnPanel_9"};

  // Every remote key with the field it fills, in declaration order: f(key, field) with a bool,
  // float or string field. The field names equal their keys except `moreapp` ("moreapps") and
  // `privacypolicy` ("PrivacyPolicy").
  template <class F>
  void ForEachKey(F&& f) {
    f("AdmobBanner1", AdmobBanner1);
    f("AdmobBanner2", AdmobBanner2);
    f("AdmobMediumBanner", AdmobMediumBanner);
    f("AdmobIntertital", AdmobIntertital);
    f("AdmobRewarded", AdmobRewarded);
    f("AdmobAppOpen", AdmobAppOpen);
    f("AdBanner", AdBanner);
    f("AdBannerAdaptive", AdBannerAdaptive);
    f("AdBanner2", AdBanner2);
    f("AdMrec", AdMrec);
    f("AdInter", AdInter);
    f("AdAppopen", AdAppopen);
    f("FirstAppOpen", FirstAppOpen);
    f("InGameAppOpen", InGameAppOpen);
    f("AdAppopen2", AdAppopen2);
    f("FirstAppOpen2", FirstAppOpen2);
    f("InGameAppOpen2", InGameAppOpen2);
    f("InterMaxCloseAppOpen", InterMaxCloseAppOpen);
    f("InterAdmobCloseAppOpen", InterAdmobCloseAppOpen);
    f("AdmobGenericIntertital", AdmobGenericIntertital);
    f("Force_update", Force_update);
    f("InterMaxMissAdmob", InterMaxMissAdmob);
    f("InterAdmobMissMax", InterAdmobMissMax);
    f("RewardedMaxMissAdmob", RewardedMaxMissAdmob);
    f("RewardedAdmobMissMax", RewardedAdmobMissMax);
    f("isShowTimerAd", isShowTimerAd);
    f("AdmobTimerAd", AdmobTimerAd);
    f("ingameadtime", ingameadtime);
    f("hideBanneronAppopen", hideBanneronAppopen);
    f("hideBanneronMrec", hideBanneronMrec);
    for (int i = 0; i < kPanels; ++i) f(kShowPanelAdKeys[i], IsShowPanelAD[i]);
    for (int i = 0; i < kPanels; ++i) f(kAppOpenOnPanelKeys[i], ShowAppOpenOnPanel[i]);
    for (int i = 0; i < kPanels; ++i) f(kAdMobOnPanelKeys[i], ShowAdMobOnPanel[i]);
    f("isShowRateUs", isShowRateUs);
    f("isShowMoreGame", isShowMoreGame);
    f("isShowPrivacy", isShowPrivacy);
    f("rateus", rateus);
    f("moreapps", moreapp);
    f("PrivacyPolicy", privacypolicy);
  }

  template <class V>
  void Fields(V& v) {
    v("adsManager", adsManager);
    ForEachKey([&v, this](const char* key, auto& field) {
      if (&field == static_cast<void*>(&moreapp)) return v("moreapp", field);
      if (&field == static_cast<void*>(&privacypolicy)) return v("privacypolicy", field);
      v(key, field);
    });
  }

  // The component, from the beginning of its start routine; none before.
  static RemoteConfigurationSetting* instance() { return liveInstance.Get(); }
  static void ResetClassState() { liveInstance.Reset(); }

  bool Fetched() const { return fetched; }  // the fetch has completed
  // Per-panel ad n (1..9); false outside that range.
  bool PanelAdEnabled(int n) const { return InRange(n) && IsShowPanelAD[n - 1]; }
  bool PanelAdIsAppOpen(int n) const { return InRange(n) && ShowAppOpenOnPanel[n - 1]; }
  bool PanelAdFromAdMob(int n) const { return InRange(n) && ShowAdMobOnPanel[n - 1]; }

  engine::Ref<Ads_Manager> adsManager;  // the ad manager on this same object

  bool AdmobBanner1 = false, AdmobBanner2 = false, AdmobMediumBanner = false;
  bool AdmobIntertital = false, AdmobRewarded = false, AdmobAppOpen = false;
  bool AdBanner = false, AdBannerAdaptive = false, AdBanner2 = false, AdMrec = false;
  bool AdInter = false, AdAppopen = false, FirstAppOpen = false, InGameAppOpen = false;
  bool AdAppopen2 = false, FirstAppOpen2 = false, InGameAppOpen2 = false;
  bool InterMaxCloseAppOpen = false, InterAdmobCloseAppOpen = false;
  bool AdmobGenericIntertital = false;
  bool Force_update = false;  // stored only
  bool InterMaxMissAdmob = false, InterAdmobMissMax = false;
  bool RewardedMaxMissAdmob = false, RewardedAdmobMissMax = false;
  bool isShowTimerAd = false, AdmobTimerAd = false;
  float ingameadtime = 30;  // seconds; 0 after a fetch without the key
  bool hideBanneronAppopen = false, hideBanneronMrec = false;
  std::array<bool, kPanels> IsShowPanelAD{};
  std::array<bool, kPanels> ShowAppOpenOnPanel{};
  std::array<bool, kPanels> ShowAdMobOnPanel{};
  bool isShowRateUs = false, isShowMoreGame = false, isShowPrivacy = false;
  std::string rateus, moreapp, privacypolicy;

 protected:
  void Start() override;

 private:
  static bool InRange(int n) { return n >= 1 && n <= kPanels; }
  engine::Routine FetchOnce();
  void OnRemoteConfigFetched(const sdk::ConfigResponse& response);
  Ads_Manager* ResolveAdsManager();

  static inline engine::Ref<RemoteConfigurationSetting> liveInstance;
  bool fetched = false;
};
