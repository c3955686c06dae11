// The house UI over a small house world: the shop's cards, opening and closing the shop and the
// house menu, the build controls, toasts and shop messages on real time, and the rewarded house
// that an ad callback leaves for the next frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/HudVisibility.h"
#include "economy/HouseUIController.h"
#include "economy/RewardedVideoLink.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/economy/HouseTestScene.h"

namespace {

using namespace housetest;
using engine::ui::Button;
using engine::ui::Text;

// An ad layer that remembers the callback, to call it when the test says the reward is earned.
class AdsStandIn final : public RewardedVideoLink {
 public:
  // Keeps the callback instead of calling it, so the test decides when the reward arrives. A
  // second call would replace the one held.
  void ShowRewardedVideo(RewardUserDelegate onReward) override { pending = std::move(onReward); }
  RewardUserDelegate pending;
};

// Builds the whole house UI in code over a HouseTestScene and wires it by hand, so each test can
// click the real buttons and read the texts they change.
class HouseUITest : public ::testing::Test {
 protected:
  HouseUITest() {
    // The records, the hidden HUD objects and the ad link are static and outlive a test, so each
    // is reset before the world is built.
    engine::PlayerPrefs::DeleteAll();
    UI::HudVisibility::ResetStatics();
    RewardedVideoLink::Register(nullptr);
    // 30 coins are less than the Hut's price of 50, so a Hut cannot be paid for until a test adds
    // coins.
    scene = std::make_unique<HouseTestScene>(HouseSceneOptions{.coins = 30});
    s = scene.get();
    engine::World& w = s->world;
    engine::GameObject& hud = w.CreateObject("HUD");
    hud.AddComponent<engine::ui::Canvas>();
    const auto widget = [&](const std::string& name,
                            engine::GameObject& parent) -> engine::GameObject& {
      engine::GameObject& g = w.CreateObject(name);
      g.GetTransform().SetParent(&parent.GetTransform(), false);
      engine::ui::RequireRectTransform(g);
      return g;
    };
    const auto button = [&](const std::string& name, engine::GameObject& parent) -> Button* {
      engine::GameObject& g = widget(name, parent);
      // The image is on the button's own object, because the free-offer picture and the confirm
      // colour are looked up there.
      g.AddComponent<engine::ui::Image>();
      return &g.AddComponent<Button>();
    };
    const auto text = [&](const std::string& name, engine::GameObject& parent) -> Text* {
      return &widget(name, parent).AddComponent<Text>();
    };

    // Created inactive so that the controller wakes only after every reference below is set.
    engine::GameObject& uiObject = w.CreateObject("HouseUI", false);
    ui = &uiObject.AddComponent<HouseUIController>();
    ui->manager = s->manager;
    ui->shopButton = button("ShopButton", hud);
    ui->houseButton = button("HouseButton", hud);
    ui->toast = text("Toast", hud);
    joystick = &widget("Joystick", hud);
    // The joystick is in both lists, so it has to stay hidden when the shop closes and placing
    // begins in the same click.
    ui->hudHiddenWhileMenuOpen = {joystick};
    ui->hudHiddenWhilePlacing = {joystick};
    engine::GameObject& shop = widget("Shop", hud);
    ui->shopView = &shop;
    ui->shopCloseButton = button("Close", shop);
    ui->shopMessage = text("Message", shop);
    // The order matters: WatchAdFor and GrantReward take a card's index, 0 for the Hut and 1 for
    // the Cabin.
    for (HouseData* type : {s->hut, s->cabin}) {
      engine::GameObject& root = widget(type->id, shop);
      HouseCard card;
      card.data = type;
      card.root = &root;
      card.preview = &widget("Preview", root).AddComponent<engine::ui::Image>();
      card.previewText = text("PreviewText", root);
      card.nameText = text("Name", root);
      card.slotsText = text("Slots", root);
      card.buyButton = button("Buy", root);
      card.buyText = text("BuyText", card.buyButton->GetGameObject());
      card.placeButton = button("Place", root);
      card.placeText = text("PlaceText", card.placeButton->GetGameObject());
      card.soldOut = &widget("SoldOut", root);
      card.adsButton = &button("Ad", root)->GetGameObject();
      // The list holds its own copy of the card, so it is added only once all its fields are
      // filled. Tests reach it through the list.
      ui->cards.push_back(card);
    }
    engine::GameObject& menu = widget("Menu", hud);
    ui->menuView = &menu;
    ui->menuTitle = text("Title", menu);
    ui->menuInfo = text("Info", menu);
    ui->moveButton = button("Move", menu);
    ui->storeButton = button("Store", menu);
    ui->menuCloseButton = button("Close", menu);
    engine::GameObject& placing = widget("Placement", hud);
    ui->placementView = &placing;
    ui->rotateButton = button("Rotate", placing);
    ui->confirmButton = button("Build", placing);
    ui->cancelButton = button("Cancel", placing);
    ui->hintText = text("Hint", placing);
    ui->confirmImage = ui->confirmButton->GetGameObject().GetComponent<engine::ui::Image>();

    controller = &s->player->GetGameObject().AddComponent<engine::FirstPersonController>();
    s->manager->playerController = controller;
    // The UI wakes first, while the manager is still inactive; Start then wakes the manager and
    // runs the frame that loads the houses.
    uiObject.SetActive(true);
    s->Start();
  }
  // A failed ASSERT leaves a test before its own Unregister. Clearing the link here keeps it from
  // pointing at an ad layer that is gone.
  ~HouseUITest() override { RewardedVideoLink::Register(nullptr); }

  HouseCard& Hut() { return ui->cards[0]; }
  // Passes zero game time and a full frame of real time, as in a paused game. The small margin
  // stops rounding in the sum from adding a frame: 0.2 s is 12 frames.
  void StepReal(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) s->world.StepWith(0, kDt);
  }
  // Looks at the object's own flag and not at its parents, so a card's button can count as shown
  // while the shop is closed.
  static bool Shown(const engine::Ref<engine::GameObject>& g) { return g->ActiveSelf(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& c) {
    return c->GetGameObject().ActiveSelf();
  }
  // Walks the player so the ghost stands at `at` (the player faces +z).
  void GhostTo(const Vec3& at) {
    // The 4 m are half the house, 1.5 m, plus the config's ahead distance. They are written out
    // here, so they must follow if that distance changes.
    s->player->SetPosition(at - Vec3(0, 0, 4));
    s->Step(60);
  }

  std::unique_ptr<HouseTestScene> scene;
  HouseTestScene* s = nullptr;
  HouseUIController* ui = nullptr;
  engine::GameObject* joystick = nullptr;
  engine::FirstPersonController* controller = nullptr;
};

TEST_F(HouseUITest, CardsFollowCoinsOfferAndStock) {
  EXPECT_EQ(Hut().nameText->text, "Hut");
  EXPECT_EQ(Hut().slotsText->text, "8 pup slots");
  EXPECT_EQ(Hut().previewText->text, "8");
  EXPECT_EQ(Hut().preview->color, s->hut->cardColor);
  // 30 coins, a 50-coin house.
  EXPECT_TRUE(Shown(Hut().buyButton));
  // A price out of reach leaves the button visible but dead, so the player still sees what the
  // house costs.
  EXPECT_FALSE(Hut().buyButton->interactable);
  EXPECT_EQ(Hut().buyText->text, "50 coins");
  EXPECT_FALSE(Shown(Hut().placeButton));
  EXPECT_TRUE(Shown(Hut().adsButton));
  EXPECT_FALSE(Shown(Hut().soldOut));

  // Set before the offer, because the card picks its picture when the offer changes.
  ui->freeBuySprite = "ui/free";
  s->manager->SetFreeOffer("Hut");
  // The wallet still holds 30 coins, so it is the offer alone that turns the button on.
  EXPECT_TRUE(Hut().buyButton->interactable);
  EXPECT_EQ(Hut().buyText->text, "FREE!");
  EXPECT_FALSE(Shown(Hut().buyText)) << "the free-button picture has the text drawn in";
  EXPECT_EQ(Hut().buyButton->GetGameObject().GetComponent<engine::ui::Image>()->sprite, "ui/free");
  s->manager->SetFreeOffer("");

  // Each bought and cancelled house ends up stored, which gives the 2 on the place button.
  for (int i = 0; i < 2; ++i) {
    std::string message;
    ASSERT_TRUE(s->manager->TryBuy(s->hut, message, true));
    s->manager->CancelPlacement();
  }
  EXPECT_EQ(Hut().placeText->text, "Place (2)");
  EXPECT_TRUE(Shown(Hut().placeButton));
  EXPECT_FALSE(Shown(Hut().adsButton)) << "no ad while one is stored";
  // Taking a stored house out and cancelling puts it back, so the count is again 2.
  ASSERT_TRUE(s->manager->PlaceStored(s->hut));
  s->manager->CancelPlacement();
  ui->RefreshCards();
  EXPECT_EQ(Hut().placeText->text, "Place (2)");

  std::string message;
  // The third and last Hut. Once it is built, one is placed and two are stored.
  ASSERT_TRUE(s->manager->TryBuy(s->hut, message, true));
  GhostTo(Vec3(8, 0, 8));
  ASSERT_TRUE(s->manager->ConfirmPlacement());
  ASSERT_TRUE(s->manager->PlaceStored(s->hut));
  GhostTo(Vec3(-8, 0, 8));
  ASSERT_TRUE(s->manager->ConfirmPlacement());
  // With a single stored house left, the number is dropped from the label.
  EXPECT_EQ(Hut().placeText->text, "Place");
  // The last stored Hut is built, so none is free and none is stored: the card shows sold out and
  // all three buttons go.
  ASSERT_TRUE(s->manager->PlaceStored(s->hut));
  GhostTo(Vec3(8, 0, -8));
  ASSERT_TRUE(s->manager->ConfirmPlacement()) << s->manager->InvalidReason();
  EXPECT_TRUE(Shown(Hut().soldOut));
  EXPECT_FALSE(Shown(Hut().buyButton));
  EXPECT_FALSE(Shown(Hut().placeButton));
  EXPECT_FALSE(Shown(Hut().adsButton));
}

TEST_F(HouseUITest, TheShopOpensFreezesThePlayerAndHidesTheHudUnlessSomethingBlocksIt) {
  std::vector<int> opened;
  auto link = ui->ShopOpened.Connect([&] { opened.push_back(1); });
  s->hands->carrying = true;
  // The click itself succeeds, since the button stays usable; the refusal comes from the manager's
  // gate and is shown as a toast.
  ASSERT_TRUE(ui->shopButton->Click());
  EXPECT_FALSE(ui->IsShopOpen());
  EXPECT_EQ(ui->toast->text, "Put the pup down first.");
  EXPECT_TRUE(opened.empty());

  s->hands->carrying = false;
  ASSERT_TRUE(ui->shopButton->Click());
  EXPECT_TRUE(ui->IsShopOpen());
  EXPECT_TRUE(Shown(ui->shopView));
  EXPECT_FALSE(controller->CanControl());
  EXPECT_TRUE(UI::HudVisibility::IsHidden(joystick));
  EXPECT_EQ(opened.size(), 1u);

  // Closing has to undo all that opening did, or the player would stay frozen with the HUD gone.
  ASSERT_TRUE(ui->shopCloseButton->Click());
  EXPECT_FALSE(ui->IsShopOpen());
  EXPECT_FALSE(Shown(ui->shopView));
  EXPECT_TRUE(controller->CanControl());
  EXPECT_FALSE(UI::HudVisibility::IsHidden(joystick));
}

TEST_F(HouseUITest, BuyingClosesTheShopToastsAndShowsTheBuildControls) {
  // 30 + 20 is exactly the price of 50, so this also shows that having just enough is enough.
  s->wallet->Add(20);
  ui->OpenShop();
  ASSERT_TRUE(Hut().buyButton->Click());
  EXPECT_FALSE(ui->IsShopOpen());
  EXPECT_TRUE(controller->CanControl()) << "the player walks with the ghost";
  EXPECT_EQ(ui->toast->text, "Hut bought! Choose a spot.");
  EXPECT_TRUE(Shown(ui->placementView));
  EXPECT_FALSE(Shown(ui->shopButton));
  // The shop has let go of the joystick by now; it is hidden because a house is being placed.
  EXPECT_TRUE(UI::HudVisibility::IsHidden(joystick));

  // The ghost is ahead of the player at (0, 0, 4): clear of the campfire at (0, 0, -6).
  EXPECT_EQ(ui->hintText->text, "Drag the house  \xC2\xB7  tap BUILD");
  EXPECT_TRUE(ui->confirmButton->interactable);
  EXPECT_EQ(ui->confirmImage->color, ui->confirmValidColor);

  // The ghost stands 4 m ahead at z = -4, only 2 m from the campfire at z = -6.
  s->player->SetPosition(Vec3(0, 0, -8));
  s->Step(60);
  EXPECT_EQ(ui->hintText->text, "Too close to the campfire");
  EXPECT_FALSE(ui->confirmButton->interactable);
  EXPECT_EQ(ui->confirmImage->color, ui->confirmInvalidColor);
  // Called directly because the button is switched off. The call tells the reason and leaves the
  // ghost out, so the player can go on looking for a spot.
  ui->Confirm();  // a tap on an invalid spot
  EXPECT_EQ(ui->toast->text, "Too close to the campfire");
  EXPECT_TRUE(s->manager->IsPlacing());

  GhostTo(Vec3(8, 0, 8));
  ASSERT_TRUE(ui->confirmButton->Click());
  // The number of beds is the house's capacity, the smaller of the type's 8 and its 8 slot points.
  EXPECT_EQ(ui->toast->text, "Hut built! 8 warm beds");
  EXPECT_FALSE(Shown(ui->placementView));
  EXPECT_TRUE(Shown(ui->shopButton));
  EXPECT_FALSE(UI::HudVisibility::IsHidden(joystick));
}

TEST_F(HouseUITest, ToastsLastTwoSecondsAndFadeOverAThirdOnRealTime) {
  ui->ShowToast("Hello");
  // 1.95 s is just short of the two full seconds, so the fade has not begun.
  StepReal(1.95f);
  EXPECT_TRUE(Shown(ui->toast));
  EXPECT_FLOAT_EQ(ui->toast->color.a, 1);
  // Now at 2.15 s, inside the fade that runs from 2 s to about 2.33 s.
  StepReal(0.2f);
  EXPECT_LT(ui->toast->color.a, 1);
  EXPECT_TRUE(Shown(ui->toast));
  // At 2.35 s the fade is over and the toast's object is switched off.
  StepReal(0.2f);
  EXPECT_FALSE(Shown(ui->toast));

  ui->ShowShopMessage("Not enough coins");
  EXPECT_EQ(ui->shopMessage->text, "Not enough coins");
  StepReal(2.2f);
  // Unlike the toast, the line is only made transparent; its object stays active.
  EXPECT_FLOAT_EQ(ui->shopMessage->color.a, 0);
  EXPECT_TRUE(Shown(ui->shopMessage)) << "the message line stays";

  ui->shopMessage = nullptr;  // without its line the message is a toast
  ui->ShowShopMessage("Sold out");
  EXPECT_EQ(ui->toast->text, "Sold out");
}

TEST_F(HouseUITest, ARewardedHouseIsGrantedOnTheNextFrame) {
  ui->OpenShop();
  // No ad layer is registered yet, so the player is told at once and nothing is left waiting.
  ui->WatchAdFor(0);
  EXPECT_EQ(ui->shopMessage->text, "Ad not available right now");

  AdsStandIn ads;
  RewardedVideoLink::Register(&ads);
  ASSERT_TRUE(Hut().adsButton->GetComponent<Button>()->Click());
  ASSERT_TRUE(ads.pending);
  EXPECT_TRUE(ui->IsShopOpen()) << "the shop stays open while the ad runs";
  // The reward arrives outside the frame. The UI only notes which card it was for, and the manager
  // is untouched until the next step.
  ads.pending();
  EXPECT_FALSE(s->manager->IsPlacing()) << "the callback only leaves the grant";
  s->Step();
  EXPECT_TRUE(s->manager->IsPlacing());
  EXPECT_FALSE(ui->IsShopOpen());
  EXPECT_EQ(s->wallet->Coins(), 30) << "it costs no coins";

  // While placing: refused, as a toast with the shop shut.
  ui->GrantReward(0);
  // The pending grant is tried once in this frame and refused, because the Hut from the ad is
  // still a ghost.
  s->Step();
  EXPECT_EQ(ui->toast->text, "Finish placing your house first.");
  s->manager->CancelPlacement();

  // Sold out in the meantime: told in the shop when it is open.
  for (int i = 0; i < 2; ++i) {
    std::string message;
    ASSERT_TRUE(s->manager->TryBuy(s->hut, message, true));
    s->manager->CancelPlacement();
  }
  ui->OpenShop();
  ui->GrantReward(0);
  // Only one grant is held. Had the Hut's been kept, it would have met an empty pool; the Cabin's
  // ghost shows that the later one was used.
  ui->GrantReward(1);  // a later grant before the frame replaces the earlier one
  s->Step();
  EXPECT_EQ(s->manager->Ghost(), s->cabinPool->Get(0));
  s->manager->CancelPlacement();
  // The grant that worked closed the shop, so it is opened again to have the refusal appear on the
  // shop's own line.
  ui->OpenShop();
  ui->GrantReward(0);
  s->Step();
  EXPECT_EQ(ui->shopMessage->text, "Sold out");
  RewardedVideoLink::Unregister(&ads);
}

TEST_F(HouseUITest, TheHouseMenuMovesAndStoresAndTheHouseButtonKeepsOutOfTheWay) {
  std::string message;
  ASSERT_TRUE(s->manager->TryBuy(s->hut, message, true));
  GhostTo(Vec3(0, 0, 10));
  ASSERT_TRUE(s->manager->ConfirmPlacement());
  // The near wall is at z = 8.5, so the player stands 3.5 m away and looks straight at it.
  s->player->SetPosition(Vec3(0, 0, 5));
  s->Step(10);
  ASSERT_NE(s->manager->AimedHouse(), nullptr);
  EXPECT_TRUE(Shown(ui->houseButton));

  ui->OpenShop();
  EXPECT_FALSE(Shown(ui->houseButton)) << "not while the shop is open";
  ui->CloseShop();
  // The button is back without a frame in between: closing the shop updates it directly.
  EXPECT_TRUE(Shown(ui->houseButton));

  ASSERT_TRUE(ui->houseButton->Click());
  EXPECT_TRUE(ui->IsMenuOpen());
  EXPECT_FALSE(Shown(ui->houseButton));
  EXPECT_EQ(ui->menuTitle->text, "Hut");
  EXPECT_EQ(ui->menuInfo->text, "Sleeps 8 pups  \xC2\xB7  warm inside");
  EXPECT_FALSE(controller->CanControl());

  // The menu shuts and control returns in the same click, since the player has to walk to carry
  // the house.
  ASSERT_TRUE(ui->moveButton->Click());
  EXPECT_FALSE(ui->IsMenuOpen());
  EXPECT_TRUE(s->manager->IsMovingPlaced());
  EXPECT_TRUE(controller->CanControl());
  EXPECT_FALSE(Shown(ui->houseButton)) << "not in build mode";
  ASSERT_TRUE(ui->cancelButton->Click());
  // Cancelling returns the house to its spot in front of the player; the frames let the aim find
  // it again.
  s->Step(10);
  ASSERT_TRUE(Shown(ui->houseButton));

  ASSERT_TRUE(ui->houseButton->Click());
  ASSERT_TRUE(ui->storeButton->Click());
  EXPECT_EQ(ui->toast->text, "Hut stored. Place it again from the shop.");
  EXPECT_EQ(s->manager->CountOf(s->hut, HouseState::Stored), 1);
  // The stored house is no longer in the world to aim at, so its button goes with the same click.
  EXPECT_FALSE(Shown(ui->houseButton));

  ui->OpenShop();
  // Placing from the card closes the shop just as buying does and brings the stored house out as a
  // ghost.
  ASSERT_TRUE(Hut().placeButton->Click());
  EXPECT_FALSE(ui->IsShopOpen());
  EXPECT_TRUE(s->manager->IsPlacing());
}

}  // namespace
