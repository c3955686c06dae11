// Frames drawn by the renderer on scenes built in code, read back as pixels: the primitives and
// their light, the outline, sprites, labels, particles, blob shadows, and the UI canvas (filled
// images, rich text, canvas-group alpha, nested canvases in sorting order, the input caret).

#include <gtest/gtest.h>

#include "platform/engine/Asset.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/scenefx/Outline.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/scenefx/RenderSettings.h"
#include "platform/scenefx/Sprite.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/scenefx/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/GlTestContext.h"

namespace rendertest {
namespace {

// The pixel positions written in the tests below hold for this size, which has a 16:9 shape.
constexpr int kW = 256, kH = 144;

// The camera keeps its default place and rotation, so it looks along +z from the origin and the
// tests put their objects at positive z. The sun shines downwards and away from the camera, which
// lights the faces the camera sees.
struct Scene3D {
  Scene3D() {
    ui::Screen::Reset();
    GameObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetLocalEulerAngles({50, 30, 0});
    // Naming the sun here lets a test reach it again through the render settings, as the first one
    // does to turn it off.
    world.GetSystem<RenderSettings>().environment.sun = &sun.AddComponent<Light>();
  }
  ~Scene3D() { ui::Screen::Reset(); }
  GameObject& Thing(const std::string& name, Vec3 position) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    return go;
  }
  MeshVisual& Visual(GameObject& go, PrimitiveShape shape, Vec3 size, Color color) {
    auto& v = go.AddComponent<MeshVisual>();
    v.shape = shape, v.size = size, v.color = color;
    return v;
  }
  // Reads the pixel that covers a world point, whatever is drawn there: a nearer surface hides the
  // point itself. It holds for images of kW by kH and for points inside the view, and the camera
  // must not have moved since the image was drawn.
  render::Rgba PixelAt(const render::RgbaImage& image, const Vec3& worldPoint) {
    const Vec2 p = Project(*camera, worldPoint, kW, kH);
    return image.At(int(p.x), int(p.y));
  }

  World world;
  // Points into `world`, which owns the component.
  Camera* camera = nullptr;
};

TEST(RenderedFrame, PrimitivesShowInTheirColourLitByTheSun) {
  GlTestContext& gl = GlTestContext::Get();
  ASSERT_TRUE(gl.renderer);
  Scene3D s;
  const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere,
                                   PrimitiveShape::Capsule, PrimitiveShape::Cylinder,
                                   PrimitiveShape::Cone};
  // The shapes stand side by side at x = -3, -1.5, 0, 1.5 and 3, half a metre apart, so no centre
  // pixel is covered by a neighbour.
  for (int i = 0; i < 5; ++i)
    s.Visual(s.Thing("Shape", {float(i - 2) * 1.5f, 0, 6}), shapes[i], Vec3(1.0f),
             {0.9f, 0.1f, 0.1f, 1});
  const render::RgbaImage lit = gl.Render(s.world, kW, kH);
  for (int i = 0; i < 5; ++i) {
    const render::Rgba c = s.PixelAt(lit, {float(i - 2) * 1.5f, 0, 6});
    // The material has nine times as much red as green, so a ratio of two leaves room for light
    // and sky tints.
    EXPECT_GT(c.r, 2 * c.g) << "shape " << i;  // red, not the sky
    EXPECT_GT(c.r, 60) << "shape " << i;
  }
  // A face towards the sun is brighter than one turned away from it.
  const render::Rgba sunny = s.PixelAt(lit, {-3, 0.45f, 6});  // the box's top
  // The scene is drawn again with the sun at intensity 0 and the same pixel is read, so the
  // difference of more than 30 comes from the sun and not from the ambient light.
  s.world.GetSystem<RenderSettings>().environment.sun.Get()->intensity = 0;
  const render::Rgba shaded = s.PixelAt(gl.Render(s.world, kW, kH), {-3, 0.45f, 6});
  EXPECT_GT(sunny.r, shaded.r + 30);
}

// Checks three things: the rim's colour beside the box, the box's own colour at its centre, and
// that the rim goes away with its component.
TEST(RenderedFrame, OutlineRimsItsObjectAndNotTheObjectItself) {
  GlTestContext& gl = GlTestContext::Get();
  ASSERT_TRUE(gl.renderer);
  Scene3D s;
  GameObject& box = s.Thing("Box", {0, 0, 5});
  s.Visual(box, PrimitiveShape::Box, Vec3(1.0f), {0.2f, 0.2f, 0.9f, 1});
  auto& outline = box.AddComponent<Outline>();
  outline.color = {1, 0, 1, 1};
  outline.width = 4;
  const render::RgbaImage image = gl.Render(s.world, kW, kH);
  // Just right of the box's right edge: the rim; its centre: the box.
  const Vec2 edge = Project(*s.camera, {0.5f, 0, 4.5f}, kW, kH);
  // Two pixels past the edge lies inside the rim, which is 4 pixels wide. The edge is projected at
  // z = 4.5, the box's front face, as the nearer face reaches furthest out on screen.
  const render::Rgba rim = image.At(int(edge.x) + 2, int(edge.y));
  EXPECT_GT(rim.r, 200);
  EXPECT_GT(rim.b, 200);
  EXPECT_LT(rim.g, 60);
  const render::Rgba centre = s.PixelAt(image, {0, 0, 4.5f});
  // The rim's magenta has equal red and blue, while the box has far more blue than red, so a rim
  // drawn over the box would fail here.
  EXPECT_LT(centre.r, centre.b) << "the rim does not cover the box";
  outline.SetEnabled(false);
  // The same pixel without the outline shows the background, which must differ clearly from the
  // rim. This rules out a background that merely looked like magenta.
  const render::Rgba none = gl.Render(s.world, kW, kH).At(int(edge.x) + 2, int(edge.y));
  EXPECT_GT(ColorDistance(none, rim), 150);
}

// Three kinds of billboard stand apart in one scene, each in a colour of its own, so a pixel tells
// which of them was drawn there.
TEST(RenderedFrame, SpritesLabelsAndParticlesShowWhereTheyAre) {
  GlTestContext& gl = GlTestContext::Get();
  ASSERT_TRUE(gl.renderer);
  Scene3D s;
  auto sprite = Sprite::FromPixels(
      2, 2, std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
  auto& icon = s.Thing("Icon", {-2, 0, 6}).AddComponent<SpriteRenderer>();
  icon.sprite = sprite.get();
  icon.size = 1;
  auto& label = s.Thing("Label", {2, 0, 6}).AddComponent<TextLabel>();
  label.text = "\u25A0\u25A0";  // solid squares: plenty of ink at the centre
  label.color = {1, 1, 0, 1};
  label.fontSize = 1;
  auto& smoke = s.Thing("Smoke", {0, -1.2f, 6}).AddComponent<ParticleSystem>();
  // With no speed and no radius the particles stay piled up at the emitter, so the pixel read at
  // its position is sure to lie on them. Their lifetime of 10 s far outlasts the steps below.
  smoke.startSpeed = {0, 0};
  smoke.startSize = {0.8f, 0.8f};
  smoke.startLifetime = {10, 10};
  smoke.startColor = {0, 1, 1, 1};
  smoke.shapeRadius = 0;
  smoke.rateOverTime = 50;
  // Ten steps make a sixth of a second, which at 50 particles per second gives about eight.
  for (int i = 0; i < 10; ++i) s.world.StepWith(1.0f / 60, 1.0f / 60);
  ASSERT_GT(smoke.ParticleCount(), 0);
  const render::RgbaImage image = gl.Render(s.world, kW, kH);
  const render::Rgba red = s.PixelAt(image, {-2, 0, 6});
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g + red.b, 60);
  // Read 0.3 to the right of the label's position, on the second square rather than at the middle,
  // where the two glyphs meet.
  const render::Rgba yellow = s.PixelAt(image, {2.3f, 0, 6});
  EXPECT_GT(yellow.r, 150);
  EXPECT_GT(yellow.g, 150);
  EXPECT_LT(yellow.b, 80);
  const render::Rgba cyan = s.PixelAt(image, {0, -1.2f, 6});
  EXPECT_GT(cyan.g, 150);
  EXPECT_GT(cyan.b, 150);
  EXPECT_LT(cyan.r, 100);
}

TEST(RenderedFrame, BlobShadowsDarkenTheGroundUnderAnAnimal) {
  GlTestContext& gl = GlTestContext::Get();
  ASSERT_TRUE(gl.renderer);
  Scene3D s;
  s.camera->GetTransform().SetPosition({0, 3, -4});
  s.camera->GetTransform().LookAt({0, 0, 2});
  // Created inactive, so the description is in place by the time the component becomes active.
  GameObject& ground = s.world.CreateObject("Ground", false);
  ground.AddComponent<HeightfieldGround>().SetDescription({40, 40}, 21, 0, {});
  ground.SetActive(true);
  // The ball's centre is 0.6 above the ground and its radius is 0.2, which leaves a gap of 0.4 for
  // the camera to see the shadow through.
  GameObject& pup = s.Thing("Pup", {0, 0.6f, 2});
  s.Visual(pup, PrimitiveShape::Sphere, Vec3(0.4f), {1, 1, 1, 1}).blobShadow = true;
  const render::RgbaImage image = gl.Render(s.world, kW, kH);
  // On the ground under the ball (in front of it, as the camera sees it) and far beside it.
  const render::Rgba under = s.PixelAt(image, {0.05f, 0, 1.9f});
  const render::Rgba open = s.PixelAt(image, {2.5f, 0, 2});
  // The pixels are compared with each other and not with fixed values, so the ground's own colour
  // and light do not matter. The margin of 15 keeps small variations from passing as a shadow.
  EXPECT_LT(Luma(under) + 15, Luma(open));
}

struct Overlay {
  Overlay() {
    ui::Screen::Reset();
    // The screen gets the size of the rendered image, so that a canvas unit is a pixel and the
    // elements' rectangles can be checked with At() directly.
    ui::Screen::SetSize(kW, kH);
    canvasObject = &world.CreateObject("Canvas");
    canvasObject->AddComponent<ui::Canvas>();
  }
  ~Overlay() { ui::Screen::Reset(); }
  // An element at pixel rectangle (x, y, w, h) of the screen, origin lower-left.
  GameObject& Element(const std::string& name, ui::Rect r, GameObject* parent = nullptr) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetParent(&(parent ? *parent : *canvasObject).GetTransform(), false);
    auto& rect = go.AddComponent<ui::RectTransform>();
    // With the anchors and the pivot all in the lower-left corner, anchoredPosition is the
    // element's own lower-left corner and sizeDelta its full size.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    // Turns the screen position into one relative to the parent: the label at x = 30 in a field at
    // x = 20 gets 10. The parent needs a RectTransform and has to sit directly under the canvas,
    // as its anchoredPosition is a screen position only there.
    if (parent)
      rect.anchoredPosition -= parent->GetComponent<ui::RectTransform>()->anchoredPosition;
    return go;
  }
  ui::Image& Image(const std::string& name, ui::Rect r, Color color, GameObject* parent = nullptr) {
    auto& image = Element(name, r, parent).AddComponent<ui::Image>();
    image.color = color;
    return image;
  }
  World world;
  GameObject* canvasObject = nullptr;
};

// The elements occupy separate parts of one frame, except for the two nested canvases, which
// overlap on purpose.
TEST(RenderedFrame, CanvasImagesTextsGroupsAndSortingShowAsLaidOut) {
  GlTestContext& gl = GlTestContext::Get();
  ASSERT_TRUE(gl.renderer);
  Overlay o;
  // A filled bar, half full from the left.
  ui::Image& bar = o.Image("Bar", {10, 110, 100, 20}, {0, 1, 0, 1});
  bar.type = ui::ImageType::Filled;
  bar.fillAmount = 0.5f;
  // A text whose middle word is coloured by a tag.
  auto& text = o.Element("Text", {130, 100, 120, 40}).AddComponent<ui::Text>();
  text.text = "\u25A0\u25A0 <color=#FF0000>\u25A0\u25A0</color>";
  text.fontSize = 30;
  text.alignment = ui::TextAlignment::MiddleLeft;
  // A white panel at half alpha through its group.
  GameObject& faded = o.Element("Faded", {10, 10, 60, 60});
  // The panel itself is fully opaque, so any fading it shows comes from the group on its parent.
  faded.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  o.Image("Panel", {10, 10, 60, 60}, {1, 1, 1, 1}, &faded);
  // Two overlapping nested canvases: the later one in the hierarchy sorts below the earlier.
  GameObject& top = o.Element("Top", {100, 10, 60, 60});
  auto& topCanvas = top.AddComponent<ui::Canvas>();
  topCanvas.overrideSorting = true;
  // Siblings are otherwise drawn in hierarchy order, which would put yellow over blue; orders 2
  // and 1 turn that round.
  topCanvas.sortingOrder = 2;
  o.Image("Blue", {100, 10, 60, 60}, {0, 0, 1, 1}, &top);
  GameObject& below = o.Element("Below", {130, 10, 60, 60});
  auto& belowCanvas = below.AddComponent<ui::Canvas>();
  belowCanvas.overrideSorting = true;
  belowCanvas.sortingOrder = 1;
  o.Image("Yellow", {130, 10, 60, 60}, {1, 1, 0, 1}, &below);

  const render::RgbaImage image = gl.Render(o.world, kW, kH);
  // The bar spans x = 10 to 110 and is filled up to 60, so 30 lies in the filled half and 90 in
  // the empty one.
  const render::Rgba filled = image.At(30, 120), empty = image.At(90, 120);
  EXPECT_GT(filled.g, 200);
  EXPECT_LT(empty.g, 100) << "the unfilled half shows what is behind";
  int red = 0, white = 0;
  // The loop covers the text's rectangle. Counting strong red and strong white pixels avoids
  // relying on exact glyph positions, and the blended pixels at glyph edges count as neither.
  for (int x = 130; x < 250; ++x)
    for (int y = 100; y < 140; ++y) {
      const render::Rgba c = image.At(x, y);
      if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
  const render::Rgba half = image.At(40, 40);
  // White at half alpha over black gives about 128; the tolerance leaves room for a backdrop that
  // is not quite black.
  EXPECT_NEAR(half.r, 128, 20);
  // Blue covers x = 100 to 160 and yellow 130 to 190, so 145 lies in both and 175 in yellow alone.
  const render::Rgba overlap = image.At(145, 40);
  EXPECT_GT(overlap.b, 200);
  EXPECT_LT(overlap.r, 60) << "the higher sorting order is drawn on top";
  EXPECT_GT(image.At(175, 40).r, 200);  // yellow where it is not covered
}

TEST(RenderedFrame, PicturesAndWorldSpaceCanvasesShowWhereTheyAre) {
  GlTestContext& gl = GlTestContext::Get();
  ASSERT_TRUE(gl.renderer);
  Scene3D s;
  // A picture twice as wide as high, red on its left half and blue on its right, named as UI
  // images name their sprites.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      pixels.insert(pixels.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
  // The registry is shared beyond this test. The checks after this line are EXPECTs, which do not
  // leave the function, so the Unload at the end is reached even when one fails.
  Assets::Add<Sprite>("test/flag", Sprite::FromPixels(4, 2, pixels));
  GameObject& overlay = s.world.CreateObject("Overlay");
  overlay.AddComponent<ui::Canvas>();
  GameObject& flag = s.world.CreateObject("Flag");
  flag.GetTransform().SetParent(&overlay.GetTransform(), false);
  auto& rect = flag.AddComponent<ui::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = {10, 10};
  rect.sizeDelta = {40, 40};  // square: the picture fits inside, centred, 20 high
  auto& image = flag.AddComponent<ui::Image>();
  image.sprite = "test/flag";
  image.preserveAspect = true;
  // A world-space canvas: a green sign 1 m square, 5 m ahead.
  GameObject& sign = s.world.CreateObject("Sign");
  sign.GetTransform().SetPosition({1.5f, 0, 5});
  sign.AddComponent<ui::Canvas>().renderMode = ui::RenderMode::WorldSpace;
  auto& signRect = sign.AddComponent<ui::RectTransform>();
  // The sign hangs in the world, so its size is in world units and not in pixels.
  signRect.sizeDelta = {1, 1};
  sign.AddComponent<ui::Image>().color = {0, 1, 0, 1};

  const render::RgbaImage frame = gl.Render(s.world, kW, kH);
  // The rectangle spans 10 to 50 both ways. The 2:1 picture is fitted to 40 by 20, so it covers y
  // = 20 to 40 with red left of x = 30: the first two points lie on its halves, the third in the
  // empty strip above it.
  const render::Rgba left = frame.At(18, 30), right = frame.At(42, 30), above = frame.At(30, 45);
  EXPECT_GT(left.r, 200);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(left.b + right.r, 80);
  EXPECT_LT(above.r, 200) << "outside the fitted picture the rectangle stays empty";
  const render::Rgba green = s.PixelAt(frame, {1.5f, 0, 5});
  EXPECT_GT(green.g, 200);
  EXPECT_LT(green.r + green.b, 80);
  Assets::Unload("test/flag");
}

TEST(RenderedFrame, TheFocusedInputFieldShowsItsCaret) {
  GlTestContext& gl = GlTestContext::Get();
  ASSERT_TRUE(gl.renderer);
  Overlay o;
  GameObject& fieldObject = o.Element("Field", {20, 50, 200, 40});
  fieldObject.AddComponent<ui::Image>().color = {0, 0, 0, 1};
  auto& label = o.Element("Label", {30, 50, 180, 40}, &fieldObject).AddComponent<ui::Text>();
  label.color = {1, 1, 1, 1};
  label.fontSize = 30;
  label.alignment = ui::TextAlignment::MiddleLeft;
  auto& field = fieldObject.AddComponent<ui::InputField>();
  field.textComponent = &label;
  // Counts bright pixels in a strip 5 wide and 30 high around x = 30, the label's left edge, where
  // the caret of an empty field stands. The field is black, so nothing else there should be
  // bright.
  auto caretColumn = [&](const render::RgbaImage& image) {
    int lit = 0;
    for (int x = 29; x <= 33; ++x)
      for (int y = 55; y < 85; ++y) lit += image.At(x, y).r > 200;
    return lit;
  };
  o.world.StepWith(1.0f / 60, 1.0f / 60);
  // Drawn before focus as a baseline: the strip must be dark, or the count after focusing would
  // prove nothing.
  EXPECT_EQ(caretColumn(gl.Render(o.world, kW, kH)), 0);
  field.ActivateInputField();
  // The step after activation gives the field an update in which to take the focus before it is
  // drawn.
  o.world.StepWith(1.0f / 60, 1.0f / 60);
  ASSERT_TRUE(field.IsFocused());
  EXPECT_GT(caretColumn(gl.Render(o.world, kW, kH)), 20);
}

}  // namespace
}  // namespace rendertest
