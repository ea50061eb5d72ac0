/*
 * Turns a scene and visit number into the sounds to be heard there, and hands them to the sound
 * controller. Two constant tables hold the data: one of music tracks with their lengths, one of
 * background sounds by scene. ChooseSceneMusic reads both and fills a SceneMusic with resource ids
 * without playing anything; PlaySceneMusic then passes that object on. PlayTravellingMusic skips
 * the scene table and builds its own list from the tracks alone. No state is kept between calls,
 * so a choice depends only on its two arguments and the tables.
 */
#include "play/screens/scene_music.h"

#include "gamedata/tables/scene_codes.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"

namespace {

// One piece of music: the resource name that SceneTrackId resolves to an id, and the length that
// SceneTrackSeconds reports for the same position.
struct Track {
  const char* name;
  // Kept by hand beside the name, in whole seconds; nothing here reads it from the sound, so a
  // replaced track needs its number changed too.
  int32_t seconds;
};

// The order matters, because callers address tracks by position: kBirdsongTrack (15) must stay the
// index of MUSIC_ADA_BIRDS, and ordinary scenes take the positions from 0 up to kTravelTrackCount.
// With fewer entries than kTrackCount the remaining ones would have a null name and 0 seconds, and
// the null would reach the resource lookup.
constexpr Track kTracks[kTrackCount] = {
    {"MUSIC_1", 45},  {"MUSIC_2", 41},  {"MUSIC_3", 30},  {"MUSIC_4", 41},
    {"MUSIC_5", 68},  {"MUSIC_6", 39},  {"MUSIC_7", 37},  {"MUSIC_8", 60},
    {"MUSIC_9", 43},  {"MUSIC_10", 41}, {"MUSIC_11", 38}, {"MUSIC_12", 45},
    {"MUSIC_13", 44}, {"MUSIC_14", 33}, {"MUSIC_15", 47}, {"MUSIC_ADA_BIRDS", 44},
};

// Two one-shots have a fixed id and no name.
constexpr const char* kId1705 = "#1705";
// Rows must use this constant and not write the text again, since SoundId recognises it by its
// address.
constexpr const char* kId1721 = "#1721";

// The longest rows use all eleven places; a row with more names does not compile.
constexpr int kOneShotsPerRow = 11;
// The background of one scene: a single ambience and up to eleven one-shots.
struct Row {
  const char* ambience;
  // Filled from the front. Places left over are null, and the first null ends the list, so a gap
  // in the middle would hide the names after it. A full row has no null at the end.
  const char* one_shots[kOneShotsPerRow];
};

// One row per scene index; row 28 belongs to no scene, row 29 is the lab.
constexpr Row kRows[kLabSceneIndex + 1] = {
    {"ENV_WETLANDS",
     {"IDR_OGG_WATER_LAPPING", "IDR_OGG_WATER_SWISHING", "IDR_OGG_SWAN", "IDR_OGG_UPSET_BIRD1",
      "IDR_OGG_UPSET_BIRD2", "IDR_OGG_ADA_BIRDS3", "IDR_OGG_ADA_BIRDS4", "IDR_OGG_ADA_BIRDS5",
      "IDR_OGG_BIRD4", "IDR_OGG_BIRDSCHIRP1", "IDR_OGG_BIRDSCHIRP2"}},
    {"ENV_CAVE",
     {"IDR_OGG_CREAK1", "IDR_OGG_CREAK2", "IDR_OGG_SHUTTERS", "IDR_OGG_BATS1", "IDR_OGG_BATS2",
      "IDR_OGG_DRIPS1", "IDR_OGG_DRIPS2", "IDR_OGG_ROCKS1", "IDR_OGG_ROCKS2", "IDR_OGG_MOUSE",
      "IDR_OGG_MOUSESCURRY"}},
    {"ENV_INSIDE_CROWD",
     {"IDR_OGG_DICE_ROLLING", "IDR_OGG_DRINKS_POURING1", "IDR_OGG_DRINKS_POURING2",
      "IDR_OGG_MUTTERED_VOICES1", "IDR_OGG_MUTTERED_VOICES2", "IDR_OGG_WOODEN_BOWLS", "IDR_OGG_PAGES_TURNING",
      "IDR_OGG_FOOTSTEPS_1", "IDR_OGG_WINDOW_OPEN_1", "IDR_OGG_WINDOW_OPEN_2", "IDR_OGG_TABLE_MOVE_1"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_BASSOON1", "IDR_OGG_BASSOON2", "IDR_OGG_BASSOON3", "IDR_OGG_CREATURE_SCURRYING",
      "IDR_OGG_DRY_LEAVES", "IDR_OGG_WINDINLEAVES"}},
    {"ENV_CAVE",
     {"IDR_OGG_BATS1", "IDR_OGG_BATS2", "IDR_OGG_DRIPS1", "IDR_OGG_DRIPS2", "IDR_OGG_LEAVES_MOVEMENT",
      "IDR_OGG_ROCKS1", "IDR_OGG_ROCKS2", "IDR_OGG_SINGLEDRIP", "IDR_OGG_MOUSE", "IDR_OGG_MOUSESCURRY"}},
    {"ENV_CAVE",
     {"IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_DRAWER", "IDR_OGG_CREAK1", "IDR_OGG_CREAK2",
      "IDR_OGG_DRIPS1", "IDR_OGG_DRIPS2", "IDR_OGG_LEAVES_MOVEMENT", "IDR_OGG_ROCKS1", "IDR_OGG_MOUSE",
      "IDR_OGG_MOUSESCURRY"}},
    {"ENV_FOREST",
     {"IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_WINDINLEAVES", "IDR_OGG_BREEZE", "IDR_OGG_PIGEONS",
      "IDR_OGG_SMALL_SPLASH", "IDR_OGG_BIRDSCHIRP1", "IDR_OGG_BIRDSCHIRP2", "IDR_OGG_BEES",
      "IDR_OGG_WINDINGRASS"}},
    {"ENV_INSIDE_CROWD",
     {"IDR_OGG_DICE_ROLLING", "IDR_OGG_DRINKS_POURING1", "IDR_OGG_DRINKS_POURING2", "IDR_OGG_WOODEN_BOWLS",
      "IDR_OGG_PAGES_TURNING", "IDR_OGG_FOOTSTEPS_1", "IDR_OGG_WINDOW_OPEN_1", "IDR_OGG_WINDOW_OPEN_2",
      "IDR_OGG_TABLE_MOVE_1"}},
    {"ENV_INSIDE_CROWD",
     {"IDR_OGG_DICE_ROLLING", "IDR_OGG_DRINKS_POURING1", "IDR_OGG_DRINKS_POURING2", "IDR_OGG_WOODEN_BOWLS",
      "IDR_OGG_PAGES_TURNING", "IDR_OGG_FOOTSTEPS_1", "IDR_OGG_WINDOW_OPEN_1", "IDR_OGG_WINDOW_OPEN_2",
      "IDR_OGG_TABLE_MOVE_1"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_SHUTTERS", "IDR_OGG_CREAK1", "IDR_OGG_CREAK2", "IDR_OGG_CREATURE_SCURRYING", "IDR_OGG_BREEZE",
      "IDR_OGG_WINDINGRASS"}},
    {"ENV_CAVE",
     {"IDR_OGG_DISHES1", "IDR_OGG_DISHES2", "IDR_OGG_BATS1", "IDR_OGG_BATS2", "IDR_OGG_LEAVES_MOVEMENT",
      "IDR_OGG_ROCKS1", "IDR_OGG_ROCKS2", "IDR_OGG_MOUSE", "IDR_OGG_MOUSESCURRY", "IDR_OGG_BASSOON1",
      "IDR_OGG_BASSOON2"}},
    {"ENV_INSIDE_HOME",
     {"IDR_OGG_FOOTSTEPS_1", "IDR_OGG_HORSE_WALK", "IDR_OGG_HORSE_WHINNY_1", kId1705, "IDR_OGG_TABLE_MOVE_1",
      "IDR_OGG_WINDGUST_1", "IDR_OGG_WINDGUST_2", "IDR_OGG_WINDOW_OPEN_1", "IDR_OGG_WINDOW_OPEN_2",
      "IDR_OGG_WRITING"}},
    {"ENV_INSIDE_HOME",
     {"IDR_OGG_FOOTSTEPS_1", "IDR_OGG_PIGEONS", "IDR_OGG_SHUTTERS", "IDR_OGG_BOOK_CLOSING",
      "IDR_OGG_TABLE_MOVE_1", "IDR_OGG_WINDGUST_1", "IDR_OGG_WINDGUST_2", "IDR_OGG_CREATURE_SCURRYING",
      "IDR_OGG_DRAWER", "IDR_OGG_WRITING"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_PIGEONS", "IDR_OGG_BEES", "IDR_OGG_CREATURE_SCURRYING", "IDR_OGG_DRY_LEAVES",
      "IDR_OGG_WINDINLEAVES", "IDR_OGG_SHUTTERS"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_PIGEONS", "IDR_OGG_BEES", "IDR_OGG_CREATURE_SCURRYING", "IDR_OGG_DRY_LEAVES", "IDR_OGG_ROCKS1",
      "IDR_OGG_ROCKS2"}},
    {"ENV_FOREST",
     {"IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_WINDINLEAVES", "IDR_OGG_BREEZE", "IDR_OGG_PIGEONS",
      "IDR_OGG_SMALL_SPLASH", "IDR_OGG_BIRDSCHIRP1", "IDR_OGG_BIRDSCHIRP2", "IDR_OGG_BEES",
      "IDR_OGG_WINDINGRASS"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_BEES", "IDR_OGG_CREATURE_SCURRYING", "IDR_OGG_DRY_LEAVES", "IDR_OGG_WINDINGRASS",
      "IDR_OGG_BIRDSCHIRP1", "IDR_OGG_BIRDSCHIRP2"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_CLARINET1", "IDR_OGG_CLARINET2", "IDR_OGG_CLARINET3", "IDR_OGG_CREATURE_SCURRYING",
      "IDR_OGG_DRY_LEAVES", "IDR_OGG_WINDINLEAVES"}},
    {"ENV_INSIDE_HOME",
     {"IDR_OGG_SHUTTERS", "IDR_OGG_BIRD1", "IDR_OGG_MOUSESCURRY", "IDR_OGG_MOUSE", "IDR_OGG_FLAPPING",
      "IDR_OGG_DRAWER", "IDR_OGG_CUPBOARD", "IDR_OGG_CREAK1", "IDR_OGG_CREAK2", "IDR_OGG_DISHES1",
      "IDR_OGG_DISHES2"}},
    {"ENV_INSIDE_CROWD",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_BEES", "IDR_OGG_CREATURE_SCURRYING", "IDR_OGG_DRY_LEAVES", "IDR_OGG_WINDINGRASS",
      "IDR_OGG_BIRDSCHIRP1", "IDR_OGG_BIRDSCHIRP2"}},
    {"ENV_FOREST",
     {"IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_WINDINLEAVES", "IDR_OGG_BREEZE", "IDR_OGG_PIGEONS",
      "IDR_OGG_SMALL_SPLASH", "IDR_OGG_BIRDSCHIRP1", "IDR_OGG_BIRDSCHIRP2", "IDR_OGG_BEES",
      "IDR_OGG_WINDINGRASS"}},
    {"ENV_INSIDE_HOME",
     {"IDR_OGG_DICE_ROLLING", "IDR_OGG_DRINKS_POURING1", "IDR_OGG_DRINKS_POURING2", "IDR_OGG_WOODEN_BOWLS",
      "IDR_OGG_PAGES_TURNING", "IDR_OGG_FOOTSTEPS_1", "IDR_OGG_WINDOW_OPEN_1", "IDR_OGG_WINDOW_OPEN_2",
      "IDR_OGG_TABLE_MOVE_1"}},
    {"ENV_WETLANDS",
     {"IDR_OGG_BOATS_CREAKING", kId1721, "IDR_OGG_GATE_CLOSING", "IDR_OGG_SWAN", "IDR_OGG_UPSET_BIRD1",
      "IDR_OGG_UPSET_BIRD2", "IDR_OGG_WATER_LAPPING", "IDR_OGG_WATER_SWISHING", "IDR_OGG_SMALL_SPLASH",
      "IDR_OGG_WINDINLEAVES", "IDR_OGG_BREEZE"}},
    {"ENV_WETLANDS",
     {"IDR_OGG_BOATS_CREAKING", kId1721, "IDR_OGG_GATE_CLOSING", "IDR_OGG_DRIPS1", "IDR_OGG_DRIPS2",
      "IDR_OGG_ROCKS1", "IDR_OGG_ROCKS2", "IDR_OGG_SINGLEDRIP", "IDR_OGG_WATER_LAPPING",
      "IDR_OGG_WATER_SWISHING"}},
    {"ENV_FOREST",
     {"IDR_OGG_BEES", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE", "IDR_OGG_SHUTTERS",
      "IDR_OGG_CREAK1", "IDR_OGG_CREAK2", "IDR_OGG_CREATURE_SCURRYING", "IDR_OGG_BREEZE",
      "IDR_OGG_WINDINGRASS"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_PICCOLO1", "IDR_OGG_PICCOLO2", "IDR_OGG_PICCOLO3", "IDR_OGG_CREATURE_SCURRYING",
      "IDR_OGG_BEES", "IDR_OGG_WINDINLEAVES"}},
    {"ENV_FOREST",
     {"IDR_OGG_BEES", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE", "IDR_OGG_SHUTTERS",
      "IDR_OGG_CREAK1", "IDR_OGG_CREAK2", "IDR_OGG_CREATURE_SCURRYING", "IDR_OGG_BREEZE",
      "IDR_OGG_WINDINGRASS"}},
    {"ENV_FOREST",
     {"IDR_OGG_ANIMAL_CHATTER", "IDR_OGG_BIRD1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_BREEZE",
      "IDR_OGG_FAIRY_LAUGHTER1", "IDR_OGG_FAIRY_LAUGHTER2", "IDR_OGG_BASSOON3", "IDR_OGG_WINDINLEAVES",
      "IDR_OGG_WINDINGRASS", "IDR_OGG_CREAK1"}},
    {"ENV_FOREST", {}},
    {"ENV_LAB",
     {"IDR_OGG_FOOTSTEPS_1", "IDR_OGG_BIRD2", "IDR_OGG_BIRD3", "IDR_OGG_DRIPS1", "IDR_OGG_TABLE_MOVE_1",
      "IDR_OGG_WINDGUST_1", "IDR_OGG_WINDGUST_2", "IDR_OGG_DRIPS2", "IDR_OGG_CREATURE_SCURRYING",
      "IDR_OGG_WRITING"}},
};

// The empty row, for an index outside the table.
constexpr int kEmptyRow = 28;
// The scene and visit that hear only their own track.
constexpr int32_t kBirdsongScene = 0;
// Compared with the visit index as passed in; other visits to the same scene get the ordinary
// tracks.
constexpr int32_t kBirdsongVisit = 1;
// A position in kTracks, that of MUSIC_ADA_BIRDS.
constexpr int kBirdsongTrack = 15;

// Gives the resource id for a name from kRows. The two numbered sounds have no name to look up, so
// their ids are returned directly; every other name goes to the resource manager.
int32_t SoundId(const char* name) {
  // This compares pointers, not text. It works because the rows store this very constant; an equal
  // string from elsewhere could fall through to the lookup by name.
  if (name == kId1705) return 1705;
  if (name == kId1721) return 1721;
  return CSMResourceManager::GetResourceId(name);
}

}  // namespace

// Returns 0 for a position outside the table, so a caller may pass any number. Position 15, for
// example, gives the id of MUSIC_ADA_BIRDS.
int32_t SceneTrackId(int position) {
  return position >= 0 && position < kTrackCount ? CSMResourceManager::GetResourceId(kTracks[position].name)
                                                 : 0;
}

// Has the same bounds as SceneTrackId, so both return 0 for the same bad positions; position 4
// gives 68.
int32_t SceneTrackSeconds(int position) {
  return position >= 0 && position < kTrackCount ? kTracks[position].seconds : 0;
}

// The visit index affects only the music. Ambience and one-shots depend on the scene alone, so the
// birdsong visit still gets the full wetlands row of scene 0.
SceneMusic ChooseSceneMusic(int32_t scene_index, int32_t visit_index) {
  SceneMusic music;
  const bool birdsong = scene_index == kBirdsongScene && visit_index == kBirdsongVisit;
  const int first = birdsong ? kBirdsongTrack : 0;
  // The end is exclusive: for birdsong the loop runs from 15 to 16 and adds one track.
  const int end = birdsong ? kBirdsongTrack + 1 : kTravelTrackCount;
  for (int position = first; position < end; ++position) {
    // Tracks and seconds are filled in step, so that entry i of one belongs to entry i of the
    // other.
    music.tracks.push_back(SceneTrackId(position));
    music.seconds.push_back(SceneTrackSeconds(position));
  }
  // The index is checked before the table is read. A scene index of -1, or one above the lab's,
  // falls back to row 28, which has the forest ambience and no one-shots.
  const Row& row = kRows[scene_index >= 0 && scene_index <= kLabSceneIndex ? scene_index : kEmptyRow];
  music.ambience.push_back(SoundId(row.ambience));
  // A name that stands twice in a row, such as IDR_OGG_BREEZE in row 9, is added twice.
  for (const char* name : row.one_shots) {
    if (name == nullptr) break;
    music.one_shots.push_back(SoundId(name));
  }
  return music;
}

// Does nothing when the screen manager or its sound controller does not exist, so it can be called
// without checking for either.
void PlaySceneMusic(const SceneMusic& music) {
  if (ScreenManager == nullptr || ScreenManager->SoundController == nullptr) return;
  // Tracks and seconds share one count, taken from the tracks, so a SceneMusic filled elsewhere
  // needs at least as many seconds as tracks. The arrays passed still belong to the caller's
  // object.
  ScreenManager->SoundController->PlayMusicPlaylist(
      music.tracks.data(), music.seconds.data(), static_cast<int>(music.tracks.size()), music.ambience.data(),
      static_cast<int>(music.ambience.size()), music.one_shots.data(),
      static_cast<int>(music.one_shots.size()));
}

// Lists every track of the table, birdsong included, because the loop runs to kTrackCount and not
// to kTravelTrackCount. Ambience and one-shots stay empty and are passed on with a count of 0.
void PlayTravellingMusic() {
  SceneMusic music;
  for (int position = 0; position < kTrackCount; ++position) {
    music.tracks.push_back(SceneTrackId(position));
    music.seconds.push_back(SceneTrackSeconds(position));
  }
  PlaySceneMusic(music);
}
