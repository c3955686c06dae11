#pragma once
// The player's side of the houses: the shop button and the shop with one card per house type,
// the house button shown while a placed house is aimed at and that house's menu (move, store),
// the build-mode controls (rotate, build, cancel) with the hint or refusal line, the toast line,
// and the rewarded-ad way of getting a house. Taps become calls on the house manager; what the
// manager reports is shown. While the shop or the menu is open the gameplay HUD hides and the
// player stands still; in build mode fewer items hide and the player walks freely.
//
// Toasts, shop messages and pops run on real time. The rewarded grant may come from another
// thread: it only stores the card, and the next frame takes it in one atomic exchange.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/HudVisibility.h"
#include "economy/HouseCard.h"
#include "economy/HouseManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

class HouseUIController final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("manager", manager);
    v("shopButton", shopButton);
    v("houseButton", houseButton);
    v("toast", toast);
    v("hudHiddenWhilePlacing", hudHiddenWhilePlacing);
    v("hudHiddenWhileMenuOpen", hudHiddenWhileMenuOpen);
    v("hudFadeSeconds", hudFadeSeconds);
    v("shopView", shopView);
    v("shopCloseButton", shopCloseButton);
    v("shopMessage", shopMessage);
    v("cards", cards);
    v("tintPreviews", tintPreviews);
    v("freeBuySprite", freeBuySprite);
    v("priceBuySprite", priceBuySprite);
    v("menuView", menuView);
    v("menuTitle", menuTitle);
    v("menuInfo", menuInfo);
    v("moveButton", moveButton);
    v("storeButton", storeButton);
    v("menuCloseButton", menuCloseButton);
    v("placementView", placementView);
    v("rotateButton", rotateButton);
    v("confirmButton", confirmButton);
    v("cancelButton", cancelButton);
    v("hintText", hintText);
    v("confirmImage", confirmImage);
    v("placementHint", placementHint);
    v("confirmValidColor", confirmValidColor);
    v("confirmInvalidColor", confirmInvalidColor);
    // Run-time state, shown by state dumps.
    v("shopOpen", shopOpen);
    v("menuOpen", menuOpen);
    v("menuHouse", menuHouse);
  }
  // For scripted runs; the rewarded grant stands for the ad network's callback.
  template <class O>
  void Operations(O& o) {
    o("OpenShop", [this] { OpenShop(); });
    o("CloseShop", [this] { CloseShop(); });
    o("OpenMenu", [this] { OpenMenu(); });
    o("CloseMenu", [this] { CloseMenu(); });
    o("Buy", [this](int card) {
      if (card >= 0) Buy(size_t(card));
    });
    o("WatchAdFor", [this](int card) {
      if (card >= 0) WatchAdFor(size_t(card));
    });
    o("GrantReward", [this](int card) {
      if (card >= 0) GrantReward(size_t(card));
    });
  }

  static constexpr const char* kNoManagerWarning =
      "HouseUIController has no HouseManager; house buttons do nothing.";
  static constexpr const char* kAdNotAvailable = "Ad not available right now";
  static constexpr float kToastSeconds = 2;
  static constexpr float kShopMessageSeconds = 1.8f;
  static constexpr float kFadeSeconds = 0.3f;

  // ---- Commands (the buttons' handlers)
  void OpenShop();
  void CloseShop();
  void OpenMenu();
  void CloseMenu();
  void MoveHouse();
  void StoreHouse();
  void Confirm();
  void Buy(size_t card);
  void PlaceStored(size_t card);
  void WatchAdFor(size_t card);
  // What the ad callback does: keep the card for the next frame (any thread; a later grant
  // before that frame replaces an earlier one).
  void GrantReward(size_t card);

  void RefreshCards();
  void ShowToast(std::string_view message);
  void ShowShopMessage(std::string_view message);

  bool IsShopOpen() const { return shopOpen; }
  bool IsMenuOpen() const { return menuOpen; }
  // The free-offer card's buy button, for the tutorial's hand to tap; none without an offer.
  engine::ui::RectTransform* FreeOfferButton() const;

  engine::Signal<> ShopOpened;

  // ---- Editor references
  engine::Ref<HouseManager> manager;  // without it every button does nothing
  engine::Ref<engine::ui::Button> shopButton, houseButton;
  engine::Ref<engine::ui::Text> toast;
  // HUD hidden in build mode (everything except movement / look and the build controls).
  std::vector<engine::Ref<engine::GameObject>> hudHiddenWhilePlacing;
  // HUD hidden while the shop or the house menu is open (all gameplay HUD).
  std::vector<engine::Ref<engine::GameObject>> hudHiddenWhileMenuOpen;
  float hudFadeSeconds = 0.15f;
  engine::Ref<engine::GameObject> shopView;
  engine::Ref<engine::ui::Button> shopCloseButton;
  engine::Ref<engine::ui::Text> shopMessage;
  std::vector<HouseCard> cards;
  bool tintPreviews = true;
  std::string freeBuySprite;   // buy-button art of a free house, text drawn in; empty keeps it
  std::string priceBuySprite;  // blank buy-button art the price label shows on
  engine::Ref<engine::GameObject> menuView;
  engine::Ref<engine::ui::Text> menuTitle, menuInfo;
  engine::Ref<engine::ui::Button> moveButton, storeButton, menuCloseButton;
  engine::Ref<engine::GameObject> placementView;
  engine::Ref<engine::ui::Button> rotateButton, confirmButton, cancelButton;
  engine::Ref<engine::ui::Text> hintText;
  engine::Ref<engine::ui::Image> confirmImage;
  std::string placementHint = "Drag the house  \xC2\xB7  tap BUILD";
  engine::Color confirmValidColor{0.25f, 0.7f, 0.3f, 1};
  engine::Color confirmInvalidColor{0.45f, 0.45f, 0.45f, 1};

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Bind(const engine::Ref<engine::ui::Button>& button, std::function<void()> handler);
  void ShowView(engine::GameObject* target, bool active);
  void Pop(engine::GameObject* view);
  void RefreshCard(HouseCard& card, int64_t coins);
  void ShowHouseButton(HouseInstance* aimedHouse);
  void TakePendingReward();
  void OnPlacementChanged(bool placing);
  void OnValidityChanged(bool valid, const std::string& reason);
  void OnHouseBought(HouseInstance* house);
  void OnHousePlaced(HouseInstance* house);
  static std::string NameOf(const HouseInstance* house);

  engine::Ref<HouseInstance> menuHouse;
  engine::tween::Tween toastTween, messageTween;
  bool shopOpen = false;
  bool menuOpen = false;
  // HudVisibility owner tokens, one per reason the HUD hides.
  const UI::HudOwner placingOwner = UI::HudOwner::Unique();
  const UI::HudOwner shopOwner = UI::HudOwner::Unique();
  const UI::HudOwner menuOwner = UI::HudOwner::Unique();
  static constexpr int kNoReward = -1;
  std::atomic<int> pendingReward{kNoReward};     // a card index, taken in one exchange
  std::vector<engine::Connection> buttonLinks;   // from creation to destruction
  std::vector<engine::Connection> managerLinks;  // while enabled
};

}  // namespace Quillmere::Recovered
