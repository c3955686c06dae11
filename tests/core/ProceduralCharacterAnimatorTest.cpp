/*
 * Drives a procedural walk animator on a small hand-built skeleton and compares bone rotations,
 * positions and scales with values worked out from the animator's own phase. The fixture's
 * pointers stay null until Build runs, so the tests on the wolf rig call it first. Rest rotations
 * have to be read before the first Tick, because ticking moves the bones. Pose checks mostly tick
 * 0.2 s, long enough for the blend to land on its target in one step, so the phase read afterwards
 * gives the expected angle. Phase, style and cadence carry over from tick to tick, and the case
 * loops reset just what they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/ProceduralCharacterAnimator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"

namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;
using Quillmere::ProceduralCharacterAnimator;
namespace math = engine::math;
using Bone = ProceduralCharacterAnimator::Bone;

constexpr float kTwoPi = 2.0f * math::Pi;

// A small wolf-shaped rig: hips at the back, spine and chest forward, head on the chest, front
// legs ("arms") under the chest, hind legs with knees under the hips. Some bones start turned, so
// a pose that ignores the rest rotation shows.
class AnimatorRig : public testing::Test {
 protected:
  // Position and rotation are relative to the parent. They are set after parenting, so they hold
  // whatever the parenting did to the local values. The returned transform lets the caller hang
  // the next bone on it.
  Transform& Add(const std::string& name, Transform& parent, const Vec3& position,
                 const Quat& rotation = Quat(1, 0, 0, 0)) {
    engine::GameObject& go = world.CreateObject(name);
    go.GetTransform().SetParent(&parent, false);
    go.GetTransform().SetLocalPosition(position);
    go.GetTransform().SetLocalRotation(rotation);
    return go.GetTransform();
  }

  // The object is created inactive and switched on last, so the bones and pulseChest are in place
  // before the animator becomes active. Calling it again in one test builds a second rig and
  // points root, chest and animator at that one; the earlier rig stays in the world.
  void Build(bool pulseChest = false) {
    engine::GameObject& go = world.CreateObject("Rig", false);
    root = &go.GetTransform();
    Transform& hips = Add("mixamorig:Hips", *root, Vec3(0, 0.6f, -0.3f));
    Transform& spine = Add("mixamorig:Spine", hips, Vec3(0, 0.05f, 0.2f), math::Euler(-5, 0, 0));
    chest = &Add("mixamorig:Spine2", spine, Vec3(0, 0, 0.25f));
    Add("mixamorig:Head", *chest, Vec3(0, 0.15f, 0.2f), math::Euler(10, 0, 0));
    Add("mixamorig:LeftArm", *chest, Vec3(-0.1f, -0.1f, 0.05f));
    Add("mixamorig:RightArm", *chest, Vec3(0.1f, -0.1f, 0.05f));
    Transform& leftUp =
        Add("mixamorig:LeftUpLeg", hips, Vec3(-0.1f, -0.05f, 0), math::Euler(0, 30, 0));
    Add("mixamorig:LeftLeg", leftUp, Vec3(0, -0.25f, 0));
    Transform& rightUp = Add("mixamorig:RightUpLeg", hips, Vec3(0.1f, -0.05f, 0));
    Add("mixamorig:RightLeg", rightUp, Vec3(0, -0.25f, 0));
    animator = &go.AddComponent<ProceduralCharacterAnimator>();
    animator->pulseChest = pulseChest;
    go.SetActive(true);
  }

  // The index follows the Bone enumeration, the same order as kBoneNames and the vector from
  // RestRotations.
  Transform* Bone(int index) const { return animator->BoneAt(index); }
  Transform* Named(const char* name) const { return root->FindDescendant(name); }

  // Degrees between a bone's rotation and its rest rotation turned `degrees` about its own X.
  float OffPose(int index, const Quat& rest, float degrees) const {
    // The rest rotation stands on the left, so the extra turn happens about the bone's own X axis.
    // With the factors swapped it would turn about the parent's X, which differs for the left
    // upper leg because that bone starts yawed by 30 degrees.
    return math::Angle(Bone(index)->LocalRotation(),
                       rest * math::AngleAxis(degrees, engine::Vec3Right));
  }

  // Call this before the first Tick, or the result holds a walking pose. A missing bone yields the
  // identity rotation instead of being skipped, which keeps the vector's indices in step with the
  // Bone values.
  std::vector<Quat> RestRotations() const {
    std::vector<Quat> out;
    for (int i = 0; i < ProceduralCharacterAnimator::kBoneCount; ++i)
      out.push_back(Bone(i) ? Bone(i)->LocalRotation() : Quat(1, 0, 0, 0));
    return out;
  }

  engine::World world;
  Transform* root = nullptr;
  Transform* chest = nullptr;
  ProceduralCharacterAnimator* animator = nullptr;
};

TEST_F(AnimatorRig, FindsEachBoneByItsExactNameIncludingInactiveOnesAndKeepsBonesSetInTheEditor) {
  Build();
  // A wrongly cased twin comes first and must be passed over; the head is switched off.
  engine::GameObject& twin = world.CreateObject("mixamorig:head");
  twin.GetTransform().SetParent(root, false);
  twin.GetTransform().SetAsFirstSibling();
  Named("mixamorig:Head")->GetGameObject().SetActive(false);
  engine::GameObject& editorKnee = world.CreateObject("CustomKnee");
  editorKnee.GetTransform().SetParent(root, false);
  // Assigned before EnsureRig, so the lookup finds the slot taken and has to leave it alone, even
  // though the rig has a knee with the expected name.
  animator->rightKnee = &editorKnee.GetTransform();

  animator->EnsureRig();
  ASSERT_TRUE(animator->Ready());
  for (int i = 0; i < ProceduralCharacterAnimator::kBoneCount; ++i) {
    // This slot holds CustomKnee, so comparing it with the standard bone name would fail; it is
    // checked by address after the loop.
    if (i == Bone::kRightKnee) continue;
    ASSERT_NE(Bone(i), nullptr) << ProceduralCharacterAnimator::kBoneNames[size_t(i)];
    EXPECT_EQ(Bone(i)->GetGameObject().Name(), ProceduralCharacterAnimator::kBoneNames[size_t(i)]);
  }
  EXPECT_EQ(Bone(Bone::kRightKnee), &editorKnee.GetTransform());
  EXPECT_EQ(animator->ChestBone(), nullptr);  // only looked for when the chest pulses

  // Set up once: a bone renamed later is not looked for again.
  Named("mixamorig:Spine")->GetGameObject().SetName("Renamed");
  // With the bone renamed and the field cleared, neither leads to the spine any more. A non-null
  // result afterwards comes from what the first EnsureRig kept.
  animator->spine = nullptr;
  animator->EnsureRig();
  EXPECT_NE(Bone(Bone::kSpine), nullptr);
}

// The style is |index mod 3| and the start phase is |index| * 2.39996, reduced by whole turns. A
// negative index therefore behaves like its positive twin.
TEST_F(AnimatorRig, PoolIndexPicksTheWalkingStyleAndStartPhase) {
  Build();
  struct Case {
    int poolIndex;
    int style;
    float phase;
  };
  // Index -5 gives 5 * 2.39996 = 11.9998, less one turn of 6.2832, so the phase starts near
  // 5.7166. Index 3 gives 7.1999, less one turn: 0.9167.
  const Case cases[] = {
      {4, 1, 3.31666f},                                // 9.59984 mod 2 pi
      {-5, 2, float(std::fmod(5 * 2.39996, kTwoPi))},  // |-5 mod 3| = 2
      {0, 0, 0.0f},
      {3, 0, float(std::fmod(3 * 2.39996, kTwoPi))},
      {-3, 0, float(std::fmod(3 * 2.39996, kTwoPi))},
  };
  for (const Case& c : cases) {
    animator->SetPupGaitVariant(c.poolIndex);
    EXPECT_EQ(animator->GaitVariant(), c.style) << c.poolIndex;
    EXPECT_NEAR(animator->Phase(), c.phase, 1e-4f) << c.poolIndex;
  }
}

// The expected rate is max(0.15, n) * stepFrequency * style factor * cadence, where n is the
// square root of the speed clamped to 0..1. The style factor is 0.78 for style 1, 1.22 for style 2
// and 1 for styles 0 and -1. A NaN speed counts as standing still.
TEST_F(AnimatorRig, PhaseAdvancesWithSpeedStyleCadenceAndKeepsTurningSlowlyAtRest) {
  Build();
  struct Case {
    int variant;
    float normalizedSpeed;
    float cadence;
    float frequency;
    float radiansPerSecond;
  };
  const Case cases[] = {
      {2, 0.25f, 1, 9, 0.5f * 9 * 1.22f},  // n = sqrt(0.25) = 0.5: 5.49
      {1, 1.0f, 1, 8, 8 * 0.78f},
      {0, 0.0f, 1, 8, 0.15f * 8},     // at rest: 0.15 of the full rate
      {-1, 0.01f, 1, 8, 0.15f * 8},   // n = 0.1 is still below the floor
      {-1, 4.0f, 1.5f, 8, 1.5f * 8},  // speed clamps to 1; cadence multiplies
      {0, std::numeric_limits<float>::quiet_NaN(), 1, 8, 0.15f * 8},
  };
  for (const Case& c : cases) {
    // Writing the field changes the style without restarting the phase, which SetPupGaitVariant
    // would do.
    animator->pupGaitVariant = c.variant;
    animator->stepFrequency = c.frequency;
    animator->SetCadenceScale(c.cadence);
    float advanced = 0;
    // Ten ticks of 0.1 s make one second, so the sum can be compared directly with a rate per
    // second.
    for (int i = 0; i < 10; ++i) {
      const float before = animator->Phase();
      animator->Tick(0.1f, c.normalizedSpeed, false, false, false);
      float step = animator->Phase() - before;
      // The wrap is at two full turns, not one, because the spine and head sway with the sine of
      // half the phase. That sine repeats only after 4 pi; wrapping at 2 pi would flip its sign
      // and make both jump.
      if (step < 0) step += 4 * math::Pi;  // the phase wraps without changing the pose
      advanced += step;
    }
    EXPECT_NEAR(advanced, c.radiansPerSecond, 1e-3f) << c.variant << " " << c.normalizedSpeed;
  }
  animator->Tick(-1.0f, 1.0f, false, false, false);  // negative time is no time
  const float held = animator->Phase();
  animator->Tick(0.0f, 1.0f, false, false, false);
  EXPECT_EQ(animator->Phase(), held);
}

// Swing angles are a style factor times the swing setting, times n, times the sine s of the phase.
// Knees bend one way only, so they use just the positive half of s or of -s.
TEST_F(AnimatorRig, WalkTargetsFollowEachStylesTable) {
  Build();
  animator->EnsureRig();
  const std::vector<Quat> rest = RestRotations();
  const float L = animator->legSwing, A = animator->armSwing;
  // Equal signs mean limbs that move together. Style 1 swings both legs the same way with both
  // arms against them, while styles 0 and 2 alternate left and right.
  struct Row {
    int variant;
    float leftLeg, rightLeg, leftArm, rightArm;  // times swing x n x s
    float kneeAmount;                            // times n x max(0, +-s)
    bool kneesTogether;
  };
  const Row rows[] = {
      {0, 1, -1, -1, 1, 25, false},
      {1, 0.68f, 0.68f, -0.55f, -0.55f, 42, true},
      {2, 0.8f, -0.8f, -1.1f, 1.1f, 48, false},
  };
  for (const Row& r : rows) {
    // Pool indices 4 and 6 start the cycle where this step ends on either side of it.
    for (int startIndex : {4, 6}) {
      // Index 4 starts at 3.3167, just past pi, where the sine is negative. Index 6 starts at
      // 14.3998 - 12.5664 = 1.8334, just past half of pi, where it is positive. Together they
      // exercise both halves of the knee bend.
      animator->SetPupGaitVariant(startIndex);
      // Replaces the style that the pool index picked (1 for index 4, 0 for index 6) and keeps its
      // start phase.
      animator->pupGaitVariant = r.variant;
      const float n = 0.5f;
      // The animator takes the square root of the speed, so passing 0.25 yields n = 0.5.
      animator->Tick(0.2f, n * n, false, false, false);  // w = 1: the pose is its target
      const float s = std::sin(animator->Phase());
      EXPECT_LT(OffPose(Bone::kLeftLeg, rest[Bone::kLeftLeg], r.leftLeg * L * n * s), 0.05f);
      EXPECT_LT(OffPose(Bone::kRightLeg, rest[Bone::kRightLeg], r.rightLeg * L * n * s), 0.05f);
      EXPECT_LT(OffPose(Bone::kLeftArm, rest[Bone::kLeftArm], r.leftArm * A * n * s), 0.05f);
      EXPECT_LT(OffPose(Bone::kRightArm, rest[Bone::kRightArm], r.rightArm * A * n * s), 0.05f);
      const float left = r.kneeAmount * n * std::max(0.0f, s);
      // For style 0 with s = -0.5, the left knee stays at 0 and the right one bends 25 * 0.5 * 0.5
      // = 6.25 degrees. In style 1 both knees follow the positive half and stay straight in the
      // other.
      const float right = r.kneesTogether ? left : r.kneeAmount * n * std::max(0.0f, -s);
      EXPECT_LT(OffPose(Bone::kLeftKnee, rest[Bone::kLeftKnee], left), 0.05f) << r.variant;
      EXPECT_LT(OffPose(Bone::kRightKnee, rest[Bone::kRightKnee], right), 0.05f) << r.variant;
    }
  }
}

// When poses overlap, sitting decides the legs and knees, and sleeping decides the arms, spine and
// head. Sleeping also overrides a pounce completely. Bones that a pose does not fix keep walking.
TEST_F(AnimatorRig, FixedPosesReplaceTheWalkAtTheirAngles) {
  Build();
  animator->EnsureRig();
  const std::vector<Quat> rest = RestRotations();
  // The value lies far outside any real angle, so it cannot be mistaken for one. It is copied
  // unchanged, which makes the exact float comparison in pick reliable.
  constexpr float kSwing = 1e9f;  // stands for "the walk target" below
  struct Case {
    const char* name;
    bool sitting, sleeping, pouncing;
    float legs, arms, knees, spine, head;
  };
  const Case cases[] = {
      {"sitting", true, false, false, 48, kSwing, -65, kSwing, kSwing},
      {"sleeping", false, true, false, 18, 30, kSwing, 8, -8},
      {"pouncing", false, false, true, -26, -70, kSwing, -20, 12},
      {"sitting asleep", true, true, false, 48, 30, -65, 8, -8},
      {"sleeping pounce", false, true, true, 18, 30, kSwing, 8, -8},
  };
  const float n = 0.5f;
  for (const Case& c : cases) {
    animator->Tick(0.2f, n * n, c.sitting, c.sleeping, c.pouncing);
    // The phase runs on during a fixed pose, so it is read after the tick for the bones that still
    // walk. Spine and head sway at half the step rate; the spine's sway scales with speed and the
    // head's does not.
    const float s = std::sin(animator->Phase()), half = std::sin(animator->Phase() / 2);
    auto pick = [](float fixed, float walk) { return fixed == kSwing ? walk : fixed; };
    const float L = animator->legSwing, A = animator->armSwing;
    EXPECT_LT(OffPose(Bone::kLeftLeg, rest[Bone::kLeftLeg], pick(c.legs, L * n * s)), 0.05f)
        << c.name;
    EXPECT_LT(OffPose(Bone::kRightLeg, rest[Bone::kRightLeg], pick(c.legs, -L * n * s)), 0.05f)
        << c.name;
    EXPECT_LT(OffPose(Bone::kLeftArm, rest[Bone::kLeftArm], pick(c.arms, -A * n * s)), 0.05f)
        << c.name;
    EXPECT_LT(OffPose(Bone::kRightArm, rest[Bone::kRightArm], pick(c.arms, A * n * s)), 0.05f)
        << c.name;
    EXPECT_LT(
        OffPose(Bone::kLeftKnee, rest[Bone::kLeftKnee], pick(c.knees, 25 * n * std::max(0.0f, s))),
        0.05f)
        << c.name;
    EXPECT_LT(OffPose(Bone::kRightKnee, rest[Bone::kRightKnee],
                      pick(c.knees, 25 * n * std::max(0.0f, -s))),
              0.05f)
        << c.name;
    EXPECT_LT(OffPose(Bone::kSpine, rest[Bone::kSpine], pick(c.spine, n * half * 3)), 0.05f)
        << c.name;
    EXPECT_LT(OffPose(Bone::kHead, rest[Bone::kHead], pick(c.head, half * 2)), 0.05f) << c.name;
  }
}

// The blend weight is 10 * dt, capped at 1. Towards 48 degrees, 0.02 s moves the leg 9.6 degrees
// and 0.05 s moves it 24. A frame of 0.5 s would give 5, but the cap stops it at the pose instead
// of overshooting.
TEST_F(AnimatorRig, BlendMovesTenTimesTheFrameTimeTowardsThePoseAndSnapsFromAFifthOfASecond) {
  Build();
  animator->EnsureRig();
  const Quat rest = Bone(Bone::kLeftLeg)->LocalRotation();
  struct Case {
    float dt;
    float fraction;
  };
  for (const Case& c : {Case{0.2f, 1.0f}, Case{0.5f, 1.0f}, Case{0.05f, 0.5f}, Case{0.02f, 0.2f}}) {
    // Without going back to rest, the leg would still be at 48 degrees from the case before and
    // the fraction could not be measured.
    Bone(Bone::kLeftLeg)->SetLocalRotation(rest);
    animator->Tick(c.dt, 0, true, false, false);  // sitting: upper legs to 48 degrees
    EXPECT_NEAR(math::Angle(rest, Bone(Bone::kLeftLeg)->LocalRotation()), 48 * c.fraction, 0.05f)
        << c.dt;
  }
}

// The absolute value of the sine makes the hips rise twice per cycle, once for each step. The
// phase keeps turning at speed 0, so the height has to fade with speed for the hips to come back
// to rest.
TEST_F(AnimatorRig, HipsBobWithTheStepAndSettleAtRest) {
  Build();
  animator->EnsureRig();
  const Vec3 rest = Bone(Bone::kHips)->LocalPosition();
  for (int variant : {0, 1, 2}) {
    const float bob = variant == 1 ? 0.055f : variant == 2 ? 0.045f : 0.035f;
    animator->pupGaitVariant = variant;
    animator->Tick(0.2f, 1.0f, false, false, false);
    const Vec3 expected = rest + Vec3(0, std::abs(std::sin(animator->Phase())) * bob, 0);
    EXPECT_NEAR(glm::distance(Bone(Bone::kHips)->LocalPosition(), expected), 0, 1e-5f) << variant;
  }
  animator->Tick(0.2f, 0.0f, false, false, false);
  EXPECT_NEAR(glm::distance(Bone(Bone::kHips)->LocalPosition(), rest), 0, 1e-6f);
}

TEST_F(AnimatorRig, ChestBreathesWhileWhatHangsOnItKeepsItsSizeAndPlace) {
  Build(/*pulseChest=*/true);
  Transform* head = Named("mixamorig:Head");
  // Taken in world space before any tick, since the head's local values are expected to change to
  // make up for the chest.
  const Vec3 headWorld = head->Position(), headSize = head->LossyScale();
  animator->EnsureRig();
  ASSERT_EQ(animator->ChestBone(), chest);

  float widest = 1;
  // Forty ticks of 0.2 s are 8 s, about 5.2 breaths at 0.65 per second, so some sample falls close
  // to a peak.
  for (int i = 0; i < 40; ++i) {
    animator->Tick(0.2f, 0, false, false, false);  // w = 1: the chest is at its pulse target
    // Depth takes the whole pulse, width 0.45 of it and height none: p = 0.1 would give scales of
    // 1.1, 1.045 and 1.
    const float p = animator->chestPulseScale * std::sin(animator->BreathPhase());
    EXPECT_NEAR(chest->LocalScale().z, 1 + p, 1e-5f);
    EXPECT_NEAR(chest->LocalScale().x, 1 + 0.45f * p, 1e-5f);
    EXPECT_FLOAT_EQ(chest->LocalScale().y, 1);
    widest = std::max(widest, chest->LocalScale().z);
    // The head is a child of the chest, yet it neither grows nor drifts.
    EXPECT_NEAR(glm::distance(head->LossyScale(), headSize), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(head->Position(), headWorld), 0, 1e-4f);
  }
  // A pulse that stayed at zero would satisfy every check inside the loop, so this one shows that
  // the chest really moved.
  EXPECT_GT(widest, 1.05f);

  // Asleep it breathes more slowly: 0.7 of the rate.
  auto breathAfterOneSecond = [&](bool sleeping) {
    // One second covers 0.65 of a turn awake and 0.455 asleep. Both are under a full turn, so
    // adding turns to a negative difference recovers the true advance.
    const float before = animator->BreathPhase();
    for (int i = 0; i < 10; ++i) animator->Tick(0.1f, 0, false, sleeping, false);
    float advanced = animator->BreathPhase() - before;
    while (advanced < 0) advanced += kTwoPi;
    return advanced;
  };
  EXPECT_NEAR(breathAfterOneSecond(false), 0.65f * kTwoPi, 1e-3f);
  EXPECT_NEAR(breathAfterOneSecond(true), 0.7f * 0.65f * kTwoPi, 1e-3f);
}

// Keeping the children's size means countering the chest's scale, and a scale of zero has no
// finite inverse. Position and scale are checked on every axis, as one bad axis is enough to break
// a child.
TEST_F(AnimatorRig, AChestScaledToZeroOrGarbageLeavesItsChildrenFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec3 restScale;  // as authored
    Vec3 scaleNow;   // as something else left it before the step
  };
  const Case cases[] = {
      {"flattened rig", Vec3(1, 0, 1), Vec3(1, 0, 1)},
      {"zeroed at run time", Vec3(1), Vec3(0, 0, 0)},
      {"garbage at run time", Vec3(1), Vec3(nan, inf, -inf)},
  };
  for (const Case& c : cases) {
    Build(/*pulseChest=*/true);
    // Set before EnsureRig, so it counts as the rest scale; scaleNow is set afterwards and acts as
    // a change from outside.
    chest->SetLocalScale(c.restScale);
    animator->EnsureRig();
    chest->SetLocalScale(c.scaleNow);
    // A 0.2 s step would go straight to the target scale. This one blends only a tenth of the way,
    // so the bad value itself has to be dealt with.
    animator->Tick(0.01f, 0.5f, false, false, false);
    for (Transform* child : chest->Children()) {
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(std::isfinite(child->LocalPosition()[axis])) << c.name;
        EXPECT_TRUE(std::isfinite(child->LocalScale()[axis])) << c.name;
      }
    }
  }
}

// Cadence below 1, negative or NaN is stored as 1, and values above 1 are stored as given. SetGait
// raises a negative frequency to 0, which keeps the phase from running backwards.
TEST_F(AnimatorRig, CadenceScaleNeverSlowsTheStepBelowNormal) {
  Build();
  struct Case {
    float set, stored;
  };
  for (const Case& c : {Case{0.5f, 1}, Case{-3, 1}, Case{1.4f, 1.4f}, Case{3.2f, 3.2f},
                        Case{std::numeric_limits<float>::quiet_NaN(), 1}}) {
    animator->SetCadenceScale(c.set);
    EXPECT_FLOAT_EQ(animator->CadenceScale(), c.stored) << c.set;
  }
  animator->SetGait(-4, 30, 22);
  EXPECT_EQ(animator->stepFrequency, 0);
  EXPECT_EQ(animator->legSwing, 30);
  EXPECT_EQ(animator->armSwing, 22);
}

TEST_F(AnimatorRig, DisablingRestoresTheRestPoseAndEnablingAgainKeepsThePhase) {
  Build(/*pulseChest=*/true);
  animator->EnsureRig();
  const std::vector<Quat> rest = RestRotations();
  const Vec3 hipsRest = Bone(Bone::kHips)->LocalPosition();
  Transform* head = Named("mixamorig:Head");
  const Vec3 headRest = head->LocalPosition();
  for (int i = 0; i < 7; ++i) animator->Tick(0.05f, 0.8f, false, false, false);
  // Makes sure that the ticks moved the leg; otherwise the restore checks below would pass without
  // anything being restored.
  ASSERT_GT(math::Angle(rest[Bone::kLeftLeg], Bone(Bone::kLeftLeg)->LocalRotation()), 1.0f);
  const float phase = animator->Phase(), breath = animator->BreathPhase();

  animator->SetEnabled(false);
  for (int i = 0; i < ProceduralCharacterAnimator::kBoneCount; ++i)
    EXPECT_LT(math::Angle(rest[size_t(i)], Bone(i)->LocalRotation()), 0.01f) << i;
  EXPECT_EQ(Bone(Bone::kHips)->LocalPosition(), hipsRest);
  EXPECT_EQ(chest->LocalScale(), Vec3(1));
  // The head was shifted to make up for the pulsing chest, so its position has to return together
  // with the chest's scale.
  EXPECT_EQ(head->LocalPosition(), headRest);

  animator->SetEnabled(true);
  EXPECT_EQ(animator->Phase(), phase);
  EXPECT_EQ(animator->BreathPhase(), breath);
  // Enabling alone does not pose anything: the leg stays at rest until the next Tick.
  EXPECT_LT(math::Angle(rest[Bone::kLeftLeg], Bone(Bone::kLeftLeg)->LocalRotation()), 0.01f);
}

TEST_F(AnimatorRig, ARigWithoutBonesStillTicksQuietly) {
  engine::Log::Clear();
  engine::GameObject& go = world.CreateObject("Bare");
  auto& bare = go.AddComponent<ProceduralCharacterAnimator>();
  bare.pulseChest = true;
  // EnsureRig is not called first, so Tick has to do the setup itself. All three poses are asked
  // for at once to reach the code for each with no bones present.
  bare.Tick(0.1f, 1.0f, true, true, true);
  bare.SetEnabled(false);
  // Ready means that the setup has run, not that bones were found.
  EXPECT_TRUE(bare.Ready());
  EXPECT_GT(bare.Phase(), 0);
  EXPECT_TRUE(engine::Log::Entries().empty());
}

}  // namespace
