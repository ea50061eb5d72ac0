#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

namespace platform {
namespace {

// An event of no meaning to the window system: it wakes a main loop that
// sleeps in its wait, so that a sync that fired is delivered at once.
Uint32 WakeEvent() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

}  // namespace

void SdlAudioDevice::OnAudio(void* user, uint8_t* stream, int length) {
  auto* device = static_cast<SdlAudioDevice*>(user);
  if (device->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (2 * sizeof(float))) &&
      device->wake_event_ != UINT32_MAX) {
    SDL_Event event{};
    event.type = device->wake_event_;
    SDL_PushEvent(&event);
  }
}

SdlAudioDevice::~SdlAudioDevice() { Free(); }

bool SdlAudioDevice::OpenOutput(int frequency) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = frequency;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  wake_event_ = WakeEvent();
  want.callback = OnAudio;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::CloseOutput() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
