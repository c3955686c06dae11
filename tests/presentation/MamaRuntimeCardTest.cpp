// The one-line card: shown for at least 0.1 s of scaled time, kept up while the game is paused,
// and a card that is the component's own object stays shown; without a text it makes one.

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/MamaRuntimeCard.h"

namespace {

using Quillmere::Recovered::MamaRuntimeCard;

TEST(MamaRuntimeCard, ShowsForAtLeastATenthOfScaledTimeAndStaysUpWhilePaused) {
  engine::World world;
  engine::GameObject& owner = world.CreateObject("CardOwner", false);
  engine::GameObject& card = world.CreateObject("Card");
  card.GetTransform().SetParent(&owner.GetTransform(), false);
  auto& component = owner.AddComponent<MamaRuntimeCard>();
  component.card = &card;
  owner.SetActive(true);
  world.StepWith(0.02f, 0.02f);
  ASSERT_FALSE(card.ActiveSelf()) << "hidden at the first frame";
  engine::Transform* line = card.GetTransform().FindChild("Recovered Mama Card Text");
  ASSERT_NE(line, nullptr) << "a card without a text gets one";
  engine::GameObject* made = &line->GetGameObject();
  const auto* rect = made->GetComponent<engine::ui::RectTransform>();
  EXPECT_EQ(rect->anchorMin, engine::Vec2(0.1f, 0.1f));
  EXPECT_EQ(rect->anchorMax, engine::Vec2(0.9f, 0.9f));
  EXPECT_FLOAT_EQ(made->GetComponent<engine::ui::Text>()->fontSize, 28);

  component.Show("Mama is watching", 0);
  EXPECT_TRUE(card.ActiveSelf());
  EXPECT_EQ(made->GetComponent<engine::ui::Text>()->text, "Mama is watching");
  for (int i = 0; i < 20; ++i) world.StepWith(0, 0.05f);  // paused: the card waits
  EXPECT_TRUE(card.ActiveSelf());
  world.StepWith(0.06f, 0.06f);
  EXPECT_TRUE(card.ActiveSelf());
  world.StepWith(0.05f, 0.05f);
  EXPECT_FALSE(card.ActiveSelf()) << "0 s counts as 0.1 s";

  // The component's own object as the card is never hidden.
  engine::GameObject& self = world.CreateObject("SelfCard", false);
  auto& own = self.AddComponent<MamaRuntimeCard>();
  self.SetActive(true);
  world.StepWith(0.02f, 0.02f);
  own.Show("Hello", 0.2f);
  for (int i = 0; i < 10; ++i) world.StepWith(0.05f, 0.05f);
  EXPECT_TRUE(self.ActiveSelf());
  EXPECT_LE(own.Remaining(), 0);
}

}  // namespace
