#pragma once
// The menu scene's panel manager: one full-screen panel shown at a time, switched through the
// panels' outro and intro animations, with a history for Back. It also shows the menu's own coin
// count (a stored number apart from the game's wallet, with a one-time grant of 500) and offers
// the handlers the menu's buttons are bound to.
//
// States: idle (one panel shown) -> switching (the outgoing panel's outro runs; ShowPanel and
// Back are ignored) -> idle with the new panel (its intro runs). An outro that ends without its
// callback (killed, or its panel hidden meanwhile) still ends the switch, so the menu never locks.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SmoothImageSceneLoader.h"
#include "shell/UIPanelData.h"

class Ads_Manager;
class UIPanelAnimator;

class GenericUIManager final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("panels", panels);
    v("moneyText", moneyText);
    v("loadingPanel", loadingPanel);
    v("useAnimation", useAnimation);
    v("privacyBtn", privacyBtn);
    v("rateUsBtn", rateUsBtn);
    v("moreGameBtn", moreGameBtn);
  }
  template <class O>
  void Operations(O& o) {
    o("Play_ButtonClick", [this] { Play_ButtonClick(); });
    o("Yes_Exit", [this] { Yes_Exit(); });
    o("No_Exit", [this] { No_Exit(); });
    o("OpenMainMenu", [this] { OpenMainMenu(); });
    o("ShowRewardedAD_Panel", [this] { ShowRewardedAD_Panel(); });
    o("PrivacyOpen", [this] { PrivacyOpen(); });
    o("MoreGamesOpen", [this] { MoreGamesOpen(); });
    o("RateUs", [this] { RateUs(); });
    o("Back", [this] { Back(); });
    o("ClearHistory", [this] { ClearHistory(); });
    o("Generic_AdInter", [this] { Generic_AdInter(); });
    o("Rewarded_Video_Ad", [this] { Rewarded_Video_Ad(); });
    o("ShowPanel__Ads", [this](int panelIndex) { ShowPanel__Ads(panelIndex); });
    o("ShowPanel", [this](const std::string& type) { ShowPanel(PanelTypeFromName(type)); });
    o("HidePanel", [this](const std::string& type) { HidePanel(PanelTypeFromName(type)); });
  }

  static GenericUIManager* Instance();  // the live manager of the menu scene, or none

  void ShowPanel(UIPanelType type);  // with history, then the coin displays refresh
  void ShowPanel(UIPanelType type, bool saveHistory);
  void Back();
  void HidePanel(UIPanelType type);
  bool IsPanelOpen(UIPanelType type) const { return type == CurrentPanel(); }
  void ClearHistory();
  void RefreshCoins();

  // Button handlers.
  void Play_ButtonClick();
  void Yes_Exit();
  void No_Exit();
  void OpenMainMenu();
  void ShowRewardedAD_Panel();
  void PrivacyOpen();
  void MoreGamesOpen();
  void RateUs();
  void Generic_AdInter();
  void Rewarded_Video_Ad();
  void ShowPanel__Ads(int panelIndex);  // the panel's ad, one second of real time later

  UIPanelType CurrentPanel() const { return currentPanel; }
  UIPanelType PreviousPanel() const { return previousPanel; }
  const std::vector<UIPanelType>& PanelHistory() const { return panelHistory; }  // top last
  bool IsSwitching() const { return isSwitching; }

  std::vector<UIPanelData> panels;  // the first entry of a type wins
  std::vector<engine::Ref<engine::ui::Text>> moneyText;
  engine::Ref<SmoothImageSceneLoader> loadingPanel;
  bool useAnimation = true;  // switch through the panels' UIPanelAnimator
  engine::Ref<engine::ui::Button> privacyBtn, rateUsBtn, moreGameBtn;  // shown by remote switch

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  engine::Routine OpenFirstPanel();
  engine::GameObject* PanelObject(UIPanelType type) const;
  UIPanelAnimator* AnimatorOf(engine::GameObject* panel) const;
  void HideAllPanels() const;
  void SwitchTo(UIPanelType next);
  void OpenPanel(UIPanelType next);
  void GiveStartingCoins() const;
  void ShowLinkButtons() const;
  engine::Routine PanelAdAfterASecond(int panelIndex);
  void ShowPanelAd(int panelIndex) const;

  bool duplicate = false;
  UIPanelType currentPanel = UIPanelType::None;
  UIPanelType previousPanel = UIPanelType::None;
  std::vector<UIPanelType> panelHistory;
  bool isSwitching = false;
  UIPanelType switchTarget = UIPanelType::None;
  engine::Ref<UIPanelAnimator> switchOutro;  // the outgoing panel's animator while switching
  engine::Ref<Ads_Manager> mediation;        // found at creation
};
