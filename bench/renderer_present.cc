// One presented frame of a full 1024 x 768 picture on both back ends, and the
// software back end's conversions beside pixman's (the library a user would
// otherwise pick for pixel-format conversion). Runs on SDL's dummy video
// driver unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless_message_box.h"
#include "platform/headless/headless_program_resources.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Times an empty frame on a renderer set up over SDL, and full-picture pixel conversions that work
// purely in memory. PresentFrame builds a Stage, which installs the platform services, sets the
// globals InitDevice depends on and starts the renderer; the loop then runs BeginFrame, EndFrame
// and Present in that order. The conversion benchmarks need no Stage: they fill a source from
// TestPicture before the loop and overwrite one output buffer on every pass. BenchWindow lends the
// renderer a platform window it owns, and answers null for it until it has been created.
class BenchWindow : public CSMRendererWindow {
 public:
  explicit BenchWindow(platform::WindowSystem* system) : window_(system->NewWindow()) {}
  bool CreateWindowed(int32_t, int32_t) override { return window_->Create({}); }
  bool CreateFullScreen() override { return window_->Create({}); }
  void Destroy() override { window_->Destroy(); }
  platform::Window* PlatformWindow() override { return window_->IsCreated() ? window_.get() : nullptr; }
  bool IsActive() override { return true; }

 private:
  std::unique_ptr<platform::Window> window_;
};

// A renderer on the SDL layer, on the accelerated or the software back end.
struct Stage {
  // The members are built before this body runs, so the services are already installed when
  // InitDevice is called. The globals are reset first so that the values assigned below survive.
  explicit Stage(bool accelerated) {
    ResetAppGlobals();
    VersionText = "v.1.0.0.0";
    DesktopBitsPerPixel = 32;
    HardwareAcceleration = accelerated ? 1 : 0;
    // Skip the capability test: the outcome as if it had passed before.
    platform::DisplayMode desktop = display.DesktopMode();
    LastTestVersion = VersionText;
    LastTestBitCount = DesktopBitsPerPixel;
    // Height goes in the upper 16 bits and width in the lower 16: a 1024 x 768 desktop gives
    // 0x03000400.
    LastResolution = (desktop.height << 16) | (desktop.width & 0xFFFF);
    // Success alone is not enough: Renderer3D must also match the request, or a run that ended up
    // on the other back end would be timed under the wrong name.
    ok = renderer.InitDevice(false, false, nullptr, &window, true) == 0 && (Renderer3D != 0) == accelerated;
  }
  // Declaration order matters. Members are destroyed in reverse, so the renderer and window go
  // first, then the service registrations, and last the objects those registrations point to.
  platform::SdlWindowSystem system;
  platform::SdlDisplay display;
  platform::SdlRenderDevice device{platform::SdlRenderDevice::Options{true, 256ull << 20}};
  platform::HeadlessMessageBox boxes;
  platform::HeadlessProgramResources resources;
  platform::ScopedService<platform::Display> display_service{&display};
  platform::ScopedService<platform::RenderDevice> device_service{&device};
  platform::ScopedService<platform::MessageBox> box_service{&boxes};
  platform::ScopedService<platform::ProgramResources> resource_service{&resources};
  BenchWindow window{&system};
  CSMRenderer renderer;
  bool ok = false;
};

void PresentFrame(benchmark::State& state, bool accelerated) {
  Stage stage(accelerated);
  if (!stage.ok) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state) {
    // Nothing is drawn between the two calls, so the figure is the fixed cost of a frame.
    stage.renderer.BeginFrame(true);
    stage.renderer.EndFrame();
    stage.renderer.Present();
  }
}

void BM_PresentSoftware(benchmark::State& state) { PresentFrame(state, false); }
void BM_PresentAccelerated(benchmark::State& state) { PresentFrame(state, true); }
BENCHMARK(BM_PresentSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentAccelerated)->Unit(benchmark::kMillisecond);

std::vector<uint32_t> TestPicture() {
  std::vector<uint32_t> picture(kPictureWidth * kPictureHeight);
  // The product is cut to its low 32 bits. The multiplier is odd, so no two pixels are equal, and
  // every benchmark gets the same picture: 0, 0x9E3779B1, 0x3C6EF362 and so on.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u);
  return picture;
}

void BM_ConvertTo565(benchmark::State& state) {
  std::vector<uint32_t> picture = TestPicture();
  std::vector<uint16_t> out(kPictureWidth * kPictureHeight);
  for (auto _ : state) {
    // Strides are in bytes, the destination's first: 2048 for 1024 pixels of 2 bytes, against 4096
    // in the source. No height is passed, so both buffers must hold a full picture.
    ConvertBufferTo565(kPictureWidth * 2, reinterpret_cast<const uint8_t*>(picture.data()), kPictureWidth * 4,
                       reinterpret_cast<uint8_t*>(out.data()));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ConvertTo565)->Unit(benchmark::kMicrosecond);

void BM_ConvertByMasks(benchmark::State& state) {
  std::vector<uint32_t> picture = TestPicture();
  std::vector<uint32_t> out(kPictureWidth * kPictureHeight);
  // The masks cover one byte each, from bits 0-7 up to bits 24-31. They are analysed once, ahead
  // of the loop, so that only the pixel work is timed.
  ChannelLayout layout = AnalyseChannelMasks({32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000});
  for (auto _ : state) {
    ConvertBufferByMasks(kPictureWidth * 4, reinterpret_cast<const uint8_t*>(picture.data()), kPictureWidth * 4,
                         reinterpret_cast<uint8_t*>(out.data()), layout);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ConvertByMasks)->Unit(benchmark::kMicrosecond);

#ifdef HAVE_PIXMAN
void BM_PixmanTo565(benchmark::State& state) {
  std::vector<uint32_t> picture = TestPicture();
  std::vector<uint16_t> out(kPictureWidth * kPictureHeight);
  // The image wraps the vector's memory without copying it, so the vector must outlive the image.
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kPictureWidth, kPictureHeight, picture.data(), kPictureWidth * 4);
  // Pixman takes the bits as uint32_t pointers whatever the format, hence the cast; the stride
  // stays in bytes and must be a multiple of 4, which 2048 is.
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_r5g6b5, kPictureWidth, kPictureHeight,
                                                  reinterpret_cast<uint32_t*>(out.data()), kPictureWidth * 2);
  for (auto _ : state) {
    // The SRC operator with no mask replaces the destination outright, so earlier passes do not
    // affect the result.
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kPictureWidth, kPictureHeight);
    benchmark::DoNotOptimize(out.data());
  }
  // This drops the sole reference and frees the image object; the pixels still belong to the
  // vectors.
  pixman_image_unref(source);
  pixman_image_unref(dest);
}
BENCHMARK(BM_PixmanTo565)->Unit(benchmark::kMicrosecond);

void BM_PixmanSwapChannels(benchmark::State& state) {
  std::vector<uint32_t> picture = TestPicture();
  std::vector<uint32_t> out(kPictureWidth * kPictureHeight);
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kPictureWidth, kPictureHeight, picture.data(), kPictureWidth * 4);
  // Red and blue trade places: the colour bits 0x112233 become 0x332211.
  pixman_image_t* dest =
      pixman_image_create_bits(PIXMAN_x8b8g8r8, kPictureWidth, kPictureHeight, out.data(), kPictureWidth * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kPictureWidth, kPictureHeight);
    benchmark::DoNotOptimize(out.data());
  }
  pixman_image_unref(source);
  pixman_image_unref(dest);
}
BENCHMARK(BM_PixmanSwapChannels)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a value already in the environment. This has to come before the first Stage,
  // since SDL picks its driver when video starts.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
