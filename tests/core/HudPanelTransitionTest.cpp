// Showing and hiding HUD panels through their animator or by activation, with the bank's
// panel-open and panel-close sounds, and the cases that must do nothing at all.

#include <gtest/gtest.h>

#include "core/HudPanelTransition.h"
#include "core/UIPanelAnimator.h"
#include "tests/core/HudTestScene.h"
#include "tests/core/HudTestSounds.h"

namespace hudtest {
namespace {

using Quillmere::UI::HudPanelTransition;
using Strings = std::vector<std::string>;

// HudScene is the base, so the world is built before the sounds that keep a reference to it, and
// outlives them.
struct TransitionScene : HudScene {
  TransitionScene() : sounds(world) {}
  // A hidden panel with a canvas group and an animator.
  GameObject& AnimatedPanel(GameObject* parent = nullptr) {
    // Created inactive, so the panel starts hidden and a first SetVisible(true) has a change to
    // make.
    GameObject& go = world.CreateObject("PausePanel", false);
    go.GetTransform().SetParent(&(parent ? *parent : *canvasObject).GetTransform(), false);
    go.AddComponent<RectTransform>();
    go.AddComponent<CanvasGroup>();
    go.AddComponent<UIPanelAnimator>();
    return go;
  }
  // Runs one frame so that sounds just started reach the record, then returns the whole record.
  // Nothing clears it between calls, so a later result still contains the earlier sounds.
  Strings Heard() {
    Step(kDt, 0);
    return sounds.Played();
  }
  HudSounds sounds;
};

TEST(HudPanelTransition, APlainPanelIsSwitchedWithItsSoundOnlyWhenItsFlagChanges) {
  TransitionScene s;
  GameObject& view = s.Object("Toast");
  HudPanelTransition::SetVisible(nullptr, true);
  HudPanelTransition::SetVisible(&view, true);  // already on
  EXPECT_EQ(s.Heard(), Strings{});
  EXPECT_FALSE(HudPanelTransition::HasAnimator(&view));
  EXPECT_FALSE(HudPanelTransition::HasAnimator(nullptr));

  HudPanelTransition::SetVisible(&view, false);
  EXPECT_FALSE(view.ActiveSelf());
  HudPanelTransition::SetVisible(&view, true);
  EXPECT_TRUE(view.ActiveSelf());
  EXPECT_EQ(s.Heard(), (Strings{"uiPanelClose", "uiPanelOpen"}));
}

TEST(HudPanelTransition, AShownPanelIsLeftAloneWhileOneStillFadingInPlaysItsIntroAgain) {
  TransitionScene s;
  GameObject& view = s.AnimatedPanel();
  ASSERT_TRUE(HudPanelTransition::HasAnimator(&view));
  const auto* group = view.GetComponent<CanvasGroup>();

  HudPanelTransition::SetVisible(&view, true);
  // Twenty frames at time scale 0: the alpha can only rise if the intro runs on real time.
  s.StepFor(0.2f, 0);
  const float fadingIn = group->alpha;
  ASSERT_GT(fadingIn, 0);
  HudPanelTransition::SetVisible(&view, true);  // not shown yet: from the start again
  EXPECT_EQ(group->alpha, 0);
  // The intro has restarted, so it gets a full 0.4 s again. The group turning interactable is the
  // sign that it has finished.
  s.StepFor(0.4f, 0);
  ASSERT_TRUE(group->interactable);
  EXPECT_EQ(s.sounds.Played(), (Strings{"uiPanelOpen", "uiPanelOpen"}));

  HudPanelTransition::SetVisible(&view, true);
  EXPECT_FALSE(view.GetComponent<UIPanelAnimator>()->IsPlaying()) << "nothing restarted";
  EXPECT_EQ(s.Heard(), (Strings{"uiPanelOpen", "uiPanelOpen"})) << "and nothing sounded";
}

TEST(HudPanelTransition, HidingPlaysTheOutroOnlyWhereItCanBeSeen) {
  struct Case {
    const char* name;
    bool parentActive;
    bool shown;
    Strings heard;
  };
  const Case cases[] = {
      {"visible: outro with the close sound", true, true, {"uiPanelClose"}},
      {"parent inactive: switched off quietly", false, true, {}},
      {"already off: nothing", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransitionScene s;
    GameObject& parent = s.Object("Menus");
    GameObject& view = s.AnimatedPanel(&parent);
    // The intro is started on the animator directly, not through SetVisible, so no open sound
    // enters the record and the list holds only what the hide causes.
    if (c.shown) {
      view.GetComponent<UIPanelAnimator>()->PlayIntro();
      s.StepFor(0.4f, 0);
    }
    // Switched only after the intro has run. The panel's own active flag stays set under an
    // inactive parent, so the hide still has something to switch off.
    parent.SetActive(c.parentActive);

    HudPanelTransition::SetVisible(&view, false);
    EXPECT_EQ(s.Heard(), c.heard);
    // Heard() has already run one frame of the outro, so the panel is still on in the first case
    // only. The 0.3 s below let that outro end and switch the panel off.
    EXPECT_EQ(view.ActiveSelf(), c.shown && c.parentActive) << "the outro runs first";
    s.StepFor(0.3f, 0);
    EXPECT_FALSE(view.ActiveSelf());
  }
}

TEST(HudPanelTransition, WithoutASoundBankPanelsStillOpenAndClose) {
  TransitionScene s;
  // Undoes the SetActive made by the HudSounds constructor. The bank object itself stays owned by
  // the scene's sounds.
  Quillmere::SfxLibrary::SetActive(nullptr);
  GameObject& view = s.AnimatedPanel();
  HudPanelTransition::SetVisible(&view, true);
  s.StepFor(0.4f, 0);
  EXPECT_TRUE(view.GetComponent<CanvasGroup>()->interactable);
  HudPanelTransition::SetVisible(&view, false);
  s.StepFor(0.3f, 0);
  EXPECT_FALSE(view.ActiveSelf());
  EXPECT_EQ(s.sounds.Played(), Strings{});
}

}  // namespace
}  // namespace hudtest
