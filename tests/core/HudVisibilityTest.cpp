// Hiding HUD objects for several owners: the state of the first hide comes back, fades run on
// real time and can be cut off, joysticks and look pads keep their look.

#include <gtest/gtest.h>

#include "core/HudVisibility.h"
#include "platform/fps/ActionButton.h"
#include "platform/fps/LookPad.h"
#include "platform/fps/OnScreenJoystick.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/core/HudTestScene.h"

namespace hudtest {
namespace {

using Quillmere::UI::HudOwner;
using Quillmere::UI::HudVisibility;

// The three CanvasGroup fields that a hide may change, gathered so that one expectation covers
// them all. The defaulted comparison is exact, alpha included, so use it only where a value should
// come back unrounded.
struct GroupState {
  float alpha;
  bool blocks;
  bool interactable;
  bool operator==(const GroupState&) const = default;
};

// Needs a CanvasGroup on the item, since the pointer is used unchecked. Either the test adds one
// or a Hide has done so before.
GroupState StateOf(const GameObject& item) {
  const auto* g = item.GetComponent<CanvasGroup>();
  return {g->alpha, g->blocksRaycasts, g->interactable};
}

// Lets gtest print readable values when two states differ. It sits in the same namespace as
// GroupState so that argument lookup finds it.
std::ostream& operator<<(std::ostream& os, const GroupState& s) {
  return os << "{alpha " << s.alpha << ", blocks " << s.blocks << ", interactable "
            << s.interactable << "}";
}

TEST(HudVisibility, AnObjectHiddenByTwoOwnersComesBackOnlyAfterBothWithItsFirstState) {
  HudScene s;
  GameObject& item = s.Object("BurnButton");
  auto& group = item.AddComponent<CanvasGroup>();
  group.alpha = 0.8f;
  group.blocksRaycasts = false;
  auto& button = item.AddComponent<ActionButton>();
  GameObject& spare = s.Object("SprintButton");  // shows how a disabled button comes back
  auto& spareButton = spare.AddComponent<ActionButton>();
  spareButton.SetEnabled(false);
  const HudOwner tutorial = HudOwner::Unique(), pauseMenu = HudOwner::Unique();

  HudVisibility::Hide(tutorial, {&item, &spare}, 0);
  EXPECT_EQ(StateOf(item), (GroupState{0, false, false}));
  EXPECT_FALSE(button.Enabled());
  // If this second hide saved what it sees, the last Show would bring back alpha 0 and a disabled
  // button instead of 0.8 and an enabled one.
  HudVisibility::Hide(pauseMenu, {&item}, 0);  // sees the hidden look; must not save it

  HudVisibility::Show(tutorial, 0);
  EXPECT_TRUE(HudVisibility::IsHidden(&item)) << "the pause menu still hides it";
  EXPECT_FALSE(HudVisibility::IsHidden(&spare));
  EXPECT_EQ(StateOf(item), (GroupState{0, false, false}));
  EXPECT_FALSE(button.Enabled());
  EXPECT_FALSE(spareButton.Enabled()) << "back to the state it had: disabled";
  // The spare had no CanvasGroup before the hide, so it comes back with the values of a fresh one.
  EXPECT_EQ(StateOf(spare), (GroupState{1, true, true}));

  HudVisibility::Show(pauseMenu, 0);
  EXPECT_FALSE(HudVisibility::IsHidden(&item));
  EXPECT_EQ(StateOf(item), (GroupState{0.8f, false, true}));
  EXPECT_TRUE(button.Enabled());
  EXPECT_EQ(HudVisibility::HiddenCount(), 0u);
}

TEST(HudVisibility, AGoneOwnersTokenIsNeverAnotherOwnersEvenAtTheSameAddress) {
  HudScene s;
  GameObject& item = s.Object("BurnButton");
  auto first = std::make_unique<engine::Object>();
  const void* firstAddress = first.get();
  // The owner object dies below without a Show, so its hide stays in force with no object left
  // behind it.
  HudVisibility::Hide(HudOwner(*first), {&item}, 0);
  first.reset();
  auto second = std::make_unique<engine::Object>();  // the allocator likely hands back the
  HudVisibility::Show(HudOwner(*second), 0);         // same address: it must not matter
  // The message records whether the address was reused in this run. The expectation holds either
  // way, so the test doesn't depend on the allocator.
  EXPECT_TRUE(HudVisibility::IsHidden(&item)) << "same address: " << (second.get() == firstAddress);
  EXPECT_NE(HudOwner::Unique(), HudOwner::Unique());
}

TEST(HudVisibility, OwnersThatHideNothingOrShowTwiceAndMissingItemsChangeNothing) {
  HudScene s;
  GameObject& item = s.Object("CoinPlate");
  GameObject& gone = s.Object("Clock");
  const HudOwner owner = HudOwner::Unique(), other = HudOwner::Unique();

  HudVisibility::Show(other, 0);  // hides nothing
  // A default-constructed HudOwner is the null owner: nothing is listed, and the item doesn't even
  // gain a CanvasGroup.
  HudVisibility::Hide(HudOwner(), {&item}, 0);
  HudVisibility::Hide(owner, {nullptr}, 0);
  EXPECT_EQ(HudVisibility::HiddenCount(), 0u);
  EXPECT_EQ(item.GetComponent<CanvasGroup>(), nullptr) << "a null owner touches nothing";

  HudVisibility::Hide(owner, {&item, &gone}, 0);
  HudVisibility::Hide(owner, {&item}, 0);  // the same owner twice is one owner
  s.world.Destroy(gone);                   // gone at the end of the next frame
  // A destroyed object stops reading as hidden at once, even before the frame that removes it,
  // while its entry still counts in HiddenCount.
  EXPECT_FALSE(HudVisibility::IsHidden(&gone));
  EXPECT_FALSE(HudVisibility::IsHidden(nullptr));
  s.Step();
  EXPECT_EQ(HudVisibility::HiddenCount(), 2u) << "listed until its owner shows";
  HudVisibility::Show(other, 0);
  EXPECT_TRUE(HudVisibility::IsHidden(&item));

  // One Show is enough although this owner hid the item twice: hides by the same owner aren't
  // counted up.
  HudVisibility::Show(owner, 0);  // drops the destroyed object untouched
  EXPECT_FALSE(HudVisibility::IsHidden(&item));
  EXPECT_EQ(HudVisibility::HiddenCount(), 0u);
  HudVisibility::Show(owner, 0);
  EXPECT_EQ(StateOf(item), (GroupState{1, true, true}));
}

TEST(HudVisibility, FadesRunOnRealTimeAndAReHideMidFadeComesBackToTheRealAlpha) {
  HudScene s;
  GameObject& item = s.Object("Clock");
  item.AddComponent<CanvasGroup>().alpha = 0.9f;
  const HudOwner owner = HudOwner::Unique();

  HudVisibility::Hide(owner, {&item}, 0.2f);
  EXPECT_EQ(StateOf(item).alpha, 0.9f) << "the fade starts with the next frame";
  // Ten frames of 0.01 s with the game paused, half of the 0.2 s fade, so alpha must lie strictly
  // between both ends.
  s.StepFor(0.1f, /*timeScale=*/0);
  const float midway = StateOf(item).alpha;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 0.9f);
  // Eleven more frames make 0.21 s, one frame past the fade's length, so rounding in the summed
  // frame times can't leave it unfinished.
  s.StepFor(0.11f, 0);
  EXPECT_EQ(StateOf(item).alpha, 0);

  HudVisibility::Show(owner, 0.4f);
  s.StepFor(0.1f, 0);
  const float fadingIn = StateOf(item).alpha;
  EXPECT_GT(fadingIn, 0);
  EXPECT_LT(fadingIn, 0.9f);
  // While it fades back the item is no longer hidden but counts as restoring, and its real alpha
  // of 0.9 must still be remembered there.
  EXPECT_EQ(HudVisibility::RestoringCount(), 1u);

  // Hidden again a quarter of the way into the 0.4 s fade in. The alpha of this moment must not
  // replace the remembered 0.9.
  HudVisibility::Hide(owner, {&item}, 0);
  EXPECT_EQ(HudVisibility::RestoringCount(), 0u);
  EXPECT_EQ(StateOf(item).alpha, 0);
  // Longer than the whole 0.4 s fade in, so a fade that was still running would have lifted alpha
  // off 0.
  s.StepFor(0.5f, 0);
  EXPECT_EQ(StateOf(item).alpha, 0) << "the fade in was stopped";

  HudVisibility::Show(owner, 0.3f);
  s.StepFor(0.31f, 0);
  EXPECT_FLOAT_EQ(StateOf(item).alpha, 0.9f) << "not the " << fadingIn << " it had mid-fade";
  EXPECT_EQ(HudVisibility::RestoringCount(), 0u) << "a finished fade leaves the list";
}

TEST(HudVisibility, AHiddenFadeThatIsShownAgainStopsWhereItStandsAndFadesBack) {
  HudScene s;
  GameObject& item = s.Object("FamilyChip");
  const HudOwner owner = HudOwner::Unique();
  HudVisibility::Hide(owner, {&item}, 0.4f);
  // Leaves about 0.3 s of the 0.4 s fade out still to run when Show comes.
  s.StepFor(0.1f);
  HudVisibility::Show(owner, 0.2f);
  // Outlasts both the 0.2 s fade back and the rest of the fade out, so a fade out left running
  // would show as an alpha below 1.
  s.StepFor(0.5f);
  EXPECT_FLOAT_EQ(StateOf(item).alpha, 1) << "the fade out no longer pulls it down";
}

// No frame is stepped anywhere in this test, so each change of alpha has to happen inside the Hide
// or Show call itself. An inactive item takes that path even when a fade time is given.
TEST(HudVisibility, InactiveItemsAndFadesOfZeroChangeAlphaAtOnceBothWays) {
  struct Case {
    const char* name;
    bool active;
    float fade;
  };
  for (const Case c : {Case{"inactive, fading", false, 0.3f}, Case{"active, no fade", true, 0}}) {
    SCOPED_TRACE(c.name);
    HudScene s;
    GameObject& item = s.Object("Panel");
    item.SetActive(c.active);
    const HudOwner owner = HudOwner::Unique();
    HudVisibility::Hide(owner, {&item}, c.fade);
    EXPECT_EQ(StateOf(item).alpha, 0);
    HudVisibility::Show(owner, c.fade);
    EXPECT_EQ(StateOf(item).alpha, 1);
    EXPECT_EQ(HudVisibility::RestoringCount(), 0u);
  }
}

TEST(HudVisibility, AJoystickOnlyLosesInputAndAlwaysComesBackTakingIt) {
  HudScene s;
  GameObject& item = s.Object("Joystick");
  item.AddComponent<Image>();
  auto& joystick = item.AddComponent<OnScreenJoystick>();
  // Unlike an action button, which returns to the enabled state it had before the hide, a joystick
  // comes back enabled whatever it was.
  joystick.SetEnabled(false);  // off before the hide: back on after the show
  const HudOwner owner = HudOwner::Unique();

  HudVisibility::Hide(owner, {&item}, 0.25f);
  s.StepFor(0.3f);
  EXPECT_FALSE(joystick.Enabled());
  EXPECT_EQ(StateOf(item), (GroupState{1, true, true})) << "never faded nor made non-blocking";

  HudVisibility::Show(owner, 0.25f);
  // Checked without stepping a frame: input returns inside Show. The alpha was never lowered, so
  // the 0.25 s given starts no fade and nothing is listed as restoring.
  EXPECT_TRUE(joystick.Enabled());
  EXPECT_EQ(HudVisibility::RestoringCount(), 0u);
}

TEST(HudVisibility, ALookPadKeepsItsAlphaButStopsTakingInput) {
  HudScene s;
  GameObject& item = s.Object("LookPad");
  item.AddComponent<Image>();
  item.AddComponent<LookPad>();
  const HudOwner owner = HudOwner::Unique();

  HudVisibility::Hide(owner, {&item}, 0.25f);
  s.StepFor(0.3f);
  // Between the two other treatments: the group stops blocking and interacting as for a plain
  // item, but alpha stays at 1 after the full fade time.
  EXPECT_EQ(StateOf(item), (GroupState{1, false, false}));
  HudVisibility::Show(owner, 0.25f);
  s.StepFor(0.3f);
  EXPECT_EQ(StateOf(item), (GroupState{1, true, true}));
}

}  // namespace
}  // namespace hudtest
