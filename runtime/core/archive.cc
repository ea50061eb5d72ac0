/*
 * Moves record fields to or from a file or a memory block, running each byte through a CRC-32
 * register on the way. The Serialize methods pick their direction from the mode and all end in
 * WriteByte() or ReadByte(), which keep the register and the 64 KB buffer. Failures are remembered
 * in flags instead of being returned by each call: a store reports them in Close(), a load through
 * SerializeChecksum() and the valid flag. Every open goes through Reset(), which closes the
 * previous stream first.
 */
#include "runtime/core/archive.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/service.h"
#include "runtime/core/string.h"

namespace {

// Each entry is the register after eight shifts of its index. Index 128 shifts seven times down to
// 1, and the eighth step leaves just the polynomial 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeCrcTable();

constexpr size_t kFileBufferSize = 64 * 1024;

}  // namespace

void CSMArchive::UpdateCrc(uint8_t byte) {
  crc_ = kTable[(crc_ ^ byte) & 0xFF] ^ (crc_ >> 8);
}

void CSMArchive::Reset(int mode) {
  // Close() must come before the flags are cleared, since it reads `store_failed_` to decide
  // whether the previous store may be committed.
  Close();
  mode_ = mode;
  crc_ = 0xFFFFFFFF;
  at_end_ = false;
  corrupt_ = false;
  store_failed_ = false;
  buffer_used_ = 0;
  buffer_position_ = 0;
}

CSMArchive::CSMArchive() = default;

// A store still open is committed here, but its result is lost; call Close() to learn it.
CSMArchive::~CSMArchive() {
  Close();
}

bool CSMArchive::StartWrite(const char* path, bool owner_only) {
  Reset(kStore);
  if (path == nullptr || *path == 0) return false;
  platform::Files& files = platform::Use<platform::Files>();
  writer_ = owner_only ? files.OpenWriteOwnerOnly(path) : files.OpenWrite(path);
  if (writer_ == nullptr) return false;
  buffer_.reserve(kFileBufferSize);
  return true;
}

bool CSMArchive::OpenWrite(const char* path) {
  return StartWrite(path, false);
}

bool CSMArchive::OpenWriteOwnerOnly(const char* path) {
  return StartWrite(path, true);
}

bool CSMArchive::OpenRead(const char* path) {
  Reset(kLoad);
  if (path == nullptr || *path == 0) return false;
  reader_ = platform::Use<platform::Files>().OpenRead(path);
  if (reader_ == nullptr) return false;
  buffer_.resize(kFileBufferSize);
  return true;
}

void CSMArchive::OpenMemory(const void* bytes, int size) {
  Reset(kLoad);
  read_block_ = static_cast<const uint8_t*>(bytes);
  // A null block or a negative size counts as no data, so the first read sets the end flag and
  // gives 0.
  read_block_size_ = bytes == nullptr || size < 0 ? 0 : size;
  read_position_ = 0;
}

bool CSMArchive::Close() {
  read_position_ = 0;
  // The valid flag is cleared here, so it has to be read before closing.
  valid_ = 0;
  read_block_ = nullptr;
  read_block_size_ = 0;
  bool ok = true;
  if (writer_ != nullptr) {
    // The flush can itself set `store_failed_`, so it has to run before the commit is decided. A
    // second Close() finds no writer and returns true, even after a failed store.
    FlushWriteBuffer();
    // A writer dropped without its commit leaves the old file as it was.
    ok = !store_failed_ && writer_->Commit();
    writer_.reset();
  }
  reader_.reset();
  buffer_.clear();
  buffer_.shrink_to_fit();
  buffer_used_ = 0;
  buffer_position_ = 0;
  return ok;
}

void CSMArchive::FlushWriteBuffer() {
  if (!buffer_.empty() && !store_failed_ && !writer_->Write(buffer_.data(), buffer_.size()))
    store_failed_ = true;
  // The bytes are dropped after a failure too; from then on WriteByte() adds nothing more to the
  // buffer.
  buffer_.clear();
}

void CSMArchive::WriteByte(uint8_t byte) {
  // The register moves even when the byte is not kept, so it does not show whether a store
  // succeeded.
  UpdateCrc(byte);
  if (writer_ == nullptr || store_failed_) return;
  buffer_.push_back(byte);
  if (buffer_.size() == kFileBufferSize) FlushWriteBuffer();
}

bool CSMArchive::FillReadBuffer() {
  size_t got = reader_->Read(buffer_.data(), buffer_.size());
  if (got == 0) return false;  // end of file, or an error that ends the data
  // A read may fill only part of the buffer, so this count, not the buffer's size, bounds what
  // ReadByte() hands out.
  buffer_used_ = got;
  buffer_position_ = 0;
  return true;
}

uint8_t CSMArchive::ReadByte() {
  if (at_end_ || mode_ != kLoad) return 0;
  uint8_t byte;
  if (read_block_ != nullptr) {
    // The end flag is set by a read past the last byte, not by reading the last byte itself. A
    // checksum that ends exactly at the end of the data can therefore still be valid.
    if (read_position_ >= read_block_size_) {
      at_end_ = true;
      return 0;
    }
    byte = read_block_[read_position_++];
  } else if (reader_ != nullptr) {
    if (buffer_position_ == buffer_used_ && !FillReadBuffer()) {
      at_end_ = true;
      return 0;
    }
    byte = buffer_[buffer_position_++];
  } else {
    at_end_ = true;
    return 0;
  }
  UpdateCrc(byte);
  return byte;
}

void CSMArchive::MarkCorrupt() {
  corrupt_ = true;
  at_end_ = true;
  // Reads past the end give zeros, so a checksum read now is 0; a register
  // of 0 makes NOT crc 0xFFFFFFFF, which can never equal it.
  crc_ = 0;
}

void CSMArchive::SerializeInt32(uint32_t& value) {
  if (mode_ == kStore) {
    WriteByte(static_cast<uint8_t>(value >> 24));
    WriteByte(static_cast<uint8_t>(value >> 16));
    WriteByte(static_cast<uint8_t>(value >> 8));
    WriteByte(static_cast<uint8_t>(value));
  } else if (mode_ == kLoad) {
    uint32_t result = 0;
    // The first byte read ends up highest: 01 02 03 04 gives 0x01020304. Bytes missing at the end
    // count as zeros.
    for (int i = 0; i < 4; ++i) result = (result << 8) | ReadByte();
    value = result;
  }
}

void CSMArchive::SerializeInt32(int32_t& value) {
  uint32_t bits = static_cast<uint32_t>(value);
  SerializeInt32(bits);
  value = static_cast<int32_t>(bits);
}

void CSMArchive::SerializeInt32(float& value) {
  // The bits are copied both before and after the call, so the same lines serve storing and
  // loading.
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  SerializeInt32(bits);
  std::memcpy(&value, &bits, sizeof bits);
}

void CSMArchive::SerializeString(CSMString& text) {
  if (mode_ == kStore) {
    for (const char* p = text.c_str(); *p; ++p) WriteByte(static_cast<uint8_t>(*p));
    WriteByte(0);
  } else if (mode_ == kLoad) {
    std::string loaded;
    for (;;) {
      uint8_t byte = ReadByte();
      // The end of the data also reads as 0, so a text cut short ends here without being marked
      // corrupt.
      if (byte == 0) break;
      // A text of exactly 65536 characters passes if a 0 follows; one more character marks the
      // stream corrupt, and the first 65536 are kept.
      if (loaded.size() >= static_cast<size_t>(kMaxStringLength)) {
        MarkCorrupt();
        break;
      }
      loaded.push_back(static_cast<char>(byte));
    }
    text = CSMString(std::string_view(loaded));
  }
}

void CSMArchive::SerializeIntSet(std::set<int32_t>& values) {
  if (mode_ == kStore) {
    if (values.size() > kMaxIntSetSize) {
      // The count would read back negative and misalign every later field.
      store_failed_ = true;
      return;
    }
    uint16_t count = static_cast<uint16_t>(values.size());
    WriteByte(static_cast<uint8_t>(count >> 8));
    WriteByte(static_cast<uint8_t>(count));
    for (int32_t value : values) SerializeInt32(value);
  } else if (mode_ == kLoad) {
    uint8_t high = ReadByte();
    uint8_t low = ReadByte();
    // The count is signed: the bytes 80 00 give -32768, which is refused, and 7F FF gives 32767,
    // the largest allowed.
    int16_t count = static_cast<int16_t>(static_cast<uint16_t>((high << 8) | low));
    values.clear();
    if (count < 0) {
      MarkCorrupt();
      return;
    }
    // Checking the end flag stops a large count over short data from looping on zeros. The element
    // during which the data ran out is still inserted.
    for (int i = 0; i < count && !at_end_; ++i) {
      int32_t value = 0;
      SerializeInt32(value);
      values.insert(value);
    }
  }
}

void CSMArchive::SerializeChecksum() {
  if (mode_ == kStore) {
    uint32_t checksum = ~crc_;
    SerializeInt32(checksum);
  } else if (mode_ == kLoad) {
    // Reading the stored checksum moves the register too, so its value is kept beforehand. A store
    // likewise takes the complement before writing.
    uint32_t remembered = crc_;
    uint32_t stored = 0;
    SerializeInt32(stored);
    // Data that ran out before the checksum's last byte is short, even when
    // the zeros happen to match (an empty file does).
    valid_ = !corrupt_ && !at_end_ && stored == ~remembered ? 1 : 0;
  }
}
