/*
 * Loads two character prefabs into an empty world and checks them as data: height, mood object
 * count, bones, body proportions and leg swing. One parameterised test does all of this, with a
 * RigCase supplying the expected numbers. It goes from the instantiated object to its
 * CharacterVisual and on to the animator, which must build its rig before bones are read and
 * ticked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "core/CharacterVisual.h"
#include "core/ProceduralCharacterAnimator.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/scenefx/MeshVisual.h"

namespace {

using engine::Transform;
using engine::Vec3;
using Quillmere::CharacterVisual;
using Quillmere::ProceduralCharacterAnimator;
namespace math = engine::math;

// Top of a primitive in world space, ignoring its own rotation (enough for upright bodies).
float TopOf(const engine::MeshVisual& mesh) {
  const Transform& t = mesh.GetTransform();
  const Vec3 centre = t.TransformPoint(mesh.offset);
  const Vec3 extent = math::Rotate(math::Euler(mesh.rotation), mesh.size * 0.5f);
  // A rotation can turn the half-size vector downwards, so the absolute value keeps the result at
  // or above the centre.
  return centre.y + std::abs(extent.y);
}

struct RigCase {
  const char* prefab;
  float height;   // the visual's height
  float backLow;  // top of the back, metres
  float backHigh;
  size_t moods;  // mood objects
};

// GoogleTest finds this overload by argument lookup and prints the prefab name when a case fails,
// instead of raw bytes.
void PrintTo(const RigCase& c, std::ostream* os) {
  *os << c.prefab;
}

class ShippedRig : public testing::TestWithParam<RigCase> {};

TEST_P(ShippedRig, IsAWolfOfPrimitivesWithEveryDrivenBoneAndWalksWhenTicked) {
  const RigCase& c = GetParam();
  engine::World world;
  engine::GameObject* rigObject = world.Instantiate(c.prefab);
  ASSERT_NE(rigObject, nullptr) << world.LastSceneError();
  auto* visual = rigObject->GetComponent<CharacterVisual>();
  ASSERT_NE(visual, nullptr);
  EXPECT_FLOAT_EQ(visual->height, c.height);
  EXPECT_EQ(visual->moodObjects.size(), c.moods);
  ProceduralCharacterAnimator* rig = visual->procedural.Get();
  ASSERT_NE(rig, nullptr);
  // The world is never stepped here, so the rig is built by hand before any bone is asked for.
  rig->EnsureRig();
  ASSERT_NE(rig->ChestBone(), nullptr);
  for (int i = 0; i < ProceduralCharacterAnimator::kBoneCount; ++i) {
    Transform* bone = rig->BoneAt(i);
    ASSERT_NE(bone, nullptr) << ProceduralCharacterAnimator::kBoneNames[size_t(i)];
    EXPECT_NE(bone->GetGameObject().GetComponent<engine::MeshVisual>(), nullptr)
        << "every bone carries a body part";
  }

  // Standing on the ground, back at the character's height.
  std::vector<engine::MeshVisual*> meshes;
  // Switched-off parts count too, both for the number of meshes and for the lowest point.
  rigObject->GetComponentsInChildren(meshes, /*includeInactive=*/true);
  EXPECT_GT(meshes.size(), 15u);
  float lowest = 1e9f;
  for (const engine::MeshVisual* m : meshes) {
    const Vec3 centre = m->GetTransform().TransformPoint(m->offset);
    lowest = std::min(lowest, centre.y - m->size.y * 0.5f);
  }
  // The tolerance scales with the character: 0.027 m for a height of 0.9, 0.0135 m for 0.45.
  EXPECT_NEAR(lowest, 0.0f, 0.03f * c.height);
  float back = 0;
  for (int bone : {ProceduralCharacterAnimator::kHips, ProceduralCharacterAnimator::kSpine})
    back = std::max(back,
                    TopOf(*rig->BoneAt(bone)->GetGameObject().GetComponent<engine::MeshVisual>()));
  back =
      std::max(back, TopOf(*rig->ChestBone()->GetGameObject().GetComponent<engine::MeshVisual>()));
  EXPECT_GE(back, c.backLow);
  EXPECT_LE(back, c.backHigh);

  // A walking step swings the legs and front legs in opposite directions.
  const Transform* leftLeg = rig->BoneAt(ProceduralCharacterAnimator::kLeftLeg);
  const Transform* rightLeg = rig->BoneAt(ProceduralCharacterAnimator::kRightLeg);
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    rig->Tick(1.0f / 60, 1.0f, false, false, false);
    // The legs pass each other during a stride, so a single sample could catch them together. The
    // widest angle over one simulated second, in degrees, is kept instead.
    widest = std::max(widest, math::Angle(leftLeg->LocalRotation(), rightLeg->LocalRotation()));
  }
  EXPECT_GT(widest, 25.0f);
}

INSTANTIATE_TEST_SUITE_P(Rigs, ShippedRig,
                         testing::Values(RigCase{"MamaRig", 0.9f, 0.82f, 0.95f, 5},
                                         RigCase{"PupRig", 0.45f, 0.4f, 0.5f, 0}),
                         [](const testing::TestParamInfo<RigCase>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so a new prefab name has to meet both rules.
                           return std::string(info.param.prefab);
                         });

}  // namespace
