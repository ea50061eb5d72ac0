#include "runtime/codec/inflate.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the bit reader loads little-endian words");

namespace {

// Decoding tables. An entry is (value << 16) | (kind << 8) | bits: `bits` is
// how many input bits the entry consumes; kind says what the value is.
constexpr uint32_t kLiteral = 0x80;   // value: the byte
constexpr uint32_t kEndBlock = 0x40;  // symbol 256
constexpr uint32_t kSubTable = 0x20;  // value: offset of the subtable; low 4 bits: its index bits
constexpr uint32_t kInvalid = 0x10;   // a symbol DEFLATE does not define, or no code at all
// Any other kind: a length or distance base in value, kind = its extra bits.

constexpr int kLitRootBits = 10;
constexpr int kDistRootBits = 8;
constexpr int kLenRootBits = 7;
constexpr int kMaxCodeBits = 15;

// Root table plus the largest set of subtables a code can need.
constexpr int kLitTableSize = (1 << kLitRootBits) + 288 * (1 << (kMaxCodeBits - kLitRootBits));
constexpr int kDistTableSize = (1 << kDistRootBits) + 32 * (1 << (kMaxCodeBits - kDistRootBits));
constexpr int kLenTableSize = 1 << kLenRootBits;

constexpr uint32_t Entry(uint32_t value, uint32_t kind, uint32_t bits) { return value << 16 | kind << 8 | bits; }
inline uint32_t EntryBits(uint32_t e) { return e & 0xFF; }
inline uint32_t EntryKind(uint32_t e) { return (e >> 8) & 0xFF; }
inline uint32_t EntryValue(uint32_t e) { return e >> 16; }

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

uint32_t ReverseBits(uint32_t code, int length) {
  uint32_t out = 0;
  for (int i = 0; i < length; ++i) {
    out = out << 1 | (code & 1);
    code >>= 1;
  }
  return out;
}

uint32_t LitLenSymbol(int symbol) {
  if (symbol < 256) return Entry(symbol, kLiteral, 0);
  if (symbol == 256) return Entry(0, kEndBlock, 0);
  if (symbol <= 285) return Entry(kLengthBase[symbol - 257], kLengthExtra[symbol - 257], 0);
  return Entry(0, kInvalid, 0);
}

uint32_t DistSymbol(int symbol) {
  if (symbol < 30) return Entry(kDistBase[symbol], kDistExtra[symbol], 0);
  return Entry(0, kInvalid, 0);
}

uint32_t PlainSymbol(int symbol) { return Entry(symbol, 0, 0); }

// Builds a canonical Huffman decoding table (the first code and symbol start
// of every length, expanded into a root table of `root_bits` index bits and
// subtables for longer codes). Over-subscribed length sets fail; incomplete
// ones leave their unused codes invalid.
bool BuildHuffman(const uint8_t* lengths, int count, int root_bits, uint32_t (*symbol_entry)(int),
                  uint32_t* table) {
  int length_count[kMaxCodeBits + 1] = {};
  for (int i = 0; i < count; ++i) ++length_count[lengths[i]];
  length_count[0] = 0;
  int left = 1;
  int max_length = 0;
  for (int len = 1; len <= kMaxCodeBits; ++len) {
    left = (left << 1) - length_count[len];
    if (left < 0) return false;
    if (length_count[len] != 0) max_length = len;
  }
  const int root_size = 1 << root_bits;
  const uint32_t invalid = Entry(0, kInvalid, 0);
  for (int i = 0; i < root_size; ++i) table[i] = invalid;
  if (max_length == 0) return true;

  int next_code[kMaxCodeBits + 2] = {};
  int code = 0;
  for (int len = 1; len <= kMaxCodeBits; ++len) {
    code = (code + length_count[len - 1]) << 1;
    next_code[len] = code;
  }
  const int sub_bits = max_length > root_bits ? max_length - root_bits : 0;
  const int sub_size = 1 << sub_bits;
  int next_free = root_size;
  // Canonical order: by length, then by symbol.
  for (int len = 1; len <= max_length; ++len) {
    if (length_count[len] == 0) continue;
    for (int symbol = 0; symbol < count; ++symbol) {
      if (lengths[symbol] != len) continue;
      const uint32_t c = static_cast<uint32_t>(next_code[len]++);
      // DEFLATE sends codes from their top bit; the reader takes bits from
      // the bottom, so the table is indexed by the reversed code.
      const uint32_t reversed = ReverseBits(c, len);
      const uint32_t entry = symbol_entry(symbol);
      if (len <= root_bits) {
        for (uint32_t i = reversed; i < static_cast<uint32_t>(root_size); i += 1u << len) {
          table[i] = entry | static_cast<uint32_t>(len);
        }
      } else {
        const uint32_t prefix = reversed & (root_size - 1);
        if (EntryKind(table[prefix]) != (kSubTable | sub_bits)) {
          for (int i = 0; i < sub_size; ++i) table[next_free + i] = invalid;
          table[prefix] = Entry(next_free, kSubTable | sub_bits, root_bits);
          next_free += sub_size;
        }
        uint32_t* sub = table + EntryValue(table[prefix]);
        const int sub_len = len - root_bits;
        for (uint32_t i = reversed >> root_bits; i < static_cast<uint32_t>(sub_size); i += 1u << sub_len) {
          sub[i] = entry | static_cast<uint32_t>(sub_len);
        }
      }
    }
  }
  return true;
}


struct FixedTables {
  uint32_t lit[kLitTableSize];
  uint32_t dist[kDistTableSize];
  FixedTables() {
    uint8_t lengths[288];
    for (int i = 0; i < 144; ++i) lengths[i] = 8;
    for (int i = 144; i < 256; ++i) lengths[i] = 9;
    for (int i = 256; i < 280; ++i) lengths[i] = 7;
    for (int i = 280; i < 288; ++i) lengths[i] = 8;
    BuildHuffman(lengths, 288, kLitRootBits, LitLenSymbol, lit);
    uint8_t dist_lengths[30];
    for (uint8_t& len : dist_lengths) len = 5;
    BuildHuffman(dist_lengths, 30, kDistRootBits, DistSymbol, dist);
  }
};

const FixedTables& Fixed() {
  static const FixedTables tables;
  return tables;
}

// Reads the stream's bits lowest first through a 64-bit buffer. After Refill
// at least 56 bits are buffered; past the end of the data zero bytes are fed
// and counted, and a stream that consumes them fails.
class BitReader {
 public:
  explicit BitReader(InflateSource* source) : source_(source) {}

  void Refill() {
    if (end_ - next_ >= 8) {
      uint64_t word;
      std::memcpy(&word, next_, 8);
      bits_ |= word << count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
    } else {
      RefillSlow();
    }
  }

  uint32_t Peek(int n) const { return static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1)); }
  uint64_t Bits() const { return bits_; }
  void Drop(uint32_t n) {
    bits_ >>= n;
    count_ -= n;
  }
  uint32_t Take(int n) {
    uint32_t value = Peek(n);
    Drop(n);
    return value;
  }
  void AlignToByte() { Drop(count_ & 7); }
  // Too many zero bytes fed: no valid stream gets here.
  bool Exhausted() const { return past_end_ > 8; }
  // True unless the bits consumed so far reach into the fed zero bytes.
  bool WithinData() const { return count_ >= past_end_ * 8; }

  // Copies n bytes from a byte boundary: first what is buffered, then
  // straight from the pieces. False when the data ends first.
  bool CopyBytes(uint8_t* out, size_t n) {
    while (n > 0 && count_ >= 8) {
      *out++ = static_cast<uint8_t>(bits_);
      Drop(8);
      --n;
    }
    if (!WithinData()) return false;
    if (n == 0) return true;
    // The buffer is empty now; bits held ahead of next_ are read again from
    // there.
    bits_ = 0;
    count_ = 0;
    while (n > 0) {
      if (next_ == end_ && !NextPiece()) return false;
      size_t chunk = static_cast<size_t>(end_ - next_);
      if (chunk > n) chunk = n;
      std::memcpy(out, next_, chunk);
      out += chunk;
      next_ += chunk;
      n -= chunk;
    }
    return true;
  }

 private:
  bool NextPiece() {
    while (!done_) {
      if (!source_->NextPiece(&next_, &end_)) {
        done_ = true;
        next_ = end_ = nullptr;
        return false;
      }
      if (next_ != end_) return true;
    }
    return false;
  }

  void RefillSlow() {
    while (count_ < 56) {
      if (next_ == end_ && !NextPiece()) {
        ++past_end_;
        count_ += 8;
        continue;
      }
      bits_ |= static_cast<uint64_t>(*next_++) << count_;
      count_ += 8;
    }
  }

  InflateSource* source_;
  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
  uint64_t bits_ = 0;
  uint32_t count_ = 0;
  uint32_t past_end_ = 0;
  bool done_ = false;
};

inline uint32_t Decode(const uint32_t* table, int root_bits, BitReader* in) {
  uint32_t e = table[in->Peek(root_bits)];
  if (EntryKind(e) & kSubTable) {
    in->Drop(root_bits);
    e = table[EntryValue(e) + in->Peek(EntryKind(e) & 0x0F)];
  }
  in->Drop(EntryBits(e));
  return e;
}

// Copies a match of `length` bytes from `distance` back. The caller made sure
// both lie inside the buffer; with `room` at least length + 8 it may write up
// to 8 bytes past the match.
inline uint8_t* CopyMatch(uint8_t* op, size_t distance, size_t length, size_t room) {
  const uint8_t* from = op - distance;
  uint8_t* end = op + length;
  if (room >= length + 8) {
    if (distance >= 8) {
      do {
        std::memcpy(op, from, 8);
        op += 8;
        from += 8;
      } while (op < end);
      return end;
    }
    if (distance == 1) {
      std::memset(op, *from, length);
      return end;
    }
    // Short repeats: the first 8 bytes one by one, then steps of a whole
    // number of periods, each 8-byte load taken before its store.
    for (int i = 0; i < 8; ++i) op[i] = from[i];
    const size_t step = (8 / distance) * distance;
    for (uint8_t* p = op + step; p < end; p += step) {
      uint64_t word;
      std::memcpy(&word, p - step, 8);
      std::memcpy(p, &word, 8);
    }
    return end;
  }
  while (op < end) *op++ = *from++;
  return end;
}

class MemorySource final : public InflateSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool NextPiece(const uint8_t** begin, const uint8_t** end) override {
    if (given_) return false;
    given_ = true;
    *begin = data_;
    *end = data_ + size_;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  bool given_ = false;
};

struct DynamicTables {
  uint32_t lit[kLitTableSize];
  uint32_t dist[kDistTableSize];
  uint32_t len[kLenTableSize];
};

constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

bool ReadDynamicTables(BitReader* in, DynamicTables* tables) {
  in->Refill();
  const int hlit = static_cast<int>(in->Take(5)) + 257;
  const int hdist = static_cast<int>(in->Take(5)) + 1;
  const int hclen = static_cast<int>(in->Take(4)) + 4;
  uint8_t code_lengths[19] = {};
  for (int i = 0; i < hclen; ++i) {
    if (i == 14) in->Refill();  // 14 + 19 x 3 bits > 56 - 14 after the first refill
    code_lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(in->Take(3));
  }
  if (!BuildHuffman(code_lengths, 19, kLenRootBits, PlainSymbol, tables->len)) return false;
  uint8_t lengths[288 + 32];
  const int total = hlit + hdist;
  int n = 0;
  while (n < total) {
    in->Refill();
    if (in->Exhausted()) return false;
    const uint32_t e = Decode(tables->len, kLenRootBits, in);
    if (EntryKind(e) & kInvalid) return false;
    const uint32_t symbol = EntryValue(e);
    if (symbol < 16) {
      lengths[n++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    int repeat;
    if (symbol == 16) {
      if (n == 0) return false;
      value = lengths[n - 1];
      repeat = 3 + static_cast<int>(in->Take(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(in->Take(3));
    } else {
      repeat = 11 + static_cast<int>(in->Take(7));
    }
    if (n + repeat > total) return false;
    std::memset(lengths + n, value, static_cast<size_t>(repeat));
    n += repeat;
  }
  if (lengths[256] == 0) return false;  // a block must be able to end
  return BuildHuffman(lengths, hlit, kLitRootBits, LitLenSymbol, tables->lit) &&
         BuildHuffman(lengths + hlit, hdist, kDistRootBits, DistSymbol, tables->dist);
}

// Decodes the symbols of one Huffman block, advancing `*position`.
bool InflateBlock(BitReader* in, const uint32_t* lit, const uint32_t* dist, uint8_t* const out,
                  uint8_t** position, uint8_t* const out_end) {
  uint8_t* op = *position;
  bool ok = false;
  for (;;) {
    in->Refill();
    if (in->Exhausted()) break;
    uint32_t e = Decode(lit, kLitRootBits, in);
    uint32_t kind = EntryKind(e);
    if (kind & kLiteral) {
      if (op == out_end) break;
      *op++ = static_cast<uint8_t>(EntryValue(e));
      // At most 15 bits were used: a second literal fits without a refill.
      e = Decode(lit, kLitRootBits, in);
      kind = EntryKind(e);
      if (kind & kLiteral) {
        if (op == out_end) break;
        *op++ = static_cast<uint8_t>(EntryValue(e));
        continue;
      }
      in->Refill();
    }
    if (kind & kEndBlock) {
      ok = true;
      break;
    }
    if (kind & (kInvalid | kSubTable)) break;
    const size_t length = EntryValue(e) + in->Take(static_cast<int>(kind));
    e = Decode(dist, kDistRootBits, in);
    kind = EntryKind(e);
    if (kind & (kInvalid | kSubTable | kLiteral | kEndBlock)) break;
    const size_t distance = EntryValue(e) + in->Take(static_cast<int>(kind));
    const size_t room = static_cast<size_t>(out_end - op);
    if (distance > static_cast<size_t>(op - out) || length > room) break;
    op = CopyMatch(op, distance, length, room);
  }
  *position = op;
  return ok;
}

}  // namespace

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  uint32_t a = adler & 0xFFFF;
  uint32_t b = adler >> 16;
  while (size > 0) {
    // 5552 bytes is the most that cannot overflow b before the modulo.
    size_t block = size < 5552 ? size : 5552;
    size -= block;
    while (block >= 16) {
      for (int i = 0; i < 16; ++i) {
        a += data[i];
        b += a;
      }
      data += 16;
      block -= 16;
    }
    while (block-- > 0) {
      a += *data++;
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

bool InflateZlib(InflateSource* source, uint8_t* out, size_t out_size, size_t* written) {
  *written = 0;
  BitReader in(source);
  in.Refill();
  const uint32_t cmf = in.Take(8);
  const uint32_t flg = in.Take(8);
  if ((cmf & 0x0F) != 8 || (cmf >> 4) >= 8 || (flg & 0x20) != 0) return false;
  uint8_t* op = out;
  uint8_t* const out_end = out + out_size;
  DynamicTables* dynamic = nullptr;
  bool ok = false;
  for (;;) {
    in.Refill();
    if (in.Exhausted()) break;
    const bool final_block = in.Take(1) != 0;
    const uint32_t type = in.Take(2);
    if (type == 0) {
      in.AlignToByte();
      in.Refill();
      const uint32_t len = in.Take(16);
      const uint32_t nlen = in.Take(16);
      if ((len ^ 0xFFFF) != nlen || len > static_cast<size_t>(out_end - op)) break;
      if (!in.CopyBytes(op, len)) break;
      op += len;
    } else if (type == 1) {
      const bool block_ok = InflateBlock(&in, Fixed().lit, Fixed().dist, out, &op, out_end);
      *written = static_cast<size_t>(op - out);
      if (!block_ok) break;
    } else if (type == 2) {
      if (dynamic == nullptr) dynamic = new DynamicTables;
      if (!ReadDynamicTables(&in, dynamic)) break;
      const bool block_ok = InflateBlock(&in, dynamic->lit, dynamic->dist, out, &op, out_end);
      *written = static_cast<size_t>(op - out);
      if (!block_ok) break;
    } else {
      break;
    }
    *written = static_cast<size_t>(op - out);
    if (!in.WithinData()) break;
    if (final_block) {
      in.AlignToByte();
      in.Refill();
      uint32_t stored = 0;
      for (int i = 0; i < 4; ++i) stored = stored << 8 | in.Take(8);
      ok = in.WithinData() && stored == Adler32(1, out, *written);
      break;
    }
  }
  delete dynamic;
  return ok;
}

bool InflateZlib(const uint8_t* data, size_t size, uint8_t* out, size_t out_size, size_t* written) {
  MemorySource source(data, size);
  return InflateZlib(&source, out, out_size, written);
}
