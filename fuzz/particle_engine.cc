// Particle engines from untrusted layer files: the "ParticleEngine" items of
// the bytes built into a layer and run for a while, frame by frame and with
// one long frame, then stopped and started again; never a crash, a hang or a
// particle left out of the pool.
#include "ui/particles/particle_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/headless/headless_platform.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/sound/sound_controller.h"
#include "tests/support/tga_image.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"
#include "ui/particles/particle_state.h"

namespace {

struct World {
  World() {
    InstallLayerFiles();
    platform.files.SetFile("/game/Data/a.tga", test_support::SolidTga(8, 4));
  }
  platform::HeadlessPlatform platform;
};

void RunEngines(CSMLayer& layer, int from, int to, int step) {
  for (int now = from; now <= to; now += step) {
    for (CSMFrameProcessor* processor : layer.frame_processors_) {
      if (processor == nullptr) continue;
      processor->Update(now);
      processor->Draw();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  ResetResourceNames();
  RegisterResourceNames();
  AppFolder = "/game\\";
  {
    CSMRenderer renderer;
    CSMSoundController sound;
    CSMResourceManager resources(&sound, &renderer);
    std::unique_ptr<CSMXMLBase> document = CreateXMLContent(data, size);
    if (document != nullptr && document->GetRootName().CompareNoCase("Layer") == 0) {
      auto* content = static_cast<CSMLayerContent*>(document.get());
      CSMLayer layer;
      content->CreateChildren(&layer);
      for (CSMFrameProcessor* processor : layer.frame_processors_) {
        if (processor->kind_ == kProcessorParticleEngine)
          static_cast<CSMParticleEngine*>(processor)->SetRunning(true);
      }
      RunEngines(layer, 0, 1000, 16);
      RunEngines(layer, 60000, 60000, 1);  // one long frame
      for (CSMFrameProcessor* processor : layer.frame_processors_) {
        if (processor->kind_ != kProcessorParticleEngine) continue;
        auto* engine = static_cast<CSMParticleEngine*>(processor);
        engine->SetRunning(false);
        engine->StartWithFadeIn(200, 500);
      }
      RunEngines(layer, 60016, 60500, 16);
      layer.Release();
    }
  }
  if (CSMParticleStatePool::InUseCount() != 0) std::abort();
  AppFolder.Empty();
  return 0;
}
