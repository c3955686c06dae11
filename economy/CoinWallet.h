#pragma once
// The coin balance: shown on the HUD, kept in the preference store under SaveKey as a decimal
// string and written (and flushed) on every change, never below 0 and saturating at the largest
// 64-bit value. It loads on first need, at its creation or earlier when another component asks
// for the balance, so start-up works in any component order.
//
// A stored value that does not read as an integer of 0 or more is ignored silently and the
// starting amount stands until the next change writes over it.

#include <cstdint>

#include "core/EconomyConfig.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

class CoinWallet final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("economy", economy);
    v("label", label);
    v("fallbackStartingCoins", fallbackStartingCoins);
    v("coins", coins);
    v("loaded", loaded);
  }
  template <class O>
  void Operations([[maybe_unused]] O& o) {
#if BW_EDITOR_COMMANDS
    o("DebugAdd", [this] { DebugAdd(); });
    o("DebugReset", [this] { DebugReset(); });
#endif
  }

  static constexpr const char* SaveKey = "Brindlewick.Coins.v1";

  int64_t Coins();                 // the balance (loads first)
  void Add(int64_t amount);        // nothing for 0 or less
  bool TrySpend(int64_t amount);   // false for a negative amount or more than the balance
  bool CanAfford(int64_t amount);  // true for 0 or less
  bool Loaded() const {
    return loaded;
  }

#if BW_EDITOR_COMMANDS
  void DebugAdd();    // "Debug: add 1000 coins"
  void DebugReset();  // "Debug: reset coins to starting amount": the key goes, unflushed
#endif

  // The new balance, after every stored change.
  engine::Signal<int64_t> Changed;

  // ---- Editor references
  engine::AssetRef<EconomyConfig> economy;  // startingCoins is the starting balance
  engine::Ref<engine::ui::Text> label;      // the HUD balance; optional
  int64_t fallbackStartingCoins = 50;       // Used when no EconomyConfig is assigned.

 protected:
  void Awake() override;

 private:
  void EnsureLoaded();
  void Save();
  void Refresh();

  int64_t coins = 0;
  bool loaded = false;
};

}  // namespace Quillmere::Recovered
