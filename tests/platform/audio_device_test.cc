/*
 * Drives the audio device through the headless implementation, which mixes when a test pumps it,
 * so sound time is counted in frames and not by the clock. A sample or stream is loaded, a channel
 * is played, the pump moves it forward, and events that come due wait until DispatchSyncs hands
 * them to the callback. A handle of 0 means failure. The decoder tests work without a device, and
 * the last test runs the SDL device in real time with the same callback log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/headless/headless_audio_device.h"
#include "platform/linux/sound_decoder.h"
#include "platform/sdl/sdl_audio_device.h"
#include "support/sdl_dummy_drivers.h"
#include "support/sine_wav.h"

// libvorbis (through libsndfile) leaks its header state when an OGG file
// fails to open; the leak is theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer finds this hook by its unmangled name and reads one leak:pattern per line; leaks
  // whose stack passes through a matching library are left out of its report.
  return "leak:libvorbis.so\nleak:libogg.so\nleak:libsndfile.so\n";
}

namespace {

using platform::AudioHandle;
using platform::ChannelActivity;

// Frames per second times 4 bytes, for two 16-bit sides: 176400. Channel positions are counted in
// these output bytes, even for a mono source at 22050 Hz.
constexpr uint64_t kBytesPerSecond = 44100 * 4;

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device_.Init(1, 44100)); }

  AudioHandle Stream(const std::vector<uint8_t>& bytes, uint32_t flags = 0) {
    return device_.StreamCreateFile(std::make_unique<platform::SpanFileReader>(bytes), flags);
  }

  platform::HeadlessAudioDevice device_;
};

// Entry i of the three vectors describes one callback. There is no lock, so callbacks must arrive
// on the thread that reads the log; the recorded thread ids let tests check this.
struct SyncLog {
  std::vector<AudioHandle> syncs;
  std::vector<AudioHandle> channels;
  std::vector<std::thread::id> threads;
  // The device hands back the pointer given to ChannelSetSync, so the log has to live until the
  // last dispatch that may still reach it.
  static void Proc(AudioHandle sync, AudioHandle channel, uint32_t, void* user) {
    auto* log = static_cast<SyncLog*>(user);
    log->syncs.push_back(sync);
    log->channels.push_back(channel);
    log->threads.push_back(std::this_thread::get_id());
  }
};

TEST_F(AudioDeviceTest, TenPlaybacksAtOnceAndTheEleventhFailsOrTakesTheOldest) {
  std::vector<uint8_t> wav = test_support::SineWav(2.0);
  AudioHandle plain = device_.SampleLoad(wav, 10, 0);
  // This flag lets a full sample give up a playback for a new one; the plain sample answers 0
  // instead.
  AudioHandle click = device_.SampleLoad(wav, 10, platform::kAudioOverPosition);
  ASSERT_NE(plain, 0u);
  ASSERT_NE(click, 0u);

  std::vector<AudioHandle> plain_channels, click_channels;
  for (int i = 0; i < 11; ++i) {
    AudioHandle channel = device_.SampleGetChannel(plain);
    if (channel != 0) {
      device_.ChannelPlay(channel, true);
      plain_channels.push_back(channel);
    }
    channel = device_.SampleGetChannel(click);
    ASSERT_NE(channel, 0u) << i;
    device_.ChannelPlay(channel, true);
    click_channels.push_back(channel);
    // 10 ms between starts gives each playback its own position, which makes the oldest one
    // unambiguous.
    device_.Pump(441);
  }
  EXPECT_EQ(plain_channels.size(), 10u);
  // The eleventh click took over the first, which has played longest.
  EXPECT_EQ(device_.ChannelIsActive(click_channels[0]), ChannelActivity::kStopped);
  EXPECT_FALSE(device_.ChannelPause(click_channels[0]));
  for (int i = 1; i < 11; ++i)
    EXPECT_EQ(device_.ChannelIsActive(click_channels[i]), ChannelActivity::kPlaying);
  EXPECT_EQ(device_.ChannelGetPosition(click_channels[10]), 441u * 4);

  // A playback that has ended frees its slot.
  device_.Pump(44100 * 2);
  EXPECT_NE(device_.SampleGetChannel(plain), 0u);
}

TEST_F(AudioDeviceTest, LoopingSampleWithOnePlaybackKeepsOneLoop) {
  AudioHandle loop = device_.SampleLoad(test_support::SineWav(0.5), 1, platform::kAudioLoop);
  AudioHandle channel = device_.SampleGetChannel(loop);
  device_.ChannelPlay(channel, true);
  // A second request gets 0 and the running loop keeps its slot, as the sample allows one playback
  // and was loaded without kAudioOverPosition.
  EXPECT_EQ(device_.SampleGetChannel(loop), 0u);
  device_.PumpMs(2000);
  EXPECT_EQ(device_.ChannelIsActive(channel), ChannelActivity::kPlaying);
  EXPECT_EQ(device_.ChannelGetPosition(channel), 0u);  // 4 whole loops
}

TEST_F(AudioDeviceTest, PositionSyncArrivesWithinOneBlockOnTheDispatchingThread) {
  std::vector<uint8_t> wav = test_support::SineWav(5.0);
  AudioHandle stream = Stream(wav);
  ASSERT_NE(stream, 0u);
  SyncLog log;
  AudioHandle sync = device_.ChannelSetSync(stream, platform::SyncType::kPosition,
                                            device_.ChannelSeconds2Bytes(stream, 2.5), SyncLog::Proc, &log);
  device_.ChannelPlay(stream, true);
  const size_t block = 1024;
  uint64_t at = 0;
  // The second condition ends the loop after 5 s of mixed sound, so a sync that never fires fails
  // the test instead of hanging it.
  while (log.syncs.empty() && device_.frames_mixed() < 44100 * 5) {
    device_.Pump(block, block);
    // Mixing only notes the event; the callback runs in here, on this thread.
    device_.DispatchSyncs();
    at = device_.frames_mixed();
  }
  ASSERT_EQ(log.syncs.size(), 1u);
  EXPECT_EQ(log.syncs[0], sync);
  EXPECT_EQ(log.channels[0], stream);
  EXPECT_EQ(log.threads[0], std::this_thread::get_id());
  // 2.5 s is frame 110250. Blocks end at 109568 and 110592, so the callback comes at 110592, less
  // than one block late.
  EXPECT_GE(at, 110250u);
  EXPECT_LT(at, 110250u + block);
  device_.PumpMs(1000);
  EXPECT_EQ(device_.DispatchSyncs(), 0);  // once per pass
}

// The pump queues the end event, so removal must also discard what is queued. Otherwise the
// callback would still run, with a user pointer its owner may already have let go.
TEST_F(AudioDeviceTest, EventOfARemovedSyncIsDropped) {
  std::vector<uint8_t> wav = test_support::SineWav(1.0);
  AudioHandle stream = Stream(wav);
  SyncLog log;
  AudioHandle end = device_.ChannelSetSync(stream, platform::SyncType::kEnd, 0, SyncLog::Proc, &log);
  device_.ChannelPlay(stream, true);
  device_.PumpMs(1100);
  EXPECT_EQ(device_.ChannelIsActive(stream), ChannelActivity::kStopped);
  // Fired but not yet delivered when it is removed.
  EXPECT_TRUE(device_.ChannelRemoveSync(stream, end));
  EXPECT_EQ(device_.DispatchSyncs(), 0);
  EXPECT_TRUE(log.syncs.empty());
}

TEST_F(AudioDeviceTest, LoopingStreamFiresItsEndSyncAtEveryLoop) {
  std::vector<uint8_t> wav = test_support::SineWav(1.0, 22050, 1);
  AudioHandle stream = Stream(wav, platform::kAudioLoop | platform::kAudioPrescan);
  SyncLog log;
  device_.ChannelSetSync(stream, platform::SyncType::kEnd, 0, SyncLog::Proc, &log);
  device_.ChannelPlay(stream, true);
  // Three ends in 3.5 s queue up and come out in one dispatch, so repeats of the same sync must
  // not be merged.
  device_.PumpMs(3500);
  device_.DispatchSyncs();
  EXPECT_EQ(log.syncs.size(), 3u);
  // 22050 Hz plays at its own speed: half a second into the fourth loop.
  EXPECT_NEAR(static_cast<double>(device_.ChannelGetPosition(stream)), kBytesPerSecond / 2.0, 1024 * 4);
  EXPECT_EQ(device_.ChannelIsActive(stream), ChannelActivity::kPlaying);
}

TEST_F(AudioDeviceTest, SeekingAndStartOffset) {
  std::vector<uint8_t> wav = test_support::SineWav(4.0);
  AudioHandle stream = Stream(wav);
  ASSERT_TRUE(device_.ChannelSetPosition(stream, device_.ChannelSeconds2Bytes(stream, 3.0)));
  // False keeps the position set above, so playback goes on from 3.0 s.
  device_.ChannelPlay(stream, false);
  device_.PumpMs(500);
  EXPECT_EQ(device_.ChannelGetPosition(stream), device_.ChannelSeconds2Bytes(stream, 3.5));
  device_.PumpMs(600);
  EXPECT_EQ(device_.ChannelIsActive(stream), ChannelActivity::kStopped);
  // Played again after its end, it starts over.
  device_.ChannelPlay(stream, false);
  device_.PumpMs(100);
  EXPECT_EQ(device_.ChannelGetPosition(stream), device_.ChannelSeconds2Bytes(stream, 0.1));
}

TEST_F(AudioDeviceTest, SlideToTheStopValueLeavesTheChannelStopped) {
  std::vector<uint8_t> wav = test_support::SineWav(5.0);
  AudioHandle stream = Stream(wav);
  device_.ChannelSetAttributes(stream, -1, 80, -101);
  device_.ChannelPlay(stream, true);
  // The volume ramps down to silence over 1000 ms and the channel then stops. Blocks of 441 frames
  // are 10 ms, so 500 ms falls on a block edge and the volume reads 40, half of 80.
  device_.ChannelSlideAttributes(stream, -1, platform::kAudioVolumeFadeStop, -101, 1000);
  device_.PumpMs(500, 441);
  int volume = 0, pan = 0;
  ASSERT_TRUE(device_.ChannelGetAttributes(stream, &volume, &pan));
  EXPECT_EQ(volume, 40);
  EXPECT_TRUE(device_.ChannelIsSliding(stream));
  device_.PumpMs(510, 441);
  EXPECT_EQ(device_.ChannelIsActive(stream), ChannelActivity::kStopped);
  EXPECT_FALSE(device_.ChannelIsSliding(stream));
}

TEST_F(AudioDeviceTest, VolumePanAndSlidesShapeTheMix) {
  std::vector<uint8_t> wav = test_support::SineWav(3.0, 44100, 2, 441.0, 1.0);
  AudioHandle stream = Stream(wav);
  device_.ChannelSetAttributes(stream, -1, 50, 100);  // half volume, right only
  device_.ChannelPlay(stream, true);
  device_.Pump(100, 100);  // a whole period of 441 Hz
  float left_peak = 0, right_peak = 0;
  // Samples are interleaved, left at i * 2 and right at i * 2 + 1. Scanning a whole period makes
  // sure that the peak is seen; volume 50 halves full scale to 0.5 and pan 100 silences the left
  // side.
  for (size_t i = 0; i < 100; ++i) {
    left_peak = std::max(left_peak, std::fabs(device_.last_block()[i * 2]));
    right_peak = std::max(right_peak, std::fabs(device_.last_block()[i * 2 + 1]));
  }
  EXPECT_EQ(left_peak, 0.0f);
  EXPECT_NEAR(right_peak, 0.5f, 0.01f);

  // Volume goes from 50 to 100 and pan from 100 to -100 within 200 ms, so halfway they are 75 and
  // 0. Pan moves 1 per ms; the tolerances allow for a slide that advances in steps.
  device_.ChannelSlideAttributes(stream, -1, 100, -100, 200);
  device_.PumpMs(100);
  int volume = 0, pan = 0;
  device_.ChannelGetAttributes(stream, &volume, &pan);
  EXPECT_NEAR(volume, 75, 1);
  EXPECT_NEAR(pan, 0, 2);
  device_.PumpMs(150);
  device_.ChannelGetAttributes(stream, &volume, &pan);
  EXPECT_EQ(volume, 100);
  EXPECT_EQ(pan, -100);
}

TEST_F(AudioDeviceTest, PauseAndResumeKeepThePosition) {
  AudioHandle sample = device_.SampleLoad(test_support::SineWav(3.0), 1, 0);
  AudioHandle channel = device_.SampleGetChannel(sample);
  device_.ChannelPlay(channel, true);
  device_.PumpMs(1000);
  ASSERT_TRUE(device_.ChannelPause(channel));
  EXPECT_EQ(device_.ChannelIsActive(channel), ChannelActivity::kPaused);
  // A paused channel must ignore the pump; resumed with false, it goes from 1.0 s to 1.5 s, 264600
  // bytes.
  device_.PumpMs(1000);
  EXPECT_EQ(device_.ChannelGetPosition(channel), kBytesPerSecond);
  device_.ChannelPlay(channel, false);
  device_.PumpMs(500);
  EXPECT_EQ(device_.ChannelGetPosition(channel), kBytesPerSecond * 3 / 2);
  // A paused playback is busy: the one-playback sample has none to give.
  device_.ChannelPause(channel);
  EXPECT_EQ(device_.SampleGetChannel(sample), 0u);
  device_.SampleStop(sample);
  EXPECT_EQ(device_.ChannelIsActive(channel), ChannelActivity::kStopped);
}

TEST_F(AudioDeviceTest, SampleDefaultsApplyToNewChannels) {
  AudioHandle sample = device_.SampleLoad(test_support::SineWav(1.0), 3, 0);
  // Set on the sample, not on a channel: playbacks taken afterwards start from these values.
  device_.ChannelSetAttributes(sample, -1, 30, -101);
  int volume = 0;
  device_.ChannelGetAttributes(device_.SampleGetChannel(sample), &volume, nullptr);
  EXPECT_EQ(volume, 30);
}

TEST_F(AudioDeviceTest, BadSoundsDoNotLoad) {
  std::vector<uint8_t> wav = test_support::SineWav(1.0);
  // The WAV header takes 44 bytes here: 30 cuts into it, and 44 leaves it whole but without a
  // frame to play.
  std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 30);
  std::vector<uint8_t> garbage(5000, 0xA5);
  std::vector<uint8_t> header_only(wav.begin(), wav.begin() + 44);
  for (const auto* bytes : {&truncated, &garbage, &header_only}) {
    EXPECT_EQ(device_.SampleLoad(*bytes, 10, 0), 0u);
    EXPECT_EQ(Stream(*bytes), 0u);
  }
  EXPECT_EQ(device_.SampleLoad({}, 10, 0), 0u);
  // A few frames at 1 Hz would resample into minutes of sound: refused at once.
  std::vector<uint8_t> crawl = test_support::SineWav(1.0, 4000, 1);
  // The rate is stored low byte first in bytes 24 to 27. With it at 1, the 4000 frames would last
  // 4000 s, or 176400000 output frames of 4 bytes.
  crawl[24] = 1;  // sample rate 1 Hz
  crawl[25] = crawl[26] = crawl[27] = 0;
  crawl[28] = 2;  // bytes per second to match
  crawl[29] = crawl[30] = crawl[31] = 0;
  EXPECT_EQ(device_.SampleLoad(crawl, 1, 0), 0u);
  // A sound cut short in its data still plays what it has.
  std::vector<uint8_t> short_data(wav.begin(), wav.begin() + 44 + 4 * 4410);
  // The header still promises a full second, but only 4410 frames, 0.1 s, are present. Playback
  // ends there and the position stays at 17640 bytes.
  AudioHandle sample = device_.SampleLoad(short_data, 1, 0);
  ASSERT_NE(sample, 0u);
  AudioHandle channel = device_.SampleGetChannel(sample);
  device_.ChannelPlay(channel, true);
  device_.PumpMs(200);
  EXPECT_EQ(device_.ChannelIsActive(channel), ChannelActivity::kStopped);
  EXPECT_EQ(device_.ChannelGetPosition(channel), 4410u * 4);
}

TEST(AudioDevice, NoOutputMeansNoDevice) {
  platform::HeadlessAudioDevice device;
  device.set_output_fails(true);
  EXPECT_FALSE(device.Init(1, 44100));
  EXPECT_EQ(device.SampleLoad(test_support::SineWav(0.1), 1, 0), 0u);
  EXPECT_FALSE(device.Init(7, 44100));
  // Device 0 is "no sound": everything works, nothing is mixed.
  device.set_output_fails(false);
  EXPECT_TRUE(device.Init(0, 44100));
  EXPECT_NE(device.SampleLoad(test_support::SineWav(0.1), 1, 0), 0u);
  device.Free();
  EXPECT_TRUE(device.Init(1, 44100));
}

TEST(SoundDecoder, DecodesOggVorbis) {
  std::ifstream in(std::string(ZANDRIC_TEST_DATA) + "/sound/tone.ogg", std::ios::binary);
  std::vector<uint8_t> ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops here if the file can't be read, so a missing sound isn't reported as a decoder failure.
  ASSERT_FALSE(ogg.empty());
  std::vector<int16_t> pcm;
  ASSERT_TRUE(platform::DecodeSample(ogg, 44100, &pcm));
  // 800 frames at 8000 Hz: 0.1 s.
  EXPECT_NEAR(static_cast<double>(pcm.size() / 2), 4410.0, 10.0);
  std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + ogg.size() / 3);
  // A third of the file may be refused or decode in part; it must just not yield more than the
  // whole sound's 4410 frames plus the tolerance.
  EXPECT_FALSE(platform::DecodeSample(cut, 44100, &pcm) && pcm.size() / 2 > 4420);
}

TEST(SoundDecoder, ResamplesToTheOutputRate) {
  std::vector<int16_t> pcm;
  ASSERT_TRUE(platform::DecodeSample(test_support::SineWav(1.0, 22050, 1), 44100, &pcm));
  EXPECT_EQ(pcm.size(), 44100u * 2);
  // The same vector is reused, so its size also shows that decoding replaces old contents. 48000
  // frames become exactly 44100, and two sides make 88200 samples.
  ASSERT_TRUE(platform::DecodeSample(test_support::SineWav(1.0, 48000, 2), 44100, &pcm));
  EXPECT_EQ(pcm.size(), 44100u * 2);
  // Mono plays on both sides.
  EXPECT_EQ(pcm[200], pcm[201]);
}

TEST(SdlAudioDevice, PlaysOnTheDummyDriverAndDeliversSyncsOnTheMainThread) {
  SdlDummyDrivers drivers;
  platform::SdlAudioDevice device;
  if (!device.Init(1, 44100)) GTEST_SKIP() << "no SDL audio output";
  std::vector<uint8_t> wav = test_support::SineWav(2.0);
  AudioHandle sample = device.SampleLoad(wav, 2, 0);
  AudioHandle channel = device.SampleGetChannel(sample);
  SyncLog log;
  // Set before playback starts, so the position can't be passed unnoticed.
  device.ChannelSetSync(channel, platform::SyncType::kPosition, device.ChannelSeconds2Bytes(channel, 0.05),
                        SyncLog::Proc, &log);
  ASSERT_TRUE(device.ChannelPlay(channel, true));
  // Real time passes here: up to 200 waits of 10 ms, about 2 s, for an event due at 50 ms. SDL
  // mixes on a thread of its own, but the callback must still run inside this loop's dispatch.
  for (int i = 0; i < 200 && log.syncs.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device.DispatchSyncs();
  }
  ASSERT_EQ(log.syncs.size(), 1u);
  EXPECT_EQ(log.threads[0], std::this_thread::get_id());
  EXPECT_GT(device.ChannelGetPosition(channel), 0u);
  device.Free();
  EXPECT_EQ(device.ChannelIsActive(channel), ChannelActivity::kStopped);
}

}  // namespace
