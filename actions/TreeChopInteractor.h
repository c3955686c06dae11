#pragma once
// The player's axe, on the player object. Every frame it casts one ray from the centre of the
// view and decides whether the player aims at a choppable tree or at a loose wood piece, shows
// the context button ("CHOP" / "PICK UP"), swings the first-person axe every chopInterval while
// the button, the key or (with mobile input off) the left mouse button is held at a tree, and
// hands a pressed pick-up to the wood carrier.
//
// A tree wins over wood, a tree needs a visible axe and wood does not. Other interactors switch
// this one off while the player deals with chickens, meat or a pup; disabling it cancels a swing
// whose hit has not landed yet.

#include <vector>

#include "actions/TreeCuttable.h"
#include "actions/WoodCarryController.h"
#include "actions/WoodPickupPiece.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Types.h"
#include "platform/tween/Sequence.h"

namespace engine {
class ActionButton;
class Camera;
class FirstPersonInput;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace Quillmere::Recovered {

class TreeChopInteractor final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("aimCamera", aimCamera);
    v("playerInput", playerInput);
    v("chopButton", chopButton);
    v("woodCarry", woodCarry);
    v("axeViews", axeViews);
    v("reach", reach);
    v("chopInterval", chopInterval);
    v("damagePerSwing", damagePerSwing);
    v("keyboardChopKey", keyboardChopKey);
    v("actionLabel", actionLabel);
    v("target", target);
    v("woodTarget", woodTarget);
    v("nextChopTime", nextChopTime);
  }

  static constexpr const char* kChopText = "CHOP";
  static constexpr const char* kPickupText = "PICK UP";
  static constexpr float kHitDelay = 0.24f;  // seconds from the swing's start to its hit

  TreeCuttable* Target() const { return target.Get(); }  // the tree aimed at this frame
  WoodPickupPiece* WoodTarget() const { return woodTarget.Get(); }
  engine::Transform* ActiveAxe() const { return activeAxe.Get(); }
  bool HasAction() const { return target || woodTarget; }
  float NextChopTime() const { return nextChopTime; }

  // ---- Editor references (empty: found at creation, see the comments)
  engine::Ref<engine::Camera> aimCamera;                 // the first camera among the children
  engine::Ref<engine::FirstPersonInput> playerInput;     // the first one among the children
  engine::Ref<engine::ActionButton> chopButton;          // the child button named "ShotButton"
  engine::Ref<WoodCarryController> woodCarry;            // the one on this object
  std::vector<engine::Ref<engine::Transform>> axeViews;  // children named "VM_...Axe..."
  float reach = 5;                                       // metres, at least 0.5
  float chopInterval = 0.45f;  // least seconds between two actions, at least 0.05
  float damagePerSwing = 20;   // at least 1
  engine::KeyCode keyboardChopKey = engine::KeyCode::F;
  // Optional label on the chop button: CHOP for a tree, PICK UP for wood.
  engine::Ref<engine::ui::Text> actionLabel;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct AxeRest {
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 position{0.0f};
  };
  void FindReferences();
  engine::Transform* FindActiveAxe() const;
  void Retarget(TreeCuttable* tree, WoodPickupPiece* piece);
  void ShowButton(bool show);
  bool ActionPressed() const;
  bool ActionHeld() const;
  bool MouseActs() const;
  void SwingAxe(const engine::Vec3& hitPoint, const engine::Vec3& playerPosition);
  const AxeRest* RestOf(const engine::Transform& axe) const;
  void KillSwing();

  engine::Ref<TreeCuttable> target;
  engine::Ref<WoodPickupPiece> woodTarget;
  engine::Ref<engine::Transform> activeAxe;
  float nextChopTime = 0;  // scaled game time
  engine::LayerMask interactionMask{0};
  std::vector<AxeRest> axeRest;  // one per entry of axeViews
  engine::tween::Sequence swingSequence;
  int buttonShown = -1;  // -1 unknown, else whether the button's object was last shown
  const char* shownLabel = nullptr;
};

}  // namespace Quillmere::Recovered
