/*
 * Keeps the coin balance and its stored copy in step. The balance is loaded once, before it is
 * first read or changed, and a change then passes through Save, which writes, flushes, redraws the
 * label and raises Changed in that order. Listeners therefore hear of a balance that is already
 * stored and shown.
 */
#include "economy/CoinWallet.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/math/Numbers.h"
#include "platform/storage/PlayerPrefs.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::CoinWallet);

namespace Quillmere::Recovered {
namespace {

// The invariant "N0" form: thousands separated by commas, no decimals (1234567 -> 1,234,567).
std::string GroupThousands(int64_t value) {
  const std::string digits = engine::numbers::FormatInt64(value);
  const size_t sign = digits.starts_with('-') ? 1 : 0;
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits left, this one included, are a multiple of 3. In -123456 six
    // are left at the first digit, and the sign test keeps the comma from following the minus.
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

void CoinWallet::Awake() {
  EnsureLoaded();
  Refresh();
}

void CoinWallet::EnsureLoaded() {
  if (loaded) return;
  loaded = true;
  coins = std::max<int64_t>(0, economy ? economy->startingCoins : fallbackStartingCoins);
  if (!engine::PlayerPrefs::HasKey(SaveKey)) return;
  const std::optional<int64_t> stored =
      engine::numbers::ParseInt64(engine::PlayerPrefs::GetString(SaveKey));
  if (stored && *stored >= 0) coins = *stored;
}

int64_t CoinWallet::Coins() {
  EnsureLoaded();
  return coins;
}

void CoinWallet::Add(int64_t amount) {
  if (amount <= 0) return;
  EnsureLoaded();
  // At the largest value the balance stays put, but it is still saved and raised.
  coins = engine::numbers::SaturatingAdd(coins, amount);
  Save();
}

bool CoinWallet::TrySpend(int64_t amount) {
  if (amount < 0) return false;
  // A zero price succeeds without a load, a save or a signal.
  if (amount == 0) return true;
  EnsureLoaded();
  // Checked before the subtraction, which keeps the balance from falling below 0.
  if (coins < amount) return false;
  coins -= amount;
  Save();
  return true;
}

bool CoinWallet::CanAfford(int64_t amount) {
  if (amount <= 0) return true;
  EnsureLoaded();
  return coins >= amount;
}

void CoinWallet::Save() {
  engine::PlayerPrefs::SetString(SaveKey, engine::numbers::FormatInt64(coins));
  engine::PlayerPrefs::Save();
  Refresh();
  Changed.Raise(coins);
}

void CoinWallet::Refresh() {
  if (engine::ui::Text* text = label.Get()) text->SetText(GroupThousands(coins));
}

#if BW_EDITOR_COMMANDS
void CoinWallet::DebugAdd() {
  EnsureLoaded();
  coins = engine::numbers::SaturatingAdd(coins, 1000);
  Save();
}

void CoinWallet::DebugReset() {
  // Not flushed: the starting amount is written back only by the next change.
  engine::PlayerPrefs::DeleteKey(SaveKey);
  // Lets EnsureLoaded run again; with the key gone it settles on the starting amount.
  loaded = false;
  EnsureLoaded();
  Refresh();
  Changed.Raise(coins);
}
#endif

}  // namespace Quillmere::Recovered
