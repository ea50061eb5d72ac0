// The interrupted-scene save: a visit of a scene or of the lab that was left
// before its end, kept in "<player>_<scene>.sav" of the user data folder so
// that the next visit of that scene resumes it once.
//
// The file, every number high byte first (16-bit fields read back signed):
//   0  2  magic 0x5359          10  2  activity index
//   2  1  version 1             12  2  active zoom (-1: none)
//   3  1  screen kind (0 scene, 14  2  the zoom the adventure was set up in
//         1 lab)                16  2  activity index (the copy applied)
//   4  2  player id             18  n  the scene objects in list order: an
//   6  2  scene index                  adventure object its state (1 byte),
//   8  2  visit index (0-based)        a collection object visible, active,
//                                      a hint object visible, enabled (1 or
//                                      0 each), a bonus object nothing
// then, in a hidden-object activity only, the 12 entries of the find list as
// 16-bit positions in the object list (-1: an empty entry); the number of
// bar slots written (16 bits) and per slot its item's, carried picture's
// and carried animation's resource names (each ending in a 0 byte) and the
// animation's start-paused flag (1 byte); last the check value, the CRC-32
// of every byte before it.
//
// A save is checked whole, in memory, before any of it reaches the play
// layer: its length, its check value, its header against the screen that
// reads it, its object bytes against the scene's object list (their number
// and kinds) and every list position. Only then is it read into the live
// objects.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/core/archive.h"

class CXMLZandricScene;
class CSceneVisit;

namespace scene_save {

inline constexpr int32_t kMagic = 21337;  // 0x5359
inline constexpr int32_t kVersion = 1;
inline constexpr int kHeaderBytes = 18;
inline constexpr int kCheckBytes = 4;
// The bar has no more slots than this.
inline constexpr int32_t kMaxBarSlots = 12;
// A save is small: a scene's objects and a few names. Anything larger is
// not one.
inline constexpr size_t kMaxSaveBytes = 1u << 20;

}  // namespace scene_save

// The header record of a save: the fields that say whose save it is and
// of what, and around them the body (the play screen's part), which moves
// the play state in the same stream.
class CGameSave : public CSMSerializable {
 public:
  void Serialize(CSMArchive& archive) override;

  int32_t screen_kind = 0;
  int32_t player_id = -1;
  int32_t scene_index = 0;
  int32_t visit_index = 0;
  int32_t activity_index = 0;
  CSMSerializable* body = nullptr;  // not owned
  int32_t magic = scene_save::kMagic;
  int32_t version = scene_save::kVersion;
};

// What the screen that reads a save expects of it: the header it must carry,
// the kinds of the scene's objects in list order and the kinds of the
// visit's activities.
struct SaveExpectation {
  int32_t screen_kind = 0;
  int32_t player_id = -1;
  int32_t scene_index = 0;
  int32_t visit_index = 0;
  std::vector<int32_t> object_kinds;
  std::vector<int32_t> activity_kinds;
};

// The expectation of a screen of `screen_kind` showing `visit` of the scene
// `scene_index` with `scene`'s objects, for the player `player_id`.
SaveExpectation ExpectSave(int32_t screen_kind, int32_t player_id, int32_t scene_index, int32_t visit_index,
                           const CXMLZandricScene& scene, const CSceneVisit* visit);

// True when the bytes are a whole, undamaged save that fits the expectation.
bool CheckSaveBytes(std::span<const uint8_t> bytes, const SaveExpectation& expected);
