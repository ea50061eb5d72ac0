/*
 * Stores or loads big-endian integers, zero-terminated strings and integer sets, the same
 * Serialize call going either way by mode_. Stored bytes gather in memory and reach the disk in
 * Close(); loaded ones come from a buffered file or a caller's memory block. Both ways keep a
 * running CRC-32 byte by byte, so fields must be loaded in the order they were stored, with
 * SerializeChecksum() after those it covers. Data that runs out raises no error: reads turn to
 * zeros and at_end_ is set.
 */
#include "runtime/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/paths.h"
#include "runtime/string.h"

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i;
    // Bits leave at the low end, each 1 folding the reflected polynomial in: index 128 shifts down
    // to 1 in seven steps, and the eighth makes it 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeCrcTable();

constexpr size_t kFileBufferSize = 64 * 1024;

}  // namespace

void CSMArchive::UpdateCrc(uint8_t byte) { crc_ = kTable[(crc_ ^ byte) & 0xFF] ^ (crc_ >> 8); }

void CSMArchive::Reset(int mode) {
  // A store still open is written to its old target first; call Close() directly to learn whether
  // that succeeded.
  Close();
  mode_ = mode;
  crc_ = 0xFFFFFFFF;
  at_end_ = false;
  corrupt_ = false;
  store_failed_ = false;
  buffer_used_ = 0;
  buffer_position_ = 0;
}

bool CSMArchive::OpenWrite(const char* path) {
  Reset(kStore);
  if (path == nullptr || *path == 0) return false;
  std::string target = platform::ToNativePath(path);
  // The record is gathered in memory and written out by Close(), through a
  // temporary file beside the old one; here only the folder is checked.
  size_t slash = target.rfind('/');
  // "save.dat" gives ".", "/save.dat" gives "/" and "a/save.dat" gives "a".
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    return false;
  }
  target_path_ = target;
  // Set only after the folder passes, since Close() writes a file whenever this is true.
  storing_ = true;
  return true;
}

bool CSMArchive::OpenRead(const char* path) {
  Reset(kLoad);
  if (path == nullptr || *path == 0) return false;
  int fd = ::open(platform::ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  buffer_.resize(kFileBufferSize);
  return true;
}

void CSMArchive::OpenMemory(const void* bytes, int size) {
  Reset(kLoad);
  // The block is not copied, so it must outlive the reads.
  read_block_ = static_cast<const uint8_t*>(bytes);
  read_block_size_ = bytes == nullptr || size < 0 ? 0 : size;
  read_position_ = 0;
}

bool CSMArchive::Close() {
  read_position_ = 0;
  valid_ = 0;
  read_block_ = nullptr;
  read_block_size_ = 0;
  bool ok = true;
  if (storing_) {
    // After a failed store nothing is written, which leaves a file already at the target as it
    // was.
    ok = !store_failed_ && platform::WriteNativeFileAtomically(target_path_, stored_);
    storing_ = false;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  target_path_.clear();
  stored_.clear();
  stored_.shrink_to_fit();
  buffer_.clear();
  buffer_.shrink_to_fit();
  buffer_used_ = 0;
  buffer_position_ = 0;
  return ok;
}

void CSMArchive::WriteByte(uint8_t byte) {
  UpdateCrc(byte);
  if (storing_ && !store_failed_) stored_.push_back(static_cast<char>(byte));
}

bool CSMArchive::FillReadBuffer() {
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // end of file, or an error that ends the data
    buffer_used_ = static_cast<size_t>(got);
    buffer_position_ = 0;
    return true;
  }
}

uint8_t CSMArchive::ReadByte() {
  if (at_end_ || mode_ != kLoad) return 0;
  uint8_t byte;
  if (read_block_ != nullptr) {
    if (read_position_ >= read_block_size_) {
      // The end shows only on a read past the last byte, so taking exactly the last one leaves
      // at_end_ false; SerializeChecksum() relies on this.
      at_end_ = true;
      return 0;
    }
    byte = read_block_[read_position_++];
  } else if (fd_ >= 0) {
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
    // Missing bytes count as zeros: data ending after 12 34 (hex) loads as 0x12340000.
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
      // The zero that ReadByte() gives at the end of the data also stops this loop, so a cut-off
      // string cannot run on.
      if (byte == 0) break;
      // Exactly kMaxStringLength characters and their zero still pass; one more character marks
      // the data corrupt.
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
    // Set elements are const, so each is copied to give SerializeInt32() a variable it can take by
    // reference.
    for (int32_t value : values) SerializeInt32(value);
  } else if (mode_ == kLoad) {
    uint8_t high = ReadByte();
    uint8_t low = ReadByte();
    // The count is signed 16-bit: bytes FF FE give -2 and are refused below.
    int16_t count = static_cast<int16_t>(static_cast<uint16_t>((high << 8) | low));
    values.clear();
    if (count < 0) {
      MarkCorrupt();
      return;
    }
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
    // Reading the stored checksum runs its own bytes through the CRC, so the register is saved
    // first.
    uint32_t remembered = crc_;
    uint32_t stored = 0;
    SerializeInt32(stored);
    // Data that ran out before the checksum's last byte is short, even when
    // the zeros happen to match (an empty file does).
    valid_ = !corrupt_ && !at_end_ && stored == ~remembered ? 1 : 0;
  }
}
