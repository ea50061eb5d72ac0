/*
 * Plays music playlists through the sound controller on the headless device and checks when one
 * piece of music gives way to the next. The fixture loads two tracks, two ambience loops and two
 * one-shots. A test then starts a playlist, moves the clock with Run and reads the player's
 * current channel and ambience phase, along with the state, volume and position the device
 * reports. The current channel changes as the playlist moves on, so a test keeps the handle of a
 * piece before running past its end. Deadlines are bracketed by one run that stops just short and
 * a short one that crosses them.
 */
#include "runtime/sound/music_player.h"

#include "platform/numbers.h"
#include "sound_test_fixture.h"

namespace {

using platform::ChannelActivity;

constexpr int kTrackA = 2001, kTrackB = 2002, kLoopA = 2011, kLoopB = 2012, kShotA = 2021, kShotB = 2022;
// SetUp loads nothing under this id or the next one, which the tests also use, so new sounds must
// stay clear of 2099 and 2100.
constexpr int kMissing = 2099;

class MusicPlayerTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // With a fixed seed the random picks and gaps repeat from run to run. The assertions still
    // accept whichever track comes first and whatever gap falls within the range.
    platform::SeedRand(12345);
    Load(kTrackA, "\\Music\\a.wav", 40.0, false);
    Load(kTrackB, "\\Music\\b.wav", 20.0, false);
    Load(kLoopA, "\\Music\\loop_a.wav", 5.0, true);
    Load(kLoopB, "\\Music\\loop_b.wav", 5.0, true);
    Load(kShotA, "\\Music\\shot_a.wav", 0.5, false);
    Load(kShotB, "\\Music\\shot_b.wav", 0.5, false);
    // The base for the expected volumes: 30 is halfway through a fade, and 45 to 59 is the range
    // of the one-shots.
    controller_.SetMusicVolume(60);
  }
  void Load(int id, const char* path, double seconds, bool looping) {
    // The low rate keeps the long files small: 40 s are 160,000 samples instead of 320,000 at the
    // default 8000. Seconds() is not affected, as it counts in the 44100 Hz output.
    AddWav(path, seconds, 4000);
    ASSERT_TRUE(controller_.LoadStream(id, path, looping));
  }
  bool Playing(Handle channel) { return Activity(channel) == ChannelActivity::kPlaying; }
  CSMMusicPlayer& player() { return controller_.music_player(); }
};

TEST_F(MusicPlayerTest, OneTrackWithTwoAmbienceLoopsAndOneShots) {
  // With kTrackB behind the 0, kTrackA is the whole list, so the same handle must come back after
  // the ambience.
  int tracks[] = {kTrackA, 0, kTrackB}, seconds[] = {30, 0, 20};
  int ambience[] = {kLoopA, kLoopB}, shots[] = {kShotA, kShotB};
  controller_.PlayMusicPlaylist(tracks, seconds, 3, ambience, 2, shots, 2);  // the 0 ends the list
  Handle track = player().current_channel();
  ASSERT_NE(track, 0u);
  EXPECT_EQ(Volume(track), 60);
  EXPECT_TRUE(controller_.player_active());

  // Stops 10 ms before the 30 s are up; the next 20 ms reach 30.01 s.
  Run(29990);
  EXPECT_FALSE(player().ambience_phase());
  Run(20);  // 30 s: a loop fades in while the track plays on
  ASSERT_TRUE(player().ambience_phase());
  Handle loop = player().current_channel();
  EXPECT_NE(loop, track);
  EXPECT_TRUE(Playing(track));
  EXPECT_TRUE(Playing(loop));
  // The fade-in is at most 20 ms old here, and 500 ms later it must have reached the full 60.
  EXPECT_LT(Volume(loop), 5);
  Run(500);  // 30.5 s
  EXPECT_EQ(Volume(loop), 60);
  EXPECT_TRUE(Playing(track));

  // One-shots every 2 to 4 s at 75..99 % of 60, panned -50..49, each of the
  // two before either plays again.
  std::vector<uint32_t> shot_times;
  std::vector<Handle> shot_order;
  Handle shot_handles[2] = {0, 0};
  uint32_t switched_at = 0;
  // The 70 s limit lies beyond the latest allowed switch, so if no switch happens the loop still
  // ends and the check of switched_at fails.
  while (now_ms_ < 70000 && switched_at == 0) {
    Run(kFrameMs);
    if (player().current_channel() != loop) {
      switched_at = now_ms_;
      break;
    }
    // The test has no accessor for the one-shots' handles, so it probes the low handle numbers and
    // leaves out the track and the loop.
    for (Handle candidate = 1; candidate < 64; ++candidate) {
      if (candidate == track || candidate == loop) continue;
      // Picks out a playback that has just begun: 2048 bytes are about 12 ms of output. One 16 ms
      // frame later the position is about 2,800 bytes, so the same shot is not counted twice.
      if (Playing(candidate) && device_.ChannelGetPosition(candidate) <= 256 * 4 * 2 &&
          Seconds(candidate) < kFrameMs / 1000.0 + 0.01) {
        shot_times.push_back(now_ms_);
        shot_order.push_back(candidate);
        EXPECT_GE(Volume(candidate), 45);  // MulDiv(75, 60, 100)
        EXPECT_LE(Volume(candidate), 59);  // MulDiv(99, 60, 100)
        EXPECT_GE(Pan(candidate), -50);
        EXPECT_LE(Pan(candidate), 49);
        if (shot_handles[0] == 0) shot_handles[0] = candidate;
        else if (candidate != shot_handles[0]) shot_handles[1] = candidate;
      }
    }
  }
  // The next track fades in 25 to 34 s after the loop began.
  ASSERT_NE(switched_at, 0u);
  // The loop began at 30 s, so 25 to 34 s later is 55 to 64 s, plus one frame because the switch
  // is only seen at a frame's end.
  EXPECT_GE(switched_at, 55000u);
  EXPECT_LE(switched_at, 64016u);
  // Even the shortest phase of 25 s holds six shots when they come at most 4 s apart: 6 x 4 = 24.
  ASSERT_GE(shot_times.size(), 6u);
  // The first gap counts from the start of the loop at 30 s.
  EXPECT_GE(shot_times[0], 32000u);
  EXPECT_LE(shot_times[0], 34016u);
  for (size_t i = 1; i < shot_times.size(); ++i) {
    EXPECT_GE(shot_times[i] - shot_times[i - 1], 2000u - kFrameMs);
    EXPECT_LE(shot_times[i] - shot_times[i - 1], 4000u + kFrameMs);
  }
  // Compares within rounds of two, (0,1), (2,3) and so on. The last shot of one round may equal
  // the first of the next, so neighbours across rounds are not compared.
  for (size_t i = 0; i + 1 < shot_order.size(); i += 2) EXPECT_NE(shot_order[i], shot_order[i + 1]);

  // The same (only) track again, fading in over 1 s while the loop fades out.
  EXPECT_EQ(player().current_channel(), track);
  EXPECT_FALSE(player().ambience_phase());
  EXPECT_LT(Volume(track), 5);
  EXPECT_LT(Seconds(track), 0.05);
  Run(500);
  // Half of the 1 s fade gives half of 60.
  EXPECT_NEAR(Volume(track), 30, 2);
  EXPECT_TRUE(Playing(loop));
  Run(520);
  EXPECT_EQ(Volume(track), 60);
  EXPECT_FALSE(Playing(loop));
  EXPECT_FALSE(Playing(shot_handles[0]));
}

TEST_F(MusicPlayerTest, WithoutAmbienceTheNextDifferentTrackFollowsTheEnd) {
  // Either track may be picked first, so the end is accepted near 20 s or near 40 s, with 40 ms to
  // spare for frame steps.
  int tracks[] = {kTrackB, kTrackA}, seconds[] = {10, 10};
  controller_.PlayMusicPlaylist(tracks, seconds, 2, nullptr, 0, nullptr, 0);
  Handle first = player().current_channel();
  // Its time is up after 10 s, but it plays to its end (20 s or 40 s).
  while (player().current_channel() == first && now_ms_ < 41000) Run(kFrameMs);
  Handle second = player().current_channel();
  ASSERT_NE(second, first);
  EXPECT_TRUE(std::abs(static_cast<int>(now_ms_) - 20000) <= 40 || std::abs(static_cast<int>(now_ms_) - 40000) <= 40)
      << now_ms_;
  EXPECT_FALSE(Playing(first));
  EXPECT_EQ(Volume(second), 60);  // no fade
  // A position near zero shows that the second track was started now and had not been running
  // unheard.
  EXPECT_LT(Seconds(second), 0.05);
}

TEST_F(MusicPlayerTest, ATrackShorterThanItsTimeIsFollowedWhenTheTimeIsUp) {
  // 45 s outlast both files, so it does not matter which is picked: by 44.99 s the first is silent
  // but still current. Together with the test above, the next track waits for both the time and
  // the end of the sound.
  int tracks[] = {kTrackB, kTrackA}, seconds[] = {45, 45};  // 20 s and 40 s of sound
  controller_.PlayMusicPlaylist(tracks, seconds, 2, nullptr, 0, nullptr, 0);
  Handle first = player().current_channel();
  Run(44990);
  EXPECT_EQ(player().current_channel(), first);
  EXPECT_FALSE(Playing(first));
  Run(20);
  Handle second = player().current_channel();
  EXPECT_NE(second, first);
  EXPECT_TRUE(Playing(second));
  EXPECT_EQ(Volume(second), 60);
}

TEST_F(MusicPlayerTest, PauseFreezesTheCountdowns) {
  int tracks[] = {kTrackA}, seconds[] = {5};
  int ambience[] = {kLoopA};
  controller_.PlayMusicPlaylist(tracks, seconds, 1, ambience, 1, nullptr, 0);
  Handle track = player().current_channel();
  Run(3000);
  controller_.PauseMusic(true);
  EXPECT_EQ(Activity(track), ChannelActivity::kPaused);
  Run(10000);
  EXPECT_FALSE(player().ambience_phase());
  controller_.PauseMusic(false);
  EXPECT_TRUE(Playing(track));
  // Played time is now 3000 + 1990 = 4990 of 5000 ms. Had the 10 s of pause counted, the loop
  // would have begun long ago.
  Run(1990);
  EXPECT_FALSE(player().ambience_phase());
  Run(20);
  EXPECT_TRUE(player().ambience_phase());
}

TEST_F(MusicPlayerTest, AHugeElapsedTimeNeitherSkipsNorSpins) {
  int tracks[] = {kTrackA}, seconds[] = {30};
  int ambience[] = {kLoopA}, shots[] = {kShotA};
  controller_.PlayMusicPlaylist(tracks, seconds, 1, ambience, 1, shots, 1);
  Run(10000);
  // The first frame after the window was minimised for a long time.
  player().Update(3600000);
  // As a signed number this is negative, so the countdown has to cope with both a huge and a
  // wrapped value.
  player().Update(0x90000000u);
  EXPECT_FALSE(player().ambience_phase());
  // Frames alone come to 10000 + 19500 = 29500 of the 30000 ms. The two direct calls must
  // therefore count for at least 500 ms together, though not enough to end the time at once.
  Run(19500);
  EXPECT_TRUE(player().ambience_phase());
  Handle loop = player().current_channel();
  player().Update(0xFFFFFFFFu);
  EXPECT_EQ(player().current_channel(), loop);
}

TEST_F(MusicPlayerTest, NewPlaylistDuringATrackLetsItPlayOn) {
  int first[] = {kTrackA}, first_seconds[] = {5};
  controller_.PlayMusicPlaylist(first, first_seconds, 1, nullptr, 0, nullptr, 0);
  Handle track = player().current_channel();
  Run(1000);
  int second[] = {kTrackB}, second_seconds[] = {8};
  controller_.PlayMusicPlaylist(second, second_seconds, 1, nullptr, 0, nullptr, 0);
  EXPECT_EQ(player().current_channel(), track);
  EXPECT_TRUE(Playing(track));
  // The position runs on from the first second, so the new playlist did not restart the track.
  EXPECT_GT(Seconds(track), 0.9);
  // Its time runs out, it plays to its end (40 s), and the new one follows.
  Run(39500);
  // 1000 + 39500 ms is half a second past the end of the 40 s file.
  EXPECT_NE(player().current_channel(), track);
  EXPECT_TRUE(Playing(player().current_channel()));
}

TEST_F(MusicPlayerTest, NewPlaylistDuringAmbienceFadesItOutAndStartsAtOnce) {
  int first[] = {kTrackA}, first_seconds[] = {2};
  int ambience[] = {kLoopA};
  controller_.PlayMusicPlaylist(first, first_seconds, 1, ambience, 1, nullptr, 0);
  Run(2100);
  ASSERT_TRUE(player().ambience_phase());
  Handle loop = player().current_channel();
  // kMissing is not loaded, so kTrackB is the only possible pick.
  int second[] = {kTrackB, kMissing}, second_seconds[] = {8, 8};
  controller_.PlayMusicPlaylist(second, second_seconds, 2, nullptr, 0, nullptr, 0);
  Handle track = player().current_channel();
  EXPECT_NE(track, loop);
  EXPECT_TRUE(Playing(track));
  EXPECT_EQ(Volume(track), 60);
  // The old loop is still heard at 450 ms and gone at 550 ms, while the new track has been at full
  // volume from the start.
  Run(450);
  EXPECT_TRUE(Playing(loop));
  Run(100);
  EXPECT_FALSE(Playing(loop));
}

// The track playing out under an ambience loop is music too: it pauses,
// fades and stops with the loop.
TEST_F(MusicPlayerTest, TheTrackPlayingOutUnderTheAmbienceFollowsPauseFadeAndStop) {
  // Only 2 of the track's 40 s belong to its time, so it has 38 s left to sound under the loop.
  int tracks[] = {kTrackA}, seconds[] = {2};
  int ambience[] = {kLoopA};
  auto start = [&] {
    controller_.PlayMusicPlaylist(tracks, seconds, 1, ambience, 1, nullptr, 0);
    Handle track = player().current_channel();
    Run(2100);
    EXPECT_TRUE(player().ambience_phase());
    EXPECT_TRUE(Playing(track)) << "40 s of sound play on under the loop";
    return track;
  };
  Handle track = start();
  Handle loop = player().current_channel();
  controller_.PauseMusic(true);
  EXPECT_EQ(Activity(track), ChannelActivity::kPaused);
  EXPECT_EQ(Activity(loop), ChannelActivity::kPaused);
  controller_.PauseMusic(false);
  EXPECT_TRUE(Playing(track));
  EXPECT_TRUE(Playing(loop));

  player().SetVolume(30);
  EXPECT_EQ(Volume(track), 30);
  player().SetVolume(60);

  controller_.FadeOutMusic();
  Run(1200);
  EXPECT_FALSE(Playing(track));
  EXPECT_FALSE(Playing(loop));

  track = start();
  // No frame runs between the stop and the checks, so the stop must take effect at once, without a
  // fade.
  controller_.StopMusicStream();
  EXPECT_FALSE(Playing(track));
  EXPECT_FALSE(Playing(player().current_channel()));
}

TEST_F(MusicPlayerTest, UnloadedIdsAreSkipped) {
  int tracks[] = {kMissing, kMissing + 1}, seconds[] = {10, 10};
  controller_.PlayMusicPlaylist(tracks, seconds, 2, nullptr, 0, nullptr, 0);
  EXPECT_EQ(player().current_channel(), 0u);
  // Stepping a playlist that found nothing to play must leave it without a channel.
  Run(1000);
  EXPECT_EQ(player().current_channel(), 0u);
}

TEST_F(MusicPlayerTest, PlayStreamOnTheMusicSlotTakesItFromThePlaylist) {
  int tracks[] = {kTrackA}, seconds[] = {30};
  controller_.PlayMusicPlaylist(tracks, seconds, 1, nullptr, 0, nullptr, 0);
  Handle track = player().current_channel();
  // The music slot is the default of PlayStream. Music has one source at a time, so the player has
  // to stop and silence its track before the stream takes over.
  controller_.PlayStream(kTrackB, true, 0, 0, 0);
  EXPECT_FALSE(controller_.player_active());
  EXPECT_TRUE(player().stopped());
  EXPECT_FALSE(Playing(track));
  EXPECT_TRUE(Playing(controller_.slot_channel(kMusicSlot)));
}

}  // namespace
