/*
 * Checks that a mood switches on the face at its own index and no other listed one, and that a
 * speed reaches the animator only once one is assigned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CharacterVisual.h"
#include "platform/engine/World.h"

namespace {

using Quillmere::CharacterVisual;

TEST(CharacterVisual, ShowsExactlyTheMoodObjectOfTheMoodAndHidesAllForAnUnknownMood) {
  engine::World world;
  engine::GameObject& go = world.CreateObject("Visual");
  auto& visual = go.AddComponent<CharacterVisual>();
  std::vector<engine::GameObject*> faces;
  for (int i = 0; i < 4; ++i) {
    faces.push_back(&world.CreateObject("Face"));
    faces.back()->GetTransform().SetParent(&go.GetTransform(), false);
  }
  // Index 2 has no object: the others still follow their own index.
  visual.moodObjects = {faces[0], faces[1], nullptr, faces[3]};
  // Switched on so that a SetMood that touched unlisted objects would show below.
  faces[2]->SetActive(true);

  // Mood 2 selects the null entry, while 4 and -1 lie just outside the list on either side; in all
  // three cases each listed face must end up hidden.
  for (int mood : {0, 1, 2, 3, 4, -1}) {
    visual.SetMood(mood);
    for (int i : {0, 1, 3})
      EXPECT_EQ(faces[size_t(i)]->ActiveSelf(), i == mood) << "mood " << mood << " face " << i;
    EXPECT_TRUE(faces[2]->ActiveSelf());  // not in the list: left alone
  }
}

TEST(CharacterVisual, SpeedGoesToTheAuthoredAnimatorWhenThereIsOne) {
  engine::World world;
  engine::GameObject& go = world.CreateObject("Visual");
  auto& visual = go.AddComponent<CharacterVisual>();
  visual.SetSpeed(0.5f);  // no animator: nothing to do

  auto& animator = go.AddComponent<engine::Animator>();
  animator.AddParameter("Speed", engine::AnimatorParameterType::Float);
  visual.animator = &animator;
  visual.SetSpeed(0.75f);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.75f);
}

}  // namespace
