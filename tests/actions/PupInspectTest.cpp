// The pup inspect view in the chickens' small world: opening and closing (the player's control,
// the HUD, the panel, the steps), the spin with its coast, its Spun step and its settle, the
// pet with its cooldown and grown box, the zoom range, and renaming through the pop-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/math/MathUtil.h"
#include "tests/actions/PupHandlingTestScene.h"

namespace {

using namespace puptest;
using engine::KeyCode;
using Step = PupInteractionStep;

struct Steps {
  explicit Steps(PupInspectInteractor& pups)
      : connection(pups.StepCompleted.Connect([this](Step s) { list.push_back(s); })) {}
  int Count(Step s) const { return int(std::count(list.begin(), list.end(), s)); }
  std::vector<Step> list;
  engine::Connection connection;
};

TEST(PupInspectTest, OpeningStopsThePlayerAndHidesTheHudClosingGivesBothBack) {
  for (bool controlBefore : {true, false}) {
    SCOPED_TRACE(controlBefore);
    PupHandlingTestScene t;
    EXPECT_EQ(t.hint->text, PupInspectInteractor::kDefaultHint);
    EXPECT_FALSE(t.panel->ActiveSelf());
    t.controller->SetCanControl(controlBefore);
    t.PickUp();
    Steps steps(*t.pups);
    t.Press(KeyCode::I);
    ASSERT_TRUE(t.pups->IsInspecting());
    EXPECT_EQ(t.pup->State(), PupState::Inspected);
    EXPECT_EQ(t.pup->GetTransform().Parent(), t.inspect);
    EXPECT_FALSE(t.controller->CanControl());
    EXPECT_TRUE(Quillmere::UI::HudVisibility::IsHidden(t.joystick));
    EXPECT_TRUE(t.panel->ActiveSelf());
    EXPECT_FALSE(t.Shown(t.inspectButton));
    EXPECT_FALSE(t.Shown(t.dropButton));
    EXPECT_EQ(t.nameText->text, t.pup->Name());
    EXPECT_EQ(t.fedText->text, "Fed: not yet");
    t.s.Run(0.5f);
    EXPECT_NEAR(t.pup->GetTransform().LocalScale().x, 0.8f * t.pup->BaseScale().x, 1e-4f);
    t.closeButton->onClick.Raise();
    EXPECT_FALSE(t.pups->IsInspecting());
    EXPECT_EQ(t.pup->State(), PupState::Held);
    EXPECT_EQ(t.pup->GetTransform().Parent(), t.hold);
    EXPECT_EQ(t.controller->CanControl(), controlBefore);
    EXPECT_FALSE(Quillmere::UI::HudVisibility::IsHidden(t.joystick));
    t.s.Run(0.5f);
    EXPECT_FALSE(t.panel->ActiveSelf());  // after its fade
    EXPECT_TRUE(t.Shown(t.dropButton));
    EXPECT_EQ(steps.list, (std::vector<Step>{Step::InspectOpened, Step::InspectClosed}));
  }
}

TEST(PupInspectTest, DroppingWhileInspectingClosesTheViewFirst) {
  PupHandlingTestScene t;
  t.Inspect();
  Steps steps(*t.pups);
  t.pups->DropPup();
  EXPECT_EQ(steps.list, (std::vector<Step>{Step::InspectClosed, Step::Dropped}));
  EXPECT_FALSE(t.pups->IsInspecting());
  EXPECT_TRUE(t.controller->CanControl());
  EXPECT_EQ(t.pup->State(), PupState::Recover);
}

TEST(PupInspectTest, ADragHeldStillTurns140DegreesAndASwipeThatCoastsTo300IsASpin) {
  PupHandlingTestScene t;
  t.Inspect();
  Steps steps(*t.pups);
  // 400 pixels in 20 frames, then the finger rests before lifting: no coast.
  t.pups->BeginSpinDrag();
  for (int i = 0; i < 20; ++i) {
    t.pups->RotateInspected(20);
    t.s.Frame();
  }
  t.s.Run(0.1f);
  t.pups->EndSpinDrag();
  EXPECT_NEAR(t.pups->InspectYaw(), -140, 1e-3f);
  EXPECT_EQ(t.pups->SpinVelocity(), 0);
  EXPECT_EQ(steps.Count(Step::Spun), 0);
  // The late step turns the pup by the yaw about its vertical.
  const engine::Quat expected = engine::math::AngleAxis(-140, engine::Vec3Up);
  EXPECT_NEAR(std::abs(glm::dot(t.pup->GetTransform().LocalRotation(), expected)), 1, 1e-4f);

  // A quick swipe of 600 px (210 degrees) whose coast carries the gesture past 300.
  for (int swipe = 0; swipe < 2; ++swipe) {
    t.pups->BeginSpinDrag();
    for (int i = 0; i < 5; ++i) {
      t.pups->RotateInspected(120);
      t.s.Frame();
    }
    t.pups->EndSpinDrag();
    EXPECT_EQ(steps.Count(Step::Spun), swipe);  // not yet: 210 degrees so far
    ASSERT_NE(t.pups->SpinVelocity(), 0);
    t.s.Run(1.5f);
    EXPECT_EQ(t.pups->SpinVelocity(), 0);
    EXPECT_EQ(steps.Count(Step::Spun), swipe + 1);  // once per gesture, during the coast
  }
}

TEST(PupInspectTest, AfterASpinThePupSettlesToTheNearestFullTurn) {
  struct Case {
    float yaw;
    float settleSpeed;
    float expected;
  };
  for (const Case c : {Case{180, 5, 0}, Case{540, 5, 0}, Case{100, 5, 0}, Case{200, 5, 0},
                       Case{-190, 5, 0}, Case{120, 0, 120}}) {
    SCOPED_TRACE(c.yaw);
    PupHandlingTestScene t;
    Quillmere::PupConfig& record = engine::Assets::Create<Quillmere::PupConfig>("test/SettlePup");
    record.settleSpeed = c.settleSpeed;
    t.pup->SetConfig(&record);
    t.Inspect();
    ASSERT_TRUE(t.Write(*t.pups, "inspectYaw", std::to_string(c.yaw)));
    ASSERT_TRUE(t.Write(*t.pups, "spinIdle", "0"));
    t.s.Run(0.55f);  // inside the settle delay nothing moves
    EXPECT_FLOAT_EQ(t.pups->InspectYaw(), c.yaw);
    if (c.yaw == 540) {
      t.s.Run(0.3f);
      EXPECT_GT(t.pups->InspectYaw(), 540);  // heading for 720, the even turn
    }
    t.s.Run(4);
    EXPECT_FLOAT_EQ(t.pups->InspectYaw(), c.expected);
    t.pup->SetConfig(nullptr);
    engine::Assets::Unload("test/SettlePup");
  }
}

TEST(PupInspectTest, PetsCountOncePerCooldownAndHitAGrownBox) {
  PupHandlingTestScene t;
  t.Inspect();
  // Level view along +z, so the pup's box lines up with the screen.
  t.s.player->GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
  t.s.camera->GetTransform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  t.s.Run(0.5f);
  Steps steps(*t.pups);
  const float happy = t.pup->Happiness01();
  const engine::Transform& body = *t.pup->PoseRoot()->FindChild("Body");
  const Vec3 centre = body.TransformPoint(Vec3(0, 0.15f, 0));
  const float half = 0.15f * body.LossyScale().x;
  const float nearFace = 0.2f * body.LossyScale().z * 1.15f;  // the grown box's near face
  const auto screenAt = [&](float sideways) {
    const Vec3 p = t.s.camera->WorldToScreenPoint(centre + Vec3(sideways * half, 0, -nearFace));
    return engine::Vec2(p.x, p.y);
  };
  EXPECT_FALSE(t.pups->TryPet(screenAt(1.22f)));  // outside the grown box: no cooldown taken
  EXPECT_TRUE(t.pups->TryPet(screenAt(1.1f)));    // beside the pup, inside the grown box
  EXPECT_GT(t.pup->Happiness01(), happy);
  EXPECT_FALSE(t.pups->TryPet(screenAt(0)));  // within the cooldown
  t.s.Run(0.3f);
  EXPECT_FALSE(t.pups->TryPet(screenAt(0)));
  t.s.Run(0.07f);
  EXPECT_TRUE(t.pups->TryPet(screenAt(0)));
  EXPECT_EQ(steps.Count(Step::Petted), 2);
}

TEST(PupInspectTest, TheZoomStaysInsideItsRange) {
  struct Case {
    bool withFamily;
    engine::FloatRange record;
    float low, high;
  };
  for (const Case c : {Case{false, {0, 0}, 0.35f, 0.8f}, Case{true, {0, 0}, 0.15f, 0.2f},
                       Case{true, {1.6f, 0.6f}, 0.6f, 1.6f}}) {
    SCOPED_TRACE(c.high);
    PupHandlingTestScene t;
    if (c.withFamily) t.pups->family = t.s.fam.family;
    t.s.fam.familyConfig->inspectZoom = c.record;
    t.Inspect();
    t.pups->Zoom(5);
    EXPECT_FLOAT_EQ(t.inspect->LocalPosition().z, c.high);
    t.pups->Zoom(-5);
    EXPECT_FLOAT_EQ(t.inspect->LocalPosition().z, c.low);
    EXPECT_FLOAT_EQ(t.inspect->LocalPosition().y, 0);
    t.Press(KeyCode::Escape);  // closing puts the socket back at rest
    EXPECT_FALSE(t.pups->IsInspecting());
    EXPECT_FLOAT_EQ(t.inspect->LocalPosition().z, 0.6f);
  }
}

TEST(PupInspectTest, NamesAreTrimmedCutOnCharacterBoundariesAndShownAsPlainText) {
  struct Case {
    std::string typed;
    std::string stored;  // empty: no rename
  };
  const std::vector<Case> cases = {
      {"  Biscuit  ", "Biscuit"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN"},
      {"Zo\xC3\xAB und J\xC3\xBCrgens", "Zo\xC3\xAB und J\xC3\xBCrgen"},
      // 13 letters and an emoji of two UTF-16 units: the emoji does not fit and is left out whole.
      {"ABCDEFGHIJKLM\xF0\x9F\x90\xB6", "ABCDEFGHIJKLM"},
      {"<color=red>Rex</color>", "<color=red>Rex"},
      {"Bad\xFF"
       "byte",
       "Badbyte"},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(PupInspectInteractor::CleanName(c.typed, 14), c.stored);
  }

  PupHandlingTestScene t;
  t.Inspect();
  Steps steps(*t.pups);
  const std::string before = t.pup->Name();
  t.renameButton->onClick.Raise();
  ASSERT_TRUE(t.pups->IsRenaming());
  EXPECT_EQ(t.field->GetText(), before);
  EXPECT_TRUE(t.field->IsFocused());
  // Leaving the field or cancelling never commits what was typed.
  t.field->SetText("Cancelled");
  t.field->DeactivateInputField();
  t.cancelButton->onClick.Raise();
  EXPECT_FALSE(t.pups->IsRenaming());
  EXPECT_EQ(t.pup->Name(), before);
  // The same name raises nothing.
  t.pups->OpenRename();
  t.okButton->onClick.Raise();
  EXPECT_TRUE(steps.list.empty());
  // Enter in the field renames.
  t.pups->OpenRename();
  t.field->SetText("  <b>Rex</b> ");
  t.field->Submit();
  EXPECT_FALSE(t.pups->IsRenaming());
  EXPECT_EQ(t.pup->Name(), "<b>Rex</b>");
  EXPECT_EQ(t.nameText->text, "<b>Rex</b>");
  EXPECT_FALSE(t.nameText->richText);
  EXPECT_EQ(steps.list, std::vector<Step>{Step::Renamed});

  // Escape closes the pop-up first, then the view.
  t.pups->OpenRename();
  t.Press(KeyCode::Escape);
  EXPECT_FALSE(t.pups->IsRenaming());
  EXPECT_TRUE(t.pups->IsInspecting());
  t.Press(KeyCode::Escape);
  EXPECT_FALSE(t.pups->IsInspecting());
  t.pups->DropPup();
  EXPECT_EQ(t.tag->text, "Pup: <b>Rex</b>");
  EXPECT_FALSE(t.tag->richText);
}

TEST(PupInspectTest, ThePanelPopUpAndSpinMoveWhilePausedTheSocketMoveWaits) {
  PupHandlingTestScene t;
  t.PickUp();
  engine::Time::SetScale(0);
  t.pups->BeginInspect();
  const Vec3 start = t.pup->GetTransform().LocalPosition();
  t.pups->BeginSpinDrag();
  t.pups->RotateInspected(100);
  t.s.fam.world.StepWith(0, kDt);
  t.pups->EndSpinDrag();
  for (int i = 0; i < 20; ++i) t.s.fam.world.StepWith(0, kDt);
  EXPECT_EQ(t.pup->GetTransform().LocalPosition(), start);  // scaled time stands still
  EXPECT_LT(t.pups->InspectYaw(), -35);                     // the coast ran on real time
  const auto* group = t.panel->GetComponent<engine::ui::CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 1);  // the panel faded in
  engine::Time::SetScale(1);
}

}  // namespace
