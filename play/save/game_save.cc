#include "play/save/game_save.h"

#include <set>

#include "gamedata/players/record_fields.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/scene/zandric_scene.h"

namespace {

// Bytes each kind of object keeps in a save.
int ObjectBytes(int32_t kind) {
  switch (kind) {
    case kAdventureObjectKind:
      return 1;
    case kCollectionObjectKind:
    case kHintObjectKind:
      return 2;
    default:
      return 0;
  }
}

// Reads a save's bytes in order, without a stream: every read is checked
// against the end, and a failed one makes the whole reader fail.
class SaveReader {
 public:
  explicit SaveReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  int32_t Byte() {
    if (!Take(1)) return 0;
    return bytes_[position_ - 1];
  }
  int32_t Int16() {
    if (!Take(2)) return 0;
    return static_cast<int16_t>(static_cast<uint16_t>((bytes_[position_ - 2] << 8) | bytes_[position_ - 1]));
  }
  // A 0 or 1.
  bool Flag() {
    const int32_t value = Byte();
    if (value > 1) ok_ = false;
    return ok_;
  }
  // Bytes up to and with a 0 byte, no more than a stream takes for a text.
  bool Name() {
    for (int length = 0; ok_ && Byte() != 0; ++length) {
      if (length >= CSMArchive::kMaxStringLength) ok_ = false;
    }
    return ok_;
  }
  bool Fail() { return ok_ = false; }

 private:
  bool Take(size_t count) {
    if (!ok_ || bytes_.size() - position_ < count) return ok_ = false;
    position_ += count;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

bool ReadHeader(SaveReader& reader, const SaveExpectation& expected, int32_t& activity) {
  const int32_t magic = reader.Int16();
  const int32_t version = reader.Byte();
  const int32_t kind = reader.Byte();
  const int32_t player = reader.Int16();
  const int32_t scene = reader.Int16();
  const int32_t visit = reader.Int16();
  reader.Int16();  // the activity the save was written in; the second copy counts
  reader.Int16();  // the zoom in front
  reader.Int16();  // the adventure's zoom
  activity = reader.Int16();
  // The save's magic is 21337 in 16 signed bits.
  return reader.ok() && magic == static_cast<int16_t>(scene_save::kMagic) && version == scene_save::kVersion &&
         kind == expected.screen_kind && player == expected.player_id && scene == expected.scene_index &&
         visit == expected.visit_index;
}

bool ReadObjects(SaveReader& reader, const SaveExpectation& expected) {
  for (int32_t kind : expected.object_kinds) {
    if (kind == kAdventureObjectKind) {
      reader.Byte();  // any state a script may set
    } else if (ObjectBytes(kind) == 2) {
      reader.Flag();
      reader.Flag();
    }
  }
  return reader.ok();
}

// The find list: each entry empty or a collection object of the list, none
// twice.
bool ReadFindList(SaveReader& reader, const SaveExpectation& expected) {
  std::set<int32_t> seen;
  for (size_t entry = 0; entry < kFindListSize; ++entry) {
    const int32_t position = reader.Int16();
    if (position == -1) continue;
    if (position < 0 || static_cast<size_t>(position) >= expected.object_kinds.size() ||
        expected.object_kinds[static_cast<size_t>(position)] != kCollectionObjectKind ||
        !seen.insert(position).second) {
      return reader.Fail();
    }
  }
  return reader.ok();
}

bool ReadBarSlots(SaveReader& reader) {
  const int32_t count = reader.Int16();
  if (count < 0 || count > scene_save::kMaxBarSlots) return reader.Fail();
  for (int32_t slot = 0; slot < count; ++slot) {
    reader.Name();
    reader.Name();
    reader.Name();
    reader.Flag();
  }
  return reader.ok();
}

}  // namespace

void CGameSave::Serialize(CSMArchive& archive) {
  SerializeInt16(archive, magic);
  SerializeInt8(archive, version);
  SerializeInt8(archive, screen_kind);
  SerializeInt16(archive, player_id);
  SerializeInt16(archive, scene_index);
  SerializeInt16(archive, visit_index);
  SerializeInt16(archive, activity_index);
  if (body != nullptr) body->Serialize(archive);
  archive.SerializeChecksum();
}

SaveExpectation ExpectSave(int32_t screen_kind, int32_t player_id, int32_t scene_index, int32_t visit_index,
                           const CXMLZandricScene& scene, const CSceneVisit* visit) {
  SaveExpectation expected;
  expected.screen_kind = screen_kind;
  expected.player_id = player_id;
  expected.scene_index = scene_index;
  expected.visit_index = visit_index;
  for (const CGameBaseObject* object : scene.GetObjectList()) expected.object_kinds.push_back(object->GetKind());
  if (visit != nullptr) {
    for (int i = 0; i < visit->GetActivityCount(); ++i) {
      const CActivityBase* activity = visit->GetActivity(i);
      expected.activity_kinds.push_back(activity != nullptr ? activity->GetKind() : -1);
    }
  }
  return expected;
}

bool CheckSaveBytes(std::span<const uint8_t> bytes, const SaveExpectation& expected) {
  if (bytes.size() < static_cast<size_t>(scene_save::kHeaderBytes + scene_save::kCheckBytes) ||
      bytes.size() > scene_save::kMaxSaveBytes) {
    return false;
  }
  // The check value first: a damaged file goes before anything of it is
  // looked at.
  CSMArchive crc;
  crc.OpenMemory(bytes.data(), static_cast<int>(bytes.size()));
  for (size_t i = 0; i + scene_save::kCheckBytes < bytes.size(); ++i) crc.ReadByte();
  crc.SerializeChecksum();
  if (crc.GetValid() == 0) return false;

  SaveReader reader(bytes.first(bytes.size() - scene_save::kCheckBytes));
  int32_t activity = 0;
  if (!ReadHeader(reader, expected, activity)) return false;
  // The activity the visit resumes with is one of the visit's.
  const size_t activities = expected.activity_kinds.size();
  if (activity < 0 || (activities == 0 ? activity != 0 : static_cast<size_t>(activity) >= activities))
    return false;
  if (!ReadObjects(reader, expected)) return false;
  if (activities > 0 && expected.activity_kinds[static_cast<size_t>(activity)] == kHiddenObjectActivity &&
      !ReadFindList(reader, expected)) {
    return false;
  }
  if (!ReadBarSlots(reader)) return false;
  // Nothing may follow the bar's slots but the check value.
  return reader.position() + scene_save::kCheckBytes == bytes.size();
}
