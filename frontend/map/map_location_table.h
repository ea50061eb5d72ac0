// The map's picture table: for each of its 30 entries the black-and-white
// area picture, the colour picture and the path the bugs roll along, with the
// entry of each location (RSM has one entry per visit, so the locations
// after it move up by two), and the ingredient a location's visit yields.
#pragma once

#include <cstdint>

class CProgressData;
class CXMLSceneVisits;

namespace map_table {

inline constexpr int kEntryCount = 30;
// RSM's pictures and paths change with its visits 0..2.
inline constexpr int kRsmVisitCount = 3;

struct Entry {
  const char* bw_image;
  const char* colour_image;
  const char* path;
};

// Resource names, by entry.
extern const Entry kEntries[kEntryCount];

// The entry of a location open for `visit`: the location itself for 0..19,
// 20 + visit for RSM (a visit outside 0..2 takes the nearest), location + 2
// for 21..27; -1 for a number that names no location.
int EntryIndex(int32_t location, int32_t visit);

// The ingredient the location's visit yields on the map (64 for none): SCN's
// special visits stand for the visit they lead to, a few visits yield what
// their scripts give, the others the first ingredient reward of the visit's
// activities in the story (none without the story or the visit).
int32_t LocationIngredient(int32_t location, int32_t visit, const CProgressData& progress,
                           const CXMLSceneVisits* visits);

}  // namespace map_table
