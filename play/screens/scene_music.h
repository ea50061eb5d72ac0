// The music of every play screen, scenes and the lab alike: a playlist of
// tracks, each played for its time before an ambience phase, with the
// ambience loop and the one-shot sounds of the scene.
#pragma once

#include <cstdint>
#include <vector>

struct SceneMusic {
  std::vector<int32_t> tracks;
  std::vector<int32_t> seconds;
  std::vector<int32_t> ambience;
  std::vector<int32_t> one_shots;
};

// Positions of the track table, 0-based: the fifteen travelling tracks, and
// the birdsong of the wetlands' second visit.
inline constexpr int kTravelTrackCount = 15;
inline constexpr int kTrackCount = 16;

// The resource id and play time (seconds) of a track of the table.
int32_t SceneTrackId(int position);
int32_t SceneTrackSeconds(int position);

// What plays in the scene (0..29; anything else plays the empty row 28) at
// the 0-based visit: the second visit of the first scene hears only its
// birdsong track, every other place the fifteen tracks; then the scene's
// ambience and one-shots.
SceneMusic ChooseSceneMusic(int32_t scene_index, int32_t visit_index);
// Starts it on the sound controller's music player.
void PlaySceneMusic(const SceneMusic& music);
// The sixteen tracks, without ambience, while the player travels on after
// a visit.
void PlayTravellingMusic();
