#pragma once
// Describes a character's visual object: the rig's animators, the character's height and one
// object per mood. Its owner (Mama, a pup) drives it; it does nothing per frame by itself.

#include <cstdint>
#include <vector>

#include "core/ProceduralCharacterAnimator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/scenefx/Animator.h"
#include "platform/scenefx/MeshVisual.h"

namespace Quillmere {

class CharacterVisual final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("animator", animator);
    v("procedural", procedural);
    v("labelAnchor", labelAnchor);
    v("gripSocket", gripSocket);
    v("mouthSocket", mouthSocket);
    v("renderers", renderers);
    v("faceRenderer", faceRenderer);
    v("faceMaterialIndex", faceMaterialIndex);
    v("moodObjects", moodObjects);
    v("height", height);
    v("radius", radius);
    v("useProceduralAnimation", useProceduralAnimation);
  }

  void SetSpeed(float speed);  // the authored animator's float "Speed", when there is one
  // Shows each mood object exactly when its index is `mood`; a mood outside the list hides all.
  void SetMood(int mood);

  engine::Ref<engine::Animator> animator;  // optional authored animator
  engine::Ref<ProceduralCharacterAnimator> procedural;
  // Attachment points and renderers for tools and effects; nothing here reads them.
  engine::Ref<engine::Transform> labelAnchor, gripSocket, mouthSocket;
  std::vector<engine::Ref<engine::MeshVisual>> renderers;
  engine::Ref<engine::MeshVisual> faceRenderer;
  int32_t faceMaterialIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> moodObjects;  // indexed by mood value
  float height = 1;                                          // metres
  float radius = 0.35f;                                      // metres; informational
  bool useProceduralAnimation = false;                       // informational
};

}  // namespace Quillmere
