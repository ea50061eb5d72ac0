// CSMMusicPlayer: the background music of a scene as an endless programme. A
// shuffled playlist of tracks; after a track's time an ambience loop fades in
// and one-shot sounds come at random intervals, volumes and pans; 25 to 34
// seconds later the ambience fades out while the next track fades in. The
// sound controller owns it and hands it the streams; the screen manager's
// update drives it once per frame.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/audio_device.h"

class CSMMusicPlayer {
 public:
  using Handle = platform::AudioHandle;

  CSMMusicPlayer() = default;
  CSMMusicPlayer(const CSMMusicPlayer&) = delete;
  CSMMusicPlayer& operator=(const CSMMusicPlayer&) = delete;

  // Empties the playlist, the ambience loops and the one-shots; channels
  // play on.
  void Clear(bool mark_stopped);
  void AddTrack(Handle stream, int seconds);
  void AddAmbience(Handle stream) { ambience_.push_back(stream); }
  void AddOneShot(Handle stream) { one_shots_.push_back(stream); }
  // Shuffles the playlist and starts it, unless a track of the last one is
  // still playing (then the new playlist follows it).
  void StartPlaylist();

  void Pause(bool pause);
  void StopAll();
  void SetVolume(int volume);
  void FadeOut(int ms, bool mark_stopped);
  // Once per frame with the milliseconds since the last frame.
  void Update(uint32_t elapsed_ms);
  // How long Update has nothing to do, in ms; UINT32_MAX while no countdown
  // runs (a track's end comes by its sync).
  uint32_t RestMs() const;

  // The end sync of every track (delivered on the main thread).
  static void EndSyncProc(Handle sync, Handle channel, uint32_t data, void* player);

  // State, for the controller and tests.
  bool paused() const { return paused_; }
  bool stopped() const { return stopped_; }
  bool ambience_phase() const { return ambience_phase_; }
  Handle current_channel() const { return current_channel_; }
  int volume() const { return volume_; }

 private:
  struct Track {
    Handle stream;
    int seconds;
  };

  void PlayNextTrack(int fade_in_ms);
  Handle PickNextTrack(int* seconds);
  // The next track, never the previous one twice when there is another.
  Handle PickTrackAfterPrevious(int* seconds);
  void StartAmbience();
  void PlayOneShot();
  Handle NextOneShot();
  void OnTrackEnd();
  // Every channel of the music: the current one, the track playing out
  // under an ambience loop, the one-shots.
  std::vector<Handle> Channels() const;
  // Pauses a playing channel or resumes a paused one.
  static void PauseChannel(Handle channel, bool pause);

  std::vector<Track> playlist_;
  std::vector<Handle> ambience_;
  std::vector<Handle> one_shots_;
  std::set<Handle> synced_streams_;
  bool paused_ = false;
  bool stopped_ = true;
  int volume_ = 100;
  bool ambience_phase_ = false;
  Handle current_channel_ = 0;
  Handle playing_out_ = 0;  // the track that plays to its end under the ambience
  Handle previous_track_ = 0;
  int ambience_countdown_ = 0;
  int one_shot_countdown_ = 0;
  int track_countdown_ = 0;
  size_t track_index_ = 0;
  size_t one_shot_index_ = 0;
  bool waiting_for_track_end_ = false;
};
