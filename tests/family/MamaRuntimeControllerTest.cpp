/*
 * Steps the Mama controller through a small world at a fixed frame time and compares her state,
 * timer, position, pose and played sounds with the tuning. A test first adjusts the shared config,
 * then calls MakeMama, which builds her, starts her at once and begins recording mood changes. Two
 * placements recur: interest points beyond the wander radius keep her pausing on the spot, and a
 * start at x = 40 lies off the navigation mesh, where she moves without her agent. MakeMama
 * replaces the mama and icon pointers, so tests that loop destroy the old Mama before making
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "core/CharacterVisual.h"
#include "core/FamilyConfig.h"
#include "core/ProceduralCharacterAnimator.h"
#include "core/SfxLibrary.h"
#include "family/MamaRuntimeController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/ui/Camera.h"

namespace {

using Quillmere::AudioEvent;
using Quillmere::CharacterVisual;
using Quillmere::FamilyConfig;
using Quillmere::ProceduralCharacterAnimator;
using Quillmere::SfxLibrary;
using Quillmere::Recovered::MamaRuntimeController;
using Quillmere::Recovered::Mood;
using State = MamaRuntimeController::MamaState;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

constexpr float kDt = 1.0f / 60.0f;

// Leaves height out, so a difference between the ground, the mesh and a point's y doesn't count as
// distance.
float FlatDistance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// A flat 30 x 30 m meadow with a baked navigation mesh around the origin, Mama's tuning, a sound
// bank with her four sounds, and her mood sprites. Mama is made on demand.
class MamaScene : public testing::Test {
 protected:
  MamaScene() {
    // Her choices of point, pause length and hum are random; the fixed seed makes each test repeat
    // the same run.
    engine::Random::Seed(20240611);
    GameObject& ground = world.CreateObject("Ground", false);
    ground.AddComponent<engine::HeightfieldGround>().SetDescription(engine::Vec2(30.0f), 31, 0.0f,
                                                                    {});
    ground.AddComponent<engine::NavMeshSource>();
    ground.SetActive(true);
    // The mesh has to exist before an agent is made on it; tests check IsOnNavMesh right after
    // MakeMama.
    world.GetSystem<engine::NavSystem>().Rebuild();

    config = &engine::Assets::Create<FamilyConfig>("test/MamaConfig");
    config->mamaWalkSpeed = 5;
    config->mamaAcceleration = 30;
    config->mamaAngularSpeed = 720;
    config->mamaStoppingDistance = 0.3f;
    // Short pauses and a quick walk fit many walks into a few simulated seconds. Tests about the
    // timing itself set their own ranges.
    config->mamaPause = {0.2f, 0.3f};
    // With no chance of sitting, a pause leads straight to the next walk unless a test raises
    // this.
    config->mamaSitChance = 0;
    config->mamaWanderRadius = 12;

    bank = &engine::Assets::Create<SfxLibrary>("test/MamaSounds");
    bank->mamaHum = Sound("test/hum", "audio/mama_hum_01");
    bank->mamaGrowl = Sound("test/growl", "audio/mama_growl_01");
    bank->mamaRoar = Sound("test/roar", "audio/mama_roar_01");
    bank->mamaPounce = Sound("test/pounce", "audio/mama_pounce_01");
    heart = &engine::Assets::Add("test/heart", engine::Sprite::FromPixels(1, 1, {255, 0, 0, 255}));
    angry = &engine::Assets::Add("test/angry", engine::Sprite::FromPixels(1, 1, {9, 0, 0, 255}));
  }
  ~MamaScene() override {
    // The asset store outlives the fixture and the next test creates the same names again, so each
    // asset made in the constructor has to be listed here.
    for (const char* name : {"test/MamaConfig", "test/MamaSounds", "test/hum", "test/growl",
                             "test/roar", "test/pounce", "test/heart", "test/angry"})
      engine::Assets::Unload(name);
  }

  const AudioEvent* Sound(const char* name, const char* clip) {
    AudioEvent& event = engine::Assets::Create<AudioEvent>(name);
    event.clips.emplace_back(engine::Assets::Load<engine::AudioClip>(clip));
    // This volume and the pitch range below are what the voice test expects to find on each hum.
    event.volume = 0.8f;
    event.spatial = true;
    event.pitchRange = {0.9f, 1.1f};
    return &event;
  }

  struct Options {
    Vec3 at{0.0f};
    bool agent = true;
    bool visual = true;
    std::vector<Vec3> points;
    bool withConfig = true;
  };

  // Adjust the config before calling this: she is initialized in here, and her first walk or pause
  // is already chosen when it returns.
  MamaRuntimeController& MakeMama(const Options& o) {
    GameObject& home = world.CreateObject("Home");
    // Home lies under her start position, and the wander radius is measured from there. A Mama
    // made at (40, 0, 0) therefore has points around x = 40 within reach.
    home.GetTransform().SetPosition(Vec3(o.at.x, 0.0f, o.at.z));
    GameObject& go = world.CreateObject("Mama", false);
    go.GetTransform().SetPosition(o.at);
    if (o.agent) {
      auto& agent = go.AddComponent<engine::NavMeshAgent>();
      agent.radius = 0.35f;
    }
    mama = &go.AddComponent<MamaRuntimeController>();
    mama->config = o.withConfig ? config : nullptr;
    mama->sounds = bank;
    mama->heartSprite = heart;
    mama->angrySprite = angry;
    mama->homeAnchor = &home.GetTransform();
    for (const Vec3& p : o.points) {
      GameObject& point = world.CreateObject("Point");
      point.GetTransform().SetPosition(p);
      mama->interestPoints.emplace_back(&point.GetTransform());
    }
    GameObject& iconObject = world.CreateObject("MoodIcon");
    iconObject.GetTransform().SetParent(&go.GetTransform(), false);
    iconObject.GetTransform().SetLocalPosition(Vec3(0, 1.3f, 0));
    icon = &iconObject.AddComponent<engine::SpriteRenderer>();
    mama->moodIcon = icon;
    if (o.visual) {
      // The rig is attached while she is still inactive, so it is in place by the time she starts
      // and looks for her visual.
      GameObject* rig = world.Instantiate("MamaRig", &go.GetTransform());
      EXPECT_NE(rig, nullptr) << world.LastSceneError();
    }
    go.SetActive(true);
    // Called directly, without waiting for a first frame, so that a test can check her state right
    // after MakeMama.
    mama->Initialize();
    // Cleared, and connected only after Initialize, so the list holds just the changes a test
    // causes and nothing from start-up or an earlier Mama.
    moods.clear();
    moodConnection = mama->MoodChanged.Connect([this](Mood m) { moods.push_back(m); });
    return *mama;
  }

  void Step() { world.StepWith(kDt, kDt); }
  void Run(float seconds) {
    // Rounded to the nearest frame, because tests bracket durations closely: 0.45 s must be 27
    // frames, while cutting off a quotient of 26.999 would give 26.
    for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) Step();
  }
  // Steps until `done` holds; false when `seconds` pass first.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    // Steps before it asks, so at least one frame runs even if the condition already holds. The
    // count is only a limit here, so cutting off the fraction does no harm.
    for (int i = 0; i < int(seconds / kDt); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  // Destinations of the walks she starts within `seconds`.
  std::vector<Vec3> WalksDuring(float seconds) {
    std::vector<Vec3> walks;
    // Only changes into Walk are recorded. A walk already under way is left out, so tests that
    // need it add Destination() themselves.
    State before = mama->State();
    for (int i = 0; i < int(seconds / kDt); ++i) {
      Step();
      if (mama->State() == State::Walk && before != State::Walk)
        walks.push_back(mama->Destination());
      before = mama->State();
    }
    return walks;
  }
  int Played(const std::string& clip) {
    int count = 0;
    // Matches the clip's own name, without the folder it was loaded from: "audio/mama_hum_01" is
    // counted as "mama_hum_01".
    for (const auto& r : world.GetSystem<engine::AudioSystem>().GetNullDevice()->Played())
      if (r.clip == clip) ++count;
    return count;
  }
  Vec3 Position() const { return mama->GetTransform().Position(); }
  Transform& VisualTransform() const { return mama->Visual()->GetTransform(); }

  engine::World world;
  FamilyConfig* config = nullptr;
  SfxLibrary* bank = nullptr;
  const engine::Sprite* heart = nullptr;
  const engine::Sprite* angry = nullptr;
  MamaRuntimeController* mama = nullptr;
  engine::SpriteRenderer* icon = nullptr;
  std::vector<Mood> moods;
  engine::Connection moodConnection;
};

// ---------------------------------------------------------------- choosing where to walk

TEST_F(MamaScene, WithOnePointSheWalksBackToItAfterEveryPause) {
  const Vec3 point(4, 0, 0);
  MakeMama({.points = {point}});
  ASSERT_EQ(mama->State(), State::Walk);
  ASSERT_TRUE(mama->GetGameObject().GetComponent<engine::NavMeshAgent>()->IsOnNavMesh());
  const std::vector<Vec3> walks = WalksDuring(6);
  // Only the first walk covers the 4 m. Later ones start where she already stands and end quickly,
  // so six seconds hold several pauses of at most 0.3 s.
  ASSERT_GE(walks.size(), 4u);
  for (const Vec3& d : walks) EXPECT_LT(FlatDistance(d, point), 0.05f);
  EXPECT_LT(FlatDistance(Position(), point), 1.0f);
}

TEST_F(MamaScene, WithTwoPointsSheNeverPicksTheSameOneTwiceRunning) {
  const Vec3 a(3, 0, 0), b(-3, 0, 0);
  MakeMama({.points = {a, b}});
  const Vec3 first = mama->Destination();
  std::vector<Vec3> walks = WalksDuring(20);
  // Her first walk began inside MakeMama, before WalksDuring was watching, so it is put in front
  // to take part in the comparison of neighbours.
  walks.insert(walks.begin(), first);
  ASSERT_GE(walks.size(), 8u);
  for (size_t i = 1; i < walks.size(); ++i) {
    // The points are 6 m apart, so more than 5 m between two destinations in a row means that she
    // changed to the other one.
    EXPECT_GT(FlatDistance(walks[i], walks[i - 1]), 5.0f) << "walk " << i;
    EXPECT_LT(std::min(FlatDistance(walks[i], a), FlatDistance(walks[i], b)), 0.05f);
  }
}

TEST_F(MamaScene, PointsBeyondTheWanderRadiusAreNeverChosen) {
  config->mamaWanderRadius = 5;
  const Vec3 edge(3, 0, 4);  // exactly 5 m from home: still inside
  MakeMama({.points = {edge, Vec3(9, 0, 0), Vec3(0, 0, -7)}});
  std::vector<Vec3> walks = WalksDuring(12);
  walks.push_back(mama->Destination());
  ASSERT_GE(walks.size(), 4u);
  for (const Vec3& d : walks) EXPECT_LT(FlatDistance(d, edge), 0.05f);
}

TEST_F(MamaScene, WhenEveryPointIsTooFarTwelveFailedTriesEndInAPauseAndThePauseTriesAgain) {
  config->mamaWanderRadius = 5;
  // Equal bounds leave nothing to chance: the pause is exactly 0.5 s, so the timer can be compared
  // and the pauses counted.
  config->mamaPause = {0.5f, 0.5f};
  MakeMama({.points = {Vec3(9, 0, 0), Vec3(0, 0, -7)}});
  EXPECT_EQ(mama->State(), State::Pause);
  EXPECT_FALSE(mama->HasDestination());
  EXPECT_FLOAT_EQ(mama->Timer(), 0.5f);
  const Vec3 start = Position();

  // Each pause ends in twelve more failed tries and a fresh pause: she never walks.
  int pauses = 0;
  float lastTimer = mama->Timer();
  for (int i = 0; i < int(3.0f / kDt); ++i) {
    Step();
    EXPECT_EQ(mama->State(), State::Pause);
    // The timer runs down during a pause, so a rise means that a new pause has begun. The 180
    // frames hold six pauses of 30 frames, or five full ones of 31.
    if (mama->Timer() > lastTimer) ++pauses;
    lastTimer = mama->Timer();
  }
  EXPECT_GE(pauses, 5);  // a 0.5 s pause ends on its 30th or 31st frame
  EXPECT_LE(pauses, 6);
  EXPECT_LT(FlatDistance(Position(), start), 0.01f);
}

TEST_F(MamaScene, PausesAndSitsLastBetweenTheirBoundsInEitherOrder) {
  struct Case {
    const char* name;
    engine::FloatRange pause;
    float sitChance;
    engine::FloatRange sit;
    State timed;
    float low, high;
  };
  // A reversed range is expected to give its first value: (6, 3) gives 6 and (7, 4) gives 7, so
  // low and high are equal there. In the sitting cases the pause is zero and the chance is 1,
  // which sends her into a sit after each pause.
  const Case cases[] = {
      {"pause (6, 3)", {6, 3}, 0, {4, 7}, State::Pause, 6, 6},
      {"pause (0, 0)", {0, 0}, 0, {4, 7}, State::Pause, 0, 0.1f},
      {"pause (2, 5)", {2, 5}, 0, {4, 7}, State::Pause, 2, 5},
      {"sit (7, 4)", {0, 0}, 1, {7, 4}, State::Sit, 7, 7},
      {"sit (0.3, 0.6)", {0, 0}, 1, {0.3f, 0.6f}, State::Sit, 0.3f, 0.6f},
  };
  for (const Case& c : cases) {
    config->mamaWanderRadius = 5;
    config->mamaPause = c.pause;
    config->mamaSitChance = c.sitChance;
    config->mamaSit = c.sit;
    // Every walk fails, so she pauses (and sits) over and over without moving.
    MakeMama({.agent = false, .visual = false, .points = {Vec3(40, 0, 0)}});
    std::vector<float> draws;
    State before = mama->State();
    float lastTimer = mama->Timer();
    // With the walk failing inside MakeMama, she can already be in the timed state, so that first
    // draw is taken before any frame runs.
    if (before == c.timed) draws.push_back(lastTimer);
    while (draws.size() < 3) {
      Step();
      // A new draw shows in one of two ways: she enters the timed state, or its timer jumps up
      // while she stays in it, as when one pause follows another.
      if (mama->State() == c.timed && (before != c.timed || mama->Timer() > lastTimer))
        draws.push_back(mama->Timer());
      before = mama->State();
      lastTimer = mama->Timer();
    }
    for (float d : draws) {
      EXPECT_GE(d, c.low) << c.name;
      EXPECT_LE(d, c.high) << c.name;
    }
    world.Destroy(mama->GetGameObject());
    Step();
  }
}

TEST_F(MamaScene, WithoutInterestPointsSheWandersToRandomPointsAroundHomeWithinTheRadius) {
  config->mamaWanderRadius = 6;
  MakeMama({.at = Vec3(1, 0, 1), .points = {}});
  std::vector<Vec3> walks = WalksDuring(15);
  walks.push_back(mama->Destination());
  ASSERT_GE(walks.size(), 4u);
  // Measured from (1, 0, 1), since MakeMama puts her home where she starts, not at the origin.
  for (const Vec3& d : walks) EXPECT_LE(FlatDistance(d, Vec3(1, 0, 1)), 6.0f + 0.05f);
  // Two different destinations rule out a single fixed point chosen over and over.
  EXPECT_GT(FlatDistance(walks[0], walks[1]), 0.1f);
}

// ---------------------------------------------------------------- arriving and moving

TEST_F(MamaScene, OnTheMeshSheArrivesCloseToThePointOnceSheHasSlowedDown) {
  const Vec3 point(6, 0, 2);
  MakeMama({.points = {point}});
  auto& agent = *mama->GetGameObject().GetComponent<engine::NavMeshAgent>();
  EXPECT_FLOAT_EQ(agent.speed, 5.0f);  // her walk speed and tuning reach the agent
  EXPECT_FLOAT_EQ(agent.acceleration, 30.0f);
  EXPECT_FLOAT_EQ(agent.stoppingDistance, 0.3f);
  ASSERT_TRUE(RunUntil([&] { return mama->State() == State::Pause; }, 5));
  EXPECT_LE(FlatDistance(Position(), point), 0.6f);
  // Being near the point isn't enough: she has to have slowed from 5 m/s to under 0.2 m/s before
  // the walk turns into a pause.
  EXPECT_LT(glm::length(agent.Velocity()), 0.2f);
}

TEST_F(MamaScene, OffTheMeshSheWalksStraightAndArrivesWithinHalfAMetre) {
  // Far beyond the meadow: her agent finds no mesh, so she moves herself.
  const Vec3 start(40, 0, 0), point(40, 0, 6);
  MakeMama({.at = start, .points = {point}});
  // Set after MakeMama, so that she starts looking along -x while her way leads along +z and has
  // to turn as she walks.
  mama->GetTransform().SetRotation(math::AngleAxis(-90, engine::Vec3Up));  // facing away, west
  ASSERT_FALSE(mama->GetGameObject().GetComponent<engine::NavMeshAgent>()->IsOnNavMesh());
  EXPECT_EQ(mama->Velocity(), Vec3(0.0f));
  float lastSq = 1e9f;
  while (mama->State() == State::Walk) {
    Step();
    const Vec3 d = point - Position();
    EXPECT_NEAR(Position().x, 40.0f, 1e-3f);  // a straight line
    if (mama->State() == State::Walk) {
      // Distances are squared here: 0.3 corresponds to about 0.55 m. As long as she is still
      // walking she must be farther away than that.
      EXPECT_GT(glm::dot(d, d), 0.3f);
    }
    lastSq = glm::dot(d, d);
    // Ends the loop if she never arrives; without it a missing arrival would keep the test running
    // for good.
    ASSERT_LT(world.GetTime().time, 5.0);
  }
  EXPECT_EQ(mama->State(), State::Pause);
  EXPECT_LE(lastSq, 0.3f);
  // One frame at 5 m/s covers 0.083 m, so she stops no closer than 0.548 - 0.083 = 0.465 m, which
  // squared is about 0.216 and still above 0.2.
  EXPECT_GT(lastSq, 0.2f);  // the arrival test ends the walk, not the point itself
  EXPECT_GT(mama->GetTransform().Forward().z, 0.99f);  // turned to face her way
}

TEST_F(MamaScene, OffTheMeshSheTurnsNoFasterThanHerTurnRate) {
  config->mamaAngularSpeed = 90;
  // The point lies straight behind her, so she has a half turn to make and the first frame uses
  // the full turn rate: 90 degrees per second over 60 frames is 1.5 degrees.
  MakeMama({.at = Vec3(40, 0, 0), .agent = false, .visual = true, .points = {Vec3(40, 0, -6)}});
  Step();
  const float turned = math::Angle(Vec3(0, 0, 1), mama->GetTransform().Forward());
  EXPECT_NEAR(turned, 90 * kDt, 0.05f);
}

// ---------------------------------------------------------------- bedtime

TEST_F(MamaScene, GoingToBedSheWalksToTheBedFallsAsleepAndWakesIntoANewWalk) {
  GameObject& bed = world.CreateObject("Bed");
  bed.GetTransform().SetPosition(Vec3(-5, 0, 4));
  MakeMama({.points = {Vec3(4, 0, 0)}});
  // The bed is set after MakeMama, which has no option for it, and before GoToBed, which does
  // nothing without one.
  mama->bed = &bed.GetTransform();
  mama->GoToBed();
  EXPECT_EQ(mama->State(), State::GoingToBed);
  EXPECT_TRUE(mama->InBedtime());
  EXPECT_FALSE(mama->IsAsleep());
  ASSERT_TRUE(RunUntil([&] { return mama->IsAsleep(); }, 6));
  EXPECT_LE(FlatDistance(Position(), bed.GetTransform().Position()), 0.6f);
  EXPECT_EQ(mama->Mood(), Mood::Sleepy);
  EXPECT_EQ(moods, std::vector<Mood>{Mood::Sleepy});  // arriving sets Sleepy again: no event
  // She has to stay asleep until told otherwise; sleep doesn't run out like a pause.
  Run(2);
  EXPECT_TRUE(mama->IsAsleep());

  mama->WakeUp();
  // Read without a frame in between: WakeUp itself picks the new walk and changes the mood.
  EXPECT_EQ(mama->State(), State::Walk);
  EXPECT_EQ(mama->Mood(), Mood::Neutral);
  EXPECT_EQ(moods, (std::vector<Mood>{Mood::Sleepy, Mood::Neutral}));
}

TEST_F(MamaScene, ABedFarOffTheMeshPutsHerOnItAsleepInTheSameFrame) {
  GameObject& bed = world.CreateObject("Bed");
  const Vec3 place(0, 0, 24);  // 9 m beyond the meadow's edge
  bed.GetTransform().SetPosition(place);
  MakeMama({.points = {Vec3(4, 0, 0)}});
  mama->bed = &bed.GetTransform();
  mama->GoToBed();
  EXPECT_TRUE(mama->IsAsleep());
  EXPECT_LT(FlatDistance(Position(), place), 0.01f);
  EXPECT_EQ(mama->Mood(), Mood::Sleepy);
  // Another second shows that nothing pulls her back onto the mesh once she lies beyond it.
  Run(1);
  EXPECT_TRUE(mama->IsAsleep());
  EXPECT_LT(FlatDistance(Position(), place), 0.01f);
}

TEST_F(MamaScene, WakingInTheDayAndBedtimeWithoutABedChangeNothing) {
  // Two points are needed because she never picks the same one twice running: if WakeUp started a
  // new walk, the destination compared below would change.
  MakeMama({.points = {Vec3(4, 0, 0), Vec3(-4, 0, 0)}});
  Run(0.1f);
  const Vec3 destination = mama->Destination();
  mama->WakeUp();
  EXPECT_EQ(mama->State(), State::Walk);
  EXPECT_EQ(mama->Destination(), destination);
  mama->GoToBed();  // no bed
  EXPECT_EQ(mama->State(), State::Walk);
  EXPECT_EQ(mama->Mood(), Mood::Neutral);
  EXPECT_TRUE(moods.empty());
}

TEST_F(MamaScene, ABedtimeSentBeforeHerFirstFrameIsNotLostToHerFirstWalk) {
  GameObject& bed = world.CreateObject("Bed");
  bed.GetTransform().SetPosition(Vec3(-4, 0, 0));
  // Built by hand because MakeMama would call Initialize, and this test needs GoToBed to arrive
  // before her start-up has run.
  GameObject& go = world.CreateObject("Mama", false);
  go.AddComponent<engine::NavMeshAgent>();
  auto& early = go.AddComponent<MamaRuntimeController>();
  early.bed = &bed.GetTransform();
  go.SetActive(true);
  early.GoToBed();  // the family's bedtime, restored before Mama ran a frame
  Step();           // her own first-frame start-up
  EXPECT_EQ(early.State(), State::GoingToBed);
}

// ---------------------------------------------------------------- mood

TEST_F(MamaScene, MoodShowsOnHerFaceAndAsAnIconThatRunsOut) {
  MakeMama({.points = {Vec3(4, 0, 0)}});
  CharacterVisual* visual = mama->Visual();
  ASSERT_NE(visual, nullptr);
  ASSERT_EQ(visual->moodObjects.size(), 5u);
  EXPECT_FALSE(icon->Enabled());  // hidden at start-up

  mama->SetMood(Mood::Neutral);  // the mood she has
  EXPECT_TRUE(moods.empty());

  mama->SetMood(Mood::Happy);
  EXPECT_EQ(moods, std::vector<Mood>{Mood::Happy});
  // Exactly one face may be active, and the Happy one sits at index 1 of the visual's mood
  // objects.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(visual->moodObjects[i]->ActiveSelf(), i == 1) << i;
  EXPECT_TRUE(icon->Enabled());
  EXPECT_EQ(icon->sprite.Get(), heart);
  Run(1.5f);
  mama->SetMood(Mood::Sleepy);  // no icon of its own: the heart runs out as it would
  EXPECT_TRUE(icon->Enabled());
  // These two runs bracket the icon's two seconds: 1.5 + 0.45 = 1.95 s and it still shows, 0.1 s
  // more makes 2.05 s and it is gone. The change to Sleepy neither hides it early nor starts its
  // time again.
  Run(0.45f);
  EXPECT_TRUE(icon->Enabled());
  Run(0.1f);
  EXPECT_FALSE(icon->Enabled());

  mama->SetMood(Mood::Annoyed);  // no annoyed sprite here: no icon
  EXPECT_FALSE(icon->Enabled());
  EXPECT_EQ(moods, (std::vector<Mood>{Mood::Happy, Mood::Sleepy, Mood::Annoyed}));
}

TEST_F(MamaScene, AShowingIconTurnsWithThePlayersCamera) {
  MakeMama({.agent = false, .visual = false, .points = {Vec3(40, 0, 0)}});  // standing still
  GameObject& cameraObject = world.CreateObject("Camera", false);
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetRotation(math::Euler(20, 130, 0));
  cameraObject.AddComponent<engine::Camera>();
  cameraObject.SetActive(true);
  // This is the world rotation, which would also change if Mama turned, since the icon hangs under
  // her. That is why she has no way to walk here.
  const Quat before = icon->GetTransform().Rotation();
  Step();
  EXPECT_EQ(icon->GetTransform().Rotation(), before);  // hidden: left as it is
  mama->SetMood(Mood::Happy);
  Step();
  EXPECT_LT(math::Angle(icon->GetTransform().Rotation(), cameraObject.GetTransform().Rotation()),
            0.01f);
}

// ---------------------------------------------------------------- voice

TEST_F(MamaScene, SheHumsNowAndThenOnHerOwn3DVoice) {
  // A pause of 0.1 s takes six or seven frames, so the 600 frames of the run hold roughly 86 to
  // 100 of them. One in five gives about 18 hums, well inside the bounds below.
  config->mamaPause = {0.1f, 0.1f};
  MakeMama({.agent = false, .visual = false, .points = {Vec3(40, 0, 0)}});  // pauses over and over
  Run(10);
  const int hums = Played("mama_hum_01");
  EXPECT_GT(hums, 8);  // about one pause in five, out of some 90 pauses
  EXPECT_LT(hums, 35);
  for (const auto& r : world.GetSystem<engine::AudioSystem>().GetNullDevice()->Played()) {
    EXPECT_TRUE(r.oneShot);
    // Fully spatial, at the 0.8 volume set in Sound, with the pitch drawn from that event's range.
    EXPECT_FLOAT_EQ(r.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(r.volumeScale, 0.8f);
    EXPECT_GE(r.pitch, 0.9f);
    EXPECT_LE(r.pitch, 1.1f);
  }
}

// ---------------------------------------------------------------- angry commands

TEST_F(MamaScene, AnAngryApproachGrowlsWalksUpRoarsAndCalmsDown) {
  GameObject& player = world.CreateObject("Player");
  player.GetTransform().SetPosition(Vec3(7, 0, 3));
  MakeMama({.points = {Vec3(-4, 0, 0)}});
  // A null target has to be ignored without a change of state, so she is still on her walk.
  mama->AngryApproach(nullptr);  // nobody to approach
  EXPECT_EQ(mama->State(), State::Walk);

  mama->AngryApproach(&player.GetTransform());
  EXPECT_EQ(mama->State(), State::AngryWalk);
  EXPECT_EQ(mama->Mood(), Mood::Angry);
  EXPECT_EQ(icon->sprite.Get(), angry);
  ASSERT_TRUE(RunUntil([&] { return mama->State() == State::Angry; }, 5));
  EXPECT_LE(math::Distance(Position(), player.GetTransform().Position()), 1.7f + 0.1f);
  EXPECT_EQ(Played("mama_growl_01"), 1);
  EXPECT_EQ(Played("mama_roar_01"), 1);
  // The two runs bracket her three seconds of anger: after 2.9 s she is still angry, after 3.1 s
  // she walks again.
  Run(2.9f);
  EXPECT_EQ(mama->State(), State::Angry);
  Run(0.2f);
  EXPECT_EQ(mama->State(), State::Walk);
  EXPECT_EQ(mama->Mood(), Mood::Neutral);
}

TEST_F(MamaScene, AKillWalkStopsAtTheTargetAndWaitsFacingItUntilThePounce) {
  GameObject& player = world.CreateObject("Player");
  player.GetTransform().SetPosition(Vec3(-6, 0, -2));
  MakeMama({.points = {Vec3(4, 0, 0)}});
  int reached = 0, pounced = 0;
  auto c1 = mama->ReachedKillTargetEvent.Connect([&] { ++reached; });
  auto c2 = mama->Pounced.Connect([&] { ++pounced; });
  mama->BeginKill(&player.GetTransform());
  EXPECT_EQ(mama->State(), State::KillWalk);
  ASSERT_TRUE(RunUntil([&] { return mama->State() == State::Angry; }, 5));
  EXPECT_TRUE(mama->ReachedKillTarget());
  EXPECT_EQ(Played("mama_roar_01"), 1);

  // She waits however long it takes, turning to keep the target in front of her.
  player.GetTransform().SetPosition(Position() + Vec3(1.5f, 0, 0));
  // Six seconds is twice as long as ordinary anger lasts, so a kill wait that shared its timer
  // would have ended. The reached count must stay at one for all of it.
  Run(6);
  EXPECT_EQ(mama->State(), State::Angry);
  EXPECT_EQ(reached, 1);
  EXPECT_GT(mama->GetTransform().Forward().x, 0.99f);

  mama->Pounce();
  mama->Pounce();  // already pouncing: nothing more
  EXPECT_EQ(pounced, 1);
  // Sounds reach the audio device when a frame runs, so the pounce can't be counted right after
  // the call.
  Step();
  EXPECT_EQ(Played("mama_pounce_01"), 1);
  const float restY = VisualTransform().LocalPosition().y;
  Run(0.5f);
  EXPECT_GT(VisualTransform().LocalPosition().y, restY + 0.2f);  // the leap
  // With the frame after the call and the 0.5 s before, this makes 67 frames, so the whole pounce
  // has to be over within about 1.1 s.
  Run(0.6f);
  EXPECT_EQ(mama->State(), State::Walk);
  EXPECT_FALSE(mama->ReachedKillTarget());
  EXPECT_EQ(mama->Mood(), Mood::Neutral);
}

TEST_F(MamaScene, AnApproachWhoseTargetIsGoneEndsInANewWalk) {
  GameObject& player = world.CreateObject("Player");
  player.GetTransform().SetPosition(Vec3(10, 0, 0));
  MakeMama({.points = {Vec3(-4, 0, 0)}});
  mama->AngryApproach(&player.GetTransform());
  // In 0.2 s she covers at most 1 m of the 10, so the target disappears while she is still on her
  // way.
  Run(0.2f);
  world.Destroy(player);
  Run(0.1f);
  EXPECT_EQ(mama->State(), State::Walk);
  EXPECT_EQ(mama->Mood(), Mood::Neutral);
}

// ---------------------------------------------------------------- time and pose

TEST_F(MamaScene, EverythingStandsStillWhileTheGameIsPaused) {
  for (const Vec3 at : {Vec3(0.0f), Vec3(40, 0, 0)}) {  // on the mesh and off it
    MakeMama({.at = at, .points = {at + Vec3(6, 0, 0), at - Vec3(6, 0, 0)}});
    mama->SetMood(Mood::Happy);
    // Half a second at 5 m/s takes her at most 2.5 m of the 6 m, so she is surely still walking
    // when the pause begins.
    Run(0.5f);
    ASSERT_EQ(mama->State(), State::Walk);
    ProceduralCharacterAnimator* rig = mama->Visual()->procedural.Get();
    const Vec3 position = Position();
    const Vec3 visualPosition = VisualTransform().LocalPosition();
    const Quat visualRotation = VisualTransform().LocalRotation();
    const float phase = rig->Phase();
    const Quat leg = rig->BoneAt(ProceduralCharacterAnimator::kLeftLeg)->LocalRotation();

    // The scale is global, so it is set back right after the loop, before an expectation or
    // another test can run at zero.
    engine::Time::SetScale(0);
    for (int i = 0; i < 120; ++i) world.Step(kDt);
    engine::Time::SetScale(1);
    EXPECT_EQ(Position(), position);
    EXPECT_EQ(VisualTransform().LocalPosition(), visualPosition);
    EXPECT_EQ(VisualTransform().LocalRotation(), visualRotation);
    EXPECT_EQ(rig->Phase(), phase);
    EXPECT_EQ(rig->BoneAt(ProceduralCharacterAnimator::kLeftLeg)->LocalRotation(), leg);
    // 0.5 s had passed before the pause, and the 120 frames would add two more seconds, so an icon
    // that ignored the pause would be hidden by now.
    EXPECT_TRUE(icon->Enabled());  // the icon's two seconds stood still as well
    EXPECT_EQ(mama->State(), State::Walk);

    Step();  // and she carries on where she stood
    EXPECT_GT(FlatDistance(Position(), position), 0.01f);
    // Frames without elapsed time could turn a speed worked out by division into NaN, which would
    // then show up in the pose.
    EXPECT_TRUE(std::isfinite(VisualTransform().LocalPosition().y));
    world.Destroy(mama->GetGameObject());
    Step();
  }
}

TEST_F(MamaScene, WalkingSheBobsAndSwingsHerLegsAtHerCadence) {
  config->mamaStrideSpeed = 2.5f;
  config->mamaMaxCadence = 1.6f;
  // The points are 10 m out, so during the one second measured she never arrives and only walking
  // frames count.
  MakeMama({.points = {Vec3(10, 0, 0), Vec3(-10, 0, 0)}});
  ProceduralCharacterAnimator* rig = mama->Visual()->procedural.Get();
  const Vec3 rest = VisualTransform().LocalPosition();
  float highest = rest.y, widest = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    highest = std::max(highest, VisualTransform().LocalPosition().y);
    widest = std::max(
        widest, math::Angle(Quat(1, 0, 0, 0),
                            rig->BoneAt(ProceduralCharacterAnimator::kLeftLeg)->LocalRotation()));
  }
  EXPECT_GT(highest, rest.y + 0.02f);  // walk bob up to 3.5 cm
  EXPECT_LT(highest, rest.y + 0.036f);
  EXPECT_GT(widest, 15.0f);
  EXPECT_FLOAT_EQ(rig->CadenceScale(), 1.6f);  // 5 m/s over a 2.5 m/s stride, capped
}

TEST_F(MamaScene, AsleepHerVisualLiesOnItsSideAndSittingItSinksAndLeansBack) {
  struct Case {
    const char* name;
    bool sleep;
    Vec3 offset;
    Quat turn;
    float upperLegs;
  };
  const Case cases[] = {
      {"asleep", true, Vec3(0, 0.3f, 0.1f), math::AngleAxis(75, engine::Vec3Forward), 18},
      {"sitting", false, Vec3(0, -0.28f, 0), math::AngleAxis(14, engine::Vec3Right), 48},
  };
  for (const Case& c : cases) {
    config->mamaWanderRadius = 5;
    config->mamaPause = {0, 0};
    config->mamaSitChance = 1;
    // Long enough that the sit can't end during the three seconds below.
    config->mamaSit = {100, 100};
    GameObject& bed = world.CreateObject("Bed");
    // Far beyond the mesh, so GoToBed puts her to sleep on the bed at once and no walk gets in the
    // way of the pose.
    bed.GetTransform().SetPosition(Vec3(0, 0, 40));
    MakeMama({.points = {Vec3(40, 0, 0)}});  // never walks: pauses, then sits
    mama->sleepVisualOffset = c.offset;
    mama->bed = &bed.GetTransform();
    if (c.sleep) mama->GoToBed();
    Transform& visual = VisualTransform();
    // Read before a frame has moved the visual, so both are still the rest pose, even though
    // GoToBed may already have changed her state.
    const Vec3 restPosition = visual.LocalPosition();
    const Quat restRotation = visual.LocalRotation();
    // Gives the visual time to ease into the pose, so the tight tolerances below compare its end
    // and not a point on the way.
    Run(3);
    EXPECT_EQ(mama->State(), c.sleep ? State::Sleeping : State::Sit) << c.name;
    EXPECT_LT(glm::distance(visual.LocalPosition(), restPosition + c.offset), 1e-3f) << c.name;
    // The turn stands on the right of the product, so it applies in the visual's own frame, on top
    // of whatever rotation it rests in.
    EXPECT_LT(math::Angle(visual.LocalRotation(), restRotation * c.turn), 0.1f) << c.name;
    ProceduralCharacterAnimator* rig = mama->Visual()->procedural.Get();
    EXPECT_NEAR(math::Angle(Quat(1, 0, 0, 0),
                            rig->BoneAt(ProceduralCharacterAnimator::kLeftLeg)->LocalRotation()),
                c.upperLegs, 0.1f)
        << c.name;

    // The rest pose has to come back within this call, as no frame runs before the next checks.
    mama->SetEnabled(false);  // her visual goes back to its rest pose
    EXPECT_EQ(visual.LocalPosition(), restPosition) << c.name;
    EXPECT_LT(math::Angle(visual.LocalRotation(), restRotation), 0.01f) << c.name;
    world.Destroy(mama->GetGameObject());
    Step();
  }
}

TEST_F(MamaScene, WithoutConfigAgentOrVisualSheStillWandersOnTheFallbacks) {
  MakeMama({.agent = false, .visual = false, .points = {Vec3(3, 0, 0)}, .withConfig = false});
  // The height she falls back on with neither a config nor a visual to go by.
  EXPECT_FLOAT_EQ(mama->Height(), 1.85f);
  EXPECT_NE(mama->GetGameObject().GetComponent<engine::AudioSource>(),
            nullptr);  // her voice was added
  Run(1.0f);
  EXPECT_NEAR(Position().x, 1.7f, 0.05f);  // 1.7 m/s in a straight line
  ASSERT_TRUE(RunUntil([&] { return mama->State() == State::Pause; }, 3));
  // Without a config her pauses last 2 to 5 s. One frame may already be off the timer when it is
  // read, hence the allowance of kDt.
  EXPECT_GE(mama->Timer(), 2.0f - kDt);
  EXPECT_LE(mama->Timer(), 5.0f);
}

}  // namespace
