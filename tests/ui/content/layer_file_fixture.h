// The world layer-file tests read in: the headless platform with the files
// in memory below the program folder "/game", a screen manager (not
// started) with its renderer, sound controller and resource manager, and the
// layer files registered as the game registers them. tests/data/layer mirrors a program folder; its
// files are copied in, and the images they name are made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless/headless_platform.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/shell/app.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/xml/xml_document.h"
#include "support/sine_wav.h"
#include "support/tga_image.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_content.h"

class LayerFileTest : public ::testing::Test {
 protected:
  LayerFileTest() {
    ResetAppGlobals();
    ScreenListChanged = 0;  // as at the start of a frame: a test's layer updates run whole
    ResetResourceNames();
    RegisterResourceNames();  // the engine's own ids
    AppFolder = "/game\\";
    InstallLayerFiles();
    StartAudioLibrary();
    CopyTestData();
    for (const char* image :
         {"sheet", "lazy", "later", "a", "root", "button", "popup", "check", "knob", "up", "down", "part"}) {
      AddImage(std::string("/game/Data/Img/") + image + ".tga", 16, 8);
    }
    platform_.files.SetFile("/game/Data/Snd/click.wav", test_support::SineWav(0.05, 8000, 1));
    platform_.files.SetFile("/game/Data/Snd/tune.wav", test_support::SineWav(0.05, 8000, 1));
  }
  ~LayerFileTest() override {
    // Other tests of this binary start without the layer files' steps.
    FreeGlobalLayerContent();
    SetGlobalDocumentSteps(nullptr, nullptr);
    SetHardwareConfirmTextSource(nullptr);
    RegisterXMLContent("Layer", nullptr);
    FreeAudioLibrary();
    ResetResourceNames();
    ResetAppGlobals();
  }

  void AddImage(const std::string& path, int width, int height) {
    platform_.files.SetFile(path, test_support::SolidTga(width, height));
  }
  void AddFile(const std::string& path, std::string_view text) { platform_.files.SetFile(path, text); }

  // A layer file below the program folder, read afresh (not cached).
  std::unique_ptr<CSMLayerContent> Load(const char* name) {
    CSMXMLBase* document = resources_.LoadXML(name, false);
    if (document == nullptr) return nullptr;
    EXPECT_EQ(document->GetRootName().CompareNoCase("Layer"), 0);
    return std::unique_ptr<CSMLayerContent>(static_cast<CSMLayerContent*>(document));
  }
  // A layer file given as text, read as "Data\Test.xml".
  std::unique_ptr<CSMLayerContent> Read(std::string_view text) {
    AddFile("/game/Data/Test.xml", text);
    return Load("Data\\Test.xml");
  }
  static int Id(const char* name) { return CSMResourceManager::GetResourceId(name); }

  platform::HeadlessPlatform platform_;
  CSMScreenManager manager_;
  CSMRenderer& renderer_ = *manager_.Renderer;
  CSMSoundController& sound_ = *manager_.SoundController;
  CSMResourceManager& resources_ = *manager_.ResourceManager;

  // Copies tests/data/<folder> in below the program folder.
  void CopyTestData(const char* folder = "layer") {
    const std::filesystem::path root = std::filesystem::path(ZANDRIC_TEST_DATA) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      platform_.files.SetFile("/game/" + std::filesystem::relative(entry.path(), root).string(), bytes);
    }
  }
};
