/*
 * Passes both coordinates to the archive, x before y.
 */
#include "runtime/core/vector.h"

void CSMVector2::Serialize(CSMArchive& archive) {
  archive.SerializeInt32(x);
  archive.SerializeInt32(y);
}
