#pragma once
// The player's wood carrier, on the player object beside the tree interactor. It flies picked-up
// pieces into a small stack in front of the view (up to `capacity`), shows a toast when the stack
// is full, offers the burn button while the player aims at the campfire with wood in hand, and
// throws the pieces into the fire one after another, last in first out; each piece that reaches
// the fire raises the fire level. The axe views stay hidden from the first piece picked up until
// the burn ends.
//
// Flights, the burn and the toast's hide run on scaled time.

#include <cstdint>
#include <vector>

#include "actions/CampfireWarmthController.h"
#include "actions/WoodPickupPiece.h"
#include "core/AudioEvent.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Types.h"

namespace engine {
class CapsuleCollider;
class Camera;
class ParticleSystem;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace Quillmere::Recovered {

class WoodCarryController final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("woodRoot", woodRoot);
    v("firstPose", firstPose);
    v("secondPose", secondPose);
    v("aimCamera", aimCamera);
    v("axeViews", axeViews);
    v("campfire", campfire);
    v("campfireCollider", campfireCollider);
    v("warmth", warmth);
    v("burnButton", burnButton);
    v("fullMessage", fullMessage);
    v("pickupSound", pickupSound);
    v("stackSound", stackSound);
    v("burnSound", burnSound);
    v("bigFlare", bigFlare);
    v("burnRayReach", burnRayReach);
    v("capacity", capacity);
    v("stackRowOffset", stackRowOffset);
    v("firstPieceScale", firstPieceScale);
    v("secondPieceScale", secondPieceScale);
    v("thirdPieceScale", thirdPieceScale);
    v("fourthPieceScale", fourthPieceScale);
    v("keyboardBurnKey", keyboardBurnKey);
    v("burning", burning);
    v("pickupInProgress", pickupInProgress);
    v("carriedCount", carriedCount);
    v("campfireInReach", campfireInReach);
  }
  // For scripted runs: what the burn button does.
  template <class O>
  void Operations(O& o) {
    o("TryBurn", [this] { TryBurn(); });
  }

  static constexpr const char* kFullText = "Burn the wood first before picking up more.";
  static constexpr float kFullMessageSeconds = 2.8f;  // scaled time after the last showing
  static constexpr float kPickupSeconds = 0.48f;
  static constexpr float kBurnFlightSeconds = 0.58f;
  static constexpr float kBurnGapSeconds = 0.08f;

  bool IsFull() const { return CarriedCount() >= capacity; }
  bool IsBurning() const { return burning; }
  bool IsPickupInProgress() const { return pickupInProgress; }
  // Pieces in the stack, a piece still flying to it included; a destroyed piece no longer counts.
  int32_t CarriedCount() const;
  // Wood in hand, a burn running or a piece flying to the stack.
  bool IsCarryingOrBusy() const { return CarriedCount() > 0 || burning || pickupInProgress; }
  bool CampfireInReach() const { return campfireInReach; }
  engine::Transform* Campfire() const { return campfire.Get(); }

  // Not burning, no pick-up flying, and the piece can be picked up.
  bool CanTarget(const WoodPickupPiece* piece) const;
  // Starts the flight of `piece` into the stack; a full stack shows the toast instead.
  bool TryPickup(WoodPickupPiece* piece);
  // The burn button and key: throws the stack into the fire when the burn test passes.
  void TryBurn();
  // The burn test: wood carried, nothing flying or burning, and the centre of the view meets
  // the campfire's capsule within burnRayReach, whatever stands between.
  bool CanBurn() const;
  // Scale of the piece in stack slot `slot`, relative to the slot template's.
  float GetPieceScale(int slot) const;

  engine::Signal<int32_t> PickedUp;  // a piece settled in the stack: the count carried
  engine::Signal<> BurnStarted;
  engine::Signal<int32_t> Burned;  // a batch has burned: the pieces that reached the fire

  // ---- Editor references
  engine::Ref<engine::Transform> woodRoot;    // parent of the carried stack; follows the view
  engine::Ref<engine::Transform> firstPose;   // slot template of slots 0, 2; hidden at creation
  engine::Ref<engine::Transform> secondPose;  // slot template of slots 1, 3; hidden at creation
  engine::Ref<engine::Camera> aimCamera;      // the view the burn ray starts from
  std::vector<engine::Ref<engine::Transform>> axeViews;  // hidden while wood is carried
  engine::Ref<engine::Transform> campfire;
  engine::Ref<engine::CapsuleCollider> campfireCollider;  // what the player aims at to burn
  engine::Ref<CampfireWarmthController> warmth;           // empty: the one on the campfire
  engine::Ref<engine::ui::Button> burnButton;
  engine::Ref<engine::ui::Text> fullMessage;
  engine::AssetRef<AudioEvent> pickupSound;
  engine::AssetRef<AudioEvent> stackSound;
  engine::AssetRef<AudioEvent> burnSound;
  // Flare burst for every piece that lands in the fire; empty: the campfire's "FX_BigFlare".
  engine::Ref<engine::ParticleSystem> bigFlare;
  float burnRayReach = 5;  // metres, at least 0.5
  int32_t capacity = 4;    // 1..4
  engine::Vec3 stackRowOffset{0.0f, 0.14f, 0.0f};
  // ---- Carried piece scales (0.1..1), relative to the slot template's scale
  float firstPieceScale = 0.65f;
  float secondPieceScale = 0.65f;
  float thirdPieceScale = 0.65f;
  float fourthPieceScale = 0.65f;  // slot 3 and above
  engine::KeyCode keyboardBurnKey = engine::KeyCode::B;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Slot {
    engine::Transform* pose = nullptr;  // the template
    engine::Vec3 localPosition{0.0f};
    engine::Quat localRotation{1, 0, 0, 0};
    engine::Vec3 localScale{1.0f};
  };
  Slot SlotFor(int slot) const;
  void SettleInStack(WoodPickupPiece& piece, const Slot& slot);
  engine::Routine BurnCarriedWood();
  engine::Vec3 FirePosition() const;
  void ShowFullMessage();
  void HideFullMessage();
  engine::Routine HideMessage();
  void PlayBigFlare();
  void HideAxes();
  void RestoreAxes();
  void ShowBurnButton(bool show);

  std::vector<engine::Ref<WoodPickupPiece>> carried;  // in pick-up order
  std::vector<engine::Ref<engine::Transform>> axesToRestore;
  bool burning = false;
  bool pickupInProgress = false;
  engine::RoutineHandle messageRoutine;
  int32_t itemLayer = -1;  // "Items"
  bool campfireInReach = false;
  int burnButtonShown = -1;  // -1 unknown, else whether the button's object was last shown
  int32_t carriedCount = 0;  // CarriedCount as of the last frame, for scripted runs to read
  engine::Connection burnClick;
};

}  // namespace Quillmere::Recovered
