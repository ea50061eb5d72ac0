// Animation files ("MWAN") on arbitrary bytes: the reading, the images a
// layer item would give, every track posed at each frame as playing would
// pose it, and the file drawn by its layer on the software path at each of
// those frames; never a crash or undefined behaviour (every sanitizer
// report ends the run).
#include "ui/animation/animation_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/draw_state.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "tests/support/tga_image.h"
#include "ui/layers/layer.h"

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {

constexpr int kImages = 64;
constexpr int kFirstImage = 1000;

// A manager whose renderer holds a small picture under every id a file's
// parts may name, drawing into a picture of its own.
struct World {
  World() : picture(1024 * 768, 0) {
    Renderer3D = 0;
    SoftwareBackBuffer = SoftwarePicture{reinterpret_cast<uint8_t*>(picture.data()), 1024 * 4};
    ScreenManager = &manager;
    const std::vector<uint8_t> tga = test_support::SolidTga(6, 4);
    for (int i = 0; i < kImages; ++i) {
      manager.Renderer->LoadImageFromMemory(kFirstImage + i, tga.data(), tga.size(), 3, -1);
    }
  }
  platform::HeadlessPlatform platform;
  std::vector<uint32_t> picture;
  CSMScreenManager manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  CSMAnimationFile probe;
  if (!probe.Load(data, size)) return 0;
  CSMLayer layer;
  layer.AttachTo(&world.manager, 0, 0, nullptr, nullptr);
  auto* file = new CSMAnimationFile;
  layer.AddFrameProcessor(file);  // the layer owns it
  file->Load(data, size);
  std::vector<int> images(static_cast<size_t>(std::clamp(file->image_count_, 0, kImages)));
  for (size_t i = 0; i < images.size(); ++i) images[i] = static_cast<int>(kFirstImage + i);
  file->ResolveImages(images);
  file->OnAttach();
  file->playing_ = true;
  // A picture can take long to draw (a part scaled over the whole screen):
  // a few frames are drawn, spread over the run.
  const int last = std::min(file->frame_count_, 600);
  int draws = 0;
  for (int now = 0; now <= 60000 && file->current_frame_ < last; now += 37) {
    world.manager.GameTime = now;
    if (file->Update(now) && draws < 8 && now % 5 == 0) {
      layer.Draw();
      ++draws;
    }
  }
  for (AnimationFileTrack& track : file->tracks_) {
    for (int frame = last; frame >= 0; frame -= 7) track.SetFrame(frame);
  }
  layer.Draw();
  layer.Release();
  return 0;
}
