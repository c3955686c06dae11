#pragma once
// The houses: the shop's gate and buying path (coins, the free offer or a rewarded ad), storing
// a placed house, the placed house the player looks at, the family's house sleep slots, the
// house record in the preference store, and build mode, in which a bought, stored or moved house
// follows the player's look as a tinted ghost, is tested against the placement rules every
// frame, turned in steps, and built or put back.
//
// Houses are never created at run time: each is a ready-made object under its type's pool.
// Sleep slots are numbered house by house in placement order, each house's slots in child order;
// the family numbers its campfire places after them. The record keeps that order, so slot
// numbers stay the same across runs.
//
// The record is written after a buy, a store, a confirmed or cancelled placement, on pause and
// quit once loaded, and before leaving the scene; a new house still in build mode is written as
// stored, a house being moved where it stood. A record this run cannot use is kept under
// RejectedSaveKey before the next save replaces it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/WoodCarryController.h"
#include "core/AudioEvent.h"
#include "core/HouseConfig.h"
#include "core/HouseData.h"
#include "economy/CoinWallet.h"
#include "economy/HouseInstance.h"
#include "economy/HousePlacementRules.h"
#include "economy/HousePool.h"
#include "economy/HouseState.h"
#include "family/FamilyRuntimeManager.h"
#include "family/IHouseSleepSlots.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/math/Types.h"
#include "platform/ui/Camera.h"

namespace Quillmere::Recovered {

class HouseManager final : public engine::Component, public IHouseSleepSlots {
 public:
  template <class V>
  void Fields(V& v) {
    v("config", config);
    v("pools", pools);
    v("homeAnchor", homeAnchor);
    v("campfire", campfire);
    v("family", family);
    v("wallet", wallet);
    v("player", player);
    v("aimCamera", aimCamera);
    v("playerController", playerController);
    v("pupInteractor", pupInteractor);
    v("woodCarry", woodCarry);
    v("suspendWhilePlacing", suspendWhilePlacing);
    v("purchaseSound", purchaseSound);
    v("purchaseFailSound", purchaseFailSound);
    v("rotateSound", rotateSound);
    v("placeSound", placeSound);
    v("builtSound", builtSound);
    v("invalidSound", invalidSound);
    // Run-time state, shown by state dumps.
    v("placed", placed);
    v("ghost", ghost);
    v("movingPlaced", movingPlaced);
    v("ghostYaw", ghostYaw);
    v("ghostCenter", ghostCenter);
    v("ghostHasPosition", ghostHasPosition);
    v("valid", valid);
    v("invalidReason", invalidReason);
    v("aimed", aimed);
    v("frozen", frozen);
    v("ready", ready);
    v("freeOfferId", freeOfferId);
    v("sleepCapacity", sleepCapacityShown);
  }
  template <class O>
  void Operations(O& o) {
    o("SetFreeOffer", [this](std::string houseId) { SetFreeOffer(std::move(houseId)); });
    o("MoveHouse", [this](HouseInstance* house) { MoveHouse(house); });
    o("StoreHouse", [this](HouseInstance* house) { StoreHouse(house); });
    o("Rotate", [this] { Rotate(); });
    o("ConfirmPlacement", [this] { ConfirmPlacement(); });
    o("CancelPlacement", [this] { CancelPlacement(); });
    o("Save", [this] { Save(); });
    o("OnApplicationQuit", [this] { OnApplicationQuit(); });
#if BW_EDITOR_COMMANDS
    o("DebugClearSave", [this] { DebugClearSave(); });
#endif
  }

  static constexpr const char* SaveKey = "Brindlewick.Houses.v1";
  static constexpr const char* RejectedSaveKey = "Brindlewick.Houses.v1.rejected";
  static constexpr const char* kNoConfigWarning =
      "HouseManager has no HouseConfig; the house shop is disabled.";
  static constexpr const char* kUnreadableSaveWarning = "House save could not be read: ";
  // The shop gate's and the buying path's texts.
  static constexpr const char* kNotSetUp = "Houses are not set up.";
  static constexpr const char* kFinishPlacing = "Finish placing your house first.";
  static constexpr const char* kPutPupDown = "Put the pup down first.";
  static constexpr const char* kBurnWood = "Burn your wood first.";
  static constexpr const char* kSoldOut = "Sold out";
  static constexpr const char* kNotEnoughCoins = "Not enough coins";
  static constexpr float kAimInterval = 0.1f;  // real seconds between aim tests

  // ---- Shop
  void SetFreeOffer(std::string houseId);  // empty clears the offer
  bool IsFree(const HouseData* data) const;
  const char* ShopBlockedReason() const;  // none when the shop may open
  bool TryBuy(const HouseData* data, std::string& message, bool rewarded);
  bool StoreHouse(HouseInstance* house);
  int32_t CountOf(const HouseData* data, HouseState state) const;
  HousePool* PoolFor(const HouseData* data) const;

  // ---- Build mode
  void BeginPlacement(HouseInstance* house, bool moving);
  bool PlaceStored(const HouseData* data);
  bool MoveHouse(HouseInstance* house);
  void Rotate();
  bool ConfirmPlacement();
  void CancelPlacement();
  bool Validate(const engine::Vec3& center, const engine::Quat& rotation, HouseInstance& house,
                float& groundY, const char*& reason);
  void UpdateGhost(float dt, bool forceRefresh);
  // The yaw a new house starts at: facing the player, snapped to the step, halves to even.
  static float InitialYaw(float lookYawDegrees, float step);

  // ---- Family sleep slots
  int SleepCapacity() const override {
    return int(sleepSlots.size());
  }
  bool TryGetSleepSlot(int index, engine::Vec3& position) const override;
  bool SlotKeepsWarm(int index) const override;

  void SetPlayerFrozen(bool freeze);
  void Save();
  void Load();
#if BW_EDITOR_COMMANDS
  void DebugClearSave();  // "Debug: clear saved houses": the key goes, unflushed
#endif
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;  // also called before leaving the scene

  // ---- Read-only
  const HouseConfig* Config() const {
    return config.Get();
  }
  CoinWallet* Wallet() const {
    return wallet.Get();
  }
  bool IsPlacing() const {
    return ghost.Get() != nullptr;
  }
  bool IsMovingPlaced() const {
    return movingPlaced;
  }
  bool PlacementValid() const {
    return valid;
  }
  const std::string& InvalidReason() const {
    return invalidReason;
  }
  HouseInstance* AimedHouse() const {
    return aimed.Get();
  }
  HouseInstance* Ghost() const {
    return ghost.Get();
  }
  const std::vector<engine::Ref<HouseInstance>>& PlacedHouses() const {
    return placed;
  }
  bool Ready() const {
    return ready;
  }
  float GhostYaw() const {
    return ghostYaw;
  }
  const engine::Vec3& GhostCenter() const {
    return ghostCenter;
  }
  const std::string& FreeOfferId() const {
    return freeOfferId;
  }
  engine::Vec3 ListenerPosition() const;
  static void Play(const engine::AssetRef<AudioEvent>& sound, const engine::Vec3& where);

  // ---- Signals
  engine::Signal<> Changed;  // shop data changed (houses, free offer, the wallet's balance)
  engine::Signal<bool> PlacementChanged;  // build mode starts (true) or ends (false)
  engine::Signal<bool, const std::string&> ValidityChanged;  // valid, reason
  engine::Signal<HouseInstance*> AimedHouseChanged;
  engine::Signal<HouseInstance*> HouseBought;  // after Changed
  engine::Signal<HouseInstance*> HousePlaced;  // after Changed

  // ---- Editor references
  engine::AssetRef<HouseConfig> config;  // without it the shop is off
  std::vector<engine::Ref<HousePool>> pools;
  engine::Ref<engine::Transform> homeAnchor;
  engine::Ref<engine::Transform> campfire;
  engine::Ref<FamilyRuntimeManager> family;
  engine::Ref<CoinWallet> wallet;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Camera> aimCamera;
  engine::Ref<engine::FirstPersonController> playerController;  // frozen while a menu is open
  engine::Ref<engine::Component> pupInteractor;  // a PupCarryState: no shop while a pup is held
  engine::Ref<WoodCarryController> woodCarry;    // no shop while wood is carried or burning
  // Interaction components paused while a ghost is shown (tree chop, chicken hunt, pup pickup).
  std::vector<engine::Ref<engine::Component>> suspendWhilePlacing;
  engine::AssetRef<AudioEvent> purchaseSound, purchaseFailSound, rotateSound, placeSound,
      builtSound, invalidSound;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct SleepSlot {
    engine::Ref<HouseInstance> house;
    int32_t slot = 0;
  };

  void SetAimed(HouseInstance* house);
  void UpdateAim();
  void RebuildSleepSlots();
  void EndPlacement();
  void Suspend();
  void Resume();
  void RebuildNavigation();
  void PutPlaced(HouseInstance& house, const engine::Vec3& position, const engine::Quat& rotation);
  void RemovePlaced(const HouseInstance& house);
  engine::Vec3 LookForward() const;
  bool PupInHand() const;
  bool WoodInHand() const;

  std::vector<engine::Ref<HouseInstance>> placed;  // exactly the Placed houses, in order
  std::vector<SleepSlot> sleepSlots;
  std::vector<engine::Ref<engine::Component>> suspended;
  HousePlacementRules rules;
  engine::Ref<HouseInstance> ghost;
  bool movingPlaced = false;
  engine::Vec3 moveFromPosition{0.0f};
  engine::Quat moveFromRotation{1, 0, 0, 0};
  float ghostYaw = 0;
  engine::Vec3 ghostCenter{0.0f};
  bool ghostHasPosition = false;
  bool valid = false;
  std::string invalidReason;
  engine::Ref<HouseInstance> aimed;
  float nextAim = 0;
  bool frozen = false;
  bool frozenPrevious = true;
  bool ready = false;
  std::string freeOfferId;
  int32_t sleepCapacityShown = 0;
  std::optional<std::string> rejectedRecord;  // kept under RejectedSaveKey at the next save
  engine::Connection walletChanged;
};

}  // namespace Quillmere::Recovered
