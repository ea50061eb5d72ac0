// What the screen manager keeps for the rest of the engine: volumes, the
// click sample, image files and image facts, and the music player's step.
#include "runtime/app_globals.h"
#include "runtime/screen_manager.h"

void CSMScreenManager::SetSoundVolume(int volume) { SoundsVolume = volume; }

void CSMScreenManager::SetMusicVolume(int volume) { MusicVolume = volume; }

void CSMScreenManager::ApplyVoiceVolume() {}

void CSMScreenManager::LoadClickSample() {}

void CSMScreenManager::PauseSamples(bool) {}

void CSMScreenManager::SoundSetActive(bool) {}

void CSMScreenManager::StepMusic(uint32_t) {}

bool CSMScreenManager::LoadImageFile(const CSMString&, int) { return false; }

ImageInfo CSMScreenManager::GetImageInfo(int) { return {}; }

void CSMScreenManager::PadSpriteSheet(int, int, int) {}

bool CSMScreenManager::LoadCursorImage(int, std::vector<uint32_t>*, int*, int*) { return false; }
