// CSMSoundController: every sound of the game. Short samples (clicks,
// effects) decoded from the resource archive, and streams played from files
// on disk in two slots, music and voice-over; the music slot can also be run
// by the music player. One controller, owned by the screen manager. Every
// operation does nothing (and answers false or 0) while `BassReady` is 0,
// that is, when the audio device did not start.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "runtime/sound/music_player.h"

class CSMResourceManager;

// Set by the screen manager's start from the audio device's start.
extern int BassReady;

// The screen manager's start and stop of the audio device (the installed
// `platform::AudioDevice`): device 1, the default output, at 44100 Hz.
void StartAudioLibrary();
void FreeAudioLibrary();

// The id of the button-click sample.
constexpr int kClickSampleId = 200;

enum SoundSlot { kMusicSlot = 0, kVoiceSlot = 1 };

class CSMSoundController {
 public:
  using Handle = platform::AudioHandle;

  CSMSoundController();
  virtual ~CSMSoundController();
  CSMSoundController(const CSMSoundController&) = delete;
  CSMSoundController& operator=(const CSMSoundController&) = delete;

  // Where the samples' bytes come from (set by the screen manager).
  void SetResourceManager(CSMResourceManager* resources) { resources_ = resources; }

  // Loading.
  bool LoadSample(int id, const char* file_name, bool looping);
  void LoadClickSample();
  void AddSample(Handle sample, int id, bool looping);
  bool LoadStream(int id, const char* path, bool looping);

  // Samples.
  bool PlaySample(int id);
  void StopSamples();
  void SetSoundVolume(int volume);
  void PauseSamples(bool pause);
  void SuspendSamples(bool suspend);

  // Streams. A volume of -1 is the slot's own: for music the smaller of the
  // music volume and the ceiling, for voice-overs the voice volume.
  void PlayStream(int id, bool restart, int fade_in_ms, float start_seconds, float end_seconds,
                  int slot = kMusicSlot, int volume = -1);
  void StopStream(int slot);
  void StopMusicStream() { StopStream(kMusicSlot); }
  void PauseMusic(bool pause);
  void FadeOutMusic();
  void SetMusicVolume(int volume);
  void SetVoiceVolume(int volume);
  void PlayMusicPlaylist(const int* track_ids, const int* track_seconds, int track_count, const int* ambience_ids,
                         int ambience_count, const int* one_shot_ids, int one_shot_count);

  // The application lost (false) or regained (true) the focus.
  void SetActive(bool active);

  // Runs the syncs the audio thread queued; the screen manager calls it on
  // the main thread before each frame.
  // The syncs fired since the last call, run on this thread; how many ran.
  int DeliverSyncs();
  // The end-position sync of both slots.
  static void StreamSyncProc(Handle sync, Handle channel, uint32_t data, void* controller);

  CSMMusicPlayer& music_player() { return player_; }
  int sound_volume() const { return sound_volume_; }
  int music_volume() const { return music_volume_; }
  int voice_volume() const { return voice_volume_; }
  bool suspended() const { return suspended_; }
  bool player_active() const { return player_active_; }
  Handle slot_channel(int slot) const { return slots_[slot].channel; }
  bool slot_paused(int slot) const { return slots_[slot].paused; }
  bool HasSample(int id) const { return samples_.count(id) != 0; }
  // The playbacks of a sample that are looked after (for tests).
  std::vector<Handle> SampleChannels(int id) const {
    auto found = samples_.find(id);
    return found != samples_.end() ? found->second->channels : std::vector<Handle>();
  }
  bool HasStream(int id) const { return streams_.count(id) != 0; }

 private:
  struct SampleRecord {
    Handle sample = 0;              // 0 for a stream played as a sample
    std::vector<Handle> channels;   // its playbacks, the last started last
    bool looping = false;
    bool paused = false;            // paused by a screen
  };
  struct Slot {
    Handle channel = 0;
    Handle sync = 0;
    bool paused = false;
  };

  int SlotVolume(int slot) const;
  // Starts a playback of a record from its start at the sound volume.
  bool PlayRecord(SampleRecord& record, Handle channel);
  // The stream of an id, opened on its first use; 0 when it does not decode.
  Handle StreamOf(int id);

  std::map<int, std::unique_ptr<SampleRecord>> samples_;
  int sound_volume_ = 100;
  int music_volume_ = 100;
  int music_ceiling_ = 100;
  int voice_volume_ = 100;
  struct StreamRecord {
    std::string path;
    uint32_t flags = 0;
    Handle handle = 0;    // 0 until first played
    bool failed = false;  // there, but does not decode
  };
  std::map<int, StreamRecord> streams_;
  Slot slots_[2];
  bool suspended_ = false;
  bool player_active_ = false;
  CSMMusicPlayer player_;
  CSMResourceManager* resources_ = nullptr;
};
