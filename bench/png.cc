// PNG decoding and inflate on real PNG files (every PNG below /usr/share, or
// below the folder named by ZANDRIC_BENCH_PNG_DIR): our inflate beside zlib
// and libdeflate, our PNG decoding beside libpng and libspng, on the same
// files in the same run. Before timing, our pixels are checked against
// libpng's and our inflated bytes against libdeflate's for every file. Prints
// the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/codec/inflate.h"
#include "runtime/codec/png_decoder.h"

#ifdef HAVE_LIBPNG
#include <png.h>
#endif
#ifdef HAVE_ZLIB
#include <zlib.h>
#endif
#ifdef HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif
#ifdef HAVE_SPNG
#include <spng.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

struct PngFile {
  std::string path;
  Bytes bytes;
  Bytes zlib;  // the IDAT data joined
  size_t raw_size = 0;
  uint32_t height = 0;
  uint8_t colour_type = 0;
  uint8_t bit_depth = 0;
  uint32_t layout = kPngRaw;  // what the game's image loader asks for
  size_t out_row_bytes = 0;
};

struct Corpus {
  std::vector<PngFile> files;
  uint64_t pixels = 0;
  uint64_t raw_bytes = 0;
  uint64_t file_bytes = 0;
  size_t largest_raw = 0;
  size_t largest_out = 0;
};

uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

Bytes JoinIdat(const Bytes& file) {
  Bytes out;
  for (size_t pos = 8; pos + 12 <= file.size();) {
    const uint32_t length = Be32(&file[pos]);
    if (length > file.size() - pos - 12) break;
    if (std::memcmp(&file[pos + 4], "IDAT", 4) == 0) out.insert(out.end(), &file[pos + 8], &file[pos + 8] + length);
    pos += 12 + length;
  }
  return out;
}

// The layout the image loader picks for a file's kind; the kinds it refuses
// are decoded as stored.
uint32_t GameLayout(uint8_t type, uint8_t depth) {
  if (type == 0 && depth == 16) return kPngGrey16ToGrey8;
  if (type == 2) return depth == 8 ? kPngLayoutBgr : kPngRgb16ToBgr8;
  if (type == 6) return depth == 8 ? kPngLayoutBgra : kPngRgba16ToBgra8;
  return kPngRaw;
}

bool DecodeOurs(const PngFile& file, uint8_t* out) {
  PngDecoder png;
  PngDecoder_Init(&png);
  const bool ok = PngDecoder_Open(&png, file.bytes.data(), file.bytes.size()) && PngDecoder_Decode(&png) &&
                  PngDecoder_Convert(&png, out, file.layout, static_cast<ptrdiff_t>(file.out_row_bytes));
  PngDecoder_Close(&png);
  return ok;
}

void CheckAgainstOthers(const Corpus& corpus);

const Corpus& GetCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    size_t seen = 0;
    const char* folder = std::getenv("ZANDRIC_BENCH_PNG_DIR");
    const std::filesystem::path root = folder != nullptr ? folder : "/usr/share";
    std::set<std::filesystem::path> taken;  // a file reached through several links counts once
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file() || it->path().extension() != ".png") continue;
      if (!taken.insert(std::filesystem::weakly_canonical(it->path())).second) continue;
      ++seen;
      std::ifstream in(it->path(), std::ios::binary);
      PngFile file;
      file.path = it->path().string();
      file.bytes.assign(std::istreambuf_iterator<char>(in), {});
      // Only files both decoders take (we refuse interlaced ones).
      PngDecoder png;
      PngDecoder_Init(&png);
      if (PngDecoder_Open(&png, file.bytes.data(), file.bytes.size()) && PngDecoder_Decode(&png)) {
        file.height = png.height;
        file.raw_size = png.raw_size;
        file.colour_type = png.colour_type;
        file.bit_depth = png.bit_depth;
        file.layout = GameLayout(png.colour_type, png.bit_depth);
        file.out_row_bytes = PngOutputRowBytes(png, file.layout);
        file.zlib = JoinIdat(file.bytes);
        c.pixels += uint64_t{png.width} * png.height;
        c.raw_bytes += file.raw_size;
        c.file_bytes += file.bytes.size();
        if (file.raw_size > c.largest_raw) c.largest_raw = file.raw_size;
        if (file.out_row_bytes * file.height > c.largest_out) c.largest_out = file.out_row_bytes * file.height;
        c.files.push_back(std::move(file));
      }
      PngDecoder_Close(&png);
    }
    std::printf("%zu PNG files below %s (%zu others refused: interlaced or broken): %.1f MB, %.1f M pixels, "
                "%.1f MB inflated\n",
                c.files.size(), root.c_str(), seen - c.files.size(), c.file_bytes / 1e6, c.pixels / 1e6,
                c.raw_bytes / 1e6);
    CheckAgainstOthers(c);
    return c;
  }();
  return corpus;
}

bool DecodeWithLibpng(const PngFile& file, uint8_t* out);
bool InflateWithLibdeflate(const PngFile& file, uint8_t* out);

// Ours must give the same pixels as libpng and the same inflated bytes as
// libdeflate before the times mean anything.
void CheckAgainstOthers(const Corpus& corpus) {
  Bytes ours(corpus.largest_out + corpus.largest_raw);
  Bytes theirs(ours.size());
  size_t pixels_differ = 0;
  size_t inflate_differ = 0;
  for (const PngFile& file : corpus.files) {
    const size_t n = file.out_row_bytes * file.height;
    if (!DecodeOurs(file, ours.data()) ||
        (DecodeWithLibpng(file, theirs.data()) && std::memcmp(ours.data(), theirs.data(), n) != 0)) {
      if (pixels_differ++ < 5) std::printf("  pixels differ from libpng's: %s\n", file.path.c_str());
    }
    size_t written = 0;
    if (!InflateZlib(file.zlib.data(), file.zlib.size(), ours.data(), file.raw_size, &written) ||
        (InflateWithLibdeflate(file, theirs.data()) && std::memcmp(ours.data(), theirs.data(), file.raw_size) != 0)) {
      if (inflate_differ++ < 5) std::printf("  inflated bytes differ from libdeflate's: %s\n", file.path.c_str());
    }
  }
#ifdef HAVE_LIBPNG
  std::printf("pixels in the game's layouts equal to libpng's in %zu of %zu files\n",
              corpus.files.size() - pixels_differ, corpus.files.size());
#endif
#ifdef HAVE_LIBDEFLATE
  std::printf("inflated bytes equal to libdeflate's in %zu of %zu files\n", corpus.files.size() - inflate_differ,
              corpus.files.size());
#endif
}

void Count(benchmark::State& state, const Corpus& corpus, bool decoded) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * corpus.pixels));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.raw_bytes));
  if (!decoded) state.SkipWithError("a file failed to decode");
}

// Runs `decode` over every file of the corpus per iteration.
template <typename Decode>
void RunOverCorpus(benchmark::State& state, size_t out_size, Decode decode) {
  const Corpus& corpus = GetCorpus();
  Bytes out(out_size);
  bool ok = true;
  for (auto _ : state) {
    for (const PngFile& file : corpus.files) ok &= decode(file, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  Count(state, corpus, ok);
}

// Reconstructed rows in the layout the game's image loader asks for:
// blue, green, red (and alpha) for colour files, the high bytes of 16-bit
// samples, the stored bytes for the rest.
void BM_PngDecode_Ours(benchmark::State& state) { RunOverCorpus(state, GetCorpus().largest_out, DecodeOurs); }
BENCHMARK(BM_PngDecode_Ours)->Unit(benchmark::kMillisecond);

// Our inflate alone, over each file's joined IDAT data.
void BM_Inflate_Ours(benchmark::State& state) {
  RunOverCorpus(state, GetCorpus().largest_raw, [](const PngFile& file, uint8_t* out) {
    size_t written = 0;
    return InflateZlib(file.zlib.data(), file.zlib.size(), out, file.raw_size, &written);
  });
}
BENCHMARK(BM_Inflate_Ours)->Unit(benchmark::kMillisecond);

#ifdef HAVE_LIBPNG
struct MemoryReader {
  const Bytes* bytes;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep data, size_t n) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (n > reader->bytes->size() - reader->pos) png_error(png, "read past the end");
  std::memcpy(data, reader->bytes->data() + reader->pos, n);
  reader->pos += n;
}

// libpng's warnings (colour profiles of some icons) are not shown.
void Quiet(png_structp, png_const_charp) {}

// libpng with the transforms that give the game's layouts.
bool DecodeWithLibpng(const PngFile& file, uint8_t* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Quiet);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&file.bytes, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  if (file.layout != kPngRaw) {
    png_set_bgr(png);
    if (file.bit_depth == 16) png_set_strip_16(png);
  }
  png_read_update_info(png, info);
  for (uint32_t y = 0; y < file.height; ++y) png_read_row(png, out + y * file.out_row_bytes, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void BM_PngDecode_Libpng(benchmark::State& state) {
  RunOverCorpus(state, GetCorpus().largest_out, DecodeWithLibpng);
}
BENCHMARK(BM_PngDecode_Libpng)->Unit(benchmark::kMillisecond);
#else
bool DecodeWithLibpng(const PngFile&, uint8_t*) { return false; }
#endif

#ifdef HAVE_SPNG
// libspng's cheapest decoding: the rows as the file stores them, without
// the byte swaps of the game's layouts.
void BM_PngDecode_Libspng(benchmark::State& state) {
  RunOverCorpus(state, GetCorpus().largest_raw, [](const PngFile& file, uint8_t* out) {
    spng_ctx* ctx = spng_ctx_new(0);
    size_t size = 0;
    const bool ok = spng_set_png_buffer(ctx, file.bytes.data(), file.bytes.size()) == 0 &&
                    spng_decoded_image_size(ctx, SPNG_FMT_PNG, &size) == 0 &&
                    spng_decode_image(ctx, out, size, SPNG_FMT_PNG, 0) == 0;
    spng_ctx_free(ctx);
    return ok;
  });
}
BENCHMARK(BM_PngDecode_Libspng)->Unit(benchmark::kMillisecond);
#endif

#ifdef HAVE_ZLIB
void BM_Inflate_Zlib(benchmark::State& state) {
  RunOverCorpus(state, GetCorpus().largest_raw, [](const PngFile& file, uint8_t* out) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(file.zlib.data());
    z.avail_in = static_cast<uInt>(file.zlib.size());
    z.next_out = out;
    z.avail_out = static_cast<uInt>(file.raw_size);
    const bool ok = inflate(&z, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&z);
    return ok;
  });
}
BENCHMARK(BM_Inflate_Zlib)->Unit(benchmark::kMillisecond);
#endif

#ifdef HAVE_LIBDEFLATE
// One decompressor for the whole run, as a program would keep it.
libdeflate_decompressor* Decompressor() {
  static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  return decompressor;
}

bool InflateWithLibdeflate(const PngFile& file, uint8_t* out) {
  return libdeflate_zlib_decompress(Decompressor(), file.zlib.data(), file.zlib.size(), out, file.raw_size,
                                    nullptr) == LIBDEFLATE_SUCCESS;
}

void BM_Inflate_Libdeflate(benchmark::State& state) {
  RunOverCorpus(state, GetCorpus().largest_raw, InflateWithLibdeflate);
}
BENCHMARK(BM_Inflate_Libdeflate)->Unit(benchmark::kMillisecond);
#else
bool InflateWithLibdeflate(const PngFile&, uint8_t*) { return false; }
#endif

// Keeps each benchmark's time per iteration (the fastest of the
// repetitions) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const double time = run.GetAdjustedRealTime();
      auto [it, added] = times_.emplace(name, time);
      if (!added && time < it->second) it->second = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, const std::string& ours, const std::string& theirs) const {
    auto a = times_.find(ours);
    auto b = times_.find(theirs);
    if (a == times_.end() || b == times_.end()) return;
    std::printf("%s: ours %.1f ms, %s %.1f ms: ours takes %.2f x their time (%s %.2f x as fast)\n", what,
                a->second, theirs.c_str(), b->second, a->second / b->second,
                a->second <= b->second ? "ours is" : "theirs is",
                a->second <= b->second ? b->second / a->second : a->second / b->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GetCorpus();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("fastest runs:\n");
  reporter.PrintRatio("PNG decoding", "BM_PngDecode_Ours", "BM_PngDecode_Libpng");
  reporter.PrintRatio("PNG decoding", "BM_PngDecode_Ours", "BM_PngDecode_Libspng");
  reporter.PrintRatio("inflate", "BM_Inflate_Ours", "BM_Inflate_Zlib");
  reporter.PrintRatio("inflate", "BM_Inflate_Ours", "BM_Inflate_Libdeflate");
  benchmark::Shutdown();
  return 0;
}
