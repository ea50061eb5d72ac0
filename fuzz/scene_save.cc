// Fuzzes the check of an interrupted-scene save: any bytes must be judged
// without a crash or a read outside them, against the objects of a scene
// like Brambleby Mill's, in a hidden-object search and in an adventure; a
// save taken as whole always carries this screen's header.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gamedata/scene/scene_objects.h"
#include "gamedata/scene/scene_visits.h"
#include "play/save/game_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  SaveExpectation expected;
  expected.screen_kind = 0;
  expected.player_id = 0;
  expected.scene_index = 3;
  expected.visit_index = 0;
  expected.object_kinds = {kCollectionObjectKind, kAdventureObjectKind, kAdventureObjectKind, kBonusObjectKind,
                           kHintObjectKind};
  for (int i = 0; i < 21; ++i) expected.object_kinds.push_back(kCollectionObjectKind);
  const std::span<const uint8_t> bytes(data, size);
  for (int32_t activity : {kHiddenObjectActivity, kAdventureActivity}) {
    expected.activity_kinds = {activity};
    if (!CheckSaveBytes(bytes, expected)) continue;
    if (size < 22 || data[0] != 0x53 || data[1] != 0x59 || data[2] != 1 || data[3] != 0 || data[7] != 3)
      __builtin_trap();
  }
  return 0;
}
