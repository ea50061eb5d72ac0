// LoadData on an archive of a few thousand members, beside the way a game
// without an archive would read the same files: one std::ifstream per file.
#include "runtime/resources/resource_manager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/linux/linux_files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"

namespace {

// Builds a temporary folder of loose files and an archive of the same contents, then times reading
// them through the resource manager and through plain streams, and opening the archive by itself.
// Data() makes the shared Fixture on first use, ahead of the timed loops, and it lives until the
// program ends. The reading benchmarks walk the same shuffled name list and wrap round at its end,
// so their throughput figures cover the same files in the same order.
constexpr int kMembers = 4000;

// A program folder with kMembers files of 1 to 16 KiB (a quarter of them
// ".xml", stored scrambled) and their archive, made once.
struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zandric-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be writable and afterwards
    // holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    platform::Install<platform::Files>(&files);
    // The fixed seed repeats the same sizes, contents and reading order from run to run.
    std::mt19937 random(7);
    std::vector<CSMResourceArchiveSource> sources;
    for (int i = 0; i < kMembers; ++i) {
      // Item 41 becomes Data/Set1/Item41.png and item 44 becomes Data/Set4/Item44.xml; each of the
      // 40 folders gets 100 files.
      std::string relative =
          "Data/Set" + std::to_string(i % 40) + "/Item" + std::to_string(i) + (i % 4 == 0 ? ".xml" : ".png");
      std::filesystem::path file = root / relative;
      std::filesystem::create_directories(file.parent_path());
      // The remainder is at most 15359, so sizes run from 1024 to 16383 bytes.
      std::string bytes(1024 + random() % (15 * 1024), '\0');
      for (char& ch : bytes) ch = static_cast<char>(random());
      // The temporary stream closes at the end of the statement, so the file is complete before
      // the archive is written from it.
      std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Archive names start with a backslash and use backslashes throughout, while names keeps the
      // forward-slash form for use on disk.
      std::string name = "\\" + relative;
      std::replace(name.begin(), name.end(), '/', '\\');
      sources.push_back({name, file.string()});
      names.push_back(relative);
    }
    std::string error;
    if (!WriteResourceArchive(files, sources, (root / "Resources.mwr").string(), &error)) std::abort();
    AppFolder = (root.string() + "\\").c_str();
    // Shuffled only after the archive is written, so reads jump about in it instead of following
    // its source order.
    std::shuffle(names.begin(), names.end(), random);
  }
  ~Fixture() { std::filesystem::remove_all(root); }

  std::string EnginePath(const std::string& relative) const {
    std::string path = AppFolder.str() + relative;
    // Only the part after AppFolder is converted; the folder keeps its own slashes, as in
    // /tmp/x\Data\Set1\Item41.png.
    std::replace(path.begin() + static_cast<long>(AppFolder.GetLength()), path.end(), '/', '\\');
    return path;
  }

  std::filesystem::path root;
  platform::LinuxFiles files;
  std::vector<std::string> names;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// LoadData of every member in shuffled order, round and round.
void RunLoadData(benchmark::State& state, bool with_archive) {
  Fixture& data = Data();
  CSMResourceManager manager(nullptr, nullptr);
  if (with_archive && !manager.OpenArchive((data.root / "Resources.mwr").c_str())) std::abort();
  std::vector<std::string> paths;
  // Paths are built ahead of the loop to keep string work out of the timing.
  for (const std::string& name : data.names) paths.push_back(data.EnginePath(name));
  size_t next = 0, bytes = 0;
  for (auto _ : state) {
    int32_t size = 0;
    // After the last path the index wraps to 0. The buffer is released within the same pass, so
    // its release is timed too.
    auto buffer = manager.LoadData(paths[next++ % paths.size()].c_str(), &size);
    benchmark::DoNotOptimize(buffer.get());
    bytes += static_cast<size_t>(size);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_LoadDataFromArchive(benchmark::State& state) {
  RunLoadData(state, true);
}
BENCHMARK(BM_LoadDataFromArchive);

void BM_OpenArchiveIndex(benchmark::State& state) {
  Fixture& data = Data();
  for (auto _ : state) {
    // A new manager for each pass makes every open start afresh; its construction and destruction
    // count in the time.
    CSMResourceManager manager(nullptr, nullptr);
    if (!manager.OpenArchive((data.root / "Resources.mwr").c_str())) std::abort();
    benchmark::DoNotOptimize(manager.archive().entries().data());
  }
  // Ten passes count as 40000 items, which gives a rate in members per second.
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_OpenArchiveIndex);

// The same files loose on disk through LoadData (no archive).
void BM_LoadDataFromDisk(benchmark::State& state) {
  RunLoadData(state, false);
}
BENCHMARK(BM_LoadDataFromDisk);

// The plain standard library on the loose files.
void BM_IfstreamFromDisk(benchmark::State& state) {
  Fixture& data = Data();
  std::vector<std::string> paths;
  for (const std::string& name : data.names) paths.push_back((data.root / name).string());
  size_t next = 0, bytes = 0;
  for (auto _ : state) {
    // Opening at the end lets tellg give the file size; the seek back to 0 must then come before
    // the read.
    std::ifstream in(paths[next++ % paths.size()], std::ios::binary | std::ios::ate);
    std::vector<char> buffer(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    benchmark::DoNotOptimize(buffer.data());
    bytes += buffer.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_IfstreamFromDisk);

}  // namespace

BENCHMARK_MAIN();
