// The coin wallet on its own: the stored balance and how it is read, the starting amount, the
// saturating credit, spending, the HUD label and the editor commands.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/EconomyConfig.h"
#include "economy/CoinWallet.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {

using namespace Quillmere;
using namespace Quillmere::Recovered;
using engine::PlayerPrefs;
// Follows a balance from stored text to memory, label and signal, and back to storage. Make wires
// a wallet while it is inactive and then wakes it, which is when the balance is loaded unless
// something asked for it earlier. A valid stored text wins over the starting amount, so tests that
// need a certain balance write the key before calling Make. The Changed values are collected in
// order, which lets tests check that a refused or empty operation stays silent.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class WalletTest : public ::testing::Test {
 protected:
  // A balance saved by an earlier test would otherwise override the starting amount.
  WalletTest() { PlayerPrefs::DeleteAll(); }

  // A wallet woken with the given starting amount (none: no EconomyConfig).
  CoinWallet& Make(std::optional<int64_t> startingCoins = 50) {
    // Created inactive, so that the config, label and listener are in place before the wallet
    // wakes.
    engine::GameObject& go = world.CreateObject("Wallet", false);
    CoinWallet& w = go.AddComponent<CoinWallet>();
    if (startingCoins) {
      auto& economy = engine::Assets::Create<EconomyConfig>("test/Economy" + std::to_string(n++));
      economy.startingCoins = *startingCoins;
      w.economy = &economy;
    }
    engine::GameObject& labelObject = world.CreateObject("Label");
    label = &labelObject.AddComponent<engine::ui::Text>();
    w.label = label;
    w.Changed.ConnectForever([this](int64_t c) { changes.push_back(c); });
    go.SetActive(true);
    return w;
  }

  static inline int n = 0;
  engine::World world;
  engine::ui::Text* label = nullptr;
  // One entry for each Changed signal, holding the balance it carried; the load itself adds none.
  std::vector<int64_t> changes;
};

TEST_F(WalletTest, StoredTextsReadAsIntegerStyleOrAreIgnored) {
  // Leading zeros, outer spaces and a plus sign are accepted. Negative numbers, separators,
  // letters and values too large for 64 bits are ignored, and the balance then falls back to 50.
  const struct {
    const char* stored;
    int64_t balance;
  } cases[] = {
      {"007", 7},
      {" 42 ", 42},
      {"+5", 5},
      {"0", 0},
      {"-3", 50},
      {"1,000", 50},
      {"abc", 50},
      {"", 50},
      {"9223372036854775808", 50},  // one past the largest int64
      {"9223372036854775807", kMax},
  };
  for (const auto& c : cases) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(CoinWallet::SaveKey, c.stored);
    // A new World for each row, because a wallet loads its balance only once.
    engine::World w;
    engine::GameObject& go = w.CreateObject("Wallet", false);
    CoinWallet& wallet = go.AddComponent<CoinWallet>();
    wallet.fallbackStartingCoins = 50;
    go.SetActive(true);
    EXPECT_EQ(wallet.Coins(), c.balance) << '"' << c.stored << '"';
    // A value that was ignored stays as it was until the next change.
    EXPECT_EQ(PlayerPrefs::GetString(CoinWallet::SaveKey), c.stored);
  }
}

TEST_F(WalletTest, StartingAmountWithoutARecordIsShownAndNothingIsWrittenUntilAChange) {
  CoinWallet& w = Make(120);
  EXPECT_EQ(w.Coins(), 120);
  EXPECT_EQ(label->text, "120");
  EXPECT_FALSE(PlayerPrefs::HasKey(CoinWallet::SaveKey));
  EXPECT_TRUE(changes.empty());

  w.Add(1234447);
  EXPECT_EQ(PlayerPrefs::GetString(CoinWallet::SaveKey), "1234567");
  // Separators are for the label only. The stored text must stay plain digits, since "1,000" would
  // be ignored on the next load.
  EXPECT_EQ(label->text, "1,234,567");
  EXPECT_EQ(changes, std::vector<int64_t>{1234567});
}

TEST_F(WalletTest, ANegativeStartingAmountCountsAsZeroAndNoEconomyStartsAtFifty) {
  EXPECT_EQ(Make(-5).Coins(), 0);
  // The first wallet saved nothing, so the second really starts from its own fallback and not from
  // a stored 0.
  EXPECT_EQ(Make(std::nullopt).Coins(), 50);
}

TEST_F(WalletTest, AddSaturatesAndIgnoresNothingOrLess) {
  // Stored before Make, so it takes the place of the default 50.
  PlayerPrefs::SetString(CoinWallet::SaveKey, std::to_string(kMax - 10));
  CoinWallet& w = Make();
  w.Add(0);
  w.Add(-4);
  EXPECT_TRUE(changes.empty());
  // The true sum is 40 past the largest int64. The credit stops at the limit, where a plain signed
  // addition would overflow.
  w.Add(50);
  EXPECT_EQ(w.Coins(), kMax);
  EXPECT_EQ(PlayerPrefs::GetString(CoinWallet::SaveKey), "9223372036854775807");
  EXPECT_EQ(label->text, "9,223,372,036,854,775,807");
}

TEST_F(WalletTest, TrySpendAndCanAfford) {
  CoinWallet& w = Make(30);
  EXPECT_TRUE(w.TrySpend(0));
  EXPECT_TRUE(changes.empty()) << "spending nothing neither saves nor signals";
  EXPECT_FALSE(PlayerPrefs::HasKey(CoinWallet::SaveKey));
  // A negative price is refused here although CanAfford accepts one below, so the two do not agree
  // for amounts under zero.
  EXPECT_FALSE(w.TrySpend(-1));
  EXPECT_FALSE(w.TrySpend(31));
  EXPECT_TRUE(w.CanAfford(30));
  EXPECT_FALSE(w.CanAfford(31));
  EXPECT_TRUE(w.CanAfford(-7));
  // The whole balance may be spent. The "0" written for it is read back as 0, so an empty wallet
  // does not get the starting amount again.
  EXPECT_TRUE(w.TrySpend(30));
  EXPECT_EQ(w.Coins(), 0);
  EXPECT_EQ(PlayerPrefs::GetString(CoinWallet::SaveKey), "0");
  EXPECT_EQ(changes, std::vector<int64_t>{0});
}

TEST_F(WalletTest, ALaterComponentAskingFirstLoadsTheBalanceOnce) {
  PlayerPrefs::SetString(CoinWallet::SaveKey, "77");
  engine::GameObject& go = world.CreateObject("Wallet", false);
  CoinWallet& w = go.AddComponent<CoinWallet>();
  EXPECT_FALSE(w.Loaded());
  // Asking for the balance loads it even though the object has never been active.
  EXPECT_EQ(w.Coins(), 77);  // before its own creation step
  // Changes storage behind the wallet's back: if waking read the key again, the balance would
  // become 5.
  PlayerPrefs::SetString(CoinWallet::SaveKey, "5");
  go.SetActive(true);
  EXPECT_EQ(w.Coins(), 77) << "loaded once per scene";
}

#if BW_EDITOR_COMMANDS
TEST_F(WalletTest, DebugCommandsAddAThousandAndResetToTheStartingAmountUnwritten) {
  CoinWallet& w = Make(40);
  w.DebugAdd();
  EXPECT_EQ(w.Coins(), 1040);
  EXPECT_EQ(PlayerPrefs::GetString(CoinWallet::SaveKey), "1040");
  w.DebugReset();
  EXPECT_EQ(w.Coins(), 40);
  // The reset removes the key instead of writing 40, so the next load takes whatever the starting
  // amount is then.
  EXPECT_FALSE(PlayerPrefs::HasKey(CoinWallet::SaveKey));
  EXPECT_EQ(label->text, "40");
  EXPECT_EQ(changes, (std::vector<int64_t>{1040, 40}));
}
#endif

}  // namespace
