#pragma once
// Teaches the game loop on a first run. It plays the steps of its tutorial record one after
// another: each shows a message in the bubble, points at its objective (the hand, the screen
// marker, the world guide) and completes when its condition holds, tested every frame against
// the game's signals and public state. Around the steps it hides the listed HUD controls at the
// start and reveals them step by step, opens the pup interactor's inspect and drop gates when
// the step list says so, makes chickens easy to catch during the chicken steps, offers one house
// type for free, sends the player back through the feeding steps while meat and hungry pups
// remain, shows a finale card, leaves a hint box on screen and stores a done flag so it does not
// run again. Steps, delays and animations run on real time, so a paused game never holds it up.
//
// The signal counters count from the scene's start and are never reset: an action done before
// its step makes that step complete at once. Nothing else in the game calls this component.
//
// What the hand, the marker and the world guide point at is worked out in
// TutorialManagerPointing.cpp; the HUD reveal, the finale and the coin-plate pulse in
// TutorialManagerPresentation.cpp.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "actions/ChickenHuntInteractor.h"
#include "actions/ChickenRuntimeActor.h"
#include "actions/PupInspectInteractor.h"
#include "actions/TreeChopInteractor.h"
#include "actions/TreeCuttable.h"
#include "actions/WoodCarryController.h"
#include "core/HouseData.h"
#include "core/HudVisibility.h"
#include "core/PraisePopup.h"
#include "economy/HouseManager.h"
#include "economy/HouseUIController.h"
#include "family/FamilyRuntimeManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "platform/input/KeyCode.h"
#include "platform/scenefx/Outline.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialBubble.h"
#include "tutorial/TutorialConfig.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialTargetMarker.h"
#include "tutorial/TutorialWorldGuide.h"

namespace Quillmere::Tutorial {

class TutorialManager final : public engine::Component {
 public:
  // What the world guide leads to during a step, from the step's condition.
  enum class GuideGoal { None, WoodFlow, TreeHit, Campfire, Chicken, Meat, HungryPup, Pup };

  // HUD controls revealed when the step named `atStep` is shown; an empty or unknown name
  // reveals them only when the tutorial ends.
  struct HudReveal {
    template <class V>
    void Fields(V& v) {
      v("atStep", atStep);
      v("items", items);
    }
    std::string atStep;
    std::vector<engine::Ref<engine::GameObject>> items;
  };

  // A HUD control the hand can tap, found by name.
  struct NamedTarget {
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("rect", rect);
    }
    std::string name;
    engine::Ref<engine::ui::RectTransform> rect;
  };

  using TreeCuttable = Recovered::TreeCuttable;
  using ChickenRuntimeActor = Recovered::ChickenRuntimeActor;
  using PupRuntimeActor = Recovered::PupRuntimeActor;

  static constexpr const char* kNoConfigWarning =
      "TutorialManager has no TutorialConfig; tutorial disabled.";
  static constexpr const char* FreeButtonTargets = "FreeButton,ShopButton";
  static constexpr int kNever = std::numeric_limits<int>::max();
  static constexpr float kFirstStepDelay = 0.4f;  // real seconds from the start to step 0
  static constexpr float kQuietGapSeconds = 0.35f;  // the longest gap after a step without praise
  static constexpr float kGuideCheckSeconds = 0.25f;

  template <class V>
  void Fields(V& v) {
    v("config", config);
    v("aimCamera", aimCamera);
    v("player", player);
    v("treeChop", treeChop);
    v("woodCarry", woodCarry);
    v("hunt", hunt);
    v("pupInteractor", pupInteractor);
    v("houses", houses);
    v("houseUi", houseUi);
    v("family", family);
    v("freeHouse", freeHouse);
    v("bubble", bubble);
    v("hand", hand);
    v("marker", marker);
    v("worldGuide", worldGuide);
    v("praise", praise);
    v("finalePanel", finalePanel);
    v("finaleCard", finaleCard);
    v("finaleTitle", finaleTitle);
    v("finaleBody", finaleBody);
    v("finaleButton", finaleButton);
    v("finaleButtonLabel", finaleButtonLabel);
    v("hintBox", hintBox);
    v("hintText", hintText);
    v("coinPlate", coinPlate);
    v("joystick", joystick);
    v("lookArea", lookArea);
    v("handTargets", handTargets);
    v("hudReveals", hudReveals);
    v("revealFadeSeconds", revealFadeSeconds);
    v("revealPopSeconds", revealPopSeconds);
    v("treeGlowPrefab", treeGlowPrefab);
    v("treeOutlineColor", treeOutlineColor);
    v("skipStepKey", skipStepKey);
    // Run-time state, for scripted runs to read.
    v("index", index);
    v("running", running);
    v("advancing", advancing);
    v("lookAccumulated", lookAccumulated);
    v("walkAccumulated", walkAccumulated);
    v("felledCount", felledCount);
    v("burnedCount", burnedCount);
    v("huntedCount", huntedCount);
    v("meatCount", meatCount);
    v("fedCount", fedCount);
    v("placedCount", placedCount);
    v("boughtCount", boughtCount);
    v("shopOpenCount", shopOpenCount);
    v("guideGoal", guideGoal);
    v("pointerStep", pointerStep);
    v("markerTarget", markerTarget);
    v("tutorialTree", tutorialTree);
  }
  template <class O>
  void Operations(O& o) {
    o("ResetSaved", [this] { ResetSaved(); });
  }

  bool IsRunning() const { return running; }
  int StepIndex() const { return index; }
  const TutorialStep* CurrentStep() const;
  void ResetSaved();  // forgets the done flag (unflushed): the next run plays the tutorial again

  // The key of the flag that says the tutorial's free house has been taken.
  std::string FreeHouseTakenKey() const;

  engine::Signal<int> StepStarted;  // the index of the step just shown
  engine::Signal<> Completed;

  // ---- Editor references; any may be empty, and what needs it is then skipped.
  engine::AssetRef<TutorialConfig> config;
  engine::Ref<engine::Camera> aimCamera;
  engine::Ref<engine::Transform> player;
  engine::Ref<Recovered::TreeChopInteractor> treeChop;
  engine::Ref<Recovered::WoodCarryController> woodCarry;
  engine::Ref<Recovered::ChickenHuntInteractor> hunt;
  engine::Ref<Recovered::PupInspectInteractor> pupInteractor;
  engine::Ref<Recovered::HouseManager> houses;
  engine::Ref<Recovered::HouseUIController> houseUi;
  engine::Ref<Recovered::FamilyRuntimeManager> family;
  engine::AssetRef<HouseData> freeHouse;  // the house type the shop gives away
  engine::Ref<TutorialBubble> bubble;
  engine::Ref<TutorialHand> hand;
  engine::Ref<TutorialTargetMarker> marker;
  engine::Ref<Orvanta::Tutorial::TutorialWorldGuide> worldGuide;
  engine::Ref<Recovered::PraisePopup> praise;
  engine::Ref<engine::GameObject> finalePanel;
  engine::Ref<engine::ui::RectTransform> finaleCard;  // empty: the panel's own rectangle
  engine::Ref<engine::ui::Text> finaleTitle;
  engine::Ref<engine::ui::Text> finaleBody;
  engine::Ref<engine::ui::Button> finaleButton;
  engine::Ref<engine::ui::Text> finaleButtonLabel;
  engine::Ref<engine::GameObject> hintBox;
  engine::Ref<engine::ui::Text> hintText;
  engine::Ref<engine::ui::RectTransform> coinPlate;
  engine::Ref<engine::ui::RectTransform> joystick;
  engine::Ref<engine::ui::RectTransform> lookArea;
  std::vector<NamedTarget> handTargets;
  std::vector<HudReveal> hudReveals;
  // ---- Tuning
  float revealFadeSeconds = 0.25f;  // at least 0
  float revealPopSeconds = 0.35f;   // at least 0
  std::string treeGlowPrefab;       // a looping sparkle placed at the tutorial tree
  engine::Color treeOutlineColor{1, 0.84f, 0.25f, 1};
  engine::KeyCode skipStepKey = engine::KeyCode::F9;  // debug builds only; None switches it off

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // ---- Step machine
  void ShowStep(int i);
  void TrackMotion();
  bool SkipKeyPressed() const;
  bool IsComplete(const TutorialStep& step) const;
  bool MeatUsedUp() const;
  bool NoHungryPupLeft() const;
  void CompleteStep(const TutorialStep& step);
  void ScheduleStep(int next, float delay);
  void Finish();
  void OnHouseBought();
  void OnPupStep(Recovered::PupInteractionStep step);
  void SetPupGates(bool inspect, bool drop);
  float CameraYaw() const;
  engine::Vec3 SuccessPoint() const;
  static GuideGoal GoalFor(const TutorialStep& step);
  bool IsPointerStep(const TutorialStep& step) const;
  int WoodToCollect() const;
  static bool IsFreeHouseStep(const TutorialStep& step);
  static HandGesture HandFor(const TutorialStep& step);
  static std::string_view HandTargetsFor(const TutorialStep& step);

  // ---- Pointing (TutorialManagerPointing.cpp)
  TreeCuttable* FindTree() const;
  engine::Transform* FindChicken() const;
  engine::Transform* FindPup(bool hungryOnly) const;
  engine::Vec3 SearchOrigin() const;
  void GlowTree(TreeCuttable* tree);
  void ClearTree();
  void SetupMarker(const TutorialStep& step);
  void SetupGuide(const TutorialStep& step);
  void SetupHand(const TutorialStep& step);
  void GuideTo(engine::Transform* target);
  engine::Transform* ResolveGuideTarget(GuideGoal goal) const;
  void UpdateGuide();
  bool GuideTargetStillGood(const engine::Transform& current) const;
  void TapWithHand(engine::ui::RectTransform* target);
  void KeepHandAbove(const engine::ui::RectTransform& target);
  engine::ui::RectTransform* ResolveHandTarget(const TutorialStep& step) const;
  engine::ui::RectTransform* FindNamed(std::string_view name) const;
  void RefreshPointers(const TutorialStep& step);
  void RetargetMarker(engine::Transform* target);
  static PupRuntimeActor* AsPup(const engine::Transform* t);
  static ChickenRuntimeActor* AsChicken(const engine::Transform* t);

  // ---- HUD, finale and coin plate (TutorialManagerPresentation.cpp)
  void LockHud();
  void RevealHudUpTo(int s);
  void ReleaseHud();
  void ShowFinale();
  void HideFinale();
  void StartCoinPulse();
  void StopCoinPulse();
  void ShowHintBox();

  // Run-time state (not saved).
  int32_t index = -1;  // -1 while no step is shown
  bool running = false;
  bool advancing = false;  // the current step completed; the next one is pending
  float stepStarted = 0;   // real seconds
  bool buttonPressed = false;
  float lookAccumulated = 0;  // degrees
  float lastYaw = 0;
  float walkAccumulated = 0;  // metres
  engine::Vec3 lastPosition{0.0f};
  int32_t felledCount = 0, burnedCount = 0, huntedCount = 0, meatCount = 0, fedCount = 0,
          placedCount = 0, boughtCount = 0, shopOpenCount = 0;
  int32_t fedAtStepStart = 0;
  bool pupPicked = false, inspectOpened = false, pupSpun = false, inspectClosed = false,
       pupDropped = false, finaleDone = false;
  int inspectRevealIndex = kNever;
  int dropRevealIndex = kNever;
  bool hudLocked = false;
  std::vector<int> revealAt;                  // per HUD entry: the revealing step, or kNever
  std::vector<bool> revealed;                 // per HUD entry
  std::vector<UI::HudOwner> revealOwners;     // per HUD entry: the token its items hide under
  bool freeOfferMade = false;
  int pendingStep = -1;         // the step due at pendingAt, -1 when none
  double pendingAt = 0;         // real seconds
  bool pointerStep = false;     // the world guide's pointer stands in for the marker
  GuideGoal guideGoal = GuideGoal::None;
  float nextGuideCheck = 0;     // real seconds
  engine::Ref<engine::Transform> markerTarget;
  engine::Ref<TreeCuttable> tutorialTree;
  engine::Ref<engine::Outline> treeOutline;
  engine::Ref<engine::GameObject> treeGlow;
  engine::Ref<engine::ui::Canvas> handCanvas;
  engine::Ref<ChickenRuntimeActor> lastHunted;
  engine::tween::Tween coinPulse;
  engine::tween::Sequence finaleTween;
  std::vector<engine::Connection> links;  // signal subscriptions while enabled
  engine::Connection finaleClick;
};

}  // namespace Quillmere::Tutorial

ENGINE_ENUM_NAMES(Quillmere::Tutorial::TutorialManager::GuideGoal, {"None", 0}, {"WoodFlow", 1},
                  {"TreeHit", 2}, {"Campfire", 3}, {"Chicken", 4}, {"Meat", 5}, {"HungryPup", 6},
                  {"Pup", 7});
