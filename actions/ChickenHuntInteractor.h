#pragma once
// The player's chicken hunting, on the player object beside the tree interactor and the wood
// carrier. It aims (the first thing the centre ray meets, else the nearest chicken or hungry pup
// in a short cone ahead), shows one context button ("Hunt", "Pick up food", "Feed (N)"), swings
// the axe at a chicken, flies its meat into the hand, and feeds hungry pups two servings of it.
// While it holds meat it is the current meat carrier that unfed pups come to, and it keeps the
// tree interactor switched off; it gives back only what it switched off itself.
//
// Everything runs on scaled time.

#include <array>
#include <cstdint>
#include <vector>

#include "actions/ChickenRuntimeActor.h"
#include "actions/TreeChopInteractor.h"
#include "actions/WoodCarryController.h"
#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Types.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Sequence.h"

namespace engine {
class Camera;
class FirstPersonInput;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace Quillmere::Recovered {

class ChickenHuntInteractor final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("aimCamera", aimCamera);
    v("playerInput", playerInput);
    v("woodCarry", woodCarry);
    v("treeChop", treeChop);
    v("family", family);
    v("holdSocket", holdSocket);
    v("axeViews", axeViews);
    v("actionButton", actionButton);
    v("actionLabel", actionLabel);
    v("reach", reach);
    v("carriedMeatScale", carriedMeatScale);
    v("carriedOffset", carriedOffset);
    v("actionKey", actionKey);
    v("feedAssistRadius", feedAssistRadius);
    v("feedAssistAngle", feedAssistAngle);
    v("huntAssistRadius", huntAssistRadius);
    v("huntAssistAngle", huntAssistAngle);
    v("targetChicken", targetChicken);
    v("targetPup", targetPup);
    v("carriedChicken", carriedChicken);
    v("nextAction", nextAction);
    v("servingsLeft", servingsLeft);
    v("busy", busy);
    v("disabledTree", disabledTree);
  }
  // For scripted runs: what the button and the action key do.
  template <class O>
  void Operations(O& o) {
    o("TryAction", [this] { TryAction(); });
  }

  static constexpr int32_t kServingsPerMeat = 2;
  static constexpr float kActionPause = 0.3f;     // seconds between two actions
  static constexpr float kBlowSeconds = 0.26f;    // from the swing's start to the blow
  static constexpr float kFlightSeconds = 0.48f;  // the meat's flight to the hand
  static constexpr const char* kHuntText = "Hunt";
  static constexpr const char* kPickUpText = "Pick up food";

  // The interactor that holds meat now, or none.
  static ChickenHuntInteractor* MeatCarrier();

  bool BlocksPupCarry() const { return IsCarryingMeat() || busy; }
  ChickenRuntimeActor* TargetChicken() const { return targetChicken.Get(); }
  PupRuntimeActor* TargetPup() const { return targetPup.Get(); }
  bool IsCarryingMeat() const { return bool(carriedChicken); }
  int32_t ServingsLeft() const { return IsCarryingMeat() ? servingsLeft : 0; }
  bool IsBusy() const { return busy; }
  float NextActionTime() const { return nextAction; }  // scaled game time

  // The one action of the context button, the action key and (mobile input off) the mouse.
  void TryAction();

  engine::Signal<ChickenRuntimeActor&> Hunted;       // a blow turned the chicken into meat
  engine::Signal<> MeatPickedUp;                     // the meat reached the hand
  engine::Signal<PupRuntimeActor&, int32_t> PupFed;  // the pup ate; servings left on the meat

  // ---- Editor references (empty: found at creation)
  engine::Ref<engine::Camera> aimCamera;              // a camera among the children
  engine::Ref<engine::FirstPersonInput> playerInput;  // among the children
  engine::Ref<WoodCarryController> woodCarry;         // this object's
  engine::Ref<TreeChopInteractor> treeChop;           // this object's
  engine::Ref<FamilyRuntimeManager> family;           // the first in the scene
  engine::Ref<engine::Transform> holdSocket;          // where the meat is held
  std::vector<engine::Ref<engine::Transform>> axeViews;
  engine::Ref<engine::ui::Button> actionButton;
  engine::Ref<engine::ui::Text> actionLabel;
  float reach = 5;                 // metres
  float carriedMeatScale = 0.45f;  // 0.1..1
  engine::Vec3 carriedOffset{0.24f, -0.21f, 0.55f};
  engine::KeyCode actionKey = engine::KeyCode::F;
  float feedAssistRadius = 2.6f;  // metres
  float feedAssistAngle = 70;     // degrees
  float huntAssistRadius = 2.8f;
  float huntAssistAngle = 60;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Action { None, Hunt, Flight };

  void FindTarget();
  bool WoodBlocksChickens() const;
  PupRuntimeActor* NearbyHungryPup() const;
  ChickenRuntimeActor* NearbyChicken() const;
  engine::Transform* FindActiveAxe() const;
  void StartHunt(ChickenRuntimeActor& chicken);
  void StartPickup(ChickenRuntimeActor& chicken);
  void FinishPickup();
  void Feed(PupRuntimeActor& pup);
  void EndAction();
  void InterruptAction();
  void HideAxes();
  void RestoreAxes();
  void SuppressTree(bool on);
  void ShowButton(bool show);
  bool MousePressed() const;

  engine::Ref<ChickenRuntimeActor> targetChicken;
  engine::Ref<PupRuntimeActor> targetPup;
  engine::Ref<ChickenRuntimeActor> carriedChicken;
  engine::tween::Sequence actionTween;
  float nextAction = 0;
  int32_t servingsLeft = 0;
  bool busy = false;
  bool disabledTree = false;
  std::vector<engine::Ref<engine::Transform>> hiddenAxes;

  // The running action, so one interrupted by a kill (its completion never runs) is undone.
  Action action = Action::None;
  engine::Ref<ChickenRuntimeActor> actionChicken;
  engine::Ref<engine::Transform> swingAxe;
  engine::Quat swingRestRotation{1, 0, 0, 0};
  engine::Vec3 swingRestPosition{0.0f};
  std::array<engine::RaycastHit, 16> hits{};
  const char* shownLabel = nullptr;
  int32_t shownServings = -1;
  engine::Connection buttonClick;
};

}  // namespace Quillmere::Recovered
