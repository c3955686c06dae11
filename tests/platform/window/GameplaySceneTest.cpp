// The gameplay scene in the window: its frame shows the ground, the campfire and the animals where
// the scene puts them; its morning and night look different in sky and light; a mouse drag on the
// HUD's look pad turns the view; a scripted run ends in a PNG of its last frame.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/DesktopCommandLine.h"
#include "app/desktop/DesktopRun.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/render/RgbaImage.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/Material.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/window/PixelProbe.h"
#include "tests/platform/window/WindowTestRig.h"

namespace windowtest {
namespace {

using render::Rgba;
using render::RgbaImage;

class GameplayScene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.Ready());
    ASSERT_TRUE(rig.LoadGameAsReturningPlayer()) << rig.world.LastSceneError();
    rig.Frames(30);
    camera = Camera::Main(rig.world);
    ASSERT_NE(camera, nullptr);
  }
  Vec2 Screen(const Vec3& world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Where an object's visuals are, on average.
  static Vec3 VisualCentre(GameObject& root, std::vector<MeshVisual*>& visuals) {
    root.GetComponentsInChildren<MeshVisual>(visuals);
    Vec3 sum(0.0f);
    int n = 0;
    for (MeshVisual* v : visuals)
      if (v->IsActiveAndEnabled()) sum += v->GetTransform().TransformPoint(v->offset), ++n;
    return n ? sum / float(n) : root.GetTransform().Position();
  }
  void Aim(const Vec3& target, const Vec3& from) {
    camera->GetTransform().SetPosition(from);
    camera->GetTransform().LookAt(target);
  }

  WindowRig rig;
  Camera* camera = nullptr;
};

TEST_F(GameplayScene, ShowsTheGroundTheCampfireAndTheAnimalsWhereTheScenePutsThem) {
  const RgbaImage first = rig.Draw();
  std::set<int> colours;
  for (int y = 0; y < first.height; y += 4)
    for (int x = 0; x < first.width; x += 4) {
      const Rgba c = first.At(x, y);
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  EXPECT_GT(colours.size(), 40u) << "the frame is not blank";

  // Each landmark, seen from a few metres off: its visuals drawn where it stands (the pixels
  // there change when they are switched off).
  GameObject* pupPool = rig.world.FindObjectByPath("/Family/PupPool");
  ASSERT_NE(pupPool, nullptr);
  GameObject* pup = nullptr;
  for (Transform* t : pupPool->GetTransform().Children())
    if (!pup && t->GetGameObject().ActiveInHierarchy()) pup = &t->GetGameObject();
  struct Landmark {
    const char* name;
    GameObject* object;
  };
  const Landmark landmarks[] = {
      {"campfire", rig.world.FindObjectByPath("/World/CampfireSpot/Campfire")},
      {"Mama", rig.world.FindObjectByPath("/Mama")},
      {"a pup", pup}};
  for (const Landmark& l : landmarks) {
    ASSERT_NE(l.object, nullptr) << "the scene has no " << l.name;
    std::vector<MeshVisual*> visuals;
    const Vec3 centre = VisualCentre(*l.object, visuals);
    ASSERT_FALSE(visuals.empty()) << l.name;
    // Its particles (the campfire's flames and smoke) are cleared: where they happen to drift
    // depends on every random draw before them and would hide the visuals in both frames.
    std::vector<ParticleSystem*> particles;
    l.object->GetComponentsInChildren<ParticleSystem>(particles);
    for (ParticleSystem* p : particles) p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    Aim(centre, centre + Vec3(0.4f, 1.6f, -2.6f));
    const RgbaImage shown = rig.Draw();
    for (MeshVisual* v : visuals) v->SetEnabled(false);
    const RgbaImage hidden = rig.Draw();
    for (MeshVisual* v : visuals) v->SetEnabled(true);
    EXPECT_GT(Changed(shown, hidden, Screen(centre)), 0.5f) << l.name << " is not where it stands";
  }

  // The ground: grass green, and gone (the sky below the horizon shows) without it.
  auto* ground = rig.world.FindFirstObjectByType<HeightfieldGround>();
  ASSERT_NE(ground, nullptr);
  const Vec3 grass(6, ground->HeightAt(6, 3), 3);
  Aim(grass, grass + Vec3(0, 3, -4));
  const RgbaImage withGround = rig.Draw();
  const Vec3 green = Average(withGround, Screen(grass));
  EXPECT_GT(green.y, green.x) << "grass is green";
  EXPECT_GT(green.y, green.z);
  ground->SetEnabled(false);
  const RgbaImage withoutGround = rig.Draw();
  ground->SetEnabled(true);
  EXPECT_GT(Changed(withGround, withoutGround, Screen(grass)), 0.9f);
}

// One lighting look of the day, as the day cycle data describes it.
struct Look {
  Color sun, ambientSky, ambientEquator, ambientGround, fog, tint;
  float intensity = 1, elevation = 0, exposure = 1;
};

Look ReadLook(const std::string& name) {
  std::ifstream in(std::string(BRINDLEWICK_DATA_DIR) + "/assets/DayCycleConfig.json");
  const nlohmann::json look = nlohmann::json::parse(in)["fields"][name];
  auto color = [&](const char* key) {
    const auto& c = look[key];
    return Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
  };
  Look l;
  l.sun = color("sunColor"), l.ambientSky = color("ambientSky");
  l.ambientEquator = color("ambientEquator"), l.ambientGround = color("ambientGround");
  l.fog = color("fogColor"), l.tint = color("skyTint");
  l.intensity = look["sunIntensity"].get<float>();
  l.elevation = look["sunElevation"].get<float>();
  l.exposure = look["skyExposure"].get<float>();
  return l;
}

TEST_F(GameplayScene, MorningAndNightDifferInSkyAndLight) {
  RenderEnvironment& env = rig.world.GetSystem<RenderSettings>().environment;
  Light* sun = env.sun.Get();
  ASSERT_NE(sun, nullptr) << "the scene names its sun";
  Material sky;
  env.skybox = &sky;
  const float yaw = sun->GetTransform().EulerAngles().y;
  auto apply = [&](const Look& l) {
    sun->color = l.sun;
    sun->intensity = l.intensity;
    // Elevation counts from straight overhead: 0 points the sun straight down.
    sun->GetTransform().SetRotation(math::Euler(90 - l.elevation, yaw, 0));
    env.ambientSkyColor = l.ambientSky;
    env.ambientEquatorColor = l.ambientEquator;
    env.ambientGroundColor = l.ambientGround;
    env.fogColor = l.fog;
    sky.SetColor("_Tint", l.tint);
    sky.SetFloat("_Exposure", l.exposure);
  };
  // The player's own view, a little raised so the campfire ground and the sky both show; the
  // HUD's canvases are switched off so only the world is compared.
  Aim({0, 0.3f, 4}, {0, 2.2f, -8});
  for (ui::Canvas* canvas : rig.world.FindObjectsByType<ui::Canvas>()) canvas->SetEnabled(false);
  const int w = rig.shared.renderer->Width(), h = rig.shared.renderer->Height();
  const Vec2 skyAt(float(w) * 0.5f, float(h) * 0.93f);
  const Vec2 groundAt = Screen({-3, 0, -1});

  apply(ReadLook("morning"));
  const RgbaImage morning = rig.Draw();
  apply(ReadLook("night"));
  const RgbaImage night = rig.Draw();
  std::string error;
  render::WritePng("gameplay-morning.png", morning, error);
  render::WritePng("gameplay-night.png", night, error);

  const Vec3 morningSky = Average(morning, skyAt), nightSky = Average(night, skyAt);
  const Vec3 morningGround = Average(morning, groundAt), nightGround = Average(night, groundAt);
  auto luma = [](Vec3 c) { return c.x * 0.3f + c.y * 0.6f + c.z * 0.1f; };
  EXPECT_GT(luma(morningSky), 3 * luma(nightSky));
  EXPECT_GT(luma(morningGround), 3 * luma(nightGround));
  EXPECT_GT(nightSky.z, nightSky.x) << "the night sky is blue";
  EXPECT_GT(morningSky.x / morningSky.z, nightSky.x / nightSky.z) << "the morning sky is warmer";
  EXPECT_GT(morningGround.x / morningGround.z, nightGround.x / nightGround.z)
      << "the morning sun is warmer than the moonlight";
}

TEST_F(GameplayScene, AMouseDragOnTheLookPadTurnsTheView) {
  auto* input = rig.world.FindFirstObjectByType<FirstPersonInput>();
  auto* look = rig.world.FindFirstObjectByType<FirstPersonLook>();
  ASSERT_NE(input, nullptr);
  ASSERT_NE(look, nullptr);
  input->SetMobileInput(true);  // the look pad turns the view on touch screens
  GameObject* padObject = rig.world.FindObjectByPath("/HUD/LookPad");
  ASSERT_NE(padObject, nullptr);
  const auto corners = padObject->GetComponent<ui::RectTransform>()->WorldCorners();
  const Vec2 padCentre = (Vec2(corners[0]) + Vec2(corners[2])) / 2.0f;
  // A free mouse, like a finger. Escape only frees a captured mouse; a free one would pause.
  if (rig.loop->Events().MouseCaptured()) {
    rig.Key(SDL_SCANCODE_ESCAPE, true);
    rig.Key(SDL_SCANCODE_ESCAPE, false);
  }
  rig.Frames();

  auto drag = [&](Vec2 fromScreen) {
    const float before = look->BodyYaw();
    Vec2 at = rig.ToWindow(fromScreen);
    rig.MouseMotion(at.x, at.y, 0, 0);
    rig.MouseButton(at.x, at.y, true);
    rig.Steps(1);
    for (int i = 0; i < 8; ++i) {
      at.x += 12;
      rig.MouseMotion(at.x, at.y, 12, 0);
      rig.Steps(1);
    }
    rig.MouseButton(at.x, at.y, false);
    rig.Steps(30);  // the smoothed look comes to rest
    return math::DeltaAngle(before, look->BodyYaw());
  };
  EXPECT_GT(drag(padCentre - Vec2(60, 0)), 5) << "dragging right on the pad turns the view right";
  // The same drag over the left half, where the pad is not, leaves the view as it was.
  const int h = rig.shared.renderer->Height();
  EXPECT_NEAR(drag(Vec2(rig.shared.renderer->Width() * 0.3f, h * 0.55f)), 0, 0.01f);
}

TEST(ScriptedScreenshot, AScriptedRunWritesItsLastFrameToAPng) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("bw-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  desktop::DesktopOptions o;
  o.run.scene = "RealGame";
  o.run.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
  o.run.frames = 12;
  o.run.quiet = true;
  o.run.prefsFile = (folder / "prefs.sqlite").string();
  o.run.scriptText = "hold W\nwait 6\nrelease W\nmouse move 40 0\n";
  o.screenshot = (folder / "run.png").string();
  o.width = 320;
  o.height = 180;
  std::ostringstream console;
  EXPECT_EQ(desktop::RunDesktop(o, console), 0) << console.str();
  const RgbaImage shot = render::ReadPng(*o.screenshot);
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 180);
  std::set<int> colours;
  for (int y = 0; y < shot.height; y += 3)
    for (int x = 0; x < shot.width; x += 3) {
      const Rgba c = shot.At(x, y);
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  EXPECT_GT(colours.size(), 30u);

  // A script that fails writes no picture and says which line failed.
  o.run.scriptText = "wait 2\nexpect /NoSuchObject name \"x\"\n";
  o.screenshot = (folder / "failed.png").string();
  console.str("");
  EXPECT_EQ(desktop::RunDesktop(o, console), 1);
  EXPECT_NE(console.str().find("line 2"), std::string::npos) << console.str();
  EXPECT_FALSE(std::filesystem::exists(*o.screenshot));
  std::filesystem::remove_all(folder);
}

// The desktop runner plays the desktop layout: the mouse acts and the touch-only controls are
// hidden; --touch brings them back with mobile input on.
TEST(DesktopLayout, TheWindowHidesTouchControlsUnlessAskedForTouch) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("bw-layout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const bool touch : {false, true}) {
    desktop::DesktopCommandLine parsed = desktop::ParseDesktopCommandLine(
        touch ? std::vector<std::string>{"--touch", "--screenshot", "x.png"}
              : std::vector<std::string>{"--screenshot", "x.png"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    desktop::DesktopOptions o = parsed.options;
    EXPECT_EQ(o.touch, touch);
    const std::string shown = touch ? "true" : "false";
    o.run.scene = "RealGame";
    o.run.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
    o.run.quiet = true;
    o.run.prefsFile = (folder / "prefs.sqlite").string();
    o.run.scriptText = "wait 2\nexpect /Player#FirstPersonInput mobileInput " + shown +
                       "\nexpect /HUD/Joystick active " + shown + "\nexpect /HUD/LookPad active " +
                       shown + "\n";
    o.screenshot = (folder / "layout.png").string();
    o.width = 160;
    o.height = 90;
    std::ostringstream console;
    EXPECT_EQ(desktop::RunDesktop(o, console), 0) << touch << ": " << console.str();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace windowtest
