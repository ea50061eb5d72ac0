// CSMArchive: the one stream through which every saved record is written and
// read. The same Serialize code path does both: a record moves each field in
// the direction the stream's mode says. Values are stored high byte first;
// every byte written or read runs through a CRC-32 register that records
// use for their checksums.
//
// Files go through the files service (platform::Files), with engine paths.
// Storing never overwrites the old file in place: the bytes go to a new
// temporary file in the same folder, which Close() puts in place of the old
// one only when every write, the flush and the close succeeded; it reports
// the result.
//
// Loading treats the data as untrusted: reading past the end gives zero
// bytes, string lengths are bounded, and a count that cannot be right marks
// the stream corrupt, which ends the data and makes the record's checksum
// fail.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace platform {
class FileReader;
class FileWriter;
}  // namespace platform

class CSMString;
class CSMArchive;

// Base of every saved record.
class CSMSerializable {
 public:
  virtual ~CSMSerializable() = default;
  // Stores or loads the record, as the stream's mode says.
  virtual void Serialize(CSMArchive& archive) = 0;
};

class CSMArchive {
 public:
  static constexpr int kClosed = 0;
  static constexpr int kStore = 1;
  static constexpr int kLoad = 2;
  // The longest text a load accepts; longer ones mark the stream corrupt.
  static constexpr int kMaxStringLength = 65536;
  // The largest int set the 16-bit signed count can carry.
  static constexpr size_t kMaxIntSetSize = 32767;

  CSMArchive();
  ~CSMArchive();
  CSMArchive(const CSMArchive&) = delete;
  CSMArchive& operator=(const CSMArchive&) = delete;

  // Paths are the engine's. Each open closes first,
  // then starts the register at 0xFFFFFFFF. False when the file cannot be
  // created or opened; nothing may be serialised then.
  bool OpenWrite(const char* path);
  // As OpenWrite, for a file that only its owner may read and write.
  bool OpenWriteOwnerOnly(const char* path);
  bool OpenRead(const char* path);
  // Loads from the caller's bytes, which must outlive the stream's use.
  void OpenMemory(const void* bytes, int size);
  // Clears the read position and the valid flag and closes the file; mode
  // and register stay. For a store this is where the new file replaces the
  // old one: false when any write, the flush, the close or the rename
  // failed (the old file is then as it was). True otherwise.
  bool Close();

  void WriteByte(uint8_t byte);
  // The next byte, or 0 at the end of the data (the register then stays).
  uint8_t ReadByte();

  // 32-bit values, most significant byte first; floats as their IEEE bit
  // pattern.
  void SerializeInt32(int32_t& value);
  void SerializeInt32(uint32_t& value);
  void SerializeInt32(float& value);
  // The characters and a 0 byte.
  void SerializeString(CSMString& text);
  // A 16-bit count, then the elements in ascending order. A set larger than
  // kMaxIntSetSize cannot be stored: the store fails. A negative count read
  // back marks the stream corrupt.
  void SerializeIntSet(std::set<int32_t>& values);
  // The checksum that ends every record: a store writes NOT crc; a load
  // reads it and sets the valid flag when it matches NOT crc as it was
  // before the four bytes, the data did not run out and the stream is not
  // corrupt.
  void SerializeChecksum();

  int GetMode() const { return mode_; }
  bool IsStoring() const { return mode_ == kStore; }
  bool IsLoading() const { return mode_ == kLoad; }
  uint32_t GetCrc() const { return crc_; }
  void SetCrc(uint32_t crc) { crc_ = crc; }
  // Runs one byte through the register without reading or writing it.
  void UpdateCrc(uint8_t byte);
  int GetValid() const { return valid_; }
  void SetValid(int valid) { valid_ = valid; }

  // A load has run out of data (or was marked corrupt).
  bool AtEnd() const { return at_end_; }
  bool IsCorrupt() const { return corrupt_; }
  // For records that find a count or value that cannot be right: ends the
  // data and spoils the register so that the checksum cannot match.
  void MarkCorrupt();
  // A store has failed (a write, or a set too large to store); Close()
  // will fail too.
  bool StoreFailed() const { return store_failed_; }

 private:
  bool StartWrite(const char* path, bool owner_only);
  bool FillReadBuffer();
  void FlushWriteBuffer();
  void Reset(int mode);

  std::unique_ptr<platform::FileReader> reader_;
  std::unique_ptr<platform::FileWriter> writer_;
  uint32_t crc_ = 0xFFFFFFFF;
  int mode_ = kClosed;
  const uint8_t* read_block_ = nullptr;
  int read_block_size_ = 0;
  int read_position_ = 0;
  int valid_ = 0;

  bool at_end_ = false;
  bool corrupt_ = false;
  bool store_failed_ = false;
  // Store: bytes not yet handed to the writer; load: bytes read ahead.
  std::vector<uint8_t> buffer_;
  size_t buffer_used_ = 0;
  size_t buffer_position_ = 0;
};
