// The window's events reach the world as the game expects: keys, wheel and touches in the input
// system; clicks on the UI where the canvas lays it out (and only there); focus, minimising and
// closing as application events; the free and captured mouse.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/window/WindowTestRig.h"

namespace windowtest {
namespace {

// Notes the application events it hears.
class AppEvents final : public Component {
 public:
  // Kept in order of arrival, so comparing the whole vector also catches an event that is missing,
  // doubled or out of order.
  std::vector<std::string> heard;
  void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { heard.push_back("quit"); }
};

// The first frame must see the press and the second just the held key, so GetKeyDown has to turn
// false while GetKey stays true.
TEST(WindowEvents, KeysReachTheInputSystemOncePerPress) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  // Both downs are queued before a frame runs, so one frame has to take them together and still
  // report a single press.
  rig.Key(SDL_SCANCODE_W, true);
  rig.Key(SDL_SCANCODE_W, true, true);  // auto-repeat: still the one press
  rig.Frames();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  rig.Frames();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_GT(Input::GetAxisRaw(InputAxis::Vertical), 0);
  rig.Key(SDL_SCANCODE_W, false);
  rig.Frames();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST(WindowEvents, FocusAndMinimisingReachTheComponentsAndLetGoOfHeldKeys) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  auto& app = rig.world.CreateObject("App").AddComponent<AppEvents>();
  // Focus is gained first so that the later loss is a real change, and the list of heard events
  // starts with "focus".
  rig.WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  rig.Key(SDL_SCANCODE_LSHIFT, true);
  rig.Frames(2);
  // An assertion, because the check after the focus loss would prove nothing if the key had not
  // been down.
  ASSERT_TRUE(Input::GetKey(KeyCode::LeftShift));
  // No key-up is pushed for the shift key, so its release can come from nothing but the loss of
  // focus.
  rig.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  rig.Frames();
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift)) << "a key held while the window lost focus";

  // The count is taken after the focus loss has been handled. The two frames run while minimised
  // must leave it as it is, although the loop itself keeps being called.
  const uint64_t before = rig.world.GetTime().frameCount;
  rig.WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  rig.Frames(2);
  EXPECT_EQ(rig.world.GetTime().frameCount, before) << "a minimised game does not step";
  rig.WindowEvent(SDL_WINDOWEVENT_RESTORED);
  rig.Frames(2);
  EXPECT_GT(rig.world.GetTime().frameCount, before);
  EXPECT_EQ(app.heard, (std::vector<std::string>{"focus", "blur", "pause", "resume"}));
}

TEST(WindowEvents, ClosingTheWindowQuitsThroughTheQuitStep) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  auto& app = rig.world.CreateObject("App").AddComponent<AppEvents>();
  int quitting = 0;
  // The signal and the component's OnApplicationQuit are counted apart, because both have to be
  // told of the quit.
  const Connection c = rig.world.quitting.Connect([&] { ++quitting; });
  rig.Frames();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  rig.Push(quit);
  // Frames returns what the loop's last Frame returned, so false means that the loop ended on the
  // frame that took the close event.
  EXPECT_FALSE(rig.Frames());
  EXPECT_TRUE(rig.world.QuitRequested());
  EXPECT_EQ(quitting, 1);
  EXPECT_EQ(app.heard, std::vector<std::string>{"quit"});
}

TEST(WindowEvents, TheGamesOwnQuitEndsTheLoopThroughTheQuitStep) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  // Device is reached through static calls and not through the rig's fresh world. It is reset
  // before the test, so that no earlier quit ends the loop, and again at the end, so that this
  // quit does not reach the next test.
  Device::ResetForTests();
  auto& app = rig.world.CreateObject("App").AddComponent<AppEvents>();
  rig.Frames();
  // No SDL event is pushed here. The loop has to notice the request by itself on its next frame.
  Device::Quit();
  EXPECT_FALSE(rig.Frames());
  EXPECT_EQ(app.heard, std::vector<std::string>{"quit"});
  Device::ResetForTests();
}

TEST(WindowEvents, WheelAndTouchesReachTheInputSystem) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = rig.WindowId();
  wheel.wheel.y = 2;
  rig.Push(wheel);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 987654321;  // SDL's ids are large; the game's fingers count from 0
  // SDL gives finger positions as fractions of the window: 0.25 of 640 is x = 160, and 0.75 from
  // the top of 360 leaves y = 90 from the bottom.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;  // from the top
  rig.Push(finger);
  rig.Frames();
  EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 2));
  ASSERT_EQ(Input::TouchCount(), 1);
  const Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_NEAR(t.position.x, 160, 1);
  EXPECT_NEAR(t.position.y, 90, 1);  // from the bottom
  // The same event is sent again with just its type changed, so the release carries the finger id
  // of the press.
  finger.type = SDL_FINGERUP;
  rig.Push(finger);
  // The count is read after a second frame, so a touch still listed on the frame in which it ends
  // does not fail the test.
  rig.Frames(2);
  EXPECT_EQ(Input::TouchCount(), 0);
}

// A HUD laid out for 1920 x 1080 shown in a 640 x 360 window: a third of its size.
struct Hud {
  // Width and height shrink alike (640 / 1920 and 360 / 1080 are both a third), so the match value
  // of 0.5 does not affect the scale. The pointers kept here belong to the world's components, so
  // the world has to outlive their use.
  explicit Hud(World& world) {
    GameObject& canvasObject = world.CreateObject("HUD");
    canvasObject.AddComponent<ui::Canvas>();
    auto& scaler = canvasObject.AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    scaler.matchWidthOrHeight = 0.5f;
    GameObject& b = world.CreateObject("ShotButton");
    b.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    rect = &b.AddComponent<ui::RectTransform>();
    // Both anchors sit on the canvas's lower-right corner, so sizeDelta is the button's full size.
    // On screen the offset of -210, 230 becomes 70 pixels left and about 76.7 up.
    rect->anchorMin = rect->anchorMax = {1, 0};
    rect->anchoredPosition = {-210, 230};
    rect->sizeDelta = {220, 220};
    b.AddComponent<ui::Image>();
    button = &b.AddComponent<ui::Button>();
    // The callback holds this object's address, so a Hud must stay where it was built and not be
    // copied or moved while connected.
    clicks = button->onClick.Connect([this] { ++clicked; });
  }
  ui::RectTransform* rect = nullptr;
  ui::Button* button = nullptr;
  Connection clicks;
  int clicked = 0;
};

TEST(WindowEvents, ClicksHitTheUiWhereTheCanvasLaysItOutAndGoNowhereElse) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  Hud hud(rig.world);
  // One frame runs before the corners are read, so that the canvas has been stepped with the
  // button in it.
  rig.Frames();
  // The button's corners on screen, as the canvas computes them.
  const auto corners = hud.rect->WorldCorners();
  // Corner 0 is taken as the lower left and corner 2 as the upper right, in screen pixels with y
  // going up.
  const Vec2 min(corners[0]), max(corners[2]);
  EXPECT_NEAR(max.x - min.x, 220.0f / 3, 0.5f);
  struct Case {
    Vec2 screen;
    bool hits;
  };
  const Vec2 mid = (min + max) / 2.0f;
  // The points lie 2 pixels inside or 3 outside the edges. MouseButton cuts coordinates to whole
  // points, and this margin keeps the loss of a fraction from moving a point across an edge.
  const Case cases[] = {{mid, true},
                        {min + Vec2(2), true},
                        {max - Vec2(2), true},
                        {Vec2(min.x - 3, mid.y), false},
                        {Vec2(max.x + 3, mid.y), false},
                        {Vec2(mid.x, min.y - 3), false},
                        {Vec2(mid.x, max.y + 3), false}};
  for (const Case& c : cases) {
    const int before = hud.clicked;
    const Vec2 at = rig.ToWindow(c.screen);
    rig.MouseMotion(at.x, at.y, 0, 0);
    rig.MouseButton(at.x, at.y, true);
    rig.Frames();
    // Read while the button is still down. After the release below, a press the game had seen
    // would no longer show.
    const bool gameSawIt = Input::GetMouseButton(0);
    rig.MouseButton(at.x, at.y, false);
    rig.Frames(2);
    EXPECT_EQ(hud.clicked - before, c.hits ? 1 : 0) << c.screen.x << ", " << c.screen.y;
    EXPECT_EQ(gameSawIt, !c.hits) << "a press goes to the UI or to the game, never both";
  }
}

TEST(WindowEvents, AFreeMousePointsWithoutTurningTheView) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  Hud hud(rig.world);
  // Escape leaves the mouse neither captured nor wanted, which the two checks below confirm before
  // any motion is sent.
  rig.Key(SDL_SCANCODE_ESCAPE, true);
  rig.Frames();
  EXPECT_FALSE(rig.loop->Events().MouseCaptured());
  EXPECT_FALSE(rig.loop->Events().CaptureWanted());
  const auto corners = hud.rect->WorldCorners();
  const Vec2 at = rig.ToWindow((Vec2(corners[0]) + Vec2(corners[2])) / 2.0f);
  // The relative movement is deliberately not zero, so it would show up in MouseDelta if a free
  // mouse turned the view.
  rig.MouseMotion(at.x, at.y, 40, -25);
  rig.Frames();
  EXPECT_EQ(Input::MouseDelta(), Vec2(0.0f)) << "pointing is not looking";
  // The motion is still used: its position reaches the UI, which hovers the button under it.
  EXPECT_EQ(rig.world.GetSystem<ui::UISystem>().HoveredObject(), &hud.button->GetGameObject());
}

TEST(WindowEvents, TypingGoesToTheFocusedInputField) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  GameObject& fieldObject = rig.world.CreateObject("Name");
  GameObject& canvas = rig.world.CreateObject("Canvas");
  canvas.AddComponent<ui::Canvas>();
  fieldObject.GetTransform().SetParent(&canvas.GetTransform(), false);
  fieldObject.AddComponent<ui::Image>();
  auto& field = fieldObject.AddComponent<ui::InputField>();
  std::string submitted;
  const Connection c = field.onSubmit.Connect([&](const std::string& text) { submitted = text; });
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = rig.WindowId();
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Lu");
  rig.Push(text);
  rig.Frames();
  EXPECT_EQ(field.GetText(), "") << "nothing is typed into a field without focus";
  field.ActivateInputField();
  // The last two bytes are one character in UTF-8. The first backspace must remove both and leave
  // "Luna", and the repeat then removes the "a", giving "Lun". Unlike a game key, a repeated key
  // counts again here.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Luna\xC3\xA9");
  rig.Push(text);
  rig.Key(SDL_SCANCODE_BACKSPACE, true);
  rig.Key(SDL_SCANCODE_BACKSPACE, true, true);  // held: the key repeats
  rig.Key(SDL_SCANCODE_BACKSPACE, false);
  rig.Frames();
  EXPECT_EQ(field.GetText(), "Lun");
  // Return has two effects, checked below: it hands the text to onSubmit and takes the focus from
  // the field.
  rig.Key(SDL_SCANCODE_RETURN, true);
  rig.Frames();
  EXPECT_EQ(submitted, "Lun");
  EXPECT_FALSE(field.IsFocused());
}

TEST(WindowEvents, F12SavesTheLastFrameAsAPicture) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  // The process id keeps test runs at the same time apart, and clearing the folder first keeps old
  // pictures out of the count.
  const auto folder =
      std::filesystem::temp_directory_path() / ("bw-f12-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  window::GameLoopOptions options;
  options.screenshotFolder = folder;
  // The rig's loop is replaced by one that saves to this folder. The new loop is built before the
  // old one is destroyed, so for a moment both exist on the same window.
  rig.loop = std::make_unique<window::GameLoop>(*rig.shared.window, *rig.shared.renderer, rig.world,
                                                options);
  // A frame is drawn before the key is pressed, so there is a last frame to save.
  rig.Frames();
  rig.Key(SDL_SCANCODE_F12, true);
  rig.Key(SDL_SCANCODE_F12, false);
  rig.Frames();
  // Counts the PNG files that are not empty. The test does not create the folder itself, and
  // listing a missing folder throws, so the loop has to have made it.
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    pictures += entry.path().extension() == ".png" && entry.file_size() > 0;
  EXPECT_EQ(pictures, 1);
  std::filesystem::remove_all(folder);
}

TEST(WindowEvents, ACapturedMouseLooksAndActsInTheGameUntilEscapeFreesItAndMenusNeverCaptureIt) {
  WindowRig rig;
  ASSERT_TRUE(rig.Ready());
  if (std::string(rig.shared.window->VideoDriver()) == "offscreen")
    GTEST_SKIP() << "the offscreen video driver has no relative mouse mode";
  Hud hud(rig.world);
  rig.WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  rig.Frames();
  EXPECT_FALSE(rig.loop->Events().MouseCaptured()) << "a menu without a view keeps the mouse free";
  rig.world.CreateObject("Player").AddComponent<FirstPersonLook>();
  // Focus was gained before the view existed and is not sent again. This call makes the event
  // handling look at the world anew and find that the mouse is now wanted.
  rig.loop->Events().SceneChanged(rig.world);
  rig.Frames();
  ASSERT_TRUE(rig.loop->Events().MouseCaptured()) << "focus with the mouse wanted captures it";
  const auto corners = hud.rect->WorldCorners();
  const Vec2 overButton = rig.ToWindow((Vec2(corners[0]) + Vec2(corners[2])) / 2.0f);
  rig.MouseMotion(overButton.x, overButton.y, 30, -10);
  rig.MouseButton(overButton.x, overButton.y, true);
  rig.Frames();
  // SDL counts vertical movement downwards, so -10 arrives as 10.
  EXPECT_EQ(Input::MouseDelta(), Vec2(30, 10)) << "movement turns the view, up is positive";
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the press acts in the game";
  rig.MouseButton(overButton.x, overButton.y, false);
  rig.Frames();
  EXPECT_EQ(hud.clicked, 0) << "a captured mouse does not click the UI";

  rig.Key(SDL_SCANCODE_ESCAPE, true);
  rig.Frames();
  EXPECT_FALSE(rig.loop->Events().MouseCaptured());
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "the Escape that frees the mouse stays out";
  // The key is let go and pressed again, because the press that freed the mouse was swallowed and
  // a new one is needed for the game to hear.
  rig.Key(SDL_SCANCODE_ESCAPE, false);
  rig.Key(SDL_SCANCODE_ESCAPE, true);
  rig.Frames();
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape)) << "with the mouse free the game hears Escape";
  rig.Key(SDL_SCANCODE_ESCAPE, false);
  rig.Frames();
  // Press and release are queued together, so a click that begins and ends within one frame must
  // still count.
  rig.MouseButton(overButton.x, overButton.y, true);
  rig.MouseButton(overButton.x, overButton.y, false);
  rig.Frames(2);
  EXPECT_EQ(hud.clicked, 1) << "a free mouse clicks the UI";
  EXPECT_FALSE(rig.loop->Events().MouseCaptured());

  // A click beside the UI takes the mouse back, and does nothing else.
  const Vec2 beside = rig.ToWindow({40, 300});
  // The point is near the left edge, while the button sits at the lower right, so the press cannot
  // land on the UI.
  rig.MouseButton(beside.x, beside.y, true);
  rig.Frames();
  EXPECT_TRUE(rig.loop->Events().MouseCaptured());
  EXPECT_FALSE(Input::GetMouseButton(0));
  rig.MouseButton(beside.x, beside.y, false);
  rig.Frames();
  // The release of the capturing click is held back as well, or the game would see a button go up
  // that it had not seen go down.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  // Losing focus frees it; getting focus back captures it again, as the player left it.
  rig.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  rig.Frames();
  EXPECT_FALSE(rig.loop->Events().MouseCaptured());
  // No click is needed this time, since the mouse was captured when the focus went.
  rig.WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  rig.Frames();
  EXPECT_TRUE(rig.loop->Events().MouseCaptured());
}

}  // namespace
}  // namespace windowtest
