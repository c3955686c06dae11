// The houses in the window: the shop is drawn over the view, the ghost house is drawn tinted
// green on a valid spot and red by the campfire, and the built Hut is drawn where it was placed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/HouseManager.h"
#include "economy/HouseUIController.h"
#include "platform/render/RgbaImage.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/window/WindowTestRig.h"

namespace windowtest {
namespace {

using Quillmere::Recovered::HouseInstance;
using Quillmere::Recovered::HouseManager;
using Quillmere::Recovered::HouseUIController;
using render::Rgba;
using render::RgbaImage;

Vec3 Average(const RgbaImage& image, Vec2 at, int half = 3) {
  Vec3 sum(0.0f);
  int n = 0;
  for (int dx = -half; dx <= half; ++dx)
    for (int dy = -half; dy <= half; ++dy, ++n) {
      const Rgba c = image.At(int(at.x) + dx, int(at.y) + dy);
      sum += Vec3(c.r, c.g, c.b);
    }
  return sum / float(n);
}

class HousesInTheWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.Ready());
    ASSERT_TRUE(rig.LoadGameAsReturningPlayer()) << rig.world.LastSceneError();
    rig.Frames(10);
    manager = rig.world.FindFirstObjectByType<HouseManager>();
    ui = rig.world.FindFirstObjectByType<HouseUIController>();
    player = rig.world.FindObjectByPath("/Player");
    ASSERT_TRUE(manager && ui && player);
  }
  Vec2 Screen(const Vec3& world) {
    const Vec3 p = Camera::Main(rig.world)->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // What the ghost adds to the frame (the frame with it less the frame without it) at a point of
  // its near wall that no HUD text covers.
  Vec3 GhostTint(HouseInstance& house) {
    const Vec2 at = Screen(house.GetTransform().Position() + Vec3(1.2f, 2.0f, -1.5f));
    const Vec3 shown = Average(rig.Draw(), at);
    house.ghostVisual->SetActive(false);
    const Vec3 hidden = Average(rig.Draw(), at);
    house.ghostVisual->SetActive(true);
    return shown - hidden;
  }
  // The player at `at` facing +z, and time for the ghost to follow.
  void StandAt(const Vec3& at) {
    player->GetTransform().SetPosition(at);
    player->GetTransform().SetRotation(Quat(1, 0, 0, 0));
    rig.Frames(60);
  }

  WindowRig rig;
  HouseManager* manager = nullptr;
  HouseUIController* ui = nullptr;
  GameObject* player = nullptr;
};

TEST_F(HousesInTheWindow, TheShopTheTintedGhostAndTheBuiltHutAreDrawn) {
  const RgbaImage before = rig.Draw();
  ui->OpenShop();
  rig.Frames(20);
  ASSERT_TRUE(ui->IsShopOpen());
  const Vec2 middle(float(before.width) / 2, float(before.height) / 2);
  EXPECT_GT(glm::distance(Average(rig.Draw(), middle, 6), Average(before, middle, 6)), 30.0f)
      << "the shop covers the view";
  ui->CloseShop();

  std::string message;
  ASSERT_TRUE(manager->TryBuy(manager->config->Find("Hut"), message, true));
  HouseInstance* hut = manager->Ghost();
  StandAt(Vec3(0, 0, -8));
  ASSERT_TRUE(manager->PlacementValid()) << manager->InvalidReason();
  const Vec3 green = GhostTint(*hut);
  EXPECT_GT(green.y, green.x + 20) << "a valid spot tints the ghost green";

  StandAt(Vec3(0, 0, -1));
  ASSERT_EQ(manager->InvalidReason(), "Too close to the campfire");
  const Vec3 red = GhostTint(*hut);
  EXPECT_GT(red.x, red.y + 20) << "an invalid spot tints it red";

  StandAt(Vec3(0, 0, -8));
  ASSERT_TRUE(manager->ConfirmPlacement());
  StandAt(Vec3(1, 0, -12));
  const Vec3 wall = hut->GetTransform().Position() + Vec3(0, 1.3f, 0);
  const RgbaImage built = rig.Draw();
  std::vector<MeshVisual*> visuals;
  hut->builtVisual->GetComponentsInChildren(visuals);
  for (MeshVisual* v : visuals) v->SetEnabled(false);
  const RgbaImage hidden = rig.Draw();
  EXPECT_GT(glm::distance(Average(built, Screen(wall)), Average(hidden, Screen(wall))), 30.0f)
      << "the built Hut is drawn where it stands";
}

}  // namespace
}  // namespace windowtest
