#include "runtime/codec/inflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "runtime/codec/codec_vector.h"

#ifdef HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

// Data with long and short repeats, runs and noise, like image rows.
std::vector<uint8_t> SampleData(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data;
  while (data.size() < size) {
    switch (random() % 4) {
      case 0:
        for (int i = 0, n = 1 + random() % 300; i < n; ++i) data.push_back(static_cast<uint8_t>(random()));
        break;
      case 1:
        data.insert(data.end(), 1 + random() % 400, static_cast<uint8_t>(random()));
        break;
      case 2:
        if (!data.empty()) {
          size_t distance = 1 + random() % std::min<size_t>(data.size(), random() % 2 ? 8 : 32768);
          for (int i = 0, n = 3 + random() % 300; i < n; ++i) data.push_back(data[data.size() - distance]);
        }
        break;
      default:
        for (int i = 0, n = random() % 200; i < n; ++i) data.push_back(static_cast<uint8_t>(i * 3));
    }
  }
  data.resize(size);
  return data;
}

// Hands the data out in pieces of random size, empty ones included.
class PiecesSource final : public InflateSource {
 public:
  PiecesSource(const std::vector<uint8_t>& data, uint32_t seed) : data_(data), random_(seed) {}
  bool NextPiece(const uint8_t** begin, const uint8_t** end) override {
    if (offset_ >= data_.size()) return false;
    size_t n = std::min<size_t>(data_.size() - offset_, random_() % 3 == 0 ? 0 : random_() % 40);
    *begin = data_.data() + offset_;
    *end = *begin + n;
    offset_ += n;
    return true;
  }

 private:
  const std::vector<uint8_t>& data_;
  std::mt19937 random_;
  size_t offset_ = 0;
};

// Writes DEFLATE bits lowest first, for hand-made streams.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) PutBit(value >> i & 1);
  }
  // Huffman codes go out from their top bit.
  void PutCode(uint32_t code, int bits) {
    for (int i = bits - 1; i >= 0; --i) PutBit(code >> i & 1);
  }
  void Align() {
    while (count_ % 8) PutBit(0);
  }
  std::vector<uint8_t> Zlib(const std::vector<uint8_t>& decoded) {
    Align();
    std::vector<uint8_t> out;
    out.push_back(0x78);
    out.push_back(0x01);
    for (uint8_t byte : bytes_) out.push_back(byte);
    uint32_t adler = Adler32(1, decoded.data(), decoded.size());
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(adler >> (8 * i)));
    return out;
  }

 private:
  void PutBit(uint32_t bit) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() |= static_cast<uint8_t>(bit << (count_ % 8));
    ++count_;
  }
  std::vector<uint8_t> bytes_;
  size_t count_ = 0;
};

bool Inflate(const std::vector<uint8_t>& stream, size_t out_size, std::vector<uint8_t>* out) {
  out->assign(out_size, 0);
  size_t written = 0;
  bool ok = InflateZlib(stream.data(), stream.size(), out->data(), out->size(), &written);
  out->resize(written);
  return ok;
}

// Runs `body` with the vector loops, then with the plain ones.
template <typename Body>
void BothWays(Body body) {
  const bool before = UseVectorCodecLoops(true);
  for (bool vector : {true, false}) {
    UseVectorCodecLoops(vector);
    SCOPED_TRACE(vector ? "vector loops" : "plain loops");
    body();
  }
  UseVectorCodecLoops(before);
}

TEST(Inflate, Adler32KnownValues) {
  BothWays([] {
    const uint8_t text[] = "Wikipedia";
    EXPECT_EQ(Adler32(1, text, 9), 0x11E60398u);
    EXPECT_EQ(Adler32(1, nullptr, 0), 1u);
    // All ones is the worst case for the sums before each modulo; the
    // lengths cross the 64-byte steps and the blocks between two modulos.
    std::vector<uint8_t> ones(100000, 0xFF);
    std::vector<uint8_t> mixed = SampleData(20000, 3);
    for (size_t size : {size_t{63}, size_t{64}, size_t{65}, size_t{5503}, size_t{5504}, size_t{5553}, size_t{100000}}) {
      const uint32_t start = static_cast<uint32_t>(size) * 7919 % 65521 << 16 | 65520;  // large sums carried in
#ifdef HAVE_ZLIB
      EXPECT_EQ(Adler32(start, ones.data(), size), adler32(start, ones.data(), static_cast<uInt>(size))) << size;
      const size_t n = std::min(size, mixed.size() - 5);
      EXPECT_EQ(Adler32(1, mixed.data() + 5, n), adler32(1, mixed.data() + 5, static_cast<uInt>(n))) << size;
#endif
    }
  });
}

TEST(Inflate, HandMadeBlocks) {
  // A stored block, then a fixed block with a literal and an overlapping copy.
  BitWriter w;
  w.Put(0, 1);
  w.Put(0, 2);
  w.Align();
  w.Put(3, 16);
  w.Put(0xFFFC, 16);
  w.Put('a', 8);
  w.Put('b', 8);
  w.Put('c', 8);
  w.Put(1, 1);
  w.Put(1, 2);
  w.PutCode(0x30 + 'x', 8);  // literal 'x'
  w.PutCode(0x02, 7);        // length symbol 258: length 4
  w.PutCode(1, 5);           // distance 2
  w.PutCode(0, 7);           // end of block
  std::vector<uint8_t> expected = {'a', 'b', 'c', 'x', 'c', 'x', 'c', 'x'};
  std::vector<uint8_t> out;
  EXPECT_TRUE(Inflate(w.Zlib(expected), 8, &out));
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(Inflate(w.Zlib(expected), 7, &out));  // does not fit
}

TEST(Inflate, RefusesMalformedStreams) {
  std::vector<uint8_t> out;
  auto stored = [](uint32_t len, uint32_t nlen) {
    BitWriter w;
    w.Put(1, 1);
    w.Put(0, 2);
    w.Align();
    w.Put(len, 16);
    w.Put(nlen, 16);
    for (uint32_t i = 0; i < len; ++i) w.Put(i, 8);
    return w;
  };
  std::vector<uint8_t> two = {0, 1};
  EXPECT_TRUE(Inflate(stored(2, 0xFFFD).Zlib(two), 2, &out));
  EXPECT_FALSE(Inflate(stored(2, 0xFFFC).Zlib(two), 2, &out));  // NLEN not the complement

  std::vector<uint8_t> good = stored(2, 0xFFFD).Zlib(two);
  std::vector<uint8_t> bad = good;
  bad[0] = 0x77;  // compression method 7
  EXPECT_FALSE(Inflate(bad, 2, &out));
  bad = good;
  bad[0] = 0x88;  // window of 2^16
  EXPECT_FALSE(Inflate(bad, 2, &out));
  bad = good;
  bad[1] |= 0x20;  // preset dictionary
  EXPECT_FALSE(Inflate(bad, 2, &out));
  bad = good;
  bad.back() ^= 1;  // Adler-32
  EXPECT_FALSE(Inflate(bad, 2, &out));
  bad = good;
  bad[1] = 0x00;  // the header's check bits are not verified
  EXPECT_TRUE(Inflate(bad, 2, &out));

  // A back-reference before the start of the output.
  BitWriter w;
  w.Put(1, 1);
  w.Put(1, 2);
  w.PutCode(0x30 + 'x', 8);
  w.PutCode(0x01, 7);  // length 3
  w.PutCode(1, 5);     // distance 2: one byte too far
  w.PutCode(0, 7);
  EXPECT_FALSE(Inflate(w.Zlib({'x', 'x', 'x', 'x'}), 16, &out));

  // Block type 3.
  BitWriter reserved;
  reserved.Put(1, 1);
  reserved.Put(3, 2);
  EXPECT_FALSE(Inflate(reserved.Zlib({}), 16, &out));

  // An over-subscribed code-length code: nineteen codes of one bit.
  BitWriter over;
  over.Put(1, 1);
  over.Put(2, 2);
  over.Put(0, 5);
  over.Put(0, 5);
  over.Put(15, 4);
  for (int i = 0; i < 19; ++i) over.Put(1, 3);
  EXPECT_FALSE(Inflate(over.Zlib({}), 16, &out));

  // A complete code-length code, then 257 literal/length codes of one bit.
  BitWriter over_lit;
  over_lit.Put(1, 1);
  over_lit.Put(2, 2);
  over_lit.Put(0, 5);   // HLIT 257
  over_lit.Put(0, 5);   // HDIST 1
  over_lit.Put(14, 4);  // 18 code-length lengths: up to symbol 1
  for (int i = 0; i < 18; ++i) over_lit.Put(i == 3 || i == 17 ? 1 : 0, 3);  // symbols 0 and 1
  for (int i = 0; i < 258; ++i) over_lit.PutCode(1, 1);                     // every length 1
  EXPECT_FALSE(Inflate(over_lit.Zlib({}), 16, &out));
}

#ifdef HAVE_ZLIB
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data, int level, int strategy) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy), Z_OK);
  std::vector<uint8_t> out(deflateBound(&z, data.size()) + 16);
  z.next_in = const_cast<uint8_t*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(Inflate, MatchesZlibAtEveryLevelAndStrategy) {
  BothWays([] {
    struct Case {
      int level, strategy;
    } cases[] = {{0, Z_DEFAULT_STRATEGY},
                 {1, Z_DEFAULT_STRATEGY},
                 {6, Z_DEFAULT_STRATEGY},
                 {9, Z_DEFAULT_STRATEGY},
                 {9, Z_FIXED},
                 {6, Z_RLE},
                 {6, Z_HUFFMAN_ONLY},
                 {9, Z_FILTERED}};
    for (size_t size : {size_t{0}, size_t{1}, size_t{300}, size_t{70000}, size_t{400000}}) {
      std::vector<uint8_t> data = SampleData(size, static_cast<uint32_t>(size));
      for (const Case& c : cases) {
        std::vector<uint8_t> stream = ZlibCompress(data, c.level, c.strategy);
        std::vector<uint8_t> out;
        ASSERT_TRUE(Inflate(stream, size, &out))
            << size << " level " << c.level << " strategy " << c.strategy;
        ASSERT_EQ(out, data);
        // The same stream handed out in small pieces.
        PiecesSource pieces(stream, c.level * 7 + c.strategy);
        out.assign(size + 1, 0);
        size_t written = 0;
        ASSERT_TRUE(InflateZlib(&pieces, out.data(), out.size(), &written));
        out.resize(written);
        ASSERT_EQ(out, data);
      }
    }
  });
}

TEST(Inflate, TruncatedStreamsFail) {
  std::vector<uint8_t> data = SampleData(5000, 9);
  for (int level : {0, 1, 9}) {
    std::vector<uint8_t> stream = ZlibCompress(data, level, Z_DEFAULT_STRATEGY);
    for (size_t cut = 0; cut < stream.size(); ++cut) {
      std::vector<uint8_t> part(stream.begin(), stream.begin() + cut);
      std::vector<uint8_t> out;
      ASSERT_FALSE(Inflate(part, data.size(), &out)) << "level " << level << " cut " << cut;
    }
  }
}
#endif

}  // namespace
