// The fall and the piece release in the small wood world: the timeline from the felling hit to
// the released pieces, the fan the pieces land in, the speed they are handed to physics with,
// and the rules of a piece's landing effect.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/physics/Collision.h"
#include "tests/actions/WoodTestScene.h"

namespace {

using namespace woodtest;
namespace math = engine::math;

float Degrees(float radians) {
  return radians * 180.0f / float(M_PI);
}

// Signed tilt of the standing tree from the vertical, positive towards +z (away from the
// player, who stands on -z).
float Tilt(const engine::Transform& standing) {
  // Only the y-z plane counts, so a sideways lean along x would not show. Upright gives atan2(0,
  // 1) = 0, flat towards +z gives atan2(1, 0) = 90, and a lean towards the player comes out
  // negative.
  const Vec3 up = standing.Up();
  return Degrees(std::atan2(up.z, up.y));
}

TEST(TreeFallTest, TheFallLeansFallsReboundsAndReleasesThePiecesOnTime) {
  WoodTestScene s({.pieces = 3});
  float felledAt = -1;
  engine::Connection c =
      TreeCuttable::Felled().Connect([&](TreeCuttable&) { felledAt = engine::Time::Now(); });
  s.AimAtTree();
  s.Frame();
  // 100 damage equals the default health, so a single direct call fells the tree without a swing
  // or its delay. The player's position is passed because the tree must fall away from it, here
  // towards +z.
  s.tree->Chop(100, Vec3(0, 1.2f, 0), s.player->GetTransform().Position());
  // No frame has run since the chop, so this also checks that Felled is raised inside Chop itself.
  ASSERT_GE(felledAt, 0);
  EXPECT_TRUE(s.tree->IsFelled());
  EXPECT_FALSE(s.stump->ActiveSelf());

  struct Sample {
    float t, tilt;
    bool standing, stump, log, released;
  };
  std::vector<Sample> samples;
  // 2.6 s is about 156 frames, enough to reach the last expected event at 1.20 + 0.21 + 0.68 =
  // 2.09 s.
  for (int i = 0; i < int(2.6f / kDt); ++i) {
    s.Frame();
    samples.push_back({engine::Time::Now() - felledAt, Tilt(*s.standing),
                       s.standing->GetGameObject().ActiveSelf(), s.stump->ActiveSelf(),
                       s.fallenLog->ActiveSelf(), s.tree->PiecesReleased()});
  }
  // Picks the sample nearest in time, which within the recorded span is at most half a frame away
  // from t.
  auto at = [&](float t) {
    const Sample* best = &samples.front();
    for (const Sample& x : samples)
      if (std::abs(x.t - t) < std::abs(best->t - t)) best = &x;
    return *best;
  };
  // Returns -1 when the state never occurred. The expected times are positive and further from -1
  // than their tolerances, so a missing event fails the comparison.
  auto firstTime = [&](auto pred) {
    for (const Sample& x : samples)
      if (pred(x)) return x.t;
    return -1.0f;
  };
  const float frame = 1.5f * kDt;
  EXPECT_NEAR(firstTime([](const Sample& x) { return x.stump; }), 0.12f, frame);
  EXPECT_NEAR(at(0.28f).tilt, -4, 0.6f);  // leaning back towards the player
  EXPECT_NEAR(at(1.08f).tilt, 86, 3);     // down, away from the player
  EXPECT_NEAR(at(1.15f).tilt, 81, 3);     // and back up a little
  EXPECT_NEAR(firstTime([](const Sample& x) { return !x.standing; }), 1.20f, 2 * frame);
  EXPECT_NEAR(firstTime([](const Sample& x) { return x.log; }), 1.20f, 2 * frame);
  // Three pieces, 0.07 s apart, then 0.68 s of settling; each wait ends on a whole frame.
  EXPECT_NEAR(firstTime([](const Sample& x) { return x.released; }), 1.20f + 3 * 0.07f + 0.68f,
              6 * frame);
  // The log lies along the fall, away from the player.
  EXPECT_NEAR(s.fallenLog->GetTransform().Forward().z, 1, 1e-4f);
  // Released pieces must have left the tree's hierarchy, as moving or hiding the tree would
  // otherwise still affect them.
  for (WoodPickupPiece* piece : s.Pieces()) {
    EXPECT_EQ(piece->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(piece->CanPickup());
    EXPECT_TRUE(piece->IsOutlined());
  }
}

TEST(TreeFallTest, APlayerAtTheTrunkFellsItAlongItsForward) {
  WoodTestScene s({.pieces = 0});
  s.tree->GetTransform().SetRotation(math::Euler(0, 90, 0));  // forward is +x
  s.Frame();
  // The chopper stands 0.02 m from the trunk's axis, too close to give a direction. The offset
  // points to +x, so falling away from it would mean -x; ending up along +x proves that the tree's
  // own forward was used.
  s.tree->Chop(100, Vec3(0, 1.2f, 0), s.tree->GetTransform().Position() + Vec3(0.02f, 0, 0));
  // 1.3 s is just past the moment, at 1.20 s, when the log takes the place of the standing tree.
  s.Run(1.3f);
  EXPECT_FALSE(s.standing->GetGameObject().ActiveSelf());
  EXPECT_NEAR(s.fallenLog->GetTransform().Forward().x, 1, 1e-4f);
}

TEST(TreeFallTest, ATreeWithoutPiecesNeverReportsThemReleased) {
  WoodTestScene s({.pieces = 0});
  // Both the reference and the child object go, so the tree has no piece root left by either way.
  // The fall itself must still finish and show its log.
  s.tree->pieces = nullptr;
  engine::World::Current()->Destroy(s.tree->GetTransform().FindChild("Pieces")->GetGameObject());
  s.Frame();
  s.tree->Chop(100, Vec3(0, 1.2f, 0), s.player->GetTransform().Position());
  s.Run(4);
  EXPECT_TRUE(s.fallenLog->ActiveSelf());
  EXPECT_FALSE(s.tree->PiecesReleased());
}

TEST(TreeFallTest, ThePiecesFanOutAroundTheStumpLeavingTheLogAndTheFirstPieceRoom) {
  WoodTestScene s;
  s.Frame();
  ASSERT_NEAR(s.tree->ProgressClearance(), 0.65f, 1e-4f);  // trunk radius 0.3 + 0.35
  const Vec3 away(0, 0, 1);
  // Measures from the fall direction (+z) towards +x, in 0 to 360. atan2 gives -40 for a piece at
  // 320, hence the added turn. 0 is where the log lies and 180 points back at the player.
  auto angleOf = [](const Vec3& v) {
    float a = Degrees(std::atan2(v.x, v.z));
    return a < 0 ? a + 360 : a;
  };
  struct Case {
    int count;
    std::vector<float> angles, radii, arcs;
  };
  // The first piece goes straight towards the player at the clearance radius. The other angles fit
  // two arcs, 40 to 140 and 220 to 320, that keep 40 degrees free on both sides of the log and of
  // the first piece. With five pieces, four share these 200 degrees in steps of 66.667: 40,
  // 106.667, then 173.333 and 240, which skip the 80 degree gap and become 253.333 and 320.
  const std::vector<Case> cases = {
      {1, {180}, {0.65f}, {0.45f}},
      {2, {180, 40}, {0.65f, 1.0f}, {0.45f, 1.17f}},
      {5,
       {180, 40, 106.667f, 253.333f, 320},
       {0.65f, 1.0f, 1.22f, 0.78f, 1.0f},
       {0.45f, 1.17f, 1.29f, 1.05f, 1.17f}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < c.count; ++i) {
      const TreeCuttable::PieceLanding l = s.tree->GetPieceLanding(i, c.count, away);
      EXPECT_NEAR(angleOf(l.outward), c.angles[size_t(i)], 1e-3f) << c.count << " pieces, #" << i;
      EXPECT_NEAR(l.radius, c.radii[size_t(i)], 1e-5f) << c.count << " pieces, #" << i;
      EXPECT_NEAR(l.arcHeight, c.arcs[size_t(i)], 1e-5f) << c.count << " pieces, #" << i;
      EXPECT_NEAR(glm::length(l.outward), 1, 1e-5f);
    }
}

TEST(TreeFallTest, APieceIsHandedToPhysicsWithTheArcsOwnSpeed) {
  WoodTestScene s({.pieces = 1});
  s.Frame();
  s.tree->Chop(100, Vec3(0, 1.2f, 0), s.player->GetTransform().Position());
  WoodPickupPiece* piece = s.Pieces().at(0);
  engine::Rigidbody* body = piece->Body();
  ASSERT_TRUE(s.RunUntil([&] { return piece->GetGameObject().ActiveInHierarchy(); }, 2));
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(
      piece->GetGameObject().GetComponent<engine::Collider>()->Enabled());  // off in flight
  ASSERT_TRUE(s.RunUntil([&] { return !body->IsKinematic(); }, 1));
  // Towards the player at 0.65 m, a 0.45 m arc: (0.56 (C - S) + 1.44 (T - C)) / 0.68 + 0.156
  // outwards, and a spin about the axis across the throw.
  const Vec3 v = body->Velocity();
  EXPECT_NEAR(v.x, 0, 1e-3f);
  // On y the arc gives (0.56 * 0.45 - 1.44 * 0.45) / 0.68 = -0.58235. A frame of gravity would add
  // about 0.16 m/s, far over the tolerance, so the speed has to be read right after the frame that
  // clears the kinematic flag.
  EXPECT_NEAR(v.y, -0.58235f, 1e-3f);
  EXPECT_NEAR(v.z, -1.11188f, 1e-3f);
  const Vec3 w = body->AngularVelocity();
  // Up crossed with the outward direction (0, 0, -1) is -x, so the piece tips over in the
  // direction it flies.
  EXPECT_NEAR(w.x, -0.35f, 1e-3f);
  EXPECT_NEAR(w.y, 0, 1e-3f);
  EXPECT_NEAR(w.z, 0, 1e-3f);
  EXPECT_TRUE(body->UseGravity());
  EXPECT_TRUE(body->Interpolate());
  EXPECT_TRUE(piece->GetGameObject().GetComponent<engine::Collider>()->Enabled());
  // Handed over at 72 % of the arc: start (0, 0.22, 0), control (0, 0.67, -0.325), target
  // (0, 0.22, -0.65).
  const float t = 0.72f, u = 1 - t;
  // This comes to about (0, 0.40, -0.47). The tolerance leaves room for the handover falling on a
  // whole frame, in which the piece moves roughly 0.02 m.
  const Vec3 expected = u * u * Vec3(0, 0.22f, 0) + 2 * u * t * Vec3(0, 0.67f, -0.325f) +
                        t * t * Vec3(0, 0.22f, -0.65f);
  EXPECT_NEAR(glm::length(body->Position() - expected), 0, 0.03f);
  EXPECT_NEAR(piece->GetTransform().LocalScale().x, 1, 1e-4f);  // grown back to its own size
}

TEST(TreeFallTest, APieceLandsOnceOnTheGroundAtSpeedAndNeverOnAWall) {
  WoodTestScene s({.pieces = 1});
  WoodPickupPiece* piece = s.Pieces().at(0);
  // The pieces' root is inactive until the fall releases them, so the piece must leave it before
  // it can become active.
  piece->GetTransform().SetParent(nullptr, true);
  piece->GetGameObject().SetActive(true);
  s.Frame();
  // The contact is filled in even when the count is 0, so the "no contact" case passes only if the
  // count is respected.
  auto collision = [](Vec3 velocity, Vec3 normal, int contacts) {
    engine::Collision c;
    c.relativeVelocity = velocity;
    c.contactCount = contacts;
    c.contacts[0].point = Vec3(1, 0, 2);
    c.contacts[0].normal = normal;
    return c;
  };
  struct Case {
    const char* what;
    engine::Collision collision;
    bool lands;
  };
  // The cases share one piece and a landing is not undone between them, so the one that lands must
  // come last. The wall's normal has length 1 and rises only 0.28, about 74 degrees from vertical,
  // so its 3 m/s hit is refused for its slope and not its speed.
  const std::vector<Case> cases = {
      {"no contact", collision(Vec3(0, -3, 0), Vec3(0, 1, 0), 0), false},
      {"too slow", collision(Vec3(0, -1.19f, 0), Vec3(0, 1, 0), 1), false},
      {"a wall", collision(Vec3(3, 0, 0), Vec3(0.96f, 0.28f, 0), 1), false},
      {"ground at speed", collision(Vec3(0, -1.21f, 0), Vec3(0, 1, 0), 1), true},
  };
  for (const Case& c : cases) {
    piece->OnCollisionEnter(c.collision);
    EXPECT_EQ(piece->HasLanded(), c.lands) << c.what;
  }

  // A fresh piece is needed because the first has already landed. It gets a hit that would count,
  // 3 m/s onto level ground, so only the kinematic flag and then the claim can refuse it.
  WoodTestScene k({.pieces = 1});
  WoodPickupPiece* held = k.Pieces().at(0);
  held->GetTransform().SetParent(nullptr, true);
  held->GetGameObject().SetActive(true);
  held->Body()->SetKinematic(true);
  held->OnCollisionEnter(collision(Vec3(0, -3, 0), Vec3(0, 1, 0), 1));
  EXPECT_FALSE(held->HasLanded()) << "kinematic";
  held->Body()->SetKinematic(false);
  ASSERT_TRUE(held->Claim());
  held->OnCollisionEnter(collision(Vec3(0, -3, 0), Vec3(0, 1, 0), 1));
  EXPECT_FALSE(held->HasLanded()) << "claimed";
}

TEST(TreeFallTest, FelledPiecesLandOnTheGroundByThemselves) {
  WoodTestScene s({.pieces = 4});
  ASSERT_TRUE(s.FellTree());
  s.Run(1);
  for (WoodPickupPiece* piece : s.Pieces()) {
    EXPECT_TRUE(piece->HasLanded()) << piece->GetGameObject().Name();
    const Vec3 p = piece->GetTransform().Position();
    // The ground's top is at y = 0 and a piece is 0.2 m high, so one lying flat has its centre
    // near 0.1. The lower distance bound is the trunk's radius.
    EXPECT_LT(p.y, 0.3f);
    EXPECT_GT(std::hypot(p.x, p.z), 0.3f);
    EXPECT_LT(std::hypot(p.x, p.z), 2.5f);
  }
}

}  // namespace
