#include "runtime/codec/inflate.h"

#include <array>
#include <bit>
#include <cstring>

#include "runtime/codec/codec_vector.h"

static_assert(std::endian::native == std::endian::little, "the bit reader loads little-endian words");

namespace {

// Decoding tables. An entry is (value << 16) | flags | (code length << 8) |
// bits: `bits` is how many input bits the entry consumes, the code plus the
// extra bits of a length or distance, which start at the code length.
// Without flags the value is a length or distance base.
constexpr uint32_t kLiteral = 0x8000;   // value: the byte
constexpr uint32_t kEndBlock = 0x4000;  // symbol 256
constexpr uint32_t kInvalid = 0x2000;   // a symbol DEFLATE does not define, or no code at all
constexpr uint32_t kSubTable = 0x1000;  // value: offset of the subtable; code length field: its index bits

constexpr int kLitRootBits = 10;
constexpr int kDistRootBits = 8;
constexpr int kLenRootBits = 7;
constexpr int kMaxCodeBits = 15;

// Root table plus room for a subtable of the largest size for every symbol.
constexpr int kLitTableSize = (1 << kLitRootBits) + 288 * (1 << (kMaxCodeBits - kLitRootBits));
constexpr int kDistTableSize = (1 << kDistRootBits) + 32 * (1 << (kMaxCodeBits - kDistRootBits));
constexpr int kLenTableSize = 1 << kLenRootBits;

constexpr uint32_t Entry(uint32_t value, uint32_t flags, uint32_t code_bits, uint32_t extra_bits) {
  return value << 16 | flags | code_bits << 8 | (code_bits + extra_bits);
}
inline uint32_t EntryBits(uint32_t e) { return e & 0xFF; }
inline uint32_t EntryValue(uint32_t e) { return e >> 16; }
// The extra bits of a length or distance entry, from the bits before it.
inline uint32_t ExtraBits(uint32_t e, uint64_t bits) {
  // Bits 8 to 13 are the code length here (no subtable or invalid flag), and
  // a shift takes the low 6 bits of its count anyway: no mask needed.
  return static_cast<uint32_t>((bits & ((uint64_t{1} << EntryBits(e)) - 1)) >> ((e >> 8) & 63));
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The entries of every symbol without their code length, which the table
// builder adds (EntryOf).
constexpr uint32_t LitLenSymbol(int symbol) {
  if (symbol < 256) return Entry(symbol, kLiteral, 0, 0);
  if (symbol == 256) return Entry(0, kEndBlock, 0, 0);
  if (symbol <= 285) return Entry(kLengthBase[symbol - 257], 0, 0, kLengthExtra[symbol - 257]);
  return Entry(0, kInvalid, 0, 0);
}

constexpr uint32_t DistSymbol(int symbol) {
  if (symbol < 30) return Entry(kDistBase[symbol], 0, 0, kDistExtra[symbol]);
  return Entry(0, kInvalid, 0, 0);
}

constexpr uint32_t PlainSymbol(int symbol) { return Entry(symbol, 0, 0, 0); }

template <int N>
constexpr std::array<uint32_t, N> SymbolEntries(uint32_t (*entry)(int)) {
  std::array<uint32_t, N> entries{};
  for (int symbol = 0; symbol < N; ++symbol) entries[symbol] = entry(symbol);
  return entries;
}
constexpr auto kLitLenEntries = SymbolEntries<288>(LitLenSymbol);
constexpr auto kDistEntries = SymbolEntries<32>(DistSymbol);
constexpr auto kPlainEntries = SymbolEntries<19>(PlainSymbol);

inline uint32_t EntryOf(uint32_t symbol_entry, uint32_t len) { return symbol_entry + len * 0x101; }

constexpr uint32_t kNoCode = Entry(0, kInvalid, 0, 0);

// The table index of a code: DEFLATE sends codes from their top bit and the
// reader takes bits from the bottom, so the index is the code bit-reversed.
constexpr std::array<uint8_t, 256> kReversedBytes = [] {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    for (int bit = 0; bit < 8; ++bit) t[i] |= static_cast<uint8_t>((i >> bit & 1) << (7 - bit));
  }
  return t;
}();

inline uint32_t Reversed(uint32_t code, int len) {
  const uint32_t reversed16 = static_cast<uint32_t>(kReversedBytes[code & 0xFF]) << 8 | kReversedBytes[code >> 8];
  return reversed16 >> (16 - len);
}

// Repeats the first `size` entries (a power of two) once after them.
inline void DoubleTable(uint32_t* table, int size) {
  if (size < 4) {
    std::memcpy(table + size, table, static_cast<size_t>(size) * sizeof(uint32_t));
    return;
  }
  for (int i = 0; i < size; i += 4) std::memcpy(table + size + i, table + i, 4 * sizeof(uint32_t));
}

// Builds a canonical Huffman decoding table: a root table of `root_bits`
// index bits and, for codes longer than that, subtables that the root entry
// of their first bits points to. Every entry gives the whole code's length,
// so a lookup in a subtable needs no step between. Over-subscribed length
// sets fail; incomplete ones leave their unused codes invalid.
bool BuildHuffman(const uint8_t* lengths, int count, int root_bits, const uint32_t* symbol_entries,
                  uint32_t* table) {
  // Counting and sorting by length go over four ranges of the symbols side
  // by side, each with counters of its own, so that no increment waits for
  // the one before it.
  constexpr int kWays = 4;
  const int quarter = count / kWays;  // the last range also takes the rest
  int way_count[kWays][kMaxCodeBits + 1] = {};
  for (int i = 0; i < quarter; ++i) {
    for (int w = 0; w < kWays; ++w) ++way_count[w][lengths[w * quarter + i]];
  }
  for (int symbol = kWays * quarter; symbol < count; ++symbol) ++way_count[kWays - 1][lengths[symbol]];
  int length_count[kMaxCodeBits + 1];
  for (int len = 0; len <= kMaxCodeBits; ++len) {
    length_count[len] = way_count[0][len] + way_count[1][len] + way_count[2][len] + way_count[3][len];
  }
  int left = 1;
  int max_length = 0;
  for (int len = 1; len <= kMaxCodeBits; ++len) {
    left = (left << 1) - length_count[len];
    if (left < 0) return false;
    if (length_count[len] != 0) max_length = len;
  }
  // The symbols in canonical order, by length, then by symbol (those without
  // a code first).
  int way_offset[kWays][kMaxCodeBits + 1];
  for (int len = 0, at = 0; len <= kMaxCodeBits; ++len) {
    for (int w = 0; w < kWays; ++w) {
      way_offset[w][len] = at;
      at += way_count[w][len];
    }
  }
  uint16_t sorted[288];
  for (int i = 0; i < quarter; ++i) {
    for (int w = 0; w < kWays; ++w) {
      const int symbol = w * quarter + i;
      sorted[way_offset[w][lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    }
  }
  for (int symbol = kWays * quarter; symbol < count; ++symbol) {
    sorted[way_offset[kWays - 1][lengths[symbol]]++] = static_cast<uint16_t>(symbol);
  }
  int next = length_count[0];  // the first symbol with a code
  length_count[0] = 0;
  const int root_size = 1 << root_bits;
  if (max_length == 0) {
    for (int i = 0; i < root_size; ++i) table[i] = kNoCode;
    return true;
  }

  // Root codes: the table is built up one length at a time; before the codes
  // of a length are written, the table so far is doubled, which repeats every
  // shorter code into the entries whose low bits are that code.
  uint32_t code = 0;  // the next canonical code
  int size = 2;
  table[0] = table[1] = kNoCode;
  const int root_top = max_length < root_bits ? max_length : root_bits;
  for (int len = 1;; ++len) {
    for (int n = length_count[len]; n > 0; --n) {
      table[Reversed(code++, len)] = EntryOf(symbol_entries[sorted[next++]], static_cast<uint32_t>(len));
    }
    if (len == root_top) break;
    DoubleTable(table, size);
    size *= 2;
    code <<= 1;
  }
  while (size < root_size) {
    DoubleTable(table, size);
    size *= 2;
  }
  if (max_length <= root_bits) return true;

  // Longer codes: the codes that share their first root_bits bits follow one
  // another in canonical order; each run gets a subtable just large enough
  // for the codes still to come to fill it.
  int remaining[kMaxCodeBits + 1];
  std::memcpy(remaining, length_count, sizeof(remaining));
  int next_free = root_size;
  uint32_t prefix = root_size;  // none yet
  uint32_t* sub = nullptr;
  int sub_bits = 0;
  for (int len = root_bits + 1; len <= max_length; ++len) {
    code <<= 1;
    for (; remaining[len] > 0; --remaining[len]) {
      const uint32_t reversed = Reversed(code++, len);
      const uint32_t low = reversed & (root_size - 1);
      if (low != prefix) {
        prefix = low;
        sub_bits = len - root_bits;
        int room = 1 << sub_bits;
        while (sub_bits + root_bits < max_length) {
          room -= remaining[sub_bits + root_bits];
          if (room <= 0) break;
          ++sub_bits;
          room <<= 1;
        }
        sub = table + next_free;
        for (int i = 0; i < (1 << sub_bits); ++i) sub[i] = kNoCode;
        table[prefix] = Entry(static_cast<uint32_t>(next_free), kSubTable, static_cast<uint32_t>(sub_bits), 0);
        next_free += 1 << sub_bits;
      }
      const uint32_t entry = EntryOf(symbol_entries[sorted[next++]], static_cast<uint32_t>(len));
      for (uint32_t i = reversed >> root_bits; i < (1u << sub_bits); i += 1u << (len - root_bits)) sub[i] = entry;
    }
  }
  return true;
}

// The entry for the next code in `bits`.
[[gnu::always_inline]] inline uint32_t Lookup(const uint32_t* table, int root_bits, uint64_t bits) {
  uint32_t e = table[bits & ((1u << root_bits) - 1)];
  if (__builtin_expect((e & kSubTable) != 0, 0)) {
    e = table[EntryValue(e) + ((bits >> root_bits) & ((1u << ((e >> 8) & 0xF)) - 1))];
  }
  return e;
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
    BuildHuffman(lengths, 288, kLitRootBits, kLitLenEntries.data(), lit);
    uint8_t dist_lengths[30];
    for (uint8_t& len : dist_lengths) len = 5;
    BuildHuffman(dist_lengths, 30, kDistRootBits, kDistEntries.data(), dist);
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

  // The state, for the block decoder's fast loop, which keeps it in
  // registers while it runs on the current piece.
  struct State {
    uint64_t bits;
    uint32_t count;
    const uint8_t* next;
  };
  State Save() const { return {bits_, count_, next_}; }
  void Restore(const State& state) {
    bits_ = state.bits;
    count_ = state.count;
    next_ = state.next;
  }
  // Bytes left in the current piece.
  size_t PieceLeft() const { return static_cast<size_t>(end_ - next_); }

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

// Copies a match of `length` bytes from `distance` back, byte by byte where
// the output ends; the caller made sure both lie inside the buffer.
inline uint8_t* CopyMatch(uint8_t* op, size_t distance, size_t length) {
  const uint8_t* from = op - distance;
  uint8_t* end = op + length;
  while (op < end) *op++ = *from++;
  return end;
}

// The same with room for 32 bytes past the match, which it may overwrite:
// whole 16-byte and 8-byte words, each load after the stores it may overlap.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
constexpr size_t kCopyOverrun = 32;

inline void Copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

[[gnu::always_inline]] inline uint8_t* FastCopyMatch(uint8_t* op, size_t distance, size_t length) {
  const uint8_t* from = op - distance;
  uint8_t* end = op + length;
  if (distance >= 16) {
    do {
      Copy16(op, from);
      Copy16(op + 16, from + 16);
      op += 32;
      from += 32;
    } while (op < end);
  } else if (distance >= 8) {
    do {
      std::memcpy(op, from, 8);
      std::memcpy(op + 8, from + 8, 8);
      op += 16;
      from += 16;
    } while (op < end);
  } else if (distance == 1) {
    const Bytes16 run = Bytes16{} + *from;
    do {
      std::memcpy(op, &run, 16);
      std::memcpy(op + 16, &run, 16);
      op += 32;
    } while (op < end);
  } else {
    // Short repeats: the first 8 bytes one by one, then steps of a whole
    // number of periods.
    for (int i = 0; i < 8; ++i) op[i] = from[i];
    const size_t step = (8 / distance) * distance;
    for (uint8_t* p = op + step; p < end; p += step) {
      uint64_t word;
      std::memcpy(&word, p - step, 8);
      std::memcpy(p, &word, 8);
    }
  }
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

bool ReadDynamicTables(BitReader* reader, DynamicTables* tables) {
  // A copy of the reader that the stores of lengths cannot alias.
  BitReader local = *reader;
  BitReader* const in = &local;
  in->Refill();
  const int hlit = static_cast<int>(in->Take(5)) + 257;
  const int hdist = static_cast<int>(in->Take(5)) + 1;
  const int hclen = static_cast<int>(in->Take(4)) + 4;
  uint8_t code_lengths[19] = {};
  for (int i = 0; i < hclen; ++i) {
    if (i == 14) in->Refill();  // 14 + 19 x 3 bits > 56 - 14 after the first refill
    code_lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(in->Take(3));
  }
  if (!BuildHuffman(code_lengths, 19, kLenRootBits, kPlainEntries.data(), tables->len)) return false;
  uint8_t lengths[288 + 32];
  const int total = hlit + hdist;
  int n = 0;
  while (n < total) {
    in->Refill();
    if (in->Exhausted()) return false;
    // A code of at most 7 bits with at most 7 extra bits: four fit in the
    // 56 bits.
    for (int k = 0; k < 4 && n < total; ++k) {
      const uint32_t e = tables->len[in->Peek(kLenRootBits)];
      if (e & kInvalid) return false;
      in->Drop(EntryBits(e));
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
  }
  *reader = local;
  if (lengths[256] == 0) return false;  // a block must be able to end
  return BuildHuffman(lengths, hlit, kLitRootBits, kLitLenEntries.data(), tables->lit) &&
         BuildHuffman(lengths + hlit, hdist, kDistRootBits, kDistEntries.data(), tables->dist);
}

// The fast loop needs this much of the current piece (two refills of at most
// 7 bytes each per step, and 8 bytes for a refill's load) ...
constexpr size_t kFastInput = 32;
// ... and room for the longest match with the copy's overrun, so that it
// checks neither the input nor the output per symbol.
constexpr size_t kFastOutput = 258 + kCopyOverrun + 2;

enum class Step { kGoOn, kEnd, kFail };

// Decodes symbols while the fast loop's margins hold. Stops before an end of
// block or an invalid code, which the careful path then reads again.
[[gnu::always_inline]] inline Step FastSymbols(BitReader* in, const uint32_t* lit, const uint32_t* dist, uint8_t* const out, uint8_t** position,
                 uint8_t* const out_end) {
  BitReader::State s = in->Save();
  // The caller checked that both margins hold at the start.
  const uint8_t* const in_limit = s.next + (in->PieceLeft() - kFastInput);
  uint8_t* const out_limit = out_end - kFastOutput;
  uint8_t* op = *position;
  Step step = Step::kGoOn;
  auto refill = [&s] {
    uint64_t word;
    std::memcpy(&word, s.next, 8);
    s.bits |= word << s.count;
    s.next += (s.count ^ 63) >> 3;  // 63 - count: the whole bytes that fit
    s.count |= 56;
  };
  auto drop = [&s](uint32_t e) {
    s.bits >>= EntryBits(e);
    s.count -= EntryBits(e);
  };
  // The entry of the next code is looked up ahead of its turn, while the
  // step before it still copies; at least 15 buffered bits make it valid.
  refill();
  uint32_t e = Lookup(lit, kLitRootBits, s.bits);
  while (s.next <= in_limit && op <= out_limit) {
    refill();
    // Two literals of at most 15 bits leave 26 of the 56 bits for the next
    // lookup.
    if (e & kLiteral) {
      drop(e);
      *op++ = static_cast<uint8_t>(EntryValue(e));
      e = Lookup(lit, kLitRootBits, s.bits);
      if (e & kLiteral) {
        drop(e);
        *op++ = static_cast<uint8_t>(EntryValue(e));
        e = Lookup(lit, kLitRootBits, s.bits);
        continue;
      }
    }
    // At least 41 bits left: a length code with its extra bits fits.
    if (e & (kEndBlock | kInvalid)) break;
    const size_t length = EntryValue(e) + ExtraBits(e, s.bits);
    drop(e);
    refill();
    const uint32_t d = Lookup(dist, kDistRootBits, s.bits);
    if (d & kInvalid) {
      step = Step::kFail;
      break;
    }
    const size_t distance = EntryValue(d) + ExtraBits(d, s.bits);
    drop(d);
    e = Lookup(lit, kLitRootBits, s.bits);
    if (distance > static_cast<size_t>(op - out)) {
      step = Step::kFail;
      break;
    }
    op = FastCopyMatch(op, distance, length);
  }
  in->Restore(s);
  *position = op;
  return step;
}

// One symbol, every bound checked: near the end of a piece or of the output.
[[gnu::always_inline]] inline Step CarefulSymbol(BitReader* in, const uint32_t* lit, const uint32_t* dist, uint8_t* const out, uint8_t** position,
                   uint8_t* const out_end) {
  in->Refill();
  if (in->Exhausted()) return Step::kFail;
  uint8_t* op = *position;
  const uint32_t e = Lookup(lit, kLitRootBits, in->Bits());
  if (e & kLiteral) {
    if (op == out_end) return Step::kFail;
    *op = static_cast<uint8_t>(EntryValue(e));
    *position = op + 1;
    in->Drop(EntryBits(e));
    return Step::kGoOn;
  }
  if (e & kInvalid) return Step::kFail;
  if (e & kEndBlock) {
    in->Drop(EntryBits(e));
    return Step::kEnd;
  }
  // At most 20 bits used: the distance code and its extra bits fit.
  const size_t length = EntryValue(e) + ExtraBits(e, in->Bits());
  in->Drop(EntryBits(e));
  const uint32_t d = Lookup(dist, kDistRootBits, in->Bits());
  if (d & kInvalid) return Step::kFail;
  const size_t distance = EntryValue(d) + ExtraBits(d, in->Bits());
  in->Drop(EntryBits(d));
  const size_t room = static_cast<size_t>(out_end - op);
  if (distance > static_cast<size_t>(op - out) || length > room) return Step::kFail;
  *position = room >= length + kCopyOverrun ? FastCopyMatch(op, distance, length) : CopyMatch(op, distance, length);
  return Step::kGoOn;
}

// Decodes the symbols of one Huffman block, advancing `*position`.
[[gnu::always_inline]] inline bool InflateBlockBody(BitReader* in, const uint32_t* lit, const uint32_t* dist,
                                                   uint8_t* const out, uint8_t** position, uint8_t* const out_end) {
  for (;;) {
    Step step = Step::kGoOn;
    if (in->PieceLeft() >= kFastInput && static_cast<size_t>(out_end - *position) >= kFastOutput) {
      step = FastSymbols(in, lit, dist, out, position, out_end);
    }
    if (step == Step::kGoOn) step = CarefulSymbol(in, lit, dist, out, position, out_end);
    if (step != Step::kGoOn) return step == Step::kEnd;
  }
}

using BlockDecoder = bool (*)(BitReader*, const uint32_t*, const uint32_t*, uint8_t*, uint8_t**, uint8_t*);

bool InflateBlockPlain(BitReader* in, const uint32_t* lit, const uint32_t* dist, uint8_t* const out,
                       uint8_t** position, uint8_t* const out_end) {
  return InflateBlockBody(in, lit, dist, out, position, out_end);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same code built for processors with BMI2 (shifts by a register without
// the count register, a masked low-bits extract) and AVX2 (32-byte copies):
// the same bytes, in fewer instructions.
__attribute__((target("avx2,bmi,bmi2"))) bool InflateBlockWide(BitReader* in, const uint32_t* lit,
                                                              const uint32_t* dist, uint8_t* const out,
                                                              uint8_t** position, uint8_t* const out_end) {
  return InflateBlockBody(in, lit, dist, out, position, out_end);
}

BlockDecoder ChooseBlockDecoder() {
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
  return wide && VectorCodecLoops() ? InflateBlockWide : InflateBlockPlain;
}
#else
BlockDecoder ChooseBlockDecoder() { return InflateBlockPlain; }
#endif

}  // namespace

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  if (VectorCodecLoops()) return codec_vector::Adler32(adler, data, size);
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
  const BlockDecoder inflate_block = ChooseBlockDecoder();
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
      const bool block_ok = inflate_block(&in, Fixed().lit, Fixed().dist, out, &op, out_end);
      *written = static_cast<size_t>(op - out);
      if (!block_ok) break;
    } else if (type == 2) {
      if (dynamic == nullptr) dynamic = new DynamicTables;
      if (!ReadDynamicTables(&in, dynamic)) break;
      const bool block_ok = inflate_block(&in, dynamic->lit, dynamic->dist, out, &op, out_end);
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
