/*
 * Turns button taps into calls on the house manager and paints what the manager's signals report
 * onto cards, labels and views. Awake connects the buttons, while OnEnable connects the manager's
 * signals and OnDisable drops them. Shop and menu share one player freeze, so closing either
 * checks the other before lifting it; the HUD is hidden under a separate owner token for shop,
 * menu and build mode. An ad reward takes a detour: the callback stores a card index, and Update
 * later turns it into a purchase.
 */
#include "economy/HouseUIController.h"

#include <algorithm>
#include <limits>

#include "core/HudPanelTransition.h"
#include "core/HudVisibility.h"
#include "economy/RewardedVideoLink.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::HouseUIController);

namespace Quillmere::Recovered {
namespace {

namespace tween = engine::tween;
using UI::HudPanelTransition;
using UI::HudVisibility;

// Accepts null, and compares with the object's own flag first so that frequent refreshes don't
// switch an object to the state it already has.
void SetObjectActive(engine::GameObject* object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
  if (T* w = widget.Get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
      SetObjectActive(w, shown);
    else
      SetObjectActive(&w->GetGameObject(), shown);
  }
}

// Fades a label's alpha to 0 on real time; `hide` switches it off at the end.
tween::Tween FadeLater(const engine::Ref<engine::ui::Text>& label, float wait, bool hide) {
  // The label keeps its alpha during the wait and fades after it: a toast stands for 2 s and is
  // gone at 2.3 s.
  tween::Sequence s = tween::NewSequence();
  s.AppendInterval(wait);
  // The lambdas hold their own copy of the reference and test it on each call, because the label
  // can be destroyed while the fade is still running.
  s.Append(tween::To([label] { return label ? label->color.a : 0.0f; },
                     [label](float a) {
                       if (label) label->SetAlpha(a);
                     },
                     0.0f, HouseUIController::kFadeSeconds));
  if (hide)
    s.AppendCallback([label] {
      if (label) label->GetGameObject().SetActive(false);
    });
  s.SetIgnoreTimeScale();
  return s;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void HouseUIController::Bind(const engine::Ref<engine::ui::Button>& button,
                             std::function<void()> handler) {
  // An unset button is skipped, so a scene without one loses just that control.
  if (engine::ui::Button* b = button.Get())
    buttonLinks.push_back(b->onClick.Connect(std::move(handler)));
}

void HouseUIController::Awake() {
  // A negative fade time from the scene data becomes 0.
  hudFadeSeconds = std::max(0.0f, hudFadeSeconds);
  Bind(shopButton, [this] { OpenShop(); });
  Bind(shopCloseButton, [this] { CloseShop(); });
  Bind(houseButton, [this] { OpenMenu(); });
  Bind(moveButton, [this] { MoveHouse(); });
  Bind(storeButton, [this] { StoreHouse(); });
  Bind(menuCloseButton, [this] { CloseMenu(); });
  Bind(rotateButton, [this] {
    if (HouseManager* m = manager.Get()) m->Rotate();
  });
  Bind(confirmButton, [this] { Confirm(); });
  Bind(cancelButton, [this] {
    if (HouseManager* m = manager.Get()) m->CancelPlacement();
  });
  // Handlers capture the card's index rather than its address, and look the card up again at each
  // tap after a range check.
  for (size_t i = 0; i < cards.size(); ++i) {
    Bind(cards[i].buyButton, [this, i] { Buy(i); });
    Bind(cards[i].placeButton, [this, i] { PlaceStored(i); });
    // The ad control is held as an object, not a button, so its Button has to be looked up;
    // without one the card gets no ad handler.
    if (const engine::GameObject* ad = cards[i].adsButton.Get())
      if (engine::ui::Button* b = ad->GetComponent<engine::ui::Button>())
        buttonLinks.push_back(b->onClick.Connect([this, i] { WatchAdFor(i); }));
  }
  // Switched directly rather than through ShowView, so that no panel transition is started at
  // launch.
  SetObjectActive(shopView.Get(), false);
  SetObjectActive(menuView.Get(), false);
  SetObjectActive(placementView.Get(), false);
  SetShown(houseButton, false);
  SetShown(toast, false);
  if (!manager) engine::Log::Warning(kNoManagerWarning, this);
}

void HouseUIController::OnEnable() {
  HouseManager* m = manager.Get();
  // A manager assigned after this point is not listened to until the component is enabled again.
  if (!m) return;
  managerLinks.push_back(m->Changed.Connect([this] { RefreshCards(); }));
  managerLinks.push_back(m->PlacementChanged.Connect([this](bool p) { OnPlacementChanged(p); }));
  managerLinks.push_back(m->ValidityChanged.Connect(
      [this](bool valid, const std::string& reason) { OnValidityChanged(valid, reason); }));
  managerLinks.push_back(
      m->AimedHouseChanged.Connect([this](HouseInstance* h) { ShowHouseButton(h); }));
  managerLinks.push_back(m->HouseBought.Connect([this](HouseInstance* h) { OnHouseBought(h); }));
  managerLinks.push_back(m->HousePlaced.Connect([this](HouseInstance* h) { OnHousePlaced(h); }));
}

void HouseUIController::Update() {
  TakePendingReward();
}

void HouseUIController::OnDisable() {
  if (!manager) return;
  managerLinks.clear();
  // The player must not stay frozen by a screen whose controller is switched off. The HUD is then
  // released under all three tokens with a fade time of 0.
  if (shopOpen || menuOpen) manager->SetPlayerFrozen(false);
  HudVisibility::Show(placingOwner, 0);
  HudVisibility::Show(shopOwner, 0);
  HudVisibility::Show(menuOwner, 0);
}

// The fades act on labels that may outlive this component, so they are stopped here.
void HouseUIController::OnDestroy() {
  toastTween.Kill();
  messageTween.Kill();
}

// ---------------------------------------------------------------- helpers

void HouseUIController::ShowView(engine::GameObject* target, bool active) {
  // Views with an animator play their own transition; the rest are simply switched on or off.
  if (!target) return;
  if (HudPanelTransition::HasAnimator(target))
    HudPanelTransition::SetVisible(target, active);
  else
    SetObjectActive(target, active);
}

// Scales the child named "Card" if there is one, so a backdrop around it keeps its size; otherwise
// the whole view pops. Animated views are left to their transition.
void HouseUIController::Pop(engine::GameObject* view) {
  if (!view || HudPanelTransition::HasAnimator(view)) return;
  engine::Transform* card = view->GetTransform().FindChild("Card");
  engine::Transform& target = card ? *card : view->GetTransform();
  // Ends a pop still running on this target, so that quick reopening doesn't leave two tweens
  // driving one scale.
  tween::CompleteTarget(target);
  target.SetLocalScale(engine::Vec3(0.9f));
  tween::Scale(target, 1.0f, 0.2f).SetEase(tween::Ease::OutBack).SetIgnoreTimeScale();
}

void HouseUIController::ShowToast(std::string_view message) {
  engine::ui::Text* label = toast.Get();
  if (!label) {
    engine::Log::Info(std::string(message), this);
    return;
  }
  // The old fade must go first, or its final callback would hide the new message: with toasts at 0
  // s and 1.5 s, the first would switch the label off at 2.3 s instead of 3.8 s.
  toastTween.Kill();
  label->SetText(message);
  label->SetAlpha(1);
  label->GetGameObject().SetActive(true);
  toastTween = FadeLater(toast, kToastSeconds, true);
}

void HouseUIController::ShowShopMessage(std::string_view message) {
  engine::ui::Text* label = shopMessage.Get();
  if (!label) return ShowToast(message);
  messageTween.Kill();
  label->SetText(message);
  label->SetAlpha(1);
  // The label is left active at alpha 0 when the fade ends, which is why showing a message only
  // has to reset the alpha.
  messageTween = FadeLater(shopMessage, kShopMessageSeconds, false);
}

std::string HouseUIController::NameOf(const HouseInstance* house) {
  const HouseData* type = house ? house->Data() : nullptr;
  return type ? type->displayName : "House";
}

// ---------------------------------------------------------------- shop

void HouseUIController::OpenShop() {
  HouseManager* m = manager.Get();
  if (!m) return;
  if (const char* blocked = m->ShopBlockedReason()) return ShowToast(blocked);
  // Runs while shopOpen is still false, so closing an open menu unfreezes the player; the freeze
  // below has to come after it.
  CloseMenu();
  shopOpen = true;
  HudVisibility::Hide(shopOwner, hudHiddenWhileMenuOpen, hudFadeSeconds);
  ShowView(shopView.Get(), true);
  Pop(shopView.Get());
  if (engine::ui::Text* message = shopMessage.Get()) message->SetText("");
  m->SetPlayerFrozen(true);
  RefreshCards();
  // With shopOpen already set, this hides the house button whatever is aimed at.
  ShowHouseButton(m->AimedHouse());
  ShopOpened();
}

void HouseUIController::CloseShop() {
  // Makes the call harmless when the shop is shut, as it may be when a reward arrives.
  if (!shopOpen) return;
  shopOpen = false;
  ShowView(shopView.Get(), false);
  HudVisibility::Show(shopOwner, hudFadeSeconds);
  if (HouseManager* m = manager.Get()) {
    // The freeze is shared with the menu, so it is lifted only if the menu is closed too.
    if (!menuOpen) m->SetPlayerFrozen(false);
    ShowHouseButton(m->AimedHouse());
  }
}

void HouseUIController::RefreshCards() {
  HouseManager* m = manager.Get();
  if (cards.empty() || !m) return;
  CoinWallet* wallet = m->Wallet();
  // Without a wallet the player counts as having 0 coins, which leaves priced houses greyed out.
  const int64_t coins = wallet ? wallet->Coins() : 0;
  for (HouseCard& card : cards) RefreshCard(card, coins);
}

void HouseUIController::RefreshCard(HouseCard& card, int64_t coins) {
  const HouseData* type = card.data.Get();
  if (!type) return;
  const HouseManager& m = *manager;
  // The two counts decide which controls show. Free 2, stored 0 gives buy and ad; free 2, stored 1
  // gives buy and place; free 0, stored 1 gives place alone; 0 and 0 gives the sold-out mark, even
  // if houses of the type stand in the world.
  const int32_t free = m.CountOf(type, HouseState::Free);
  const int32_t stored = m.CountOf(type, HouseState::Stored);
  const bool isFree = m.IsFree(type);
  const std::string capacity = std::to_string(type->capacity);

  if (engine::ui::Text* t = card.nameText.Get()) t->SetText(type->displayName);
  if (engine::ui::Text* t = card.slotsText.Get()) t->SetText(capacity + " pup slots");
  if (engine::ui::Text* t = card.previewText.Get()) t->SetText(capacity);
  if (engine::ui::Image* preview = card.preview.Get(); preview && tintPreviews)
    preview->color = type->cardColor;
  if (engine::ui::Button* buy = card.buyButton.Get()) {
    SetObjectActive(&buy->GetGameObject(), free > 0);
    // Too few coins greys the button but leaves it visible: at a price of 300, 299 coins is not
    // enough and 300 is.
    buy->interactable = isFree || coins >= type->price;
    if (engine::ui::Image* art = buy->GetGameObject().GetComponent<engine::ui::Image>()) {
      const std::string& sprite = isFree ? freeBuySprite : priceBuySprite;
      if (!sprite.empty() && art->sprite != sprite) art->sprite = sprite;
    }
  }
  if (engine::ui::Text* t = card.buyText.Get()) {
    t->SetText(isFree ? std::string("FREE!") : std::to_string(type->price) + " coins");
    // Hidden only when a free house has its own button art; with no such art set, the label has to
    // say FREE! itself.
    SetObjectActive(&t->GetGameObject(), !(isFree && !freeBuySprite.empty()));
  }
  SetShown(card.placeButton, stored > 0);
  if (engine::GameObject* ad = card.adsButton.Get()) ShowView(ad, free > 0 && stored == 0);
  // The count appears from two upwards: 1 reads "Place", 3 reads "Place (3)".
  if (engine::ui::Text* t = card.placeText.Get())
    t->SetText(stored < 2 ? std::string("Place") : "Place (" + std::to_string(stored) + ")");
  if (engine::GameObject* soldOut = card.soldOut.Get()) ShowView(soldOut, free == 0 && stored == 0);
}

void HouseUIController::Buy(size_t index) {
  HouseManager* m = manager.Get();
  // The range check matters for scripted calls too, which pass on any non-negative number.
  if (!m || index >= cards.size() || !cards[index].data) return;
  std::string message;
  if (m->TryBuy(cards[index].data.Get(), message, false))
    CloseShop();  // build mode has already started
  else
    ShowShopMessage(message);
}

void HouseUIController::PlaceStored(size_t index) {
  HouseManager* m = manager.Get();
  if (!m || index >= cards.size() || !cards[index].data) return;
  // Closing first lifts the freeze before build mode, where the player walks. The shop is
  // therefore already shut if placing fails, so the refusal goes to a toast.
  CloseShop();
  const HouseData* type = cards[index].data.Get();
  if (!m->PlaceStored(type)) ShowToast("No stored " + type->displayName + " to place.");
}

void HouseUIController::WatchAdFor(size_t index) {
  HouseManager* m = manager.Get();
  if (!m || index >= cards.size() || !cards[index].data) return;
  // Checked before the ad starts, so the player doesn't watch one during a placement.
  if (m->IsPlacing()) return ShowShopMessage(HouseManager::kFinishPlacing);
  RewardedVideoLink* ads = RewardedVideoLink::Instance();
  if (!ads) return ShowShopMessage(kAdNotAvailable);
  // The shop stays open while the ad runs. The callback may come from the network's thread.
  ads->ShowRewardedVideo([this, index] { GrantReward(index); });
}

void HouseUIController::GrantReward(size_t index) {
  // The clamp keeps a huge index from turning negative in the cast and passing for kNoReward; the
  // clamped value is then turned away by the range check in TakePendingReward.
  pendingReward.store(int(std::min<size_t>(index, std::numeric_limits<int>::max())),
                      std::memory_order_release);
}

void HouseUIController::TakePendingReward() {
  // One exchange: a grant landing between a read and a clear would otherwise be lost.
  const int index = pendingReward.exchange(kNoReward, std::memory_order_acq_rel);
  // The exchange has already emptied the slot, so a stored reward gets a single attempt, whatever
  // the checks below decide.
  if (index == kNoReward) return;
  HouseManager* m = manager.Get();
  if (!m || size_t(index) >= cards.size() || !cards[size_t(index)].data) return;
  std::string message;
  // The player may have closed the shop while the ad ran, so a refusal is shown in the shop only
  // if it is still open.
  if (m->TryBuy(cards[size_t(index)].data.Get(), message, true))
    CloseShop();
  else if (shopOpen)
    ShowShopMessage(message);
  else
    ShowToast(message);
}

engine::ui::RectTransform* HouseUIController::FreeOfferButton() const {
  const HouseManager* m = manager.Get();
  if (!m) return nullptr;
  for (const HouseCard& card : cards) {
    const engine::ui::Button* buy = card.buyButton.Get();
    // The first card in list order that has a type, a buy button and a free offer wins.
    if (!card.data || !buy || !m->IsFree(card.data.Get())) continue;
    return buy->GetGameObject().GetComponent<engine::ui::RectTransform>();
  }
  return nullptr;
}

// ---------------------------------------------------------------- house menu

void HouseUIController::ShowHouseButton(HouseInstance* aimedHouse) {
  if (!houseButton) return;
  const HouseManager* m = manager.Get();
  const bool placing = m && m->IsPlacing();
  // All the conditions are tested afresh on each call, so callers only pass the aimed house after
  // changing a flag.
  SetShown(houseButton, aimedHouse && !placing && !shopOpen && !menuOpen);
}

void HouseUIController::OpenMenu() {
  HouseManager* m = manager.Get();
  HouseInstance* house = m ? m->AimedHouse() : nullptr;
  // Without a manager the house is null as well, so the test stops before m is used.
  if (!house || m->IsPlacing()) return;
  // Kept because the aim can change while the menu is open; move and store act on this house, not
  // on the one aimed at by then.
  menuHouse = house;
  menuOpen = true;
  if (engine::ui::Text* title = menuTitle.Get())
    title->SetText(house->Data() ? house->Data()->displayName : house->GetGameObject().Name());
  if (engine::ui::Text* info = menuInfo.Get()) {
    std::string line = "Sleeps " + std::to_string(house->Capacity()) + " pups";
    if (house->KeepsPupsWarm()) line += "  \xC2\xB7  warm inside";
    info->SetText(line);
  }
  HudVisibility::Hide(menuOwner, hudHiddenWhileMenuOpen, hudFadeSeconds);
  ShowView(menuView.Get(), true);
  Pop(menuView.Get());
  SetShown(houseButton, false);
  m->SetPlayerFrozen(true);
}

void HouseUIController::CloseMenu() {
  if (!menuOpen) return;
  menuOpen = false;
  // Forgets the house, so a handler that needs it must read it before closing the menu.
  menuHouse = nullptr;
  ShowView(menuView.Get(), false);
  HudVisibility::Show(menuOwner, hudFadeSeconds);
  if (HouseManager* m = manager.Get()) {
    if (!shopOpen) m->SetPlayerFrozen(false);
    ShowHouseButton(m->AimedHouse());
  }
}

void HouseUIController::MoveHouse() {
  // Read before CloseMenu, which clears menuHouse. Closing also lifts the freeze before the move
  // begins.
  HouseInstance* house = menuHouse.Get();
  CloseMenu();
  if (HouseManager* m = manager.Get()) m->MoveHouse(house);
}

void HouseUIController::StoreHouse() {
  HouseInstance* house = menuHouse.Get();
  CloseMenu();
  HouseManager* m = manager.Get();
  // The toast appears only if the manager accepts; a refusal shows nothing here.
  if (m && m->StoreHouse(house))
    ShowToast(NameOf(house) + " stored. Place it again from the shop.");
}

// ---------------------------------------------------------------- build mode

void HouseUIController::OnPlacementChanged(bool placing) {
  ShowView(placementView.Get(), placing);
  if (placing) Pop(placementView.Get());
  // The shop can't be opened from its button during a placement; the button returns when placing
  // ends, whether by building or cancelling.
  SetShown(shopButton, !placing);
  if (placing) {
    SetShown(houseButton, false);
    HudVisibility::Hide(placingOwner, hudHiddenWhilePlacing, hudFadeSeconds);
  } else {
    HudVisibility::Show(placingOwner, hudFadeSeconds);
  }
}

void HouseUIController::OnValidityChanged(bool valid, const std::string& reason) {
  // The reason replaces the usual hint only when the spot is invalid and a reason was given; an
  // invalid spot with empty text keeps the hint.
  if (engine::ui::Text* hint = hintText.Get())
    hint->SetText(valid || reason.empty() ? std::string_view(placementHint) : reason);
  if (engine::ui::Button* build = confirmButton.Get()) build->interactable = valid;
  if (engine::ui::Image* image = confirmImage.Get())
    image->color = valid ? confirmValidColor : confirmInvalidColor;
}

void HouseUIController::Confirm() {
  HouseManager* m = manager.Get();
  if (!m) return;
  // A refusal without a reason stays silent rather than showing an empty toast.
  if (!m->ConfirmPlacement() && !m->InvalidReason().empty()) ShowToast(m->InvalidReason());
}

void HouseUIController::OnHouseBought(HouseInstance* house) {
  ShowToast(NameOf(house) + " bought! Choose a spot.");
}

void HouseUIController::OnHousePlaced(HouseInstance* house) {
  // A null house still gives a full sentence: "House built! 0 warm beds".
  const int32_t beds = house ? house->Capacity() : 0;
  ShowToast(NameOf(house) + " built! " + std::to_string(beds) + " warm beds");
}

}  // namespace Quillmere::Recovered
