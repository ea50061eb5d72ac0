// PNG decoding and inflate on real PNG files (the icon themes the system
// installs, or the folder named by ZANDRIC_BENCH_PNG_DIR), ours beside libpng
// and zlib, on the same files in the same run. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "runtime/image/image.h"
#include "runtime/codec/inflate.h"
#include "runtime/codec/png_decoder.h"

#ifdef HAVE_LIBPNG
#include <png.h>
#endif
#ifdef HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

struct PngFile {
  Bytes bytes;
  Bytes zlib;  // the IDAT data joined
  size_t raw_size = 0;
  size_t row_bytes = 0;
  uint32_t height = 0;
};

struct Corpus {
  std::vector<PngFile> files;
  uint64_t pixels = 0;
  uint64_t raw_bytes = 0;
  uint64_t file_bytes = 0;
  size_t largest_raw = 0;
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

void CheckAgainstLibpng(const Corpus& corpus);

const Corpus& GetCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    size_t seen = 0;
    const char* folder = std::getenv("ZANDRIC_BENCH_PNG_DIR");
    const std::filesystem::path root = folder != nullptr ? folder : "/usr/share/icons";
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file() || it->path().extension() != ".png") continue;
      ++seen;
      std::ifstream in(it->path(), std::ios::binary);
      PngFile file;
      file.bytes.assign(std::istreambuf_iterator<char>(in), {});
      // Only files both decoders take (we refuse interlaced ones).
      PngDecoder png;
      PngDecoder_Init(&png);
      if (PngDecoder_Open(&png, file.bytes.data(), file.bytes.size()) && PngDecoder_Decode(&png)) {
        file.row_bytes = PngRowBytes(png);
        file.height = png.height;
        file.raw_size = png.raw_size;
        file.zlib = JoinIdat(file.bytes);
        c.pixels += uint64_t{png.width} * png.height;
        c.raw_bytes += file.raw_size;
        c.file_bytes += file.bytes.size();
        if (file.raw_size > c.largest_raw) c.largest_raw = file.raw_size;
        c.files.push_back(std::move(file));
      }
      PngDecoder_Close(&png);
    }
    std::printf("%zu PNG files below %s (%zu others refused: interlaced or broken): %.1f MB, %.1f M pixels\n",
                c.files.size(), root.c_str(), seen - c.files.size(), c.file_bytes / 1e6, c.pixels / 1e6);
    CheckAgainstLibpng(c);
    return c;
  }();
  return corpus;
}

bool DecodeWithLibpng(const PngFile& file, uint8_t* out);

// Both decoders must give the same rows before their times mean anything.
void CheckAgainstLibpng(const Corpus& corpus) {
#ifdef HAVE_LIBPNG
  Bytes ours(corpus.largest_raw);
  Bytes theirs(corpus.largest_raw);
  size_t differ = 0;
  for (const PngFile& file : corpus.files) {
    PngDecoder png;
    PngDecoder_Init(&png);
    bool ok = PngDecoder_Open(&png, file.bytes.data(), file.bytes.size()) && PngDecoder_Decode(&png) &&
              PngDecoder_Convert(&png, ours.data(), kPngRaw, static_cast<ptrdiff_t>(file.row_bytes));
    PngDecoder_Close(&png);
    const size_t n = file.row_bytes * file.height;
    if (!ok || !DecodeWithLibpng(file, theirs.data()) || std::memcmp(ours.data(), theirs.data(), n) != 0) ++differ;
  }
  std::printf("pixels equal to libpng's in %zu of %zu files\n", corpus.files.size() - differ, corpus.files.size());
#else
  (void)corpus;
#endif
}

void Count(benchmark::State& state, const Corpus& corpus, bool decoded) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * corpus.pixels));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.raw_bytes));
  if (!decoded) state.SkipWithError("a file failed to decode");
}

// Reconstructed rows as stored (no conversion), the same work libpng does
// without transforms.
void BM_PngDecode_Ours(benchmark::State& state) {
  const Corpus& corpus = GetCorpus();
  Bytes out(corpus.largest_raw);
  bool ok = true;
  for (auto _ : state) {
    for (const PngFile& file : corpus.files) {
      PngDecoder png;
      PngDecoder_Init(&png);
      ok &= PngDecoder_Open(&png, file.bytes.data(), file.bytes.size()) && PngDecoder_Decode(&png) &&
            PngDecoder_Convert(&png, out.data(), kPngRaw, static_cast<ptrdiff_t>(file.row_bytes));
      PngDecoder_Close(&png);
    }
    benchmark::DoNotOptimize(out.data());
  }
  Count(state, corpus, ok);
}
BENCHMARK(BM_PngDecode_Ours)->Unit(benchmark::kMillisecond);

// Our inflate alone, over each file's joined IDAT data.
void BM_Inflate_Ours(benchmark::State& state) {
  const Corpus& corpus = GetCorpus();
  Bytes out(corpus.largest_raw);
  bool ok = true;
  for (auto _ : state) {
    for (const PngFile& file : corpus.files) {
      size_t written = 0;
      ok &= InflateZlib(file.zlib.data(), file.zlib.size(), out.data(), file.raw_size, &written);
    }
    benchmark::DoNotOptimize(out.data());
  }
  Count(state, corpus, ok);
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
  for (uint32_t y = 0; y < file.height; ++y) png_read_row(png, out + y * file.row_bytes, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void BM_PngDecode_Libpng(benchmark::State& state) {
  const Corpus& corpus = GetCorpus();
  Bytes out(corpus.largest_raw);
  bool ok = true;
  for (auto _ : state) {
    for (const PngFile& file : corpus.files) ok &= DecodeWithLibpng(file, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  Count(state, corpus, ok);
}
BENCHMARK(BM_PngDecode_Libpng)->Unit(benchmark::kMillisecond);
#endif

#ifdef HAVE_ZLIB
void BM_Inflate_Zlib(benchmark::State& state) {
  const Corpus& corpus = GetCorpus();
  Bytes out(corpus.largest_raw);
  bool ok = true;
  for (auto _ : state) {
    for (const PngFile& file : corpus.files) {
      z_stream z{};
      inflateInit(&z);
      z.next_in = const_cast<Bytef*>(file.zlib.data());
      z.avail_in = static_cast<uInt>(file.zlib.size());
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(file.raw_size);
      ok &= inflate(&z, Z_FINISH) == Z_STREAM_END;
      inflateEnd(&z);
    }
    benchmark::DoNotOptimize(out.data());
  }
  Count(state, corpus, ok);
}
BENCHMARK(BM_Inflate_Zlib)->Unit(benchmark::kMillisecond);
#endif

#ifndef HAVE_LIBPNG
bool DecodeWithLibpng(const PngFile&, uint8_t*) { return false; }
#endif

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, const std::string& ours, const std::string& theirs) const {
    auto a = times_.find(ours);
    auto b = times_.find(theirs);
    if (a == times_.end() || b == times_.end()) return;
    std::printf("%s: ours takes %.2f x the time of %s (%s %.2f x as fast)\n", what, a->second / b->second,
                theirs.c_str(), a->second <= b->second ? "ours is" : "theirs is",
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
  reporter.PrintRatio("PNG decoding", "BM_PngDecode_Ours", "BM_PngDecode_Libpng");
  reporter.PrintRatio("inflate", "BM_Inflate_Ours", "BM_Inflate_Zlib");
  benchmark::Shutdown();
  return 0;
}
