// The program the typing test runs under Xvfb: the game's shell in a real
// window with one screen, built from tests/data/typing's layer file, whose
// text entry has the keyboard focus. Enter takes the focus from the entry;
// from then on every printable character the window still delivers is
// logged. At the close the program prints the entry's text, caret and
// anchor and the characters logged after Enter.
#include <cstdio>
#include <string>

#include "platform/headless/memory_settings.h"
#include "platform/linux/linux_services.h"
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

int main(int argc, char** argv) {
  platform::MemorySettings settings;  // the test keeps no settings
  platform::LinuxServices services(settings);
  return WinMain(argc, argv);
}
