#pragma once
// One chicken with its piece of meat, walking on a navigation-mesh agent around its home point.
// A hunt turns the living chicken into raw meat on the ground, pushed away from the player; the
// meat is claimed for carrying, and once both its servings are eaten it goes back under the
// chicken, which comes back at its home point 12 s later. In easy-catch mode (the tutorial's)
// chickens walk slowly and stand, facing the player, when the player comes close.
//
// Everything runs on scaled time.

#include <vector>

#include "core/AudioEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Quillmere::Recovered {

class ChickenRuntimeActor final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("agent", agent);
    v("chickenCollider", chickenCollider);
    v("chickenBody", chickenBody);
    v("aliveVisual", aliveVisual);
    v("meat", meat);
    v("meatBody", meatBody);
    v("meatCollider", meatCollider);
    v("rawVisual", rawVisual);
    v("cookedVisual", cookedVisual);
    v("animator", animator);
    v("wanderRadius", wanderRadius);
    v("wanderInterval", wanderInterval);
    v("meatLift", meatLift);
    v("calmRadius", calmRadius);
    v("calmWanderSpeed", calmWanderSpeed);
    v("calmWanderInterval", calmWanderInterval);
    v("calmTurnSpeed", calmTurnSpeed);
    v("spawnPoint", spawnPoint);
    v("spawnOffset", spawnOffset);
    v("nextWander", nextWander);
    v("alive", alive);
    v("meatReady", meatReady);
    v("carried", carried);
    v("spawnedBefore", spawnedBefore);
    v("baseSpeed", baseSpeed);
    v("calm", calm);
    v("nextCluck", nextCluck);
    v("cluckInterval", cluckInterval);
    v("cluckRadius", cluckRadius);
  }

  static constexpr float kRespawnSeconds = 12;

  // Every enabled chicken, in the order they were enabled.
  static const std::vector<ChickenRuntimeActor*>& All();
  // Easy-catch mode, written by the tutorial.
  static bool EasyCatch();
  static void SetEasyCatch(bool on);

  bool CanHunt() const;    // alive, with its collider present and enabled
  bool CanPickUp() const;  // its meat lies on the ground, shown
  engine::Transform* Meat() const { return meat.Get(); }
  bool IsCarried() const { return carried; }
  bool IsAlive() const { return alive; }
  bool IsMeatReady() const { return meatReady; }
  bool IsCalm() const { return calm; }  // easy catch: standing and waiting for the player
  engine::Vec3 Home() const;            // the spawn point plus the offset; zero before a spawn

  // A living chicken becomes meat on the ground, pushed away from `from`; false (nothing done)
  // when it cannot be hunted or has no meat.
  bool Hunt(const engine::Vec3& impact, const engine::Vec3& from);
  // Takes the meat off the ground for carrying.
  bool ClaimMeat();
  // The meat has been eaten: back under the chicken, and the chicken comes back later.
  void FinishMeat();
  // Carried meat that was never eaten goes back, and the chicken comes back at once: the
  // carrier was switched off with it in hand or in flight.
  void ReturnMeat();
  void SpawnAt(engine::Transform* point);
  void SpawnAt(engine::Transform* point, const engine::Vec3& offset);

  // ---- Editor references (empty: the chicken's own, or the meat object's own)
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Collider> chickenCollider;
  engine::Ref<engine::Rigidbody> chickenBody;
  engine::Ref<engine::GameObject> aliveVisual;
  engine::Ref<engine::Transform> meat;
  engine::Ref<engine::Rigidbody> meatBody;
  engine::Ref<engine::Collider> meatCollider;
  engine::Ref<engine::GameObject> rawVisual;
  engine::Ref<engine::GameObject> cookedVisual;  // hidden at every hunt
  engine::Ref<engine::Animator> animator;        // "Speed" (float), "Grounded" (bool)
  float wanderRadius = 4;                        // metres around home
  float wanderInterval = 3;                      // seconds between wander moves
  float meatLift = 0.4f;                         // upward share of the hunt's push
  float calmRadius = 6;          // easy catch: the chicken waits this close to the player; 0: never
  float calmWanderSpeed = 0.7f;  // easy catch: top speed, m/s
  float calmWanderInterval = 5;  // easy catch: seconds between wander moves
  float calmTurnSpeed = 240;     // easy catch: degrees per second towards the player
  engine::FloatRange cluckInterval{5, 11};
  float cluckRadius = 18;  // only chickens this near the camera cluck

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void RestoreMeat();
  bool CalmNearPlayer(float now);
  void Cluck(float now);
  void Wander(float now);
  engine::Routine Respawn();
  bool AgentUsable() const;

  engine::Ref<engine::Transform> spawnPoint;
  engine::Vec3 spawnOffset{0.0f};
  engine::Ref<engine::Transform> meatHome;
  engine::Vec3 meatHomePosition{0.0f};
  engine::Quat meatHomeRotation{1, 0, 0, 0};
  engine::Vec3 meatHomeScale{1.0f};
  float nextWander = 0;
  bool alive = false;
  bool meatReady = false;
  bool carried = false;
  bool spawnedBefore = false;
  float baseSpeed = -1;
  bool calm = false;
  float nextCluck = 0;
};

}  // namespace Quillmere::Recovered
