// A sound controller on the headless audio device, with its files in memory
// and a clock the test moves frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_program_resources.h"
#include "platform/headless/memory_files.h"
#include "platform/program_resources.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/sound/sound_controller.h"
#include "support/sine_wav.h"

class SoundTest : public ::testing::Test {
 protected:
  using Handle = platform::AudioHandle;
  static constexpr uint32_t kFrameMs = 16;

  void SetUp() override {
    ResetAppGlobals();
    StartAudioLibrary();
    ASSERT_TRUE(BassReady);
    controller_.SetResourceManager(&resources_);
  }
  void TearDown() override { FreeAudioLibrary(); }

  // A sound file in memory, in the engine's path form.
  void AddWav(const char* path, double seconds, int rate = 8000, int channels = 1) {
    files_.SetFile(path, test_support::SineWav(seconds, rate, channels));
  }
  // Runs frames for `ms`: the mixer plays a frame's sound, then the syncs
  // are delivered and the music player steps, as the screen manager does.
  void Run(uint32_t ms) {
    for (uint32_t done = 0; done < ms; done += kFrameMs) {
      uint32_t step = std::min(kFrameMs, ms - done);
      // Whole frames of sound for the clock so far, so that the two never drift.
      uint64_t target = (static_cast<uint64_t>(now_ms_) + step) * 441 / 10;
      device_.Pump(static_cast<size_t>(target - static_cast<uint64_t>(now_ms_) * 441 / 10), 256);
      controller_.DeliverSyncs();
      controller_.music_player().Update(step);
      now_ms_ += step;
    }
  }
  platform::ChannelActivity Activity(Handle channel) { return device_.ChannelIsActive(channel); }
  int Volume(Handle channel) {
    int volume = -1;
    device_.ChannelGetAttributes(channel, &volume, nullptr);
    return volume;
  }
  int Pan(Handle channel) {
    int pan = -200;
    device_.ChannelGetAttributes(channel, nullptr, &pan);
    return pan;
  }
  double Seconds(Handle channel) { return device_.ChannelGetPosition(channel) / (44100.0 * 4); }

  platform::HeadlessAudioDevice device_;
  platform::MemoryFiles files_;
  platform::HeadlessProgramResources program_resources_;
  platform::ScopedService<platform::AudioDevice> device_service_{&device_};
  platform::ScopedService<platform::Files> files_service_{&files_};
  platform::ScopedService<platform::ProgramResources> resources_service_{&program_resources_};
  CSMSoundController controller_;
  CSMResourceManager resources_{&controller_, nullptr};
  uint32_t now_ms_ = 0;
};
