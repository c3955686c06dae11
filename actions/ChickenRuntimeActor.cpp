/*
 * Carries a chicken through its cycle of living bird, loose meat, carried meat and return. SpawnAt
 * sets `alive`, Hunt trades it for `meatReady`, ClaimMeat trades that for `carried`, and
 * FinishMeat clears it and starts the timed Respawn. Bird and meat belong to the same actor: the
 * meat is lent out and put back at the home pose noted in Awake. While alive, Update clucks and
 * then either wanders around the spawn place or, with the shared easy-catch switch on, stands
 * calmly near the player.
 */
#include "actions/ChickenRuntimeActor.h"

#include <algorithm>
#include <cmath>

#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefx/Animator.h"
#include "platform/ui/Camera.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::ChickenRuntimeActor);

namespace Quillmere::Recovered {
namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr float kHuntPush = 1.3f;
constexpr float kMinMeatLift = 0.1f;
constexpr float kHitEffectLift = 0.4f;
constexpr float kRespawnEffectLift = 0.25f;
constexpr float kCluckLift = 0.3f;
constexpr float kWanderSnap = 2;  // metres from a wander point to the mesh
constexpr float kSpawnSnap = 3;   // metres from a spawn place to the mesh
constexpr float kCalmHysteresis = 1.2f;
constexpr float kCalmWanderPause = 0.5f;

std::vector<ChickenRuntimeActor*>& Registry() {
  static std::vector<ChickenRuntimeActor*> all;
  return all;
}
bool& EasyCatchFlag() {
  static bool on = false;
  return on;
}

float FlatDistanceSq(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

}  // namespace

// Chickens add and remove themselves as they are enabled and disabled, so a loop over this list
// must not switch any of them on or off.
const std::vector<ChickenRuntimeActor*>& ChickenRuntimeActor::All() {
  return Registry();
}
bool ChickenRuntimeActor::EasyCatch() {
  return EasyCatchFlag();
}
void ChickenRuntimeActor::SetEasyCatch(bool on) {
  EasyCatchFlag() = on;
}

void ChickenRuntimeActor::Awake() {
  engine::GameObject& self = GetGameObject();
  if (!agent) agent = self.GetComponent<engine::NavMeshAgent>();
  if (!chickenCollider) chickenCollider = self.GetComponent<engine::Collider>();
  if (!chickenBody) chickenBody = self.GetComponent<engine::Rigidbody>();
  // Noted before easy catch can lower the agent's speed; Update puts this value back once the
  // switch is off.
  if (agent) baseSpeed = agent->speed;
  if (engine::Transform* m = meat.Get()) {
    // The pose is taken before the meat is first moved. Hunt and RestoreMeat both return to it,
    // however the carrier has parented or scaled the meat since.
    meatHome = m->Parent();
    meatHomePosition = m->LocalPosition();
    meatHomeRotation = m->LocalRotation();
    meatHomeScale = m->LocalScale();
    if (!meatBody) meatBody = m->GetGameObject().GetComponent<engine::Rigidbody>();
    if (!meatCollider) meatCollider = m->GetGameObject().GetComponent<engine::Collider>();
  }
}

void ChickenRuntimeActor::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void ChickenRuntimeActor::OnDisable() {
  std::erase(Registry(), this);
}

bool ChickenRuntimeActor::CanHunt() const {
  const engine::Collider* c = chickenCollider.Get();
  return alive && c && c->Enabled();
}

bool ChickenRuntimeActor::CanPickUp() const {
  const engine::Transform* m = meat.Get();
  return meatReady && !carried && m && m->GetGameObject().ActiveInHierarchy();
}

Vec3 ChickenRuntimeActor::Home() const {
  const engine::Transform* point = spawnPoint.Get();
  return point ? point->Position() + spawnOffset : Vec3(0.0f);
}

bool ChickenRuntimeActor::AgentUsable() const {
  const engine::NavMeshAgent* a = agent.Get();
  return a && a->Enabled() && a->IsOnNavMesh();
}

// Returns false and changes nothing if the chicken cannot be hunted or has no meat. The meat goes
// back to its home pose before it is shown, so it starts from the body.
bool ChickenRuntimeActor::Hunt(const Vec3& /*impact*/, const Vec3& from) {
  engine::Transform* m = meat.Get();
  if (!CanHunt() || !m) return false;
  alive = false;
  meatReady = true;
  if (engine::NavMeshAgent* a = agent.Get(); a && a->Enabled()) {
    a->ResetPath();
    a->SetEnabled(false);
  }
  if (chickenCollider) chickenCollider->SetEnabled(false);
  if (aliveVisual) aliveVisual->SetActive(false);
  const Vec3 position = GetTransform().Position();
  GameplayVfxDirector::Play(GameplayVfxCue::ChickenHit, position + Vec3(0, kHitEffectLift, 0));

  if (engine::Transform* home = meatHome.Get()) m->SetParent(home, false);
  m->SetLocalPosition(meatHomePosition);
  m->SetLocalRotation(meatHomeRotation);
  m->SetLocalScale(meatHomeScale);
  if (rawVisual) rawVisual->SetActive(true);
  if (cookedVisual) cookedVisual->SetActive(false);
  m->GetGameObject().SetActive(true);
  if (meatCollider) meatCollider->SetEnabled(true);
  if (engine::Rigidbody* body = meatBody.Get()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetDetectCollisions(true);
    body->SetVelocity(Vec3(0.0f));
    const Vec3 away = position - from;
    const float distance = glm::length(away);
    // With both points in the same place there is no direction, and dividing would give NaN; the
    // zero vector leaves just the lift. For a blow from level height with `meatLift` at 0, the
    // impulse is 1.3 outwards and 1.3 * 0.1 = 0.13 upwards.
    const Vec3 dir = distance > 1e-5f ? away / distance : Vec3(0.0f);
    body->AddForce(kHuntPush * (dir + Vec3(0, std::max(meatLift, kMinMeatLift), 0)),
                   engine::ForceMode::Impulse);
  }
  return true;
}

// The first caller gets the meat and a second gets false. The winner owes a call to FinishMeat,
// which does nothing unless the meat is marked as carried.
bool ChickenRuntimeActor::ClaimMeat() {
  if (!CanPickUp()) return false;
  meatReady = false;
  carried = true;
  if (engine::Rigidbody* body = meatBody.Get()) {
    if (!body->IsKinematic()) {
      body->SetVelocity(Vec3(0.0f));
      // Hunt resets the linear velocity but not the spin, so the spin is cleared here before the
      // body is frozen.
      body->SetAngularVelocity(Vec3(0.0f));
    }
    body->SetKinematic(true);
    body->SetUseGravity(false);
    body->SetDetectCollisions(false);
  }
  if (meatCollider) meatCollider->SetEnabled(false);
  return true;
}

void ChickenRuntimeActor::FinishMeat() {
  if (!carried) return;
  carried = false;
  RestoreMeat();
  if (spawnPoint) StartRoutine(Respawn());
}

void ChickenRuntimeActor::RestoreMeat() {
  engine::Transform* m = meat.Get();
  if (!m) return;
  if (engine::Transform* home = meatHome.Get()) m->SetParent(home, false);
  m->SetLocalPosition(meatHomePosition);
  m->SetLocalRotation(meatHomeRotation);
  m->SetLocalScale(meatHomeScale);
  if (engine::Rigidbody* body = meatBody.Get()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
    body->SetDetectCollisions(false);
  }
  if (meatCollider) meatCollider->SetEnabled(true);
  m->GetGameObject().SetActive(false);
}

engine::Routine ChickenRuntimeActor::Respawn() {
  co_await engine::WaitSeconds{kRespawnSeconds};
  // The state is read again after the wait, because a direct SpawnAt may have brought the chicken
  // back in the meantime.
  if (spawnPoint && !alive && !carried) SpawnAt(spawnPoint.Get(), spawnOffset);
}

void ChickenRuntimeActor::SpawnAt(engine::Transform* point) {
  SpawnAt(point, Vec3(0.0f));
}

void ChickenRuntimeActor::SpawnAt(engine::Transform* point, const Vec3& offset) {
  if (!point) return;
  const Vec3 place = point->Position() + offset;
  if (spawnedBefore)
    GameplayVfxDirector::Play(GameplayVfxCue::ChickenRespawn,
                              place + Vec3(0, kRespawnEffectLift, 0));
  spawnPoint = point;
  spawnOffset = offset;
  spawnedBefore = true;
  RestoreMeat();
  engine::NavMeshAgent* a = agent.Get();
  // The agent is off while the transform is moved, since an enabled agent steers the transform
  // itself and would work against the jump.
  if (a && a->Enabled()) a->SetEnabled(false);
  GetTransform().SetPositionAndRotation(place, point->Rotation());
  alive = true;
  meatReady = false;
  carried = false;
  calm = false;
  if (aliveVisual) aliveVisual->SetActive(true);
  if (chickenCollider) chickenCollider->SetEnabled(true);
  if (engine::Rigidbody* body = chickenBody.Get()) {
    body->SetKinematic(true);
    body->SetVelocity(Vec3(0.0f));
  }
  if (a) {
    engine::NavMeshHit hit;
    // The agent comes back on just when there is mesh within 3 m. Otherwise the chicken stands at
    // the spawn place with its agent off: it still clucks and can be hunted, but does not wander
    // or turn to the player.
    if (engine::NavMesh::SamplePosition(place, hit, kSpawnSnap, a->areaMask)) {
      GetTransform().SetPosition(hit.position);
      a->SetEnabled(true);
    }
  }
  if (engine::Animator* anim = animator.Get()) {
    anim->SetFloat("Speed", 0);
    anim->SetBool("Grounded", true);
  }
  // The random delay keeps chickens spawned together from setting out at once. An interval of 4
  // gives 0.5 to 4 s; one of 0.2 gives exactly 0.5 s.
  nextWander = engine::Time::Now() + engine::Random::Range(0.5f, std::max(0.5f, wanderInterval));
  GetGameObject().SetActive(true);
}

void ChickenRuntimeActor::Update() {
  const float now = engine::Time::Now();
  if (engine::Animator* anim = animator.Get())
    anim->SetFloat("Speed", alive && AgentUsable() ? glm::length(agent->Velocity()) : 0.0f);
  if (!alive) return;
  Cluck(now);
  if (!AgentUsable()) return;
  engine::NavMeshAgent& a = *agent;
  if (!EasyCatch()) {
    calm = false;
    if (baseSpeed >= 0 && !math::Approximately(a.speed, baseSpeed)) a.speed = baseSpeed;
  } else if (CalmNearPlayer(now)) {
    return;
  }
  if (now < nextWander) return;
  Wander(now);
}

void ChickenRuntimeActor::Cluck(float now) {
  if (now < nextCluck) return;
  // Both bounds are kept at 0.5 s or more and in order: a range of 0.2 to 0.3 gives a `lo` of 0.5
  // and, through the last max, a steady 0.5 s. The timer restarts before the distance test, so a
  // chicken out of earshot waits its turn too.
  const float lo = std::max(0.5f, cluckInterval.min);
  const float hi = std::max(cluckInterval.min, cluckInterval.max);
  nextCluck = now + engine::Random::Range(lo, std::max(lo, hi));
  const engine::Camera* camera = engine::Camera::Main();
  const SfxLibrary* bank = Sfx::Library();
  if (!camera || !bank) return;
  const Vec3 here = GetTransform().Position();
  if (math::Distance(camera->GetTransform().Position(), here) > cluckRadius) return;
  Sfx::Play(bank->chickenCluck, here + Vec3(0, kCluckLift, 0));
}

// True tells Update to skip wandering. The lower speed applies at any distance from the player
// while easy catch is on.
bool ChickenRuntimeActor::CalmNearPlayer(float now) {
  engine::NavMeshAgent& a = *agent;
  if (baseSpeed < 0) baseSpeed = a.speed;
  a.speed = std::min(baseSpeed, calmWanderSpeed);
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera || calmRadius <= 0) {
    calm = false;
    return false;
  }
  const Vec3 player = camera->GetTransform().Position();
  engine::Transform& self = GetTransform();
  const float d2 = FlatDistanceSq(self.Position(), player);
  // A calm chicken stays calm a little farther out, so a player at the edge does not make it
  // flicker between states: with a radius of 3 m, calm starts at 3 m and ends beyond 3.6 m.
  const float r = calmRadius * (calm ? kCalmHysteresis : 1.0f);
  calm = d2 <= r * r;
  if (!calm) return false;
  if (a.HasPath()) a.ResetPath();
  // Within 1 cm of the player, measured flat, there is no clear direction to face, so the heading
  // stays. Height is dropped below so that the bird does not tilt up towards the camera.
  if (d2 > 0.0001f) {
    Vec3 towards = player - self.Position();
    towards.y = 0;
    self.SetRotation(math::RotateTowards(self.Rotation(), math::LookRotation(towards),
                                         calmTurnSpeed * engine::Time::Delta()));
  }
  // Pushed forward in each calm frame, so wandering resumes half a second after the player has
  // left.
  nextWander = now + kCalmWanderPause;
  return true;
}

void ChickenRuntimeActor::Wander(float now) {
  const float interval =
      EasyCatch() ? std::max(wanderInterval, calmWanderInterval) : wanderInterval;
  // The floor of 0.2 s stops a zero interval from choosing a new goal every frame. It is set
  // before the checks below, so a failed try also waits for the next turn.
  nextWander = now + std::max(0.2f, interval);
  engine::Transform* point = spawnPoint.Get();
  if (!point) return;
  const Vec3 home = Home();
  // Uniform over the disc: the square root keeps the centre from drawing every other point.
  const float angle = engine::Random::Range(0.0f, 2 * float(M_PI));
  // A draw of 0.25 gives half the radius, so a quarter of the points fall in the inner half, which
  // holds a quarter of the area.
  const float radius = std::max(0.0f, wanderRadius) * std::sqrt(engine::Random::Value());
  const Vec3 wish = home + Vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius);
  engine::NavMeshHit hit;
  // A wish with no mesh within 2 m is dropped, and the agent keeps the destination it had.
  if (engine::NavMesh::SamplePosition(wish, hit, kWanderSnap, agent->areaMask))
    agent->SetDestination(hit.position);
}

}  // namespace Quillmere::Recovered
