// What the screen manager keeps for the rest of the engine: volumes, the
// click sample, image files and image facts, and the music player's step.
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/image/image_effects.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"

// The level is stored even while sounds are off, and only the controller is given 0. With SoundsOn
// false, a volume of 80 leaves SoundsVolume at 80 and the controller at 0, so muting does not lose
// the player's level.
void CSMScreenManager::SetSoundVolume(int volume) {
  SoundsVolume = volume;
  if (SoundController != nullptr) SoundController->SetSoundVolume(SoundsOn ? volume : 0);
}

void CSMScreenManager::SetMusicVolume(int volume) {
  // Stored before the checks, so the setting is kept even when there is no sound to apply it to.
  MusicVolume = volume;
  // The controller holds the stream and the music player to its ceiling.
  if (BassReady && SoundController != nullptr) SoundController->SetMusicVolume(MusicOn ? volume : 0);
}

// Takes no level: it reads VoiceOverOn and VoiceOverVolume, so call it again after changing
// either.
void CSMScreenManager::ApplyVoiceVolume() {
  if (BassReady && SoundController != nullptr) SoundController->SetVoiceVolume(VoiceOverOn ? VoiceOverVolume : 0);
}

void CSMScreenManager::LoadClickSample() {
  if (SoundController != nullptr) SoundController->LoadClickSample();
}

void CSMScreenManager::PauseSamples(bool pause) {
  if (SoundController != nullptr) SoundController->PauseSamples(pause);
}

void CSMScreenManager::FadeOutMusic() {
  if (SoundController != nullptr) SoundController->FadeOutMusic();
}

void CSMScreenManager::SoundSetActive(bool active) {
  if (SoundController != nullptr) SoundController->SetActive(active);
}

void CSMScreenManager::StepMusic(uint32_t elapsed) {
  if (SoundController != nullptr) SoundController->music_player().Update(elapsed);
}

// True only when at least one sync was delivered; without a controller the answer is false.
bool CSMScreenManager::DeliverSoundEvents() {
  return SoundController != nullptr && SoundController->DeliverSyncs() > 0;
}

bool CSMScreenManager::LoadImageFile(const CSMString& file_name, int image_id) {
  if (ResourceManager == nullptr || Renderer == nullptr) return false;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = ResourceManager->LoadData(file_name, &size);
  // The size must be positive before the cast below, as a negative one would turn into a huge
  // size_t.
  if (bytes == nullptr || size <= 0) return false;
  CSMImage* image = Renderer->LoadImageFromMemory(image_id, bytes.get(), static_cast<size_t>(size),
                                                   ImageTypeFromExtension(file_name), -1);
  return image != nullptr;
}

// Without a renderer or an image under this id, the caller gets a default ImageInfo.
ImageInfo CSMScreenManager::GetImageInfo(int image_id) {
  ImageInfo info;
  CSMImage* image = Renderer != nullptr ? Renderer->GetImage(image_id) : nullptr;
  if (image == nullptr) return info;
  info.width = image->width_;
  info.height = image->height_;
  info.bits_per_pixel = image->bits_per_pixel_;
  info.use_colour_key = image->colour_key_on_ ? 1 : 0;
  // Kept as 0x00RRGGBB; answered as a COLORREF, red in the low byte.
  uint32_t key = image->colour_key_;
  // Swaps the red and blue bytes and leaves green in place: 0x00FF8040 becomes 0x004080FF.
  info.colour_key = (key >> 16 & 0xFF) | (key & 0xFF00) | (key & 0xFF) << 16;
  return info;
}

// The helper takes rows first and columns last, the reverse of this method's order.
void CSMScreenManager::PadSpriteSheet(int image_id, int columns, int rows) {
  CSMImage* image = Renderer != nullptr ? Renderer->GetImage(image_id) : nullptr;
  if (image != nullptr) PadSpriteSheetCells(rows, *image, columns);
}

// Decodes into a local image, so no renderer is needed. On failure the output arguments are left
// untouched.
bool CSMScreenManager::LoadCursorImage(int image_id, std::vector<uint32_t>* argb, int* width, int* height) {
  CSMImage image;
  if (!image.LoadFromResource(image_id)) return false;
  int bytes = image.BytesPerPixel();
  // The loop reads p[0] to p[2], so a pixel of fewer than three bytes cannot be converted.
  if (bytes < 3) return false;
  *width = image.GetWidth();
  *height = image.GetHeight();
  argb->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height), 0);
  for (int y = 0; y < *height; ++y) {
    const uint8_t* row = image.Row(y);
    for (int x = 0; x < *width; ++x) {
      const uint8_t* p = row + x * bytes;  // blue, green, red (, alpha)
      // Pixels without an alpha byte become opaque: the three bytes 40 80 FF (hex) give
      // 0xFFFF8040.
      uint32_t alpha = bytes == 4 ? p[3] : 0xFF;
      (*argb)[static_cast<size_t>(y) * *width + x] = alpha << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
  }
  return true;
}
