/*
 * Answers two questions about a place on the map: which pictures and path it uses, and which
 * ingredient its visit yields. EntryIndex turns a location and visit into a row of kEntries, whose
 * rows follow location order except that RSM takes three. LocationIngredient first resolves the
 * pair through the story code, then tries fixed cases, and only then searches the visit's
 * activities. Nothing here keeps state; the progress and the visits come from the caller.
 */
#include "frontend/map/map_location_table.h"

#include <algorithm>

#include "frontend/map/scene_indexes.h"
#include "frontend/map/story_beats.h"
#include "gamedata/players/progress_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"

namespace map_table {

// Locations that share an area share its black-and-white picture (and some
// their path); RCG lies in BFI's area and uses its pictures; TRB's area is
// the fill picture.
const Entry kEntries[kEntryCount] = {
    {"IMG_MAP_ADABW", "IMG_MAP_ADACOLOR", "POINTARRAY_PATH_ADA"},
    {"IMG_MAP_BOBBW", "IMG_MAP_BOBCOLOR", "POINTARRAY_PATH_BOBBTG"},
    {"IMG_MAP_BFIBW", "IMG_MAP_BFICOLOR", "POINTARRAY_PATH_BFI"},
    {"IMG_MAP_BMBQMABW", "IMG_MAP_BMBCOLOR", "POINTARRAY_PATH_BMBQMA"},
    {"IMG_MAP_BDDSCBW", "IMG_MAP_BDDCOLOR", "POINTARRAY_PATH_BDDBDL"},
    {"IMG_MAP_BDDSCBW", "IMG_MAP_BDDCOLOR", "POINTARRAY_PATH_BDDBDL"},
    {"IMG_MAP_BOBBW", "IMG_MAP_BOBCOLOR", "POINTARRAY_PATH_BOBBTG"},
    {"IMG_MAP_CCWCCLBW", "IMG_MAP_CCLCOLOR", "POINTARRAY_PATH_CCLCCW"},
    {"IMG_MAP_CCWCCLBW", "IMG_MAP_CCWCOLOR", "POINTARRAY_PATH_CCLCCW"},
    {"IMG_MAP_DVIBW", "IMG_MAP_DVICOLOR", "POINTARRAY_PATH_DVI"},
    {"IMG_MAP_MDDFKHBW", "IMG_MAP_FKHCOLOR", "POINTARRAY_PATH_MDDFKH"},
    {"IMG_MAP_HSPFRPBW", "IMG_MAP_FRPCOLOR", "POINTARRAY_PATH_HSPFRP"},
    {"IMG_MAP_GUHBW", "IMG_MAP_GUHCOLOR", "POINTARRAY_PATH_GUH"},
    {"IMG_MAP_HTHBW", "IMG_MAP_HTHCOLOR", "POINTARRAY_PATH_HTH"},
    {"IMG_MAP_HSPFRPBW", "IMG_MAP_HSPCOLOR", "POINTARRAY_PATH_HSPFRP"},
    {"IMG_MAP_MDDFKHBW", "IMG_MAP_MDDCOLOR", "POINTARRAY_PATH_MDDFKH"},
    {"IMG_MAP_PRSMMGBW", "IMG_MAP_MMGCOLOR", "POINTARRAY_PATH_MMGPRS"},
    {"IMG_MAP_NBSBW", "IMG_MAP_NBSCOLOR", "POINTARRAY_PATH_NBF"},
    {"IMG_MAP_PRSMMGBW", "IMG_MAP_PRSCOLOR", "POINTARRAY_PATH_MMGPRS"},
    {"IMG_MAP_BMBQMABW", "IMG_MAP_QMACOLOR", "POINTARRAY_PATH_BMBQMA"},
    {"IMG_MAP_RSMBW01", "IMG_MAP_RSMCOLOR01", "POINTARRAY_PATH_RSM1"},
    {"IMG_MAP_RSMBW02", "IMG_MAP_RSMCOLOR02", "POINTARRAY_PATH_RSM2"},
    {"IMG_MAP_RSMBW03", "IMG_MAP_RSMCOLOR03", "POINTARRAY_PATH_RSM3"},
    {"IMG_MAP_BFIBW", "IMG_MAP_BFICOLOR", "POINTARRAY_PATH_BFI"},
    {"IMG_MAP_BDDSCBW", "IMG_MAP_SCLCOLOR", "POINTARRAY_PATH_SCLSCN"},
    {"IMG_MAP_BDDSCBW", "IMG_MAP_SCNCOLOR", "POINTARRAY_PATH_SCLSCN"},
    {"IMG_MAP_SROBW", "IMG_MAP_SROCOLOR", "POINTARRAY_PATH_SRO"},
    {"IMG_MAP_TKGBW", "IMG_MAP_TKGCOLOR", "POINTARRAY_PATH_TKG"},
    {"IMG_MAP_SCLFILL", "IMG_MAP_TRBCOLOR", "POINTARRAY_PATH_TRB"},
    {"IMG_MAP_WWSBW", "IMG_MAP_WWSCOLOR", "POINTARRAY_PATH_WWS"},
};

// The result indexes kEntries directly, so a caller must deal with -1 first. The rows and this
// arithmetic have to change together.
int EntryIndex(int32_t location, int32_t visit) {
  if (location < 0 || location >= kSceneCount) return -1;
  if (location < scene::kRSM) return location;
  // Clamping keeps an odd visit inside RSM's own rows: visit -1 gives 20 and visit 5 gives 22,
  // never a neighbour's row.
  if (location == scene::kRSM) return scene::kRSM + std::clamp(visit, 0, kRsmVisitCount - 1);
  // RSM already accounts for one row, so later locations shift by 3 - 1 = 2: location 21 takes row
  // 23 and location 27 the last row, 29.
  return location + kRsmVisitCount - 1;
}

int32_t LocationIngredient(int32_t location, int32_t visit, const CProgressData& progress,
                           const CXMLSceneVisits* visits) {
  // The cases below compare the resolved pair, not the arguments, so a location that stands for
  // another visit yields that visit's ingredient.
  const VisitPair place = story::ResolveLocationVisit(location, visit, progress);
  const int32_t s = place.first;
  const int32_t v = place.second;
  // Visits whose ingredient comes from their script rather than a reward.
  if (s == scene::kBDD && v == 1) return 5;
  if (s == scene::kBDD && v == 2) return 10;
  if (s == scene::kBTG && (v == 1 || v == 2)) return 27;
  if (s == scene::kMDD && v == 1) return 20;
  if (s == scene::kSCL && (v == 2 || v == 3)) return 37;
  // The fixed cases have returned by now, so they answer even when visits is null; from here a
  // null or unknown visit means no ingredient.
  const CSceneVisit* found = visits != nullptr ? visits->GetVisit(s, v) : nullptr;
  if (found == nullptr) return kNoIngredient;
  // The order of the activities decides: the first one with an ingredient wins, and later ones are
  // not looked at.
  for (int i = 0; i < found->GetActivityCount(); ++i) {
    const CActivityBase* activity = found->GetActivity(i);
    if (activity != nullptr && activity->ingredient_ != kNoIngredient) return activity->ingredient_;
  }
  return kNoIngredient;
}

}  // namespace map_table
