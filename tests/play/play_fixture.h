// The world the effects and hint tests run in: the layer-file world (the
// headless platform with files in memory below "/game", a screen manager
// that is not started) with the game's fixed resource names, the play tests'
// layer and story files of tests/data/play, their pictures made on the spot,
// and a screen to hang layers on. The game time moves only when a test moves
// it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_documents.h"
#include "gamedata/scene/scene_visits.h"
#include "runtime/codec/png_writer.h"
#include "runtime/draw/draw_state.h"
#include "runtime/render/renderer.h"
#include "support/tga_image.h"
#include "ui/content/layer_file_fixture.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace play_test {

class TestScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

// A TGA picture of one colour (0xAARRGGBB) with a darker border two pixels
// wide, so that its edges show in a picture.
inline std::vector<uint8_t> BoxTga(int width, int height, uint32_t argb) {
  const uint32_t edge = (argb & 0xFF000000) | ((argb >> 1) & 0x7F7F7F);
  return test_support::PaintedTga(width, height, [=](int x, int y) {
    return x < 2 || y < 2 || x >= width - 2 || y >= height - 2 ? edge : argb;
  });
}

// A TGA frame: a border `border` pixels wide of one colour, clear inside.
inline std::vector<uint8_t> FrameTga(int width, int height, int border, uint32_t argb) {
  return test_support::PaintedTga(width, height, [=](int x, int y) {
    return x < border || y < border || x >= width - border || y >= height - border ? argb : 0u;
  });
}

class PlayTest : public LayerFileTest {
 protected:
  static constexpr uint32_t kGlowColour = 0xFFC03020;  // the speech frame, red
  static constexpr int kGlowHeight = 40;
  static constexpr uint32_t kFrameColour = 0xFF806040;
  static constexpr uint32_t kScreenColour = 0xFF203040;
  static constexpr uint32_t kFaceColour = 0xFFE0C0A0;

  PlayTest() {
    SetResourceNameTableFiller(&FillResourceNameTable);
    ResetResourceNames();
    RegisterResourceNames();
    RegisterSceneDocuments();
    ScreenManager = &manager_;
    manager_.GameTime = 0;
    CopyTestData("play");
    AddPicture("glow", BoxTga(250, kGlowHeight, kGlowColour));
    AddPicture("frame", FrameTga(130, 95, 6, kFrameColour));
    AddPicture("frame_map", FrameTga(130, 95, 6, kFrameColour));
    AddPicture("screen", BoxTga(130, 95, kScreenColour));
    AddPicture("face", BoxTga(60, 50, kFaceColour));
    AddPicture("found", BoxTga(40, 30, 0xFF40A0E0));
    AddPicture("spark", BoxTga(4, 4, 0xFFFFFFFF));
    screen_.manager_ = &manager_;
  }
  ~PlayTest() override {
    screen_.DeleteLayers();
    SceneVisitsCache = nullptr;
    ScreenManager = nullptr;
    SetResourceNameTableFiller(nullptr);
  }

  void AddPicture(const char* name, std::vector<uint8_t> bytes) {
    platform_.files.SetFile(std::string("/game/Data/Img/") + name + ".tga", std::move(bytes));
  }
  // A layer attached at the top of the test screen and started at the
  // current game time.
  template <class Layer>
  Layer* AddTop(Layer* layer) {
    layer->AttachTo(&manager_, 0, 0, &screen_, nullptr);
    screen_.layers_.push_back(layer);
    layer->Start(manager_.GameTime);
    return layer;
  }
  // The game time moves on to `now` in frames of 16 ms, each updating the
  // screen's layers.
  void RunTo(int now) {
    while (manager_.GameTime < now) {
      manager_.GameTime = std::min(manager_.GameTime + 16, now);
      for (CSMLayer* layer : screen_.layers_) layer->Update(manager_.GameTime);
    }
  }
  void RunFor(int ms) { RunTo(manager_.GameTime + ms); }

  // Whether the sample or stream of that id is playing.
  bool Playing(int id) {
    for (platform::AudioHandle channel : sound_.SampleChannels(id)) {
      if (platform_.audio.ChannelIsActive(channel) == platform::ChannelActivity::kPlaying) return true;
    }
    return false;
  }

  TestScreen screen_;
};

// A picture drawn on the software path into memory, written to the tests'
// picture folder when the run asks for pictures (ZANDRIC_TEST_PICTURES).
class SoftwarePictureScope {
 public:
  SoftwarePictureScope() : picture_(1024 * 768, 0) {
    Renderer3D = 0;
    SoftwareBackBuffer = SoftwarePicture{reinterpret_cast<uint8_t*>(picture_.data()), 1024 * 4};
  }
  ~SoftwarePictureScope() { SoftwareBackBuffer = SoftwarePicture{}; }
  SoftwarePictureScope(const SoftwarePictureScope&) = delete;
  SoftwarePictureScope& operator=(const SoftwarePictureScope&) = delete;

  void Clear(uint32_t argb) { std::fill(picture_.begin(), picture_.end(), argb); }
  // 0x00RRGGBB at the point.
  uint32_t At(int x, int y) const { return picture_[y * 1024 + x] & 0xFFFFFF; }
  void Save(const std::string& name) const {
    const char* folder = std::getenv("ZANDRIC_TEST_PICTURES");
    if (folder == nullptr) return;
    std::filesystem::create_directories(folder);
    std::vector<uint32_t> argb(picture_);
    for (uint32_t& pixel : argb) pixel |= 0xFF000000;
    WritePng(std::string(folder) + "/" + name + ".png", argb.data(), 1024, 768);
  }

 private:
  std::vector<uint32_t> picture_;
};

}  // namespace play_test
