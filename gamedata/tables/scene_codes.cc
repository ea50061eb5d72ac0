/*
 * Holds the table of scene codes and searches it without regard to case; LabFileCodes points into
 * the same table, so LabFileCodes[14] is "PXX".
 */
#include "gamedata/tables/scene_codes.h"

#include "runtime/core/string.h"

const char SceneCodes[kSceneCodeCount][4] = {
    "ADA", "BOB", "BFI", "BMB", "BDD", "BDL", "BTG", "CCL", "CCW", "DVI", "FKH", "FRP",
    "GUH", "HTH", "HSP", "MDD", "MMG", "NBF", "PRS", "QMA", "RSM", "RCG", "SCL", "SCN",
    "SRO", "TKS", "TRB", "WWS", "",    "LAB", "P01", "P02", "P03", "P04", "P05", "P06",
    "P07", "P08", "P09", "P10", "P11", "P12", "P13", "P14", "PXX", "P15",
};

const char (*const LabFileCodes)[4] = &SceneCodes[kFirstLabCodeIndex];

// The 0 given for an unknown code is also the index of "ADA", so a caller can't tell the two
// apart.
int32_t FindSceneIndex(const char* code) {
  if (code == nullptr) return 0;
  for (int32_t i = 0; i < kSceneCount; ++i) {
    if (EqualsNoCase(SceneCodes[i], code)) return i;
  }
  return EqualsNoCase(SceneCodes[kLabSceneIndex], code) ? kLabSceneIndex : 0;
}
