// The program the typing test runs under Xvfb: the game's shell in a real
// window with one screen, built from tests/data/typing's layer file, whose
// text entry has the keyboard focus. Enter takes the focus from the entry;
// from then on every printable character the window still delivers is
// logged. At the close the program prints the entry's text, caret and
// anchor and the characters logged after Enter.
#include <cstdio>
#include <string>

#include "platform/headless/headless_audio_device.h"
#include "platform/headless/memory_settings.h"
#include "platform/linux/embedded_program_resources.h"
#include "platform/linux/file_instance_lock.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_folders.h"
#include "platform/linux/system_clock.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/service.h"
#include "runtime/shell/app.h"
#include "ui/content/global_documents.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"
#include "ui/widgets/text_entry.h"

namespace {

class CharacterLog : public CSMLayer {
 public:
  void OnStart() override { RegisterChars(); }
  void OnChar(uint32_t character, uint32_t, uint32_t) override {
    if (recording && character >= 32) typed += static_cast<char>(character);
  }
  bool recording = false;
  std::string typed;
};

class TypingScreen : public CSMScreen {
 public:
  void CreateLayers() override {
    auto* panel = new CSMLayer("Data\\Typing.xml");
    panel->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(panel);
    log_ = new CharacterLog;
    log_->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(log_);
  }
  void OnReturnKey() override {
    if (!focus_chain_.empty()) focus_chain_.front()->LoseFocus();
    log_->recording = true;
  }
  void OnClose() override {
    if (focus_chain_.empty()) return;
    const CSMTextEntryLayer& entry = *focus_chain_.front();
    std::printf("text=%s\ncaret=%d\nanchor=%d\nafter_enter=%s\n", entry.text_.c_str(), entry.caret_, entry.anchor_,
                log_->typed.c_str());
    std::fflush(stdout);
  }

 private:
  CharacterLog* log_ = nullptr;
};

class TypingApp : public CSMGameApp {
 public:
  TypingApp() { InstallLayerFiles(); }
  CSMScreenBase* CreateFirstScreen() override { return new TypingScreen; }
  void ShowMainScreen() override {}
  void LoadUserData() override {}
  void SaveUserData() override {}
};

TypingApp app;

}  // namespace

// The real window, its input, drawing and clipboard; settings in memory and
// no sound, which the test needs neither of.
int main(int argc, char** argv) {
  platform::SystemClock clock;
  platform::EmbeddedProgramResources resources;
  platform::LinuxFolders folders;
  platform::LinuxFiles files;
  platform::MemorySettings settings;
  platform::FileInstanceLock instance_lock;
  platform::SdlMessageBox message_box;
  platform::ScopedService<platform::Clock> install_clock(&clock);
  platform::ScopedService<platform::ProgramResources> install_resources(&resources);
  platform::ScopedService<platform::Folders> install_folders(&folders);
  platform::ScopedService<platform::Files> install_files(&files);
  platform::ScopedService<platform::Settings> install_settings(&settings);
  platform::ScopedService<platform::InstanceLock> install_lock(&instance_lock);
  platform::ScopedService<platform::MessageBox> install_message_box(&message_box);
  platform::SdlWindowSystem windows;
  platform::SdlDisplay display;
  platform::SdlRenderDevice render_device;
  platform::HeadlessAudioDevice audio;
  platform::SdlCursors cursors;
  platform::SdlClipboard clipboard;
  std::unique_ptr<platform::GlyphRasterizer> glyphs = platform::CreateFreeTypeGlyphRasterizer();
  platform::ScopedService<platform::WindowSystem> install_windows(&windows);
  platform::ScopedService<platform::Display> install_display(&display);
  platform::ScopedService<platform::RenderDevice> install_render_device(&render_device);
  platform::ScopedService<platform::AudioDevice> install_audio(&audio);
  platform::ScopedService<platform::Cursors> install_cursors(&cursors);
  platform::ScopedService<platform::Clipboard> install_clipboard(&clipboard);
  platform::ScopedService<platform::GlyphRasterizer> install_glyphs(glyphs.get());
  return WinMain(argc, argv);
}
