#pragma once
// A hidden window with a GL context and a renderer, shared by a test suite, and helpers to read
// a rendered frame. The test runs on a display of its own (RunWithDisplay.sh).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"

namespace rendertest {

using namespace engine;

struct GlTestContext {
  std::unique_ptr<window::Window> window;
  std::unique_ptr<render::Renderer> renderer;

  // Fails the calling test when no context can be had.
  static GlTestContext& Get() {
    static GlTestContext context;
    if (!context.window) {
      if (!window::Window::DisplayAvailable()) window::Window::PreferOffscreenDriver();
      window::WindowOptions options;
      options.hidden = true;
      options.vsync = false;
      options.width = 320;
      options.height = 180;
      std::string error;
      context.window = window::Window::Open(options, error);
      EXPECT_TRUE(context.window) << error;
      if (context.window) context.renderer = render::Renderer::Create(error);
      EXPECT_TRUE(context.renderer) << error;
    }
    return context;
  }

  // Draws `world` at this size (the screen the UI lays out for included) and reads it back.
  render::RgbaImage Render(World& world, int width, int height) {
    ui::Screen::SetSize(width, height);
    renderer->Render(world, width, height);
    render::RgbaImage image = renderer->ReadPixels();
    // BW_TEST_PNG_DIR=folder keeps every frame a test draws, to look at.
    if (const char* folder = std::getenv("BW_TEST_PNG_DIR")) {
      const auto* test = testing::UnitTest::GetInstance()->current_test_info();
      std::string error;
      render::WritePng(std::string(folder) + "/" + test->test_suite_name() + "." + test->name() +
                           "." + std::to_string(++frames) + ".png",
                       image, error);
    }
    return image;
  }
  int frames = 0;
};

inline int Luma(render::Rgba c) {
  return (c.r * 3 + c.g * 6 + c.b) / 10;
}

inline int ColorDistance(render::Rgba a, render::Rgba b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Where the main camera sees a world point, in pixels of a target this size.
inline Vec2 Project(const Camera& camera, const Vec3& world, int width, int height) {
  ui::Screen::SetSize(width, height);
  const Vec3 p = camera.WorldToScreenPoint(world);
  return {p.x, p.y};
}

}  // namespace rendertest
