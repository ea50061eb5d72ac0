/*
 * Exercises the sound controller with samples, which may sound several times at once, and with
 * streams, which play in a music slot and a voice slot. Apart from the first test, which makes the
 * audio output fail, the tests put files in memory, load them under an id, play them and advance
 * the clock with Run. Run also delivers the syncs, on which the stop at an end position depends. A
 * slot forgets its channel on a fade-out or at an end position, so tests take the handle
 * beforehand and ask the device about it afterwards.
 */
#include "runtime/sound/sound_controller.h"

#include "sound_test_fixture.h"

namespace {

using platform::ChannelActivity;

constexpr int kTick = 1001, kLoop = 1002, kVoice = 1003, kMusic = 1004, kOther = 1005;

TEST(SoundControllerWithoutDevice, EveryOperationDoesNothing) {
  ResetAppGlobals();
  platform::HeadlessAudioDevice device;
  // The failure has to be set, and the device installed as the service, before StartAudioLibrary,
  // which then leaves BassReady at 0.
  device.set_output_fails(true);
  platform::ScopedService<platform::AudioDevice> service(&device);
  StartAudioLibrary();
  EXPECT_EQ(BassReady, 0);
  CSMSoundController controller;
  EXPECT_FALSE(controller.LoadSample(kTick, "\\Sounds\\tick.wav", false));
  EXPECT_FALSE(controller.LoadStream(kMusic, "\\Music\\none.ogg", false));
  EXPECT_FALSE(controller.PlaySample(kTick));
  controller.LoadClickSample();
  controller.PlayStream(kMusic, true, 0, 0, 0);
  controller.SetActive(false);
  EXPECT_FALSE(controller.HasSample(kClickSampleId));
  EXPECT_FALSE(controller.HasStream(kMusic));
  // Without a device a stream that fails to load is not reported as a problem. The flag is for a
  // music file that is missing while sound works.
  EXPECT_EQ(MusicProblemFlag, 0);
}

class SoundControllerTest : public SoundTest {};

TEST_F(SoundControllerTest, OrdinarySampleSoundsTenTimesAndTheClickEleven) {
  AddWav("\\Sounds\\tick.wav", 1.0);
  ASSERT_TRUE(controller_.LoadSample(kTick, "\\Sounds\\tick.wav", false));
  // The id is already loaded, so this succeeds although no other.wav exists: the path does not
  // matter.
  EXPECT_TRUE(controller_.LoadSample(kTick, "\\Sounds\\other.wav", false));  // already there
  controller_.LoadClickSample();  // the program's own "WAVE" 200
  ASSERT_TRUE(controller_.HasSample(kClickSampleId));
  int ticks = 0, clicks = 0;
  // The eleven plays fall within 11 ms, so no 1 s tick has ended by the eleventh. That play is
  // refused for the tick, while the click gets it by reusing one of its ten channels, and its
  // count stays at 10.
  for (int i = 0; i < 11; ++i) {
    ticks += controller_.PlaySample(kTick);
    clicks += controller_.PlaySample(kClickSampleId);
    Run(1);
  }
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(clicks, 11);
  EXPECT_EQ(controller_.SampleChannels(kClickSampleId).size(), 10u);
}

TEST_F(SoundControllerTest, ClickFromTheDataWins) {
  AddWav("\\Data\\click.wav", 0.2);
  ASSERT_TRUE(controller_.LoadSample(kClickSampleId, "\\Data\\click.wav", false));
  // The id is taken by now, so the built-in click must not replace the loaded one or bring its
  // takeover along.
  controller_.LoadClickSample();
  // No frame runs between these plays, so none of the 0.2 s clicks can end and free a channel.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(controller_.PlaySample(kClickSampleId));
  EXPECT_FALSE(controller_.PlaySample(kClickSampleId));  // no takeover for the data's click
}

TEST_F(SoundControllerTest, LoopingSamplePlayedTwiceKeepsOneLoop) {
  AddWav("\\Sounds\\loop.wav", 0.5);
  ASSERT_TRUE(controller_.LoadSample(kLoop, "\\Sounds\\loop.wav", true));
  EXPECT_TRUE(controller_.PlaySample(kLoop));
  Run(100);
  // Refused because the loop is already sounding; a second copy would double it.
  EXPECT_FALSE(controller_.PlaySample(kLoop));
  // By now 1.1 s have passed, more than twice the file's length, so the channel can only be
  // playing because it loops.
  Run(1000);
  ASSERT_EQ(controller_.SampleChannels(kLoop).size(), 1u);
  EXPECT_EQ(Activity(controller_.SampleChannels(kLoop)[0]), ChannelActivity::kPlaying);
}

TEST_F(SoundControllerTest, BadSampleIsAbsent) {
  // This file exists but is no sound, and the other one does not exist. Both make LoadSample fail,
  // and neither touches the music problem flag.
  files_.SetFile("\\Sounds\\bad.ogg", std::string(3000, 'x'));
  EXPECT_FALSE(controller_.LoadSample(kTick, "\\Sounds\\bad.ogg", false));
  EXPECT_FALSE(controller_.LoadSample(kTick, "\\Sounds\\missing.ogg", false));
  EXPECT_FALSE(controller_.HasSample(kTick));
  EXPECT_FALSE(controller_.PlaySample(kTick));
  EXPECT_EQ(MusicProblemFlag, 0);
}

TEST_F(SoundControllerTest, StreamPlayedAsASampleRestartsEachTime) {
  AddWav("\\Voice\\line.wav", 3.0);
  ASSERT_TRUE(controller_.LoadStream(kVoice, "\\Voice\\line.wav", false));
  // The id belongs to a stream, and PlaySample plays it too, on a channel that SampleChannels then
  // reports.
  EXPECT_TRUE(controller_.PlaySample(kVoice));
  Run(1000);
  EXPECT_NEAR(Seconds(controller_.SampleChannels(kVoice)[0]), 1.0, 0.02);
  EXPECT_TRUE(controller_.PlaySample(kVoice));
  Run(200);
  // Starting over gives 0.2 s; had the stream merely gone on, it would be at 1.2 s.
  EXPECT_NEAR(Seconds(controller_.SampleChannels(kVoice)[0]), 0.2, 0.02);
  // It now counts as a sample: the volume reaches it.
  controller_.SetSoundVolume(35);
  EXPECT_EQ(Volume(controller_.SampleChannels(kVoice)[0]), 35);
}

TEST_F(SoundControllerTest, PauseSuspendAndVolumeReachEveryPlayback) {
  AddWav("\\Sounds\\tick.wav", 2.0);
  ASSERT_TRUE(controller_.LoadSample(kTick, "\\Sounds\\tick.wav", false));
  for (int i = 0; i < 3; ++i) {
    // The starts are 100 ms apart and the sample lasts 2 s, so all three playbacks overlap, and
    // each call below has to reach all of them.
    controller_.PlaySample(kTick);
    Run(100);
  }
  std::vector<Handle> channels = controller_.SampleChannels(kTick);
  ASSERT_EQ(channels.size(), 3u);
  controller_.SetSoundVolume(40);
  for (Handle channel : channels) EXPECT_EQ(Volume(channel), 40);
  controller_.PauseSamples(true);
  for (Handle channel : channels) EXPECT_EQ(Activity(channel), ChannelActivity::kPaused);
  controller_.PauseSamples(false);
  for (Handle channel : channels) EXPECT_EQ(Activity(channel), ChannelActivity::kPlaying);
  controller_.SuspendSamples(true);
  for (Handle channel : channels) EXPECT_EQ(Activity(channel), ChannelActivity::kPaused);
  controller_.SuspendSamples(false);
  for (Handle channel : channels) EXPECT_EQ(Activity(channel), ChannelActivity::kPlaying);
  controller_.StopSamples();
  for (Handle channel : channels) EXPECT_EQ(Activity(channel), ChannelActivity::kStopped);
}

TEST_F(SoundControllerTest, PlayStreamResumesOrRestarts) {
  AddWav("\\Music\\theme.wav", 10.0);
  ASSERT_TRUE(controller_.LoadStream(kMusic, "\\Music\\theme.wav", false));
  controller_.SetMusicVolume(60);
  // Starts 2 s into the file without a fade or an end position. After 1 s of play the position is
  // therefore 3.0.
  controller_.PlayStream(kMusic, false, 0, 2.0f, 0);
  Handle music = controller_.slot_channel(kMusicSlot);
  ASSERT_NE(music, 0u);
  EXPECT_EQ(Volume(music), 60);
  Run(1000);
  EXPECT_NEAR(Seconds(music), 3.0, 0.02);
  controller_.PauseMusic(true);
  Run(500);
  // Without the restart flag the start position of 0 is ignored and the stream goes on from where
  // it was paused.
  controller_.PlayStream(kMusic, false, 0, 0, 0);  // the same stream: resumed
  EXPECT_EQ(Activity(music), ChannelActivity::kPlaying);
  EXPECT_NEAR(Seconds(music), 3.0, 0.02);
  controller_.PlayStream(kMusic, false, 0, 0, 0);  // nothing more
  EXPECT_NEAR(Seconds(music), 3.0, 0.02);
  controller_.PlayStream(kMusic, true, 500, 1.0f, 0);  // restart with a fade-in
  EXPECT_NEAR(Seconds(music), 1.0, 0.02);
  EXPECT_EQ(Volume(music), 0);
  Run(250);
  // 250 of the 500 ms fade have passed, so the volume is half of 60.
  EXPECT_NEAR(Volume(music), 30, 2);
  Run(300);
  EXPECT_EQ(Volume(music), 60);
}

TEST_F(SoundControllerTest, VoiceStopsAtItsEndPositionAndAStaleEndIsIgnored) {
  AddWav("\\Voice\\line.wav", 6.0);
  ASSERT_TRUE(controller_.LoadStream(kVoice, "\\Voice\\line.wav", false));
  controller_.PlayStream(kVoice, true, 0, 0, 2.5f, kVoiceSlot);
  Handle voice = controller_.slot_channel(kVoiceSlot);
  // 2480 ms is just short of the 2.5 s end, and the 48 ms that follow are three frames, enough for
  // the end to be reached and its sync delivered.
  Run(2480);
  EXPECT_EQ(Activity(voice), ChannelActivity::kPlaying);
  Run(48);
  EXPECT_EQ(controller_.slot_channel(kVoiceSlot), 0u);
  EXPECT_EQ(Activity(voice), ChannelActivity::kStopped);

  // Again; its 2.5 s end passes in the mixer just before it is played anew
  // with an end at 4 s: the old end must not stop the new playback.
  controller_.PlayStream(kVoice, true, 0, 0, 2.5f, kVoiceSlot);
  Run(2496);
  // Only the mixer moves here: 2496 + 10 ms passes the 2.5 s mark, but DeliverSyncs does not run,
  // so the old end is still waiting when the voice starts anew. The next Run delivers it.
  device_.PumpMs(10);
  controller_.PlayStream(kVoice, true, 0, 0, 4.0f, kVoiceSlot);
  Run(3980);
  EXPECT_EQ(controller_.slot_channel(kVoiceSlot), voice);
  EXPECT_EQ(Activity(voice), ChannelActivity::kPlaying);
  Run(48);
  EXPECT_EQ(controller_.slot_channel(kVoiceSlot), 0u);
  EXPECT_NEAR(Seconds(voice), 4.0, 0.03);
}

TEST_F(SoundControllerTest, FocusLossPausesMusicAndSamplesAndSilencesTheVoice) {
  AddWav("\\Music\\theme.wav", 10.0);
  AddWav("\\Voice\\line.wav", 10.0);
  AddWav("\\Sounds\\tick.wav", 10.0);
  AddWav("\\Sounds\\loop.wav", 10.0);
  controller_.LoadStream(kMusic, "\\Music\\theme.wav", false);
  controller_.LoadStream(kVoice, "\\Voice\\line.wav", false);
  controller_.LoadSample(kTick, "\\Sounds\\tick.wav", false);
  controller_.LoadSample(kLoop, "\\Sounds\\loop.wav", true);
  // The voice has to be switched on in the globals as well, since regaining the focus must bring
  // its volume back to 75.
  VoiceOverOn = 1;
  VoiceOverVolume = 75;
  controller_.SetVoiceVolume(75);
  controller_.PlayStream(kMusic, true, 0, 0, 0);
  controller_.PlayStream(kVoice, true, 0, 0, 0, kVoiceSlot);
  controller_.PlaySample(kTick);
  controller_.PlaySample(kLoop);
  controller_.PauseSamples(true);  // a screen paused the samples before
  controller_.PlaySample(kTick);   // and a new one started after
  Handle music = controller_.slot_channel(kMusicSlot), voice = controller_.slot_channel(kVoiceSlot);
  std::vector<Handle> ticks = controller_.SampleChannels(kTick);
  ASSERT_EQ(ticks.size(), 2u);

  controller_.SetActive(false);
  EXPECT_EQ(Activity(music), ChannelActivity::kPaused);
  // Unlike the music, the voice runs on at volume 0 and so keeps its place in time.
  EXPECT_EQ(Activity(voice), ChannelActivity::kPlaying);
  EXPECT_EQ(Volume(voice), 0);
  EXPECT_EQ(Activity(ticks[1]), ChannelActivity::kPlaying);  // its record is marked screen-paused
  EXPECT_FALSE(controller_.PlaySample(kTick));
  controller_.PlayStream(kOther, true, 0, 0, 0, kVoiceSlot);  // unknown id: slot emptied, nothing plays
  // A restart is accepted while inactive, whereas PlaySample is refused.
  controller_.PlayStream(kVoice, true, 0, 0, 0, kVoiceSlot);
  EXPECT_EQ(Activity(voice), ChannelActivity::kPaused);  // started while inactive: paused at once

  controller_.SetActive(true);
  EXPECT_EQ(Activity(music), ChannelActivity::kPlaying);
  EXPECT_EQ(Volume(voice), 75);
  // The screen's own pause outlives the change of focus: SetActive(true) must not resume what
  // PauseSamples stopped.
  EXPECT_EQ(Activity(controller_.SampleChannels(kLoop)[0]), ChannelActivity::kPaused);
  EXPECT_EQ(Activity(ticks[0]), ChannelActivity::kPaused);
  // Without a restart this resumes the voice that was paused as soon as it started.
  controller_.PlayStream(kVoice, false, 0, 0, 0, kVoiceSlot);
  EXPECT_EQ(Activity(voice), ChannelActivity::kPlaying);

  // With voice-overs switched off, regaining the focus keeps them silent.
  VoiceOverOn = 0;
  // VoiceOverVolume is still 75, so going back to that value without looking at VoiceOverOn would
  // make the voice heard again.
  controller_.SetVoiceVolume(0);
  controller_.SetActive(false);
  controller_.SetActive(true);
  EXPECT_EQ(controller_.voice_volume(), 0);
  EXPECT_EQ(Volume(voice), 0);
}

TEST_F(SoundControllerTest, MissingMusicFileSetsTheProblemFlag) {
  files_.SetFile("\\Music\\broken.ogg", std::string(100, 'x'));
  // There, but not a sound: it opens when first played, plays nothing and
  // is only skipped.
  EXPECT_TRUE(controller_.LoadStream(kOther, "\\Music\\broken.ogg", false));
  controller_.PlayStream(kOther, true, 0, 0, 0);
  EXPECT_EQ(controller_.slot_channel(kMusicSlot), 0u);
  EXPECT_FALSE(controller_.PlaySample(kOther));
  EXPECT_EQ(MusicProblemFlag, 0);
  // Unlike the broken file, a missing one is noticed at loading, and that sets the flag.
  EXPECT_FALSE(controller_.LoadStream(kMusic, "\\Music\\missing.ogg", true));
  EXPECT_EQ(MusicProblemFlag, 1);
  controller_.PlayStream(kMusic, true, 0, 0, 0);
  EXPECT_EQ(controller_.slot_channel(kMusicSlot), 0u);
}

TEST_F(SoundControllerTest, FadeOutMusicOfAStreamAndOfAPlaylist) {
  AddWav("\\Music\\theme.wav", 10.0);
  controller_.LoadStream(kMusic, "\\Music\\theme.wav", false);
  controller_.PlayStream(kMusic, true, 0, 0, 0);
  Handle music = controller_.slot_channel(kMusicSlot);
  controller_.FadeOutMusic();
  // The slot is emptied at once although the channel goes on sounding until its fade ends, between
  // 1050 and 1150 ms.
  EXPECT_EQ(controller_.slot_channel(kMusicSlot), 0u);
  Run(1050);
  EXPECT_EQ(Activity(music), ChannelActivity::kPlaying);
  Run(100);
  EXPECT_EQ(Activity(music), ChannelActivity::kStopped);

  int tracks[] = {kMusic}, seconds[] = {30};
  controller_.PlayMusicPlaylist(tracks, seconds, 1, nullptr, 0, nullptr, 0);
  EXPECT_TRUE(controller_.player_active());
  // The playlist plays the stream loaded under the id, so the handle is the one the slot had
  // before.
  EXPECT_EQ(controller_.music_player().current_channel(), music);
  controller_.FadeOutMusic();
  // The player counts as stopped from the start of the fade, not from its end.
  EXPECT_TRUE(controller_.music_player().stopped());
  Run(1150);
  EXPECT_EQ(Activity(music), ChannelActivity::kStopped);
}

}  // namespace
