// The stepped world takes shortcuts through steps with nothing to solve, through bounds that
// cannot have changed and through kinematic bodies standing still; everything Bullet keeps must
// still come out exactly as its own stepSimulation leaves it. Two worlds are built and driven
// alike, one of each kind, and compared to the bit after every step: transforms, velocities and
// the sweep starts they are worked out from, broadphase bounds and stages, the broadphase trees,
// pairs and manifolds.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/detail/SteppedWorld.h"

namespace {

using engine::detail::SteppedWorld;

// Group bits as the game uses them through its pair filter: nothing that stands or is moved by
// hand pairs with anything but something dynamic.
constexpr int kDynamic = 1;
constexpr int kStill = 2;
constexpr int kMoved = 4;
constexpr btScalar kStep = btScalar(1) / 50;

template <class World>
struct Rig {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  ~Rig() {
    for (auto& body : bodies)
      if (body->isInWorld()) world.removeRigidBody(body.get());
  }

  btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, btScalar mass, int flags,
                   const btVector3& at, int group, int mask) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags(body->getCollisionFlags() | flags);
    if (flags & btCollisionObject::CF_KINEMATIC_OBJECT)
      body->forceActivationState(DISABLE_DEACTIVATION);
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(at);
    body->setWorldTransform(transform);
    body->setInterpolationWorldTransform(transform);
    Link(*body, group, mask);
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
    return *bodies.back();
  }

  void Link(btRigidBody& body, int group, int mask) {
    if constexpr (std::is_same_v<World, SteppedWorld>)
      world.AddBody(body, group, mask);
    else
      world.addRigidBody(&body, group, mask);
  }

  void Move(btRigidBody& body, const btVector3& to, btScalar yaw) {
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(to);
    transform.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
    body.setWorldTransform(transform);
    if constexpr (std::is_same_v<World, SteppedWorld>)
      world.RefreshBounds(body);
    else
      world.updateSingleAabb(&body);
  }

  void Step(btScalar seconds) {
    if constexpr (std::is_same_v<World, SteppedWorld>)
      world.StepOnce(seconds);
    else
      world.stepSimulation(seconds, 0, seconds);
  }

  // A game's worth of objects: ground and posts that stand, a walker moved by hand.
  void Build() {
    Add(std::make_unique<btBoxShape>(btVector3(20, 1, 20)), 0, btCollisionObject::CF_STATIC_OBJECT,
        {0, -1, 0}, kStill, kDynamic);
    for (int i = 0; i < 6; ++i)
      Add(std::make_unique<btCapsuleShape>(btScalar(0.3), 2), 0,
          btCollisionObject::CF_STATIC_OBJECT, {btScalar(i * 3 - 8), 1, btScalar(i % 3)}, kStill,
          kDynamic);
    Add(std::make_unique<btCapsuleShape>(btScalar(0.25), btScalar(0.5)), 0,
        btCollisionObject::CF_KINEMATIC_OBJECT, {0, btScalar(0.5), -4}, kMoved, kDynamic);
  }

  btRigidBody& Walker() { return *bodies[7]; }
};

bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool SameBits(const btTransform& a, const btTransform& b) {
  return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
         SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

void ExpectSameBody(const btRigidBody& plain, const btRigidBody& stepped, int index, int step) {
  SCOPED_TRACE(testing::Message() << "body " << index << ", step " << step);
  EXPECT_TRUE(SameBits(plain.getWorldTransform(), stepped.getWorldTransform()));
  EXPECT_TRUE(
      SameBits(plain.getInterpolationWorldTransform(), stepped.getInterpolationWorldTransform()));
  EXPECT_TRUE(SameBits(plain.getLinearVelocity(), stepped.getLinearVelocity()));
  EXPECT_TRUE(SameBits(plain.getAngularVelocity(), stepped.getAngularVelocity()));
  EXPECT_TRUE(
      SameBits(plain.getInterpolationLinearVelocity(), stepped.getInterpolationLinearVelocity()));
  EXPECT_TRUE(
      SameBits(plain.getInterpolationAngularVelocity(), stepped.getInterpolationAngularVelocity()));
  EXPECT_EQ(plain.getActivationState(), stepped.getActivationState());
  EXPECT_EQ(plain.isInWorld(), stepped.isInWorld());
  if (!plain.isInWorld() || !stepped.isInWorld()) return;
  const auto* a = static_cast<const btDbvtProxy*>(plain.getBroadphaseHandle());
  const auto* b = static_cast<const btDbvtProxy*>(stepped.getBroadphaseHandle());
  EXPECT_TRUE(SameBits(a->m_aabbMin, b->m_aabbMin));
  EXPECT_TRUE(SameBits(a->m_aabbMax, b->m_aabbMax));
  EXPECT_EQ(a->stage, b->stage);
  EXPECT_TRUE(SameBits(a->leaf->volume.Mins(), b->leaf->volume.Mins()));
  EXPECT_TRUE(SameBits(a->leaf->volume.Maxs(), b->leaf->volume.Maxs()));
}

// The proxies on one of the broadphase's stage lists, in order (later steps walk it to decide
// which proxies come to rest).
std::vector<int> StageList(const btDbvtBroadphase& broadphase, int stage) {
  std::vector<int> ids;
  for (const btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; p = p->links[1])
    ids.push_back(p->m_uniqueId);
  return ids;
}

void ExpectSameBookkeeping(const btDbvtBroadphase& plain, const btDbvtBroadphase& stepped) {
  for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage)
    EXPECT_EQ(StageList(plain, stage), StageList(stepped, stage)) << "stage list " << stage;
  EXPECT_EQ(plain.m_stageCurrent, stepped.m_stageCurrent);
  EXPECT_EQ(plain.m_updates_call, stepped.m_updates_call);
  EXPECT_EQ(plain.m_updates_done, stepped.m_updates_done);
  EXPECT_EQ(plain.m_newpairs, stepped.m_newpairs);
  EXPECT_EQ(plain.m_fixedleft, stepped.m_fixedleft);
  EXPECT_EQ(plain.m_cid, stepped.m_cid);
  EXPECT_EQ(plain.m_pid, stepped.m_pid);
}

template <class A, class B>
void ExpectSame(A& plain, B& stepped, int step) {
  ASSERT_EQ(plain.bodies.size(), stepped.bodies.size());
  for (size_t i = 0; i < plain.bodies.size(); ++i)
    ExpectSameBody(*plain.bodies[i], *stepped.bodies[i], int(i), step);
  for (int set = 0; set < 2; ++set) {
    EXPECT_EQ(plain.broadphase.m_sets[set].m_leaves, stepped.broadphase.m_sets[set].m_leaves);
    EXPECT_EQ(plain.broadphase.m_sets[set].m_opath, stepped.broadphase.m_sets[set].m_opath);
  }
  ExpectSameBookkeeping(plain.broadphase, stepped.broadphase);
  EXPECT_EQ(plain.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(),
            stepped.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
  EXPECT_EQ(plain.dispatcher.getNumManifolds(), stepped.dispatcher.getNumManifolds());
}

class SteppedWorldTest : public testing::Test {
 protected:
  void SetUp() override {
    plain.Build();
    stepped.Build();
  }

  // Steps both worlds alike, `seconds` each, the walker going round in a circle when asked.
  void Run(int steps, bool walk, btScalar seconds = kStep) {
    for (int i = 0; i < steps; ++i, ++clock) {
      if (walk) {
        const btScalar angle = btScalar(clock) * btScalar(0.05);
        const btVector3 at(4 * std::cos(angle), btScalar(0.5), 4 * std::sin(angle));
        plain.Move(plain.Walker(), at, angle);
        stepped.Move(stepped.Walker(), at, angle);
      }
      plain.Step(seconds);
      stepped.Step(seconds);
      ExpectSame(plain, stepped, clock);
      if (HasFailure()) return;
    }
  }

  void DropBoxes() {
    for (int i = 0; i < 4; ++i) {
      const btVector3 at(btScalar(i) * btScalar(0.7) - 1, btScalar(1 + i), btScalar(i % 2));
      plain.Add(
          std::make_unique<btBoxShape>(btVector3(btScalar(0.2), btScalar(0.1), btScalar(0.3))), 1,
          0, at, kDynamic, kDynamic | kStill | kMoved);
      stepped.Add(
          std::make_unique<btBoxShape>(btVector3(btScalar(0.2), btScalar(0.1), btScalar(0.3))), 1,
          0, at, kDynamic, kDynamic | kStill | kMoved);
    }
  }

  void TakeAwayBoxes() {
    for (size_t i = 8; i < plain.bodies.size(); ++i) {
      plain.world.removeRigidBody(plain.bodies[i].get());
      stepped.world.removeRigidBody(stepped.bodies[i].get());
    }
  }

  Rig<btDiscreteDynamicsWorld> plain;
  Rig<SteppedWorld> stepped;
  int clock = 0;
};

TEST_F(SteppedWorldTest, QuietWorldStepsAsBulletDoes) {
  Run(30, false);
  Run(60, true);  // the walker's sweep starts and velocities follow its moves
}

TEST_F(SteppedWorldTest, KinematicBodiesStandingStillStepAsBulletDoes) {
  // A kinematic body's velocities come from its move since the step before and the step's
  // length; one standing still keeps those it got the first step it stood.
  Run(7, true);
  Run(6, false);  // from its last move, then standing
  Run(4, false, kStep / 2);
  Run(3, true, kStep / 2);
  Run(4, false);
  // Out of the world while its steps change length, and back where it stood.
  plain.world.removeRigidBody(&plain.Walker());
  stepped.world.removeRigidBody(&stepped.Walker());
  Run(2, false, kStep / 2);
  plain.Link(plain.Walker(), kMoved, kDynamic);
  stepped.Link(stepped.Walker(), kMoved, kDynamic);
  Run(4, false, kStep / 2);
}

TEST_F(SteppedWorldTest, BodiesComingAndGoingStepAsBulletDoes) {
  Run(10, true);
  DropBoxes();  // they fall, land, touch each other and the posts, and settle
  Run(120, true);
  TakeAwayBoxes();
  Run(30, true);
}

TEST_F(SteppedWorldTest, ObjectsLinkedAgainStepAsBulletDoes) {
  // A relinked object's new proxy lacks the contact margin a step adds: its bounds must be
  // worked out again, not handed back.
  Run(5, false);
  plain.world.removeRigidBody(plain.bodies[3].get());
  stepped.world.removeRigidBody(stepped.bodies[3].get());
  plain.Link(*plain.bodies[3], kStill, kDynamic);
  stepped.Link(*stepped.bodies[3], kStill, kDynamic);
  Run(10, true);
  DropBoxes();
  Run(60, false);
}

}  // namespace
