// What the screen benchmarks share: a started screen manager on the headless
// platform, drawing on the software path (the 1024 x 768 picture in memory)
// or the accelerated one (a device that takes the triangles and does nothing
// with them), a screen to hang layers on, and registered test pictures.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_window_system.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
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

// The platform, the device and a manager started on the chosen path.
struct ScreenWorld {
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
    ScreenListChanged = 0;  // an earlier world's end may have left it set
  }
  ~ScreenWorld() {
    screen.DeleteLayers();
    manager.reset();
  }

  // A registered 32-bit picture: a colour pattern, opaque or a soft disc.
  void Register(int id, int width, int height, bool round) {
    CSMImage* image = manager->Renderer->CreateImage(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* p = image->Row(y) + 4 * x;
        float dx = x - width / 2.0f, dy = y - height / 2.0f;
        float d = std::sqrt(dx * dx + dy * dy) / (width / 2.0f);
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y);
        p[3] = round ? static_cast<uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d)) : 255;
      }
    }
    std::vector<uint8_t> bytes;
    image->EncodeTGA(&bytes);
    delete image;
    manager->Renderer->LoadImageFromMemory(id, bytes.data(), bytes.size(), 3, -1);
  }

  // One drawn picture.
  void Frame() {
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

// Keeps each benchmark's fastest CPU time per iteration, for the summary a
// benchmark prints at its end.
class FastestTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0 || run.run_type != Run::RT_Iteration) continue;
      auto [at, added] = times_.emplace(run.run_name.str(), run.GetAdjustedCPUTime());
      if (!added) at->second = std::min(at->second, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // In the benchmark's unit; 0 when it did not run.
  double Fastest(const std::string& name) const {
    auto at = times_.find(name);
    return at != times_.end() ? at->second : 0;
  }

 private:
  std::map<std::string, double> times_;
};

// The benchmarks' main: runs them with the reporter above, then prints the
// summary from their fastest times.
inline int RunBenchmarks(int argc, char** argv, void (*summary)(const FastestTimeReporter&)) {
  benchmark::Initialize(&argc, argv);
  FastestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
