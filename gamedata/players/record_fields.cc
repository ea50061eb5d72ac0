/*
 * Moves single values and id sets between memory and an archive. Each function asks the archive
 * for its mode, so a record lists its fields once for storing and loading.
 */
#include "gamedata/players/record_fields.h"

#include "runtime/core/archive.h"

void SerializeInt16(CSMArchive& archive, int32_t& value) {
  if (archive.IsStoring()) {
    archive.WriteByte(static_cast<uint8_t>(value >> 8));
    archive.WriteByte(static_cast<uint8_t>(value));
  } else if (archive.IsLoading()) {
    uint8_t high = archive.ReadByte();
    uint8_t low = archive.ReadByte();
    // The cast to 16 signed bits restores the sign: -2 is stored as FF FE, read as 65534 and
    // becomes -2 again. Storing drops higher bits silently, so 70000 would come back as 4464;
    // ranges must be checked beforehand.
    value = static_cast<int16_t>(static_cast<uint16_t>((high << 8) | low));
  }
}

void SerializeInt8(CSMArchive& archive, int32_t& value) {
  if (archive.IsStoring()) {
    archive.WriteByte(static_cast<uint8_t>(value));
  } else if (archive.IsLoading()) {
    value = static_cast<int8_t>(archive.ReadByte());
  }
}

void SerializeBool(CSMArchive& archive, bool& value) {
  if (archive.IsStoring()) {
    archive.WriteByte(value ? 1 : 0);
  } else if (archive.IsLoading()) {
    value = archive.ReadByte() == 1;
  }
}

void SerializeIdSet(CSMArchive& archive, std::set<int32_t>& values) {
  int32_t count = static_cast<int32_t>(values.size());
  // Storing writes the set's size; loading replaces it with the stream's count.
  SerializeInt16(archive, count);
  if (archive.IsStoring()) {
    for (int32_t value : values) SerializeInt16(archive, value);
    return;
  }
  values.clear();
  if (count < 0) {
    archive.MarkCorrupt();
    return;
  }
  for (int32_t i = 0; i < count && !archive.AtEnd(); ++i) {
    int32_t value = 0;
    SerializeInt16(archive, value);
    // Equal values merge, so the set may end up smaller than the count.
    values.insert(value);
  }
}
