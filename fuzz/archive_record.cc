// Fuzzes loading a saved record: any bytes, cut anywhere, must load without
// a crash, an endless loop or a huge allocation, and give an invalid record
// unless the checksum matches.
#include <cstddef>
#include <cstdint>
#include <set>

#include "runtime/core/archive.h"
#include "runtime/core/string.h"
#include "runtime/core/vector.h"

namespace {

// A record with every kind of field, shaped like the player files.
struct Record : CSMSerializable {
  int32_t version = 0;
  CSMString name;
  std::set<int32_t> done;
  CSMVector2 position;
  float volume = 0;
  std::set<int32_t> found;
  CSMString note;

  void Serialize(CSMArchive& archive) override {
    archive.SerializeInt32(version);
    archive.SerializeString(name);
    archive.SerializeIntSet(done);
    position.Serialize(archive);
    archive.SerializeInt32(volume);
    uint8_t flag = archive.ReadByte();
    (void)flag;
    archive.SerializeIntSet(found);
    archive.SerializeString(note);
    archive.SerializeChecksum();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CSMArchive archive;
  archive.OpenMemory(data, static_cast<int>(size));
  Record record;
  record.Serialize(archive);
  if (archive.GetValid() && (archive.IsCorrupt() || archive.AtEnd())) __builtin_trap();
  if (record.name.GetLength() > CSMArchive::kMaxStringLength) __builtin_trap();
  if (record.done.size() > CSMArchive::kMaxIntSetSize) __builtin_trap();
  return 0;
}
