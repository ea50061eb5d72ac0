/*
 * Shows a series of logo pictures, one screen each, and then the title picture before the main
 * screen. CreateLayers looks for a logo file from its number downwards and gives its layer the
 * next lower number. When the layer's time is up, OnTick opens another splash screen with that
 * number, or the main screen if this one was final. A screen that finds no logo becomes the final
 * one, which is how the series ends.
 */
#include "ui/splash/splash_screen.h"

#include <memory>

#include "runtime/core/app_globals.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/shell/app.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/text/image_text.h"

namespace {

// Set by the first splash screen that builds its layers in the run.
bool music_started = false;

// Tried in this order for each number, so a JPG that decodes hides a PNG with the same number.
constexpr const char* kLogoExtensions[] = {".JPG", ".PNG", ".BMP"};

// Decodes the logo file into image 202; a file that is missing or does not
// decode gives false.
bool LoadLogoFile(CSMScreenManager* manager, const CSMString& path, const char* extension) {
  if (CSMString(extension) == ".BMP") return manager->LoadImageFile(path, kSplashLogoImageId);
  int32_t size = 0;
  // The encoded bytes are freed on return, so they serve only for the decoding call below.
  std::unique_ptr<uint8_t[]> bytes = manager->ResourceManager->LoadData(path, &size);
  if (bytes == nullptr || size <= 0) return false;
  return manager->Renderer->LoadImageFromMemory(kSplashLogoImageId, bytes.get(), static_cast<size_t>(size),
                                                ImageTypeFromExtension(extension), -1) != nullptr;
}

}  // namespace

// ---- CSplashScreen ------------------------------------------------------------

CSplashScreen::CSplashScreen(int image_number) : image_number_(image_number) {}

CSplashScreen::~CSplashScreen() {
  // All splash screens use the same image id, so the old screen has to be gone before the next one
  // loads its logo.
  if (manager_ != nullptr && manager_->Renderer != nullptr)
    manager_->Renderer->DeleteImage(kSplashLogoImageId);
}

bool CSplashScreen::MusicStarted() {
  return music_started;
}

void CSplashScreen::ResetMusicStarted() {
  music_started = false;
}

int CSplashScreen::LoadLogo() {
  // Gaps in the numbering are skipped. Starting at 2 with only SplashLogo1.PNG and SplashLogo.BMP
  // present, this returns 1; the next screen starts at 0, finds the file without a digit, and
  // passes on -1, which makes the screen after it final.
  for (int n = image_number_; n >= 0; --n) {
    for (const char* extension : kLogoExtensions) {
      CSMString path;
      if (n >= 1) {
        path.Format("%s%s%d%s", AppFolder.c_str(), "SplashLogo", n, extension);
      } else {
        path = AppFolder + "SplashLogo" + extension;
      }
      if (LoadLogoFile(manager_, path, extension)) return n;
    }
  }
  return -1;
}

void CSplashScreen::CreateLayers() {
  int found = -1;
  if (!final_) {
    if (image_number_ >= 0) found = LoadLogo();
    if (found < 0) final_ = true;
  }
  // Created after LoadLogo, because OnCreate measures the loaded logo to place it.
  auto* layer = new CSplashLayer(final_, found - 1);
  layer->AttachTo(manager_, 0, 0, this, nullptr);
  layers_.push_back(layer);

  if (!music_started) {
    // Set even without a sound controller, so later screens in the series neither restart the
    // music nor try again.
    music_started = true;
    if (manager_->SoundController != nullptr) {
      manager_->SoundController->PlayStream(kMainMenuMusicId, true, kMainMenuMusicFadeInMs, 0, 0, kMusicSlot);
    }
  }
}

// ---- CSplashLayer -------------------------------------------------------------

CSplashLayer::CSplashLayer(bool final_splash, int next_number)
    : final_(final_splash), next_number_(next_number) {}

void CSplashLayer::OnCreate() {
  CSMRenderer* renderer = manager_->Renderer;
  renderer->LoadImageFromResource(kSplashTitleImageId);
  if (!final_) {
    ImageInfo logo = manager_->GetImageInfo(kSplashLogoImageId);
    // Centred across, with a third of the spare height above: a 400 x 300 logo goes to 312, 156.
    image_x_ = (1024 - logo.width) / 2;
    image_y_ = (768 - logo.height) / 3;
  }
  font_ = renderer->GetDefaultFont();
}

void CSplashLayer::OnStart() {
  RegisterUpdate();
}

void CSplashLayer::OnDraw() {
  if (final_) {
    DrawImageById(kSplashTitleImageId, 0, 0);
    if (!VersionText.IsEmpty() && font_ != nullptr) {
      font_->DrawText(this, 1005, 749, ALIGN_RIGHT, VersionText.c_str(), -1, 255);
    }
  } else {
    // The logo need not cover the screen, so the rest is filled first.
    FillScreenRect(0, nullptr);
    DrawImageById(kSplashLogoImageId, image_x_, image_y_);
  }
}

bool CSplashLayer::OnTick() {
  if (countdown_ <= 0) return false;
  // The first tick only starts the clock, so its delta_, which may include loading time, does not
  // shorten the display.
  if (countdown_ == kSplashNotStarted) {
    countdown_ = kSplashShowMs;
  } else {
    countdown_ -= delta_;
  }
  if (countdown_ >= 1) return false;
  // With 30 ms left, a tick of 40 gives -10, which becomes 0. The check at the top then stops
  // later ticks from changing the screen a second time.
  countdown_ = 0;
  if (final_) {
    if (CSMGameApp* app = GetGameApp()) app->ShowMainScreen();
  } else {
    manager_->ChangeScreen(new CSplashScreen(next_number_));
  }
  return false;
}
