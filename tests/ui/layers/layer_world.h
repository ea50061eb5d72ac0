// The world a layer test runs in: the headless platform, a started screen
// manager whose renderer draws either on the accelerated path (a recording
// render device that keeps every textured draw) or on the software path (the
// 1024 x 768 picture in memory), a screen to hang layers on, and small
// helpers to make images and step the game clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_window_system.h"
#include "platform/render_device.h"
#include "platform/service.h"
#include "platform/window.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "tests/runtime/render/renderer_test_support.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace layer_test {

// A game window on a headless platform window, always active.
class HeadlessGameWindow : public CSMRendererWindow {
 public:
  bool CreateWindowed(int32_t, int32_t) override { return window_.Create({}); }
  bool CreateFullScreen() override {
    platform::WindowParams params;
    params.full_screen = true;
    return window_.Create(params);
  }
  void Destroy() override { window_.Destroy(); }
  platform::Window* PlatformWindow() override { return window_.IsCreated() ? &window_ : nullptr; }
  bool IsActive() override { return true; }

 private:
  platform::HeadlessWindow window_;
};

class TestScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

// Starts the manager on the given renderer window (installed services must
// be in place): the accelerated path when `accelerated`, else software.
inline std::unique_ptr<CSMScreenManager> StartManager(CSMRendererWindow* window, bool accelerated) {
  ResetRendererGlobals();
  WindowedPossible = 1;
  HardwareAcceleration = accelerated ? 1 : 0;
  platform::DisplayMode desktop = platform::Use<platform::Display>().DesktopMode();
  ScreenWidth = desktop.width;
  ScreenHeight = desktop.height;
  RememberTestOutcome(desktop, true);
  auto manager = std::make_unique<CSMScreenManager>();
  manager->SetRendererWindow(window);
  EXPECT_TRUE(manager->Init(nullptr, false, 16));
  EXPECT_EQ(Renderer3D != 0, accelerated);
  return manager;
}

struct LayerWorld {
  explicit LayerWorld(bool accelerated = true) {
    manager = StartManager(&window, accelerated);
    ScreenListChanged = 0;
    screen = std::make_unique<TestScreen>();
    screen->manager_ = manager.get();
  }
  ~LayerWorld() {
    screen.reset();
    manager.reset();
    ResetAppGlobals();
    RedrawNeeded = 1;
    GlobalLayerContent = nullptr;
  }

  // A layer attached at the top of the screen (owned by the screen).
  template <class Layer = CSMLayer, class... Args>
  Layer* AddTop(int x, int y, Args&&... args) {
    auto* layer = new Layer(std::forward<Args>(args)...);
    layer->AttachTo(manager.get(), x, y, screen.get(), nullptr);
    screen->layers_.push_back(layer);
    return layer;
  }
  // A child attached under `parent` (owned by it).
  template <class Layer = CSMLayer, class... Args>
  Layer* AddChild(CSMLayer* parent, int x, int y, Args&&... args) {
    auto* layer = new Layer(std::forward<Args>(args)...);
    layer->AttachTo(manager.get(), x, y, screen.get(), parent);
    parent->children_.push_back(layer);
    return layer;
  }

  // A registered 32-bit image of one colour (0xAABBGGRR) and alpha.
  CSMImage* SolidImage(int id, int width, int height, uint32_t colour) {
    std::vector<uint8_t> bytes;
    CSMImage* image = manager->Renderer->CreateImage(width, height);
    image->Fill(colour);
    // Registered: encode and load it under the id.
    EXPECT_TRUE(image->EncodeTGA(&bytes));
    delete image;
    return manager->Renderer->LoadImageFromMemory(id, bytes.data(), bytes.size(), 3, -1);
  }

  void DrawFrame() {
    ASSERT_TRUE(manager->Renderer->BeginFrame(true));
    screen->Draw();
    manager->Renderer->EndFrame();
  }
  // Runs the manager's update at this game time.
  void UpdateAt(int time) {
    manager->GameTime = time;
    manager->Update(time, 16);
  }

  platform::HeadlessPlatform platform;
  platform::HeadlessRenderDevice device;
  platform::ScopedService<platform::RenderDevice> install_device{&device};
  HeadlessGameWindow window;
  std::unique_ptr<CSMScreenManager> manager;
  std::unique_ptr<TestScreen> screen;
};

}  // namespace layer_test
