// The story beats the map tells: after certain scene and lab visits the map
// opens with a step of the story, a conversation of its characters, the bug
// bowl whose bugs run to the locations that open now, or both. This file
// holds the table of the 24 beats, the choice of the beat after a visit, and
// what a beat does to the player's open locations.
#pragma once

#include <cstdint>
#include <set>

#include "gamedata/players/progress_data.h"
#include "gamedata/players/story_counts.h"

namespace story {

// Beats are 1..24; 0 is none.
inline constexpr int32_t kNoStoryBeat = 0;
inline constexpr int32_t kStoryBeatCount = 24;

// The most locations one beat opens.
inline constexpr int kMaxBeatOpenings = 7;

// SCN's two special visits of the map: entering SCN open with one of them
// plays a visit of SCL (or SCN's first once SCL's fourth is done).
inline constexpr int32_t kScnSpecialVisitFirst = 100;
inline constexpr int32_t kScnSpecialVisitSecond = 101;

struct StoryBeat {
  // The conversation the beat arrives with, null for the bug bowl alone.
  const char* conversation = nullptr;
  // Its start delay in ms; -1 takes the story's default delay.
  int32_t delay = -1;
  // The first line appears with its whole animation.
  bool appear = false;
  // Only the listed locations are open afterwards.
  bool clear = false;
  // (location, visit index) pairs that open, in the order they are opened.
  int opening_count = 0;
  VisitPair openings[kMaxBeatOpenings] = {};
};

// The beat's row; an empty row (no conversation, nothing opens) for 0 and
// any number outside 1..24.
const StoryBeat& GetStoryBeat(int32_t beat);

// Runs the beat's row on the working progress: the open locations cleared
// where the row says, beat 23's three ingredients taken out of every
// potion's collected set, beat 12's move of BTG to its third visit; and the
// pairs that open are put into `new_pairs` (emptied first). The caller
// reveals them.
void ApplyStoryBeat(int32_t beat, CProgressData& progress, std::set<VisitPair>& new_pairs);

// The scene and visit a map location open with `visit` leads to: SCN's
// special visits go to SCL (visit 100: SCL's third visit; 101: SCN's first
// once SCL's fourth is completed, else SCL's fourth); every other pair leads
// to itself.
VisitPair ResolveLocationVisit(int32_t location, int32_t visit, const CProgressData& progress);

}  // namespace story

// The beat the map tells after the place just finished (the scene and its
// 0-based visit, or the lab and its lab visit), judged on the working
// progress; 0 when the place has none or its beat was already seen. Changes
// nothing. The end of a scene or lab visit stores it as the player's
// pending beat.
int32_t ChooseStoryBeat(int32_t scene, int32_t visit, const CProgressData& progress,
                        const bool (&seen)[story::kStoryBeatSlots]);
// The same for the current player at the current place.
int32_t ChooseStoryBeat();
