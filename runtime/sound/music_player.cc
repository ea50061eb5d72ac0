/*
 * Plays a shuffled playlist in timed turns, with ambience between tracks when there is any. Update
 * moves the countdowns: when a track's time is up it starts an ambience loop with random
 * one-shots, or, having no loops, waits for the stream's end, which EndSyncProc reports to
 * OnTrackEnd. When the ambience time is up it fades out and starts the next track.
 * current_channel_ names the main stream and playing_out_ a track still finishing under the
 * ambience; Channels gathers these with the one-shots for pausing, stopping, volume and fading.
 */
#include "runtime/sound/music_player.h"

#include <algorithm>
#include <utility>

#include "platform/numbers.h"
#include "platform/service.h"
#include "runtime/sound/sound_controller.h"

namespace {

using platform::AudioDevice;
using platform::ChannelActivity;

// The longest step one frame may move the countdowns: the first frame after
// the window was minimised gets the whole gap, which must not skip a track's
// time or an ambience phase.
constexpr uint32_t kMaxStepMs = 250;

AudioDevice& Device() { return platform::Use<AudioDevice>(); }

// A uniform random permutation drawn with the engine's rand.
template <class T>
void Shuffle(std::vector<T>* items) {
  // Item i - 1 may be swapped with itself, as j runs from 0 to i - 1; with three items j is drawn
  // from 0..2, then 0..1. Lists of none or one draw nothing.
  for (size_t i = items->size(); i > 1; --i) {
    size_t j = static_cast<size_t>(platform::Rand()) % i;
    std::swap((*items)[i - 1], (*items)[j]);
  }
}

}  // namespace

// Stops no sound, and one-shots taken out here are no longer reached by StopAll or FadeOut, so
// silence them first. track_index_ is left as it was; call StartPlaylist after refilling the list.
void CSMMusicPlayer::Clear(bool mark_stopped) {
  playlist_.clear();
  ambience_.clear();
  one_shots_.clear();
  if (mark_stopped) stopped_ = true;
}

void CSMMusicPlayer::AddTrack(Handle stream, int seconds) {
  if (!BassReady) return;
  // Each stream carries one end sync for the whole run.
  if (synced_streams_.insert(stream).second) {
    Device().ChannelSetSync(stream, platform::SyncType::kEnd, 0, EndSyncProc, this);
  }
  playlist_.push_back({stream, seconds});
}

void CSMMusicPlayer::StartPlaylist() {
  if (!BassReady) return;
  Shuffle(&playlist_);
  track_index_ = 0;
  if (current_channel_ != 0) {
    if (ambience_phase_) {
      FadeOut(500, false);
    } else if (Device().ChannelIsActive(current_channel_) == ChannelActivity::kPlaying) {
      // A track in progress plays on, and the new order takes effect at the next pick.
      return;
    }
  }
  PlayNextTrack(0);
  stopped_ = false;
}

void CSMMusicPlayer::PauseChannel(Handle channel, bool pause) {
  if (channel == 0) return;
  ChannelActivity activity = Device().ChannelIsActive(channel);
  if (pause && activity == ChannelActivity::kPlaying) Device().ChannelPause(channel);
  if (!pause && activity == ChannelActivity::kPaused) Device().ChannelPlay(channel, false);
}

void CSMMusicPlayer::Pause(bool pause) {
  if (!BassReady) return;
  paused_ = pause;
  for (Handle channel : Channels()) PauseChannel(channel, pause);
}

void CSMMusicPlayer::StopAll() {
  if (!BassReady) return;
  for (Handle channel : Channels()) Device().ChannelStop(channel);
  current_channel_ = 0;
  playing_out_ = 0;
  stopped_ = true;
}

void CSMMusicPlayer::SetVolume(int volume) {
  if (BassReady) {
    for (Handle channel : Channels()) Device().ChannelSetAttributes(channel, -1, volume, -101);
  }
  volume_ = volume;
}

void CSMMusicPlayer::FadeOut(int ms, bool mark_stopped) {
  if (!BassReady) return;
  uint32_t time = static_cast<uint32_t>(std::max(ms, 0));
  for (Handle channel : Channels()) {
    Device().ChannelSlideAttributes(channel, -1, platform::kAudioVolumeFadeStop, -101, time);
  }
  // Let go at once though the sound still slides down, so an end reported by the fading stream is
  // no longer taken for the current track's.
  current_channel_ = 0;
  playing_out_ = 0;
  if (mark_stopped) stopped_ = true;
}

std::vector<CSMMusicPlayer::Handle> CSMMusicPlayer::Channels() const {
  std::vector<Handle> channels;
  if (current_channel_ != 0) channels.push_back(current_channel_);
  if (playing_out_ != 0 && playing_out_ != current_channel_) channels.push_back(playing_out_);
  for (Handle one_shot : one_shots_) {
    if (one_shot != current_channel_ && one_shot != playing_out_) channels.push_back(one_shot);
  }
  return channels;
}

CSMMusicPlayer::Handle CSMMusicPlayer::PickNextTrack(int* seconds) {
  const Track& track = playlist_[track_index_];
  track_index_ = track_index_ + 1 < playlist_.size() ? track_index_ + 1 : 0;
  *seconds = track.seconds;
  return track.stream;
}

CSMMusicPlayer::Handle CSMMusicPlayer::PickTrackAfterPrevious(int* seconds) {
  Handle stream = PickNextTrack(seconds);
  // A new shuffle can put the last track first, so one repeat is skipped. Only one more pick is
  // made, and a playlist of one track simply repeats.
  if (stream == previous_track_) stream = PickNextTrack(seconds);
  current_channel_ = stream;
  previous_track_ = stream;
  return stream;
}

void CSMMusicPlayer::PlayNextTrack(int fade_in_ms) {
  if (playlist_.empty()) return;
  ambience_phase_ = false;
  waiting_for_track_end_ = false;
  int seconds = 0;
  Handle stream = PickTrackAfterPrevious(&seconds);
  AudioDevice& device = Device();
  device.ChannelSetAttributes(stream, -1, fade_in_ms > 0 ? 0 : volume_, -101);
  device.ChannelPlay(stream, true);
  if (fade_in_ms > 0) device.ChannelSlideAttributes(stream, -1, volume_, -101, static_cast<uint32_t>(fade_in_ms));
  // Started and then paused, because PauseChannel resumes only channels it finds paused.
  if (paused_) device.ChannelPause(stream);
  track_countdown_ = seconds * 1000;
}

void CSMMusicPlayer::StartAmbience() {
  if (ambience_.empty()) return;
  ambience_phase_ = true;
  Handle loop = ambience_.size() >= 2 ? ambience_[static_cast<size_t>(platform::Rand()) % ambience_.size()]
                                      : ambience_[0];
  // The track that was playing plays on to its end, still one of the music's
  // channels.
  playing_out_ = current_channel_ != loop ? current_channel_ : 0;
  current_channel_ = loop;
  AudioDevice& device = Device();
  device.ChannelSetAttributes(loop, -1, 0, -101);
  device.ChannelPlay(loop, true);
  device.ChannelSlideAttributes(loop, -1, volume_, -101, 500);
  if (paused_) device.ChannelPause(loop);
  // 25 to 34 seconds of ambience, with the first one-shot after 2 to 4 seconds.
  ambience_countdown_ = (platform::Rand() % 10 + 25) * 1000;
  one_shot_countdown_ = (platform::Rand() % 3 + 2) * 1000;
  Shuffle(&one_shots_);
  one_shot_index_ = 0;
}

CSMMusicPlayer::Handle CSMMusicPlayer::NextOneShot() {
  Handle stream = one_shots_[one_shot_index_];
  one_shot_index_ = one_shot_index_ + 1 < one_shots_.size() ? one_shot_index_ + 1 : 0;
  return stream;
}

void CSMMusicPlayer::PlayOneShot() {
  if (one_shots_.empty()) return;
  Handle stream = NextOneShot();
  int pan = platform::Rand() % 100 - 50;
  // 75 to 99 percent of the music volume: a draw of 85 at volume 80 gives 68.
  int volume = platform::MulDiv(platform::Rand() % 25 + 75, volume_, 100);
  AudioDevice& device = Device();
  device.ChannelSetAttributes(stream, -1, volume, pan);
  device.ChannelPlay(stream, true);
  if (paused_) device.ChannelPause(stream);
}

void CSMMusicPlayer::Update(uint32_t elapsed_ms) {
  if (!BassReady || paused_ || stopped_) return;
  int elapsed = static_cast<int>(std::min(elapsed_ms, kMaxStepMs));
  if (track_countdown_ > 0) {
    track_countdown_ -= elapsed;
    if (track_countdown_ <= 0) {
      track_countdown_ = 0;
      if (!ambience_.empty()) {
        StartAmbience();
      } else {
        waiting_for_track_end_ = true;
        // A track shorter than its time has already ended: its end must not
        // be waited for, or the music would stop for good.
        if (current_channel_ != 0 && Device().ChannelIsActive(current_channel_) == ChannelActivity::kStopped) {
          OnTrackEnd();
        }
      }
    }
  } else if (ambience_countdown_ > 0) {
    ambience_countdown_ -= elapsed;
    if (ambience_countdown_ <= 0) {
      ambience_countdown_ = 0;
      // The fade must come first: it takes in the current channel, and would otherwise slide the
      // new track out as well.
      FadeOut(1000, false);
      PlayNextTrack(1000);
    }
  }
  if (ambience_phase_ && one_shot_countdown_ > 0) {
    one_shot_countdown_ -= elapsed;
    if (one_shot_countdown_ <= 0) {
      PlayOneShot();
      one_shot_countdown_ = (platform::Rand() % 3 + 2) * 1000;
    }
  }
}

// Follows the same choice of countdowns as Update: with 12000 ms of ambience and 2500 ms to the
// next one-shot left it gives 2500. UINT32_MAX means that no countdown is running.
uint32_t CSMMusicPlayer::RestMs() const {
  uint32_t rest = UINT32_MAX;
  if (!BassReady || paused_ || stopped_) return rest;
  auto until = [&](int countdown) { rest = std::min(rest, static_cast<uint32_t>(std::max(countdown, 1))); };
  if (track_countdown_ > 0) {
    until(track_countdown_);
  } else if (ambience_countdown_ > 0) {
    until(ambience_countdown_);
  }
  if (ambience_phase_ && one_shot_countdown_ > 0) until(one_shot_countdown_);
  return rest;
}

void CSMMusicPlayer::EndSyncProc(Handle, Handle channel, uint32_t, void* user) {
  auto* player = static_cast<CSMMusicPlayer*>(user);
  if (channel == player->current_channel_) player->OnTrackEnd();
}

void CSMMusicPlayer::OnTrackEnd() {
  // Both EndSyncProc and Update can come here for one ending; the flag cleared below lets only the
  // first start a track. An end before the track's time is up is ignored.
  if (!BassReady || !waiting_for_track_end_ || stopped_ || playlist_.empty()) return;
  ambience_phase_ = false;
  waiting_for_track_end_ = false;
  int seconds = 0;
  Handle stream = PickTrackAfterPrevious(&seconds);
  AudioDevice& device = Device();
  device.ChannelSetAttributes(stream, -1, volume_, -101);
  device.ChannelPlay(stream, true);
  if (paused_) device.ChannelPause(stream);
  track_countdown_ = seconds * 1000;
}
