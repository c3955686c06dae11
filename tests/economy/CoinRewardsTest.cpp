// Coin rewards: what a meal and a burn pay, with their records and without, and the show that
// goes with a credit: the floating label's rise and fade on real time and the coin plate's punch.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "actions/ChickenHuntInteractor.h"
#include "actions/WoodCarryController.h"
#include "core/EconomyConfig.h"
#include "core/FireConfig.h"
#include "economy/CoinRewards.h"
#include "economy/CoinWallet.h"
#include "family/PupRuntimeActor.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace Quillmere;
using namespace Quillmere::Recovered;

// Drives CoinRewards with a real wallet, label and plate, and checks both the sum paid and the
// show around it. The constructor wires everything while the objects are inactive, so each
// component wakes with its references set. Tests then either call the reward methods directly or
// raise the hunter's and carrier's signals, and read the balance, the stored text and the label.
// The show runs on real time, so StepReal is what moves it.
class RewardsTest : public ::testing::Test {
 protected:
  // The stored balance is wiped before the wallet wakes, or coins from an earlier test would be
  // loaded. With a starting amount of 0, the balance equals the sum of the credits.
  RewardsTest() {
    engine::PlayerPrefs::DeleteAll();
    const std::string tag = std::to_string(n++);
    economy = &engine::Assets::Create<EconomyConfig>("test/RewardsEconomy" + tag);
    economy->startingCoins = 0;
    economy->coinsPerMeal = 5;
    fire = &engine::Assets::Create<FireConfig>("test/RewardsFire" + tag);

    engine::GameObject& w = world.CreateObject("Wallet", false);
    wallet = &w.AddComponent<CoinWallet>();
    wallet->economy = economy;
    w.SetActive(true);

    engine::GameObject& labelObject = world.CreateObject("Floating");
    label = &labelObject.AddComponent<engine::ui::Text>();
    // Set before the rewards component wakes: 200 is the rest height that the tests expect the
    // label to start from again.
    label->GetRectTransform()->anchoredPosition = {10, 200};
    engine::GameObject& plateObject = world.CreateObject("CoinPlate");
    plate = &engine::ui::RequireRectTransform(plateObject);

    engine::GameObject& r = world.CreateObject("Rewards", false);
    rewards = &r.AddComponent<CoinRewards>();
    rewards->wallet = wallet;
    rewards->economy = economy;
    rewards->fire = fire;
    rewards->floatingLabel = label;
    rewards->coinPlate = plate;
    r.SetActive(true);
  }

  // Game time stands still and only real time advances. The small slack stops rounding in the
  // running sum from adding a frame: 0.5 s is 30 steps, not 31.
  void StepReal(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.StepWith(0, dt);  // paused game
  }
  float LabelY() const { return label->GetRectTransform()->anchoredPosition.y; }

  // Shared by all tests of the fixture, so each one creates its config assets under new names.
  static inline int n = 0;
  engine::World world;
  EconomyConfig* economy = nullptr;
  FireConfig* fire = nullptr;
  CoinWallet* wallet = nullptr;
  engine::ui::Text* label = nullptr;
  engine::ui::RectTransform* plate = nullptr;
  CoinRewards* rewards = nullptr;
};

TEST_F(RewardsTest, MealAndBurnPayTheirRecordsValuesOrTheFallbacks) {
  EXPECT_EQ(rewards->MealReward(), 5);
  // The fixture sets no coinsPerPiece, so 8 for 4 pieces rests on FireConfig's default of 2.
  EXPECT_EQ(rewards->BurnReward(4), 8);
  EXPECT_EQ(rewards->BurnReward(0), 0);
  EXPECT_EQ(rewards->BurnReward(-2), 0);
  // In 64 bits: the largest count times 2 is beyond any 32-bit number.
  EXPECT_EQ(rewards->BurnReward(std::numeric_limits<int>::max()), int64_t{4294967294});
  // A negative value in a record pays nothing. The fallbacks are only for a missing record, as the
  // null pointers below show.
  economy->coinsPerMeal = -1;
  fire->coinsPerPiece = -3;
  EXPECT_EQ(rewards->MealReward(), 0);
  EXPECT_EQ(rewards->BurnReward(4), 0);
  rewards->economy = nullptr;
  rewards->fire = nullptr;
  EXPECT_EQ(rewards->MealReward(), CoinRewards::kMealFallback);
  EXPECT_EQ(rewards->BurnReward(4), 4 * CoinRewards::kPieceFallback);
}

TEST_F(RewardsTest, ABurnCreditsTheWalletAndFloatsTheLabelUpThenHidesIt) {
  EXPECT_FALSE(label->GetGameObject().ActiveSelf()) << "hidden at creation";
  rewards->OnWoodBurned(4);
  EXPECT_EQ(wallet->Coins(), 8);
  EXPECT_EQ(engine::PlayerPrefs::GetString(CoinWallet::SaveKey), "8");
  EXPECT_EQ(label->text, "+8");
  EXPECT_TRUE(label->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(label->color.a, 1);
  EXPECT_FLOAT_EQ(LabelY(), 200);

  // Real time: it runs while the game is paused. Fading starts at 0.55 x 1.1 s.
  StepReal(0.5f);
  // At 0.5 s the label is already rising, but the fade has not begun.
  EXPECT_GT(LabelY(), 200);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  StepReal(0.3f);
  // 0.8 s in all, past the 0.605 s where fading starts.
  EXPECT_LT(label->color.a, 1);
  StepReal(0.4f);
  // 1.2 s in all, past the 1.1 s of the show: the label ended 70 above its rest and was then
  // hidden.
  EXPECT_NEAR(LabelY(), 270, 1e-3f);
  EXPECT_FALSE(label->GetGameObject().ActiveSelf());
}

TEST_F(RewardsTest, ASecondRewardRestartsTheLabelFromItsRestWithTheNewAmount) {
  rewards->OnWoodBurned(1);
  StepReal(0.6f);
  // Makes sure the label is well on its way, or the return to 200 below would prove nothing.
  ASSERT_GT(LabelY(), 230);
  rewards->OnPupFed(nullptr, 0);
  EXPECT_EQ(label->text, "+5");
  EXPECT_FLOAT_EQ(LabelY(), 200);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  // One piece at 2 plus one meal at 5. The null pup is harmless, because the sum does not depend
  // on it.
  EXPECT_EQ(wallet->Coins(), 7);
}

TEST_F(RewardsTest, NothingAtAllForARewardOfNothing) {
  fire->coinsPerPiece = 0;
  rewards->OnWoodBurned(3);
  EXPECT_FALSE(label->GetGameObject().ActiveSelf());
  // The key is missing rather than "0", so the wallet was not even asked to save.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(CoinWallet::SaveKey));
}

TEST_F(RewardsTest, WithoutAWalletTheShowStillPlaysAndThePlatePunchesBack) {
  // Only the link is cut; the wallet object is still there, so its unchanged 0 shows that nobody
  // credited it.
  rewards->wallet = nullptr;
  rewards->OnPupFed(nullptr, 2);
  EXPECT_EQ(wallet->Coins(), 0);
  EXPECT_TRUE(label->GetGameObject().ActiveSelf());
  StepReal(0.1f);
  EXPECT_NE(plate->GetTransform().LocalScale(), engine::Vec3(1.0f)) << "the plate punches";
  rewards->OnPupFed(nullptr, 2);  // a second punch starts from the end of the first
  StepReal(0.4f);
  // Compared exactly: a punch that took the half-punched size as its base would leave the plate a
  // little off 1.
  EXPECT_EQ(plate->GetTransform().LocalScale(), engine::Vec3(1.0f));
}

}  // namespace

namespace {

TEST_F(RewardsTest, EveryMealOfTheHunterPaysWhileEnabled) {
  engine::GameObject& hands = world.CreateObject("Hands", false);
  auto& hunter = hands.AddComponent<ChickenHuntInteractor>();
  auto& pup = world.CreateObject("Pup", false).AddComponent<PupRuntimeActor>();
  rewards->hunt = &hunter;
  // The component was enabled before the hunter was set, so it has to be switched off and on to
  // subscribe to it.
  rewards->SetEnabled(false);
  rewards->SetEnabled(true);
  // The signal is raised by hand and Hands stays inactive, so no hunting code has to run.
  hunter.PupFed.Raise(pup, 1);
  EXPECT_EQ(wallet->Coins(), 5);
  EXPECT_EQ(label->text, "+5");
  rewards->SetEnabled(false);
  hunter.PupFed.Raise(pup, 0);
  EXPECT_EQ(wallet->Coins(), 5) << "not while disabled";
}

TEST_F(RewardsTest, EveryBurnOfTheWoodCarrierPaysWhileEnabled) {
  engine::GameObject& hands = world.CreateObject("Hands", false);
  auto& wood = hands.AddComponent<WoodCarryController>();
  rewards->woodCarry = &wood;
  rewards->SetEnabled(false);
  rewards->SetEnabled(true);  // subscribes with the carrier set
  wood.Burned.Raise(3);
  // Three pieces at the default of 2 coins.
  EXPECT_EQ(wallet->Coins(), 6);
  rewards->SetEnabled(false);
  wood.Burned.Raise(3);
  EXPECT_EQ(wallet->Coins(), 6) << "not while disabled";
}

}  // namespace
