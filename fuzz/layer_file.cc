// Layer files from untrusted bytes: read into a content (includes of the
// file itself and of a small file beside it, images, fonts, sounds), laid
// out and built into a layer, looked up, and read again as the global
// content; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <vector>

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

namespace {

struct World {
  World() {
    InstallLayerFiles();
    StartAudioLibrary();
    platform.files.SetFile("/game/Data/a.tga", test_support::SolidTga(8, 4));
    platform.files.SetFile(
        "/game/Data/Part.xml",
        std::string_view("<Layer><Constant ID=\"INT_PART\" Type=\"INT\" Value=\"1\"/></Layer>"));
  }
  platform::HeadlessPlatform platform;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  ResetResourceNames();
  RegisterResourceNames();
  AppFolder = "/game\\";
  world.platform.files.SetFile("/game/Data/Fuzz.xml", std::vector<uint8_t>(data, data + size));
  {
    CSMRenderer renderer;
    CSMSoundController sound;
    CSMResourceManager resources(&sound, &renderer);
    sound.SetResourceManager(&resources);
    std::unique_ptr<CSMXMLBase> document = CreateXMLContent(data, size);
    if (document != nullptr && document->GetRootName().CompareNoCase("Layer") == 0) {
      auto* content = static_cast<CSMLayerContent*>(document.get());
      resources.AcquireContentImages(content->deferred_images_);
      CSMLayer layer;
      content->CreateChildren(&layer);
      content->ResetItemStates();
      for (int id = 65536; id < 65536 + 64; ++id) {
        content->GetRectConstant(id, true);
        content->GetStringConstant(id, true);
        GetAniSeqArrayCount(content->GetArrayConstant(id, true));
        content->FindPackedImage(id, nullptr, nullptr, true);
      }
      layer.Release();
      resources.ReleaseContentImages(content->deferred_images_);
    }
    // The same file as "Data\Global.xml"; the manager's end frees it.
    LoadGlobalLayerContent("/game\\Data\\Fuzz.xml");
    LoadGlobalStrings("/game\\Data\\Fuzz.xml");
    document.reset();
  }
  AppFolder.Empty();
  return 0;
}
