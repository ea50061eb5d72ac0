// Layer files from untrusted bytes: read into a content (includes of the
// file itself and of a small file beside it, images, fonts, sounds), laid
// out, built into a layer, started, run and drawn on the software path for
// a few seconds of game time, hit-tested, looked up, and read again as the
// global content; never a crash, a hang, a leak or undefined behaviour
// (every sanitizer report ends the run).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/draw_state.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "tests/support/tga_image.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {

struct World {
  World() : picture(1024 * 768, 0) {
    InstallLayerFiles();
    StartAudioLibrary();
    platform.files.SetFile("/game/Data/a.tga", test_support::SolidTga(8, 4));
    platform.files.SetFile(
        "/game/Data/Part.xml",
        std::string_view("<Layer><Constant ID=\"INT_PART\" Type=\"INT\" Value=\"1\"/></Layer>"));
  }
  platform::HeadlessPlatform platform;
  std::vector<uint32_t> picture;
};

// Every layer of the tree, parents first.
void ForEachLayer(CSMLayer& layer, const std::function<void(CSMLayer&)>& action) {
  action(layer);
  for (CSMLayer* child : layer.children_) ForEachLayer(*child, action);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  ResetResourceNames();
  RegisterResourceNames();
  AppFolder = "/game\\";
  Renderer3D = 0;
  SoftwareBackBuffer = SoftwarePicture{reinterpret_cast<uint8_t*>(world.picture.data()), 1024 * 4};
  world.platform.files.SetFile("/game/Data/Fuzz.xml", std::vector<uint8_t>(data, data + size));
  {
    CSMScreenManager manager;
    ScreenManager = &manager;
    std::unique_ptr<CSMXMLBase> document = CreateXMLContent(data, size);
    if (document != nullptr && document->GetRootName().CompareNoCase("Layer") == 0) {
      auto* content = static_cast<CSMLayerContent*>(document.get());
      manager.ResourceManager->AcquireContentImages(content->deferred_images_);
      CSMLayer layer;
      layer.content_ = content;
      layer.AttachTo(&manager, 0, 0, nullptr, nullptr);
      layer.Start(0);
      for (int now = 0; now <= 3000; now += 250) {
        manager.GameTime = now;
        ForEachLayer(layer, [now](CSMLayer& each) { each.Update(now); });
        layer.Draw();
        ForEachLayer(layer, [](CSMLayer& each) { each.HitTest(100, 100); });
      }
      for (int id = 65536; id < 65536 + 64; ++id) {
        content->GetRectConstant(id, true);
        content->GetStringConstant(id, true);
        GetAniSeqArrayCount(content->GetArrayConstant(id, true));
        content->FindPackedImage(id, nullptr, nullptr, true);
      }
      // The content's images go with the layer.
      layer.Release();
    }
    // The same file as "Data\Global.xml"; the manager's end frees it.
    LoadGlobalLayerContent("/game\\Data\\Fuzz.xml");
    LoadGlobalStrings("/game\\Data\\Fuzz.xml");
    document.reset();
    ScreenManager = nullptr;
  }
  SoftwareBackBuffer = SoftwarePicture{};
  AppFolder.Empty();
  return 0;
}
