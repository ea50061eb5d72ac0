// What the benches of whole screens stand on: the headless platform, a
// render device that takes every draw and keeps nothing, and a started
// screen manager on the chosen drawing path with an empty screen to hang
// layers on.
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_window_system.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace bench {

// The device for the accelerated path: takes draws, keeps nothing.
class NullDevice : public platform::HeadlessRenderDevice {
 public:
  bool SetTextureFilter(platform::TextureId, bool) override { return true; }
  bool DrawTriangles(platform::TextureId, platform::BlendMode, const platform::Vertex*, int32_t,
                     const int32_t*, int32_t) override {
    return true;
  }
};

class GameWindow : public CSMRendererWindow {
 public:
  bool CreateWindowed(int32_t, int32_t) override { return window_.Create({}); }
  bool CreateFullScreen() override { return window_.Create({}); }
  void Destroy() override { window_.Destroy(); }
  platform::Window* PlatformWindow() override { return window_.IsCreated() ? &window_ : nullptr; }
  bool IsActive() override { return true; }

 private:
  platform::HeadlessWindow window_;
};

class Screen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

struct ScreenWorld {
  // The accelerated path, or the software one; aborts when the manager does
  // not start on it.
  explicit ScreenWorld(bool accelerated) {
    ResetAppGlobals();
    VersionText = "v.1.0.0.0";
    DesktopBitsPerPixel = 32;
    WindowedPossible = 1;
    HardwareAcceleration = accelerated ? 1 : 0;
    const platform::DisplayMode desktop = platform::Use<platform::Display>().DesktopMode();
    ScreenWidth = desktop.width;
    ScreenHeight = desktop.height;
    LastTestVersion = VersionText;
    LastTestBitCount = DesktopBitsPerPixel;
    LastResolution = (desktop.height << 16) | (desktop.width & 0xFFFF);
    manager = std::make_unique<CSMScreenManager>();
    manager->SetRendererWindow(&window);
    if (!manager->Init(nullptr, false, 16) || (Renderer3D != 0) != accelerated) std::abort();
  }
  ~ScreenWorld() {
    screen.DeleteLayers();
    manager.reset();
  }
  ScreenWorld(const ScreenWorld&) = delete;
  ScreenWorld& operator=(const ScreenWorld&) = delete;

  // A layer at the top of the screen, or under `parent`.
  CSMLayer* Attach(CSMLayer* layer, int x, int y, CSMLayer* parent = nullptr) {
    layer->AttachTo(manager.get(), x, y, &screen, parent);
    (parent != nullptr ? parent->children_ : screen.layers_).push_back(layer);
    return layer;
  }
  // Registers the image (and deletes it) under the id, as a loaded file is.
  void RegisterImage(int id, CSMImage* image) {
    std::vector<uint8_t> bytes;
    image->EncodeTGA(&bytes);
    delete image;
    manager->Renderer->LoadImageFromMemory(id, bytes.data(), bytes.size(), 3, -1);
  }
  void DrawFrame() {
    manager->Renderer->BeginFrame(false);
    screen.Draw();
    manager->Renderer->EndFrame();
  }

  platform::HeadlessPlatform platform;
  NullDevice device;
  platform::ScopedService<platform::RenderDevice> install_device{&device};
  GameWindow window;
  std::unique_ptr<CSMScreenManager> manager;
  Screen screen;
};

}  // namespace bench
