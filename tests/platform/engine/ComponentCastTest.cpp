// Lookups by a final component type compare types instead of casting: they must still find
// exactly what a cast finds, with the pointer on the whole component.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/World.h"

namespace {

struct Listener {
  virtual ~Listener() = default;
  int heard = 0;
};

// Component as the second base: the component pointer lies inside the object, not at its start.
class Hearing final : public Listener, public engine::Component {};
class Open : public engine::Component {};
class Closed final : public Open {};

TEST(ComponentCast, FinalTypesAreFoundExactlyAndWhole) {
  engine::World world;
  engine::GameObject& go = world.CreateObject("Holder");
  Open& open = go.AddComponent<Open>();
  Closed& closed = go.AddComponent<Closed>();
  Hearing& hearing = go.AddComponent<Hearing>();

  EXPECT_EQ(go.GetComponent<Hearing>(), &hearing);
  EXPECT_EQ(go.GetComponent<Closed>(), &closed);
  EXPECT_EQ(go.GetComponent<const Closed>(), &closed);
  EXPECT_EQ(go.GetComponent<Open>(), &open);          // a base: cast as before
  EXPECT_EQ(go.GetComponent<Listener>(), &hearing);   // not a component type at all
  EXPECT_EQ(world.FindObjectsByType<Closed>(), std::vector<Closed*>{&closed});
  EXPECT_EQ(world.FindObjectsByType<Open>(), (std::vector<Open*>{&open, &closed}));
  EXPECT_EQ(world.FindObjectsByType<Hearing>(), std::vector<Hearing*>{&hearing});
  EXPECT_EQ(engine::ComponentCast<Hearing>(&open), nullptr);
  EXPECT_EQ(engine::ComponentCast<Hearing>(nullptr), nullptr);

  hearing.heard = 3;  // the pointer found is the whole object
  EXPECT_EQ(go.GetComponent<Hearing>()->heard, 3);
}

}  // namespace
