/*
 * Plays the game's sounds through the installed audio device. Samples are kept by id with a list
 * of their running playbacks; streams are kept by id and opened on first use. PlayStream puts a
 * stream into the music or voice slot, while PlayMusicPlaylist hands streams to the music player;
 * the slot's channel and player_active_ tell which of the two has the music. Samples can be paused
 * by a screen and by a loss of focus, which the record's paused flag and suspended_ track
 * separately. StartAudioLibrary has to succeed first, ids are loaded before they are played, and
 * end positions take effect in DeliverSyncs.
 */
#include "runtime/sound/sound_controller.h"

#include <algorithm>
#include <span>

#include "platform/files.h"
#include "platform/program_resources.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/resources/missing_files.h"
#include "runtime/resources/resource_manager.h"

int BassReady = 0;

namespace {

using platform::AudioDevice;
using platform::ChannelActivity;

AudioDevice& Device() { return platform::Use<AudioDevice>(); }

// Paused channels count as in use, so PlayRecord keeps them listed for a later resume and
// SetSoundVolume reaches them too.
bool IsPlayingOrPaused(platform::AudioHandle channel) {
  ChannelActivity activity = Device().ChannelIsActive(channel);
  return activity == ChannelActivity::kPlaying || activity == ChannelActivity::kPaused;
}

}  // namespace

// A failed start leaves BassReady at 0, so a later call tries again; after a successful one
// further calls do nothing.
void StartAudioLibrary() {
  if (BassReady) return;
  AudioDevice* device = platform::Find<AudioDevice>();
  BassReady = device != nullptr && device->Init(1, 44100) ? 1 : 0;
}

void FreeAudioLibrary() {
  if (!BassReady) return;
  Device().Free();
  BassReady = 0;
}

CSMSoundController::CSMSoundController() = default;

// Once FreeAudioLibrary has run, BassReady is 0 and the handles are left alone, because the device
// is no longer there to take them.
CSMSoundController::~CSMSoundController() {
  if (!BassReady) return;
  AudioDevice& device = Device();
  for (auto& [id, record] : samples_) {
    // A stream played as a sample has a record with sample 0. It is skipped here and freed once,
    // through streams_ below.
    if (record->sample != 0) device.SampleFree(record->sample);
  }
  for (auto& [id, stream] : streams_) {
    if (stream.handle != 0) device.StreamFree(stream.handle);
  }
}

// --- Loading --------------------------------------------------------------

bool CSMSoundController::LoadSample(int id, const char* file_name, bool looping) {
  if (!BassReady) return false;
  // A known id answers true without reading the file, even if the name or the looping flag differs
  // from the first load.
  if (samples_.count(id) != 0) return true;
  if (resources_ == nullptr) return false;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = resources_->LoadData(file_name, &size);
  // Only data that could not be loaded is reported as missing; a file that loads with no bytes
  // just fails.
  if (bytes == nullptr) ReportMissingDataFile(file_name);
  if (bytes == nullptr || size <= 0) return false;
  // A looping sample gets one channel, others up to ten, so ten playbacks of the same effect can
  // overlap.
  Handle sample = Device().SampleLoad(std::span<const uint8_t>(bytes.get(), static_cast<size_t>(size)),
                                      looping ? 1 : 10, looping ? platform::kAudioLoop : 0);
  if (sample == 0) return false;
  AddSample(sample, id, looping);
  return true;
}

// The click comes from the program's own resources, so it loads even when no resource manager has
// been set.
void CSMSoundController::LoadClickSample() {
  if (!BassReady || samples_.count(kClickSampleId) != 0) return;
  platform::ProgramResources* resources = platform::Find<platform::ProgramResources>();
  if (resources == nullptr) return;
  std::span<const uint8_t> bytes = resources->Find("WAVE", kClickSampleId);
  if (bytes.empty()) return;
  // An eleventh click takes the channel that has played longest.
  AddSample(Device().SampleLoad(bytes, 10, platform::kAudioOverPosition), kClickSampleId, false);
}

// Takes over the sample handle: it is either stored and freed by the destructor, or freed here
// when the id is taken. Callers should not use the handle afterwards. A handle of 0, from a failed
// load, is ignored.
void CSMSoundController::AddSample(Handle sample, int id, bool looping) {
  if (!BassReady || sample == 0) return;
  if (samples_.count(id) != 0) {
    // The id keeps its first sample; the new one would only take memory.
    Device().SampleFree(sample);
    return;
  }
  // In these attribute calls -1 leaves the frequency and -101 the pan as they are, so only the
  // volume changes.
  Device().ChannelSetAttributes(sample, -1, sound_volume_, -101);
  auto record = std::make_unique<SampleRecord>();
  record->sample = sample;
  record->looping = looping;
  samples_[id] = std::move(record);
}

bool CSMSoundController::LoadStream(int id, const char* path, bool looping) {
  if (!BassReady) return false;
  if (streams_.count(id) != 0) return true;
  platform::Files* files = platform::Find<platform::Files>();
  if (files == nullptr) return false;
  if (!files->Exists(path)) {
    // A missing file is told to the player at exit.
    MusicProblemFlag = 1;
    ReportMissingDataFile(path);
    return false;
  }
  // The stream opens when it is first played: opening decodes the file's
  // headers, and most of the music a layer lists is not played at once.
  StreamRecord& record = streams_[id];
  // The path is copied because the file is opened much later, when the caller's string may be
  // gone.
  record.path = path;
  record.flags = platform::kAudioPrescan | (looping ? platform::kAudioLoop : 0);
  return true;
}

// Opens the stream on the first call and returns the same handle from then on. An id therefore has
// one stream, and playing it again reuses that channel instead of layering a second playback over
// it.
CSMSoundController::Handle CSMSoundController::StreamOf(int id) {
  auto found = streams_.find(id);
  if (found == streams_.end()) return 0;
  StreamRecord& record = found->second;
  if (record.handle != 0 || record.failed) return record.handle;
  platform::Files* files = platform::Find<platform::Files>();
  if (files != nullptr) {
    if (std::unique_ptr<platform::FileReader> file = files->OpenRead(record.path.c_str())) {
      record.handle = Device().StreamCreateFile(std::move(file), record.flags);
    }
  }
  // One that exists but does not decode is only skipped, and not tried again.
  record.failed = record.handle == 0;
  return record.handle;
}

// --- Samples --------------------------------------------------------------

bool CSMSoundController::PlayRecord(SampleRecord& record, Handle channel) {
  // Playbacks that ended or were taken over need no more care.
  std::erase_if(record.channels, [](Handle old) { return !IsPlayingOrPaused(old); });
  // The channel may still be listed if it is playing or paused, and must not be entered twice. A
  // stream played as a sample depends on the re-adding: once it has ended, the erase above drops
  // it, and this puts it back, so PlaySample finds it in channels next time.
  if (std::find(record.channels.begin(), record.channels.end(), channel) == record.channels.end()) {
    record.channels.push_back(channel);
  }
  Device().ChannelSetAttributes(channel, -1, sound_volume_, -101);
  return Device().ChannelPlay(channel, true);
}

bool CSMSoundController::PlaySample(int id) {
  if (!BassReady || suspended_) return false;
  auto found = samples_.find(id);
  if (found != samples_.end()) {
    SampleRecord& record = *found->second;
    Handle channel = 0;
    if (record.sample != 0) {
      channel = Device().SampleGetChannel(record.sample);
    } else if (!record.channels.empty()) {
      channel = record.channels.back();
    }
    if (channel == 0) return false;
    return PlayRecord(record, channel);
  }
  Handle stream = StreamOf(id);
  if (stream == 0) return false;
  // A stream played as a sample counts as one from now on.
  auto record = std::make_unique<SampleRecord>();
  // The reference stays valid after the move, since the map takes over the pointer and the record
  // itself does not change its address.
  SampleRecord& added = *record;
  samples_[id] = std::move(record);
  added.channels.push_back(stream);
  return PlayRecord(added, stream);
}

void CSMSoundController::StopSamples() {
  if (!BassReady) return;
  for (auto& [id, record] : samples_) {
    if (record->sample != 0) Device().SampleStop(record->sample);
    record->paused = false;
  }
}

// The volume is stored for later playbacks, which PlayRecord starts with it, and applied at once
// to those still in use.
void CSMSoundController::SetSoundVolume(int volume) {
  if (!BassReady) return;
  sound_volume_ = volume;
  for (auto& [id, record] : samples_) {
    for (Handle channel : record->channels) {
      if (IsPlayingOrPaused(channel)) Device().ChannelSetAttributes(channel, -1, volume, -101);
    }
  }
}

void CSMSoundController::PauseSamples(bool pause) {
  if (!BassReady) return;
  AudioDevice& device = Device();
  for (auto& [id, record] : samples_) {
    if (id == kClickSampleId) continue;
    if (pause) {
      for (Handle channel : record->channels) {
        if (device.ChannelIsActive(channel) == ChannelActivity::kPlaying) {
          device.ChannelPause(channel);
          record->paused = true;
        }
      }
    } else if (record->paused) {
      // The flag is cleared even while the application is inactive. SuspendSamples(false) skips
      // records that are still flagged, so this is what lets it resume them when the focus
      // returns.
      record->paused = false;
      // While the application is inactive its own suspension holds them;
      // they resume with it.
      if (suspended_) continue;
      for (Handle channel : record->channels) {
        if (device.ChannelIsActive(channel) == ChannelActivity::kPaused) device.ChannelPlay(channel, false);
      }
    }
  }
}

void CSMSoundController::SuspendSamples(bool suspend) {
  if (!BassReady) return;
  AudioDevice& device = Device();
  for (auto& [id, record] : samples_) {
    // What a screen paused stays paused when the focus returns; PauseSamples(false) resumes it.
    if (record->paused) continue;
    for (Handle channel : record->channels) {
      ChannelActivity activity = device.ChannelIsActive(channel);
      if (suspend && activity == ChannelActivity::kPlaying) device.ChannelPause(channel);
      if (!suspend && activity == ChannelActivity::kPaused) device.ChannelPlay(channel, false);
    }
  }
}

// --- Streams --------------------------------------------------------------

int CSMSoundController::SlotVolume(int slot) const {
  // With the ceiling at 100, a music volume of 70 gives 70 and one of 120 gives 100. The voice
  // volume has no ceiling.
  return slot == kMusicSlot ? std::min(music_volume_, music_ceiling_) : voice_volume_;
}

void CSMSoundController::PlayStream(int id, bool restart, int fade_in_ms, float start_seconds, float end_seconds,
                                    int slot, int volume) {
  if (!BassReady || (slot != kMusicSlot && slot != kVoiceSlot)) return;
  if (volume < 0) volume = SlotVolume(slot);
  AudioDevice& device = Device();
  Slot& target = slots_[slot];
  Handle stream = StreamOf(id);
  // Asking again for the stream already in the slot does not start it over; it is at most resumed,
  // and not while suspended.
  if (!restart && stream == target.channel) {
    if (target.paused && !suspended_) {
      target.paused = false;
      if (target.channel != 0 && device.ChannelIsActive(target.channel) == ChannelActivity::kPaused) {
        device.ChannelPlay(target.channel, false);
      }
      if (slot == kMusicSlot && player_active_) player_.Pause(false);
    }
    return;
  }
  // This has to come before player_active_ is cleared: with no channel in the music slot,
  // StopStream reaches the player only while that flag is set.
  StopStream(slot);
  if (slot == kMusicSlot && player_active_) {
    player_.Clear(true);
    player_active_ = false;
  }
  // The slot's old stream is already stopped here, so an id that does not open leaves the slot
  // empty.
  if (stream == 0) return;
  target.channel = stream;
  // A fade-in starts from silence; the slide further down then raises the volume to its target
  // over fade_in_ms.
  device.ChannelSetAttributes(stream, -1, fade_in_ms > 0 ? 0 : volume, -101);
  if (start_seconds != 0) {
    device.ChannelSetPosition(stream, device.ChannelSeconds2Bytes(stream, start_seconds));
    // Passing false keeps the position just set; true would start again from the beginning.
    device.ChannelPlay(stream, false);
  } else {
    device.ChannelPlay(stream, true);
  }
  // An end of 0 means no end position. Otherwise the sync stops the stream there, by way of
  // StreamSyncProc.
  if (end_seconds != 0) {
    target.sync = device.ChannelSetSync(stream, platform::SyncType::kPosition,
                                        device.ChannelSeconds2Bytes(stream, end_seconds), StreamSyncProc, this);
  }
  if (fade_in_ms > 0) device.ChannelSlideAttributes(stream, -1, volume, -101, static_cast<uint32_t>(fade_in_ms));
  // Music requested while the application is inactive is started and paused at once, so that
  // PauseMusic(false) finds a paused channel to resume when the focus returns.
  if (suspended_) {
    device.ChannelPause(stream);
    target.paused = true;
  } else {
    target.paused = false;
  }
}

void CSMSoundController::StopStream(int slot) {
  if (!BassReady || (slot != kMusicSlot && slot != kVoiceSlot)) return;
  Slot& target = slots_[slot];
  // The sync is removed while the slot still knows the channel, as the removal needs both handles.
  if (target.sync != 0) Device().ChannelRemoveSync(target.channel, target.sync);
  target.sync = 0;
  if (target.channel != 0) {
    Device().ChannelStop(target.channel);
    target.channel = 0;
  } else if (slot == kMusicSlot && player_active_) {
    player_.StopAll();
  }
}

void CSMSoundController::PauseMusic(bool pause) {
  if (!BassReady) return;
  Slot& music = slots_[kMusicSlot];
  // Pauses are not counted: after two calls with true, a single call with false resumes the music.
  if (music.paused == pause) return;
  music.paused = pause;
  if (music.channel != 0) {
    ChannelActivity activity = Device().ChannelIsActive(music.channel);
    if (pause && activity == ChannelActivity::kPlaying) Device().ChannelPause(music.channel);
    if (!pause && activity == ChannelActivity::kPaused) Device().ChannelPlay(music.channel, false);
  }
  player_.Pause(pause);
}

void CSMSoundController::FadeOutMusic() {
  if (!BassReady) return;
  Slot& music = slots_[kMusicSlot];
  if (music.channel != 0) {
    Device().ChannelSlideAttributes(music.channel, -1, platform::kAudioVolumeFadeStop, -101, 1100);
    if (music.sync != 0) Device().ChannelRemoveSync(music.channel, music.sync);
    music.sync = 0;
    // The slot lets go of the channel while it is still fading. A later SetMusicVolume then cannot
    // break into the fade, and new music can take the slot at once.
    music.channel = 0;
  } else if (player_active_) {
    player_.FadeOut(1100, true);
  }
}

void CSMSoundController::SetMusicVolume(int volume) {
  if (!BassReady) return;
  music_volume_ = volume;
  int effective = SlotVolume(kMusicSlot);
  if (slots_[kMusicSlot].channel != 0) Device().ChannelSetAttributes(slots_[kMusicSlot].channel, -1, effective, -101);
  // The player gets the volume even when it is not active, so a playlist started later already has
  // it.
  player_.SetVolume(effective);
}

void CSMSoundController::SetVoiceVolume(int volume) {
  if (!BassReady) return;
  voice_volume_ = volume;
  if (slots_[kVoiceSlot].channel != 0) Device().ChannelSetAttributes(slots_[kVoiceSlot].channel, -1, volume, -101);
}

void CSMSoundController::PlayMusicPlaylist(const int* track_ids, const int* track_seconds, int track_count,
                                           const int* ambience_ids, int ambience_count, const int* one_shot_ids,
                                           int one_shot_count) {
  if (!BassReady) return;
  // Only a stream played directly is stopped. With an empty slot StopStream would stop the player
  // as well, and a track still running from the previous playlist could not play on until the new
  // one follows.
  if (slots_[kMusicSlot].channel != 0) StopStream(kMusicSlot);
  player_.Clear(false);
  // Each list ends at its count or at the first id of 0, whichever comes first. Streams that do
  // not open are left out, and track_seconds needs an entry for every track id used.
  for (int i = 0; track_ids != nullptr && i < track_count && track_ids[i] != 0; ++i) {
    if (Handle stream = StreamOf(track_ids[i])) player_.AddTrack(stream, track_seconds[i]);
  }
  for (int i = 0; ambience_ids != nullptr && i < ambience_count && ambience_ids[i] != 0; ++i) {
    if (Handle stream = StreamOf(ambience_ids[i])) player_.AddAmbience(stream);
  }
  for (int i = 0; one_shot_ids != nullptr && i < one_shot_count && one_shot_ids[i] != 0; ++i) {
    if (Handle stream = StreamOf(one_shot_ids[i])) player_.AddOneShot(stream);
  }
  player_.StartPlaylist();
  player_active_ = true;
}

// --- Application activity ------------------------------------------------

void CSMSoundController::SetActive(bool active) {
  if (!BassReady) return;
  if (!active && !suspended_) {
    PauseMusic(true);
    // The voice-over plays on, silently.
    SetVoiceVolume(0);
    SuspendSamples(true);
    suspended_ = true;
  } else if (active && suspended_) {
    PauseMusic(false);
    // The volume in effect, which is 0 while voice-overs are switched off.
    SetVoiceVolume(VoiceOverOn ? VoiceOverVolume : 0);
    SuspendSamples(false);
    suspended_ = false;
  }
}

int CSMSoundController::DeliverSyncs() {
  return BassReady ? Device().DispatchSyncs() : 0;
}

void CSMSoundController::StreamSyncProc(Handle, Handle channel, uint32_t, void* user) {
  auto* controller = static_cast<CSMSoundController*>(user);
  // The channel is compared with what the slots hold now, so a late sync for a channel that a slot
  // has already given up does nothing.
  if (channel == controller->slots_[kMusicSlot].channel) {
    controller->StopMusicStream();
  } else if (channel == controller->slots_[kVoiceSlot].channel) {
    Slot& voice = controller->slots_[kVoiceSlot];
    if (voice.sync != 0) Device().ChannelRemoveSync(voice.channel, voice.sync);
    voice.sync = 0;
    Device().ChannelStop(voice.channel);
    voice.channel = 0;
  }
}
