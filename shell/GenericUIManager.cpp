/*
 * Runs the menu as a small state machine over a list of panels. ShowPanel and Back both end in
 * SwitchTo, which plays the outgoing panel's outro if it can, and OpenPanel then completes the
 * change and clears the switching state. The outro's callback and Update can each complete a
 * switch, so both check isSwitching first. Coins, link buttons and ads hang off the same component
 * but do not touch the panel state.
 */
#include "shell/GenericUIManager.h"

#include <string>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "core/UIPanelAnimator.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/AudioManager.h"
#include "shell/RemoteLinks.h"

namespace {

engine::Ref<GenericUIManager> instance;

constexpr const char* kCoins = "GameItems.Coins";
constexpr const char* kFirstTimeCoin = "FirstTimeCoin";
constexpr int kStartingCoins = 500;

}  // namespace

GenericUIManager* GenericUIManager::Instance() {
  return instance.Get();
}

void GenericUIManager::Awake() {
  if (GenericUIManager* live = instance.Get(); live && live != this) {
    duplicate = true;
    GetWorld().Destroy(GetGameObject());
    return;
  }
  // Not kept across scene loads, unlike the audio manager, so each menu scene brings its own.
  instance = this;
  // May find nothing; Generic_AdInter checks for that before use.
  mediation = GetWorld().FindFirstObjectByType<Ads_Manager>();
}

void GenericUIManager::Start() {
  if (duplicate) return;
  HideAllPanels();
  RefreshCoins();
  GiveStartingCoins();
  ShowLinkButtons();
  StartRoutine(OpenFirstPanel());
}

// The main menu opens one frame after everything else has started.
engine::Routine GenericUIManager::OpenFirstPanel() {
  HideAllPanels();
  co_await engine::NextFrame{};
  ShowPanel(UIPanelType::mainmenu, true);
  // Needed on the first run: Start refreshes the labels before the grant is stored, so this is
  // where the 500 appears.
  RefreshCoins();
}

void GenericUIManager::GiveStartingCoins() const {
  // The flag, not the balance, decides, so a player who has spent down to 0 gets no second grant.
  if (engine::PlayerPrefs::GetInt(kFirstTimeCoin, 0) != 0) return;
  // Coins and flag are written before one shared Save, so the flush covers both.
  engine::PlayerPrefs::SetInt(kCoins, kStartingCoins);
  engine::PlayerPrefs::SetInt(kFirstTimeCoin, 1);
  engine::PlayerPrefs::Save();
  engine::Log::Info("Starting Coins Given: " + std::to_string(kStartingCoins), &GetGameObject());
}

// Read once: before the remote fetch has completed every switch reads off.
void GenericUIManager::ShowLinkButtons() const {
  const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance();
  // Without a remote configuration the buttons keep whatever state the scene gave them.
  if (!remote) return;
  const auto show = [](const engine::Ref<engine::ui::Button>& button, bool on) {
    if (engine::ui::Button* b = button.Get()) b->GetGameObject().SetActive(on);
  };
  show(privacyBtn, remote->isShowPrivacy);
  show(rateUsBtn, remote->isShowRateUs);
  show(moreGameBtn, remote->isShowMoreGame);
}

void GenericUIManager::RefreshCoins() {
  const int coins = engine::PlayerPrefs::GetInt(kCoins, 0);
  engine::Log::Info("Menu coins: " + std::to_string(coins), &GetGameObject());
  const std::string text = std::to_string(coins);
  for (const engine::Ref<engine::ui::Text>& label : moneyText)
    if (engine::ui::Text* t = label.Get()) t->SetText(text);
}

// A switch normally ends in the outro's callback; this catches an outro that ended without it.
void GenericUIManager::Update() {
  if (!isSwitching) return;
  const UIPanelAnimator* outro = switchOutro.Get();
  // A missing animator also counts as finished, so a destroyed panel cannot hold up the switch.
  if (!outro || !outro->IsPlaying()) OpenPanel(switchTarget);
}

engine::GameObject* GenericUIManager::PanelObject(UIPanelType type) const {
  for (const UIPanelData& entry : panels)
    if (entry.panelType == type) return entry.panelObject.Get();
  return nullptr;
}

UIPanelAnimator* GenericUIManager::AnimatorOf(engine::GameObject* panel) const {
  // Null stands for a switch without animation: no panel, animation turned off, or no animator on
  // the panel.
  return panel && useAnimation ? panel->GetComponent<UIPanelAnimator>() : nullptr;
}

void GenericUIManager::HideAllPanels() const {
  for (const UIPanelData& entry : panels)
    if (engine::GameObject* panel = entry.panelObject.Get()) panel->SetActive(false);
}

void GenericUIManager::ShowPanel(UIPanelType type) {
  ShowPanel(type, true);
  RefreshCoins();
}

void GenericUIManager::ShowPanel(UIPanelType type, bool saveHistory) {
  if (type == UIPanelType::None || type == currentPanel || isSwitching) return;
  // Checked before the history changes, so a failed request leaves both the history and the
  // current panel as they were.
  if (!PanelObject(type)) {
    engine::Log::Warning("Panel not found: " + std::string(PanelTypeName(type)), &GetGameObject());
    return;
  }
  // None is not recorded, so the first panel of the menu adds no entry. Going from mainmenu to
  // rewarded leaves the history holding mainmenu, which Back then pops.
  if (saveHistory && currentPanel != UIPanelType::None) panelHistory.push_back(currentPanel);
  SwitchTo(type);
}

void GenericUIManager::SwitchTo(UIPanelType next) {
  // State and target are set before PlayOutro, so even a callback made during that call would find
  // the switch under way.
  isSwitching = true;
  switchTarget = next;
  engine::GameObject* current = PanelObject(currentPanel);
  // A panel that is not visible has no outro to show and is switched at once.
  if (UIPanelAnimator* animator =
          current && current->ActiveInHierarchy() ? AnimatorOf(current) : nullptr) {
    switchOutro = animator;
    const engine::Ref<GenericUIManager> self(this);
    animator->PlayOutro([self, next] {
      // If Update has already completed the switch, isSwitching is false and a late callback does
      // nothing.
      if (self && self->isSwitching) self->OpenPanel(next);
    });
    return;
  }
  if (current) current->SetActive(false);
  OpenPanel(next);
}

void GenericUIManager::OpenPanel(UIPanelType next) {
  // Hiding every panel also removes the outgoing one, whose outro leaves it active until now.
  HideAllPanels();
  if (engine::GameObject* panel = PanelObject(next)) {
    previousPanel = currentPanel;
    currentPanel = next;
    panel->SetActive(true);
    if (UIPanelAnimator* animator = AnimatorOf(panel)) animator->PlayIntro();
  }
  // Cleared even when the target has no object, so later requests are accepted again.
  isSwitching = false;
  switchOutro = nullptr;
}

void GenericUIManager::Back() {
  if (isSwitching || panelHistory.empty()) return;
  const UIPanelType previous = panelHistory.back();
  panelHistory.pop_back();
  // Calls SwitchTo directly because ShowPanel would push the panel being left, and repeated Back
  // presses would swap between the same two panels.
  SwitchTo(previous);
}

void GenericUIManager::HidePanel(UIPanelType type) {
  if (engine::GameObject* panel = PanelObject(type)) panel->SetActive(false);
  // ShowPanel ignores a request for the current panel, so without this reset a hidden panel could
  // not be shown again.
  if (type == currentPanel) currentPanel = UIPanelType::None;
}

void GenericUIManager::ClearHistory() {
  // Only the record is cleared; the open panel stays, and Back does nothing until another panel is
  // shown.
  panelHistory.clear();
  previousPanel = UIPanelType::None;
}

void GenericUIManager::Play_ButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("Click", 1);
}

void GenericUIManager::Yes_Exit() {
  engine::Device::Quit();
}

void GenericUIManager::No_Exit() {
  // This is a forward move, so the panel being left goes into the history.
  ShowPanel(UIPanelType::mainmenu);
}

void GenericUIManager::OpenMainMenu() {
  ShowPanel(UIPanelType::mainmenu);
}

void GenericUIManager::ShowRewardedAD_Panel() {
  ShowPanel(UIPanelType::rewarded);
}

void GenericUIManager::PrivacyOpen() {
  OpenRemoteLink(RemoteLink::PrivacyPolicy, this);
}

void GenericUIManager::MoreGamesOpen() {
  OpenRemoteLink(RemoteLink::MoreGames, this);
}

void GenericUIManager::RateUs() {
  OpenRemoteLink(RemoteLink::RateUs, this);
}

void GenericUIManager::Generic_AdInter() {
  Ads_Manager* ads = mediation.Get();
  // The network is checked at each call, so an offline press requests no ad.
  if (ads && engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable)
    ads->ShowGenericInterstitial();
}

// The menu pays nothing for a rewarded ad.
void GenericUIManager::Rewarded_Video_Ad() {
  if (Ads_Manager* ads = Ads_Manager::instance()) ads->ShowRewardedVideo([] {});
}

void GenericUIManager::ShowPanel__Ads(int panelIndex) {
  StartRoutine(PanelAdAfterASecond(panelIndex));
}

engine::Routine GenericUIManager::PanelAdAfterASecond(int panelIndex) {
  // Real seconds keep the delay the same when the game's time scale changes.
  co_await engine::WaitRealSeconds{1};
  ShowPanelAd(panelIndex);
}

void GenericUIManager::ShowPanelAd(int n) const {
  // Panel numbers start at 1 and include kPanels. The check comes first, so the remote settings
  // are never asked about a number outside that range.
  if (n < 1 || n > RemoteConfigurationSetting::kPanels) {
    engine::Log::Info("<color=red><b>[ADS]</b> INVALID PANEL INDEX</color>", &GetGameObject());
    return;
  }
  const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance();
  if (!remote) return;
  const std::string panel = std::to_string(n);
  if (!remote->PanelAdEnabled(n)) {
    engine::Log::Info("<color=red><b>[PANEL " + panel + "]</b> AD DISABLED</color>",
                      &GetGameObject());
    return;
  }
  // Two independent settings choose the format and the network, giving four cases. With app open
  // off and AdMob on, the log says ADMOB INTERSTITIAL and ShowAdmobInterstitial is called.
  const bool appOpen = remote->PanelAdIsAppOpen(n);
  const bool admob = remote->PanelAdFromAdMob(n);
  const char* what = appOpen ? (admob ? "ADMOB APP OPEN" : "MAX APP OPEN")
                             : (admob ? "ADMOB INTERSTITIAL" : "MAX INTERSTITIAL");
  engine::Log::Info(std::string("<color=") + (admob ? "green" : "orange") + "><b>[PANEL " + panel +
                        "]</b> " + what + "</color>",
                    &GetGameObject());
  Ads_Manager* ads = Ads_Manager::instance();
  // The choice is logged before this check, so the log line alone does not prove that an ad was
  // requested.
  if (!ads) return;
  if (appOpen && admob)
    ads->ShowAdmobAppOpenAd();
  else if (appOpen)
    ads->ShowAppOpen();
  else if (admob)
    ads->ShowAdmobInterstitial();
  else
    ads->ShowMaxInterstitial();
}

ENGINE_REGISTER_COMPONENT(GenericUIManager);
