#pragma once
// Coins earned: a fixed amount for every pup meal and for every wood piece burned, each shown
// with a floating "+N" label on the HUD (real time), a coin sound at the camera, a coin burst in
// the world and a punch of the HUD's coin plate. Without a wallet the show still plays and
// nothing is credited; a reward of 0 or less shows nothing at all.
//
// Without its records it falls back to 3 coins a meal and 1 coin a piece.

#include <cstdint>
#include <optional>

#include "actions/ChickenHuntInteractor.h"
#include "actions/WoodCarryController.h"
#include "core/AudioEvent.h"
#include "core/EconomyConfig.h"
#include "core/FireConfig.h"
#include "economy/CoinWallet.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

class PupRuntimeActor;

class CoinRewards final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("wallet", wallet);
    v("economy", economy);
    v("fire", fire);
    v("hunt", hunt);
    v("woodCarry", woodCarry);
    v("coinSound", coinSound);
    v("floatingLabel", floatingLabel);
    v("coinPlate", coinPlate);
    v("floatSeconds", floatSeconds);
    v("floatDistance", floatDistance);
    v("labelRest", labelRest);
  }
  // For scripted runs: what the meal and burn signals do.
  template <class O>
  void Operations(O& o) {
    o("OnPupFed", [this](PupRuntimeActor* pup, int servingsLeft) { OnPupFed(pup, servingsLeft); });
    o("OnWoodBurned", [this](int pieces) { OnWoodBurned(pieces); });
  }

  static constexpr int64_t kMealFallback = 3;   // coins per meal without an EconomyConfig
  static constexpr int64_t kPieceFallback = 1;  // coins per piece without a FireConfig

  // What a meal and a burn pay; 0 for a negative count or a record value of 0 or less.
  int64_t MealReward() const;
  int64_t BurnReward(int pieces) const;

  void OnPupFed(PupRuntimeActor* pup, int servingsLeft);
  void OnWoodBurned(int pieces);
  // Credits and shows `coins`; the world burst only where one is given.
  void Award(int64_t coins, std::optional<engine::Vec3> burst);

  // ---- Editor references
  engine::Ref<CoinWallet> wallet;
  engine::AssetRef<EconomyConfig> economy;      // coinsPerMeal
  engine::AssetRef<FireConfig> fire;            // coinsPerPiece
  engine::Ref<ChickenHuntInteractor> hunt;      // its PupFed pays
  engine::Ref<WoodCarryController> woodCarry;   // its Burned pays; its campfire anchors the burst
  engine::AssetRef<AudioEvent> coinSound;       // optional
  engine::Ref<engine::ui::Text> floatingLabel;  // Floating text; optional
  engine::Ref<engine::ui::RectTransform> coinPlate;  // punches on a reward; optional
  float floatSeconds = 1.1f;     // the label's rise, real seconds (at least 0.1)
  float floatDistance = 70;      // the label's rise in UI units (at least 0)
  engine::Vec2 labelRest{0.0f};  // the label's anchored position, taken at creation

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowLabel(int64_t coins);
  void PunchPlate();

  engine::tween::Tween floatTween;
  engine::Connection burned, fed;  // while enabled
};

}  // namespace Quillmere::Recovered
