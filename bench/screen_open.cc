// Opening the main menu, the heaviest screen of the game's data set, from
// "Resources.mwr" to the end of its first drawn frame, on the software path
// and headless, on the data set of this build (bin/Data, bin/Resources.mwr).
//
// Cold (the first open in a process) can happen once per process, so every
// cold run is a child process of its own and the table gives the medians of
// several. Two kinds of cold run:
//  - "as the game does it": the screen manager starts (opening the archive
//    and reading the global documents itself), the menu is pushed and one
//    frame runs. Hooks the engine offers (the resource-name filler, the
//    global-document step, the "Layer" document factory) and timing
//    stand-ins for the glyph rasteriser, the audio device and the screen
//    device tell where the time goes without changing what runs;
//  - "step by step": the same work, but each step is done on its own before
//    the one that needs it (the archive, the global documents, the menu's
//    images decoded, its two layer files read and laid out, then the layers
//    built and the frame drawn), so that each is timed apart.
// Every step's time is its own: a step that runs inside another (a font
// opened while a document is read) is taken out of the outer one, so the
// steps and the untimed rest add up to the whole.
//
// Warm: the menu is opened again in the same process (its documents, fonts
// and sounds cached), timed by Google Benchmark from the screen's creation to
// the end of its first frame; the previous menu is deleted first, as when
// the game comes back to the menu.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench_world.h"
#include "frontend/menu/menu_screen.h"
#include "game_files.h"
#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "platform/glyph_rasterizer.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_cursors.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_folders.h"
#include "platform/headless/headless_message_box.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_shell.h"
#include "platform/headless/headless_window_system.h"
#include "platform/headless/manual_clock.h"
#include "platform/headless/memory_clipboard.h"
#include "platform/headless/memory_settings.h"
#include "platform/linux/embedded_program_resources.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/linux/linux_files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/screen/screen_device.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/xml/xml_document.h"
#include "tests/support/forwarding_screen_device.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"

// The program's static objects, as frontend/main.cc defines them.
CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

using bench::GameFolder;
using bench::GlobalFontFiles;
using bench::MenuImageFiles;
using Clock = std::chrono::steady_clock;

// ---- Where the time goes ----------------------------------------------------

enum Step {
  kRest,  // whatever no step below covers
  kNamesAndArchive,
  kArchive,
  kGlobals,
  kImages,
  kLayerParse,
  kLayerRead,
  kLayout,
  kFontFiles,
  kFontFaces,
  kGlyphs,
  kSounds,
  kBuild,
  kDraw,
  kPresent,
  kStepCount
};

constexpr const char* kStepNames[kStepCount] = {
    "rest (untimed glue)",
    "resource names + archive open",
    "archive open / index",
    "Global*.xml documents",
    "images decoded (JPEG, PNGs)",
    "layer files: load + parse",
    "layer files: read",
    "layer files: lay out",
    "fonts: font files read",
    "fonts: files added, faces opened",
    "fonts: glyphs rasterised",
    "sounds / music registered",
    "layers and children built",
    "first frame: draw",
    "first frame: end + present",
};

// Exclusive times: entering a step stops the clock of the step it runs in.
class Profile {
 public:
  void Start() {
    std::fill(ms_.begin(), ms_.end(), 0.0);
    std::fill(calls_.begin(), calls_.end(), 0.0);
    std::fill(glyphs_within_.begin(), glyphs_within_.end(), 0.0);
    depth_ = 1;
    stack_[0] = kRest;
    last_ = Clock::now();
    running_ = true;
  }
  void Stop() {
    Switch();
    running_ = false;
  }
  void Enter(Step step) {
    if (!running_) return;
    Switch();
    ++calls_[step];
    stack_[depth_++] = step;
  }
  void Leave() {
    if (!running_) return;
    Switch();
    --depth_;
  }
  Step Current() const { return running_ ? stack_[depth_ - 1] : kRest; }
  const std::array<double, kStepCount>& ms() const { return ms_; }
  const std::array<double, kStepCount>& calls() const { return calls_; }
  // The glyphs' time by the step they were rasterised in.
  const std::array<double, kStepCount>& glyphs_within() const { return glyphs_within_; }

 private:
  void Switch() {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    ms_[stack_[depth_ - 1]] += ms;
    if (stack_[depth_ - 1] == kGlyphs && depth_ >= 2) glyphs_within_[stack_[depth_ - 2]] += ms;
    last_ = now;
  }
  std::array<double, kStepCount> ms_{};
  std::array<double, kStepCount> calls_{};  // how often each step was entered
  std::array<double, kStepCount> glyphs_within_{};
  std::array<Step, 32> stack_{};
  int depth_ = 0;
  bool running_ = false;
  Clock::time_point last_;
};

Profile profile;

struct Scope {
  explicit Scope(Step step) { profile.Enter(step); }
  ~Scope() { profile.Leave(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// ---- Timing stand-ins for the services -----------------------------------------

class TimedFace : public platform::GlyphFace {
 public:
  explicit TimedFace(std::unique_ptr<platform::GlyphFace> face) : face_(std::move(face)) {}
  platform::FontMetrics Metrics() const override { return face_->Metrics(); }
  std::string FamilyName() const override { return face_->FamilyName(); }
  bool RenderGlyph(uint8_t ch, platform::GlyphImage* out) override {
    Scope scope(kGlyphs);
    return face_->RenderGlyph(ch, out);
  }
  int Advance(uint8_t ch) override {
    Scope scope(kGlyphs);
    return face_->Advance(ch);
  }

 private:
  std::unique_ptr<platform::GlyphFace> face_;
};

// FreeType, timed.
class TimedGlyphs : public platform::GlyphRasterizer {
 public:
  int AddFontFromMemory(std::span<const uint8_t> bytes, int* face_count) override {
    Scope scope(kFontFaces);
    return real_->AddFontFromMemory(bytes, face_count);
  }
  void RemoveFont(int handle) override { real_->RemoveFont(handle); }
  std::unique_ptr<platform::GlyphFace> OpenFace(const platform::FontRequest& request) override {
    Scope scope(kFontFaces);
    std::unique_ptr<platform::GlyphFace> face = real_->OpenFace(request);
    if (face == nullptr) return nullptr;
    return std::make_unique<TimedFace>(std::move(face));
  }

 private:
  std::unique_ptr<platform::GlyphRasterizer> real_ = platform::CreateFreeTypeGlyphRasterizer();
};

// The headless mixer (which decodes what it is given), timed where sounds
// and music are registered.
class TimedAudio : public platform::HeadlessAudioDevice {
 public:
  platform::AudioHandle SampleLoad(std::span<const uint8_t> bytes, int max_playbacks, uint32_t flags) override {
    Scope scope(kSounds);
    return HeadlessAudioDevice::SampleLoad(bytes, max_playbacks, flags);
  }
  platform::AudioHandle StreamCreateFile(std::unique_ptr<platform::FileReader> file, uint32_t flags) override {
    Scope scope(kSounds);
    return HeadlessAudioDevice::StreamCreateFile(std::move(file), flags);
  }
};

// The manager's own device with the end of the frame and the present timed.
class TimedDevice : public ForwardingScreenDevice {
 public:
  using ForwardingScreenDevice::ForwardingScreenDevice;
  void EndFrame() override {
    Scope scope(kPresent);
    device_.EndFrame();
  }
  void Present() override {
    Scope scope(kPresent);
    device_.Present();
  }
};

// ---- Hooks the engine offers ----------------------------------------------------------

// A layer file's content with its reading timed (the global documents' own
// reading stays with them).
class TimedLayerContent : public CSMLayerContent {
 public:
  bool ReadElement(const CSMXMLNode& element) override {
    Scope scope(profile.Current() == kGlobals ? kGlobals : kLayerRead);
    return CSMLayerContent::ReadElement(element);
  }
};

CSMXMLBase* MakeTimedLayerContent() {
  return new TimedLayerContent;
}

// The resource names are registered right before the manager opens the
// archive: the game's run starts the archive step when the table is filled.
bool arm_at_names = false;
void FillNamesThenTime(std::map<std::string, int32_t>& table) {
  FillResourceNameTable(table);
  if (!arm_at_names) return;
  profile.Start();
  profile.Enter(kNamesAndArchive);
}

// The global documents, right after the archive; off while the manager
// starts in a step-by-step run, which reads them on its own.
bool globals_at_start = true;
void LoadGlobalsTimed() {
  if (!globals_at_start) return;
  if (arm_at_names) profile.Leave();  // the archive is open
  Scope scope(kGlobals);
  LoadGlobalLayerDocuments();
}

// ---- The world ---------------------------------------------------------------------

// The engine's form of the game folder (it ends in a backslash).
CSMString EngineFolder(const std::string& folder) {
  return CSMString((folder + "\\").c_str());
}

// The services of the game driver in tests/game, with timing stand-ins for
// the glyphs and the audio device, and a manager started on the software path.
struct MenuWorld {
  MenuWorld() {
    folders.program_file = GameFolder() + "/zandric";
    folders.config_folder = home + "/config";
    folders.data_folder = home + "/data";
    folders.runtime_folder = home + "/run";
    SetResourceNameTableFiller(&FillNamesThenTime);
    SetGlobalDocumentSteps(&LoadGlobalsTimed, &FreeGlobalLayerContent);
    RegisterXMLContent("Layer", &MakeTimedLayerContent);
  }

  // The manager's start: window, cursors, display mode and, unless
  // `archive_folder` is empty, the archive and the global documents.
  void StartManager(const std::string& archive_folder) {
    ResetAppGlobals();
    ResetResourceNames();
    AppFolder = EngineFolder(archive_folder.empty() ? home : archive_folder);
    VersionText = "v.1.0.0.0";
    DesktopBitsPerPixel = 32;
    WindowedPossible = 1;
    HardwareAcceleration = 0;
    const platform::DisplayMode desktop = display.DesktopMode();
    ScreenWidth = desktop.width;
    ScreenHeight = desktop.height;
    manager = std::make_unique<CSMScreenManager>();
    manager->SetRendererWindow(&window);
    if (!manager->Init(nullptr, false, 16) || Renderer3D != 0) {
      std::fprintf(stderr, "the screen manager did not start on the software path\n");
      std::abort();
    }
    own_device = manager->Device();
    timed_device = std::make_unique<TimedDevice>(*own_device);
    manager->UseDevice(timed_device.get());
    AppFolder = EngineFolder(GameFolder());
  }

  ~MenuWorld() {
    // The manager's own device back first: its end releases only that one.
    if (manager != nullptr) {
      manager->UseDevice(own_device);
      manager->Shutdown();
    }
    manager.reset();
    std::error_code error;
    std::filesystem::remove_all(home, error);
  }

  // The menu pushed as the only screen, and the frame that draws it.
  CMenuScreen* OpenMenu() {
    CMenuScreen* menu = nullptr;
    {
      Scope scope(kBuild);
      menu = new CMenuScreen;
      manager->PushScreen(menu, false, false);
    }
    const uint32_t presents = manager->PresentCount();
    {
      Scope scope(kDraw);
      manager->RunFrame();
    }
    if (manager->PresentCount() == presents || manager->TopScreen() != menu) {
      std::fprintf(stderr, "the menu was not drawn\n");
      std::abort();
    }
    return menu;
  }

  std::string home = MakeHome();
  platform::ManualClock clock{1000};
  platform::EmbeddedProgramResources resources;
  platform::HeadlessFolders folders;
  platform::MemorySettings settings;
  platform::HeadlessMessageBox message_box;
  platform::HeadlessWindowSystem windows;
  platform::HeadlessDisplay display{platform::DisplayMode{1280, 1024, 32, 60}};
  TimedAudio audio;
  platform::LinuxFiles files;
  platform::HeadlessCursors cursors;
  platform::MemoryClipboard clipboard;
  platform::HeadlessRenderDevice render_device;
  platform::HeadlessShell shell;
  TimedGlyphs glyphs;
  platform::ScopedService<platform::Clock> install_clock{&clock};
  platform::ScopedService<platform::ProgramResources> install_resources{&resources};
  platform::ScopedService<platform::Folders> install_folders{&folders};
  platform::ScopedService<platform::Settings> install_settings{&settings};
  platform::ScopedService<platform::MessageBox> install_message_box{&message_box};
  platform::ScopedService<platform::WindowSystem> install_windows{&windows};
  platform::ScopedService<platform::Display> install_display{&display};
  platform::ScopedService<platform::AudioDevice> install_audio{&audio};
  platform::ScopedService<platform::Files> install_files{&files};
  platform::ScopedService<platform::Cursors> install_cursors{&cursors};
  platform::ScopedService<platform::Clipboard> install_clipboard{&clipboard};
  platform::ScopedService<platform::RenderDevice> install_render_device{&render_device};
  platform::ScopedService<platform::Shell> install_shell{&shell};
  platform::ScopedService<platform::GlyphRasterizer> install_glyphs{&glyphs};
  bench::GameWindow window;
  std::unique_ptr<CSMScreenManager> manager;
  CSMScreenDevice* own_device = nullptr;
  std::unique_ptr<TimedDevice> timed_device;

 private:
  static std::string MakeHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zandric-menubench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }
};

// ---- Cold runs, one per child process ----------------------------------------

// The steps' times, the whole, how often each step was entered, and the
// glyphs' time by the step that asked for them.
using Figures = std::array<double, 3 * kStepCount + 1>;

Figures Collect() {
  profile.Stop();
  Figures figures{};
  for (int step = 0; step < kStepCount; ++step) {
    figures[step] = profile.ms()[step];
    figures[kStepCount] += profile.ms()[step];
    figures[kStepCount + 1 + step] = profile.calls()[step];
    figures[2 * kStepCount + 1 + step] = profile.glyphs_within()[step];
  }
  return figures;
}

// As the game does it: the manager opens the archive and reads the global
// documents, the menu is built and drawn.
Figures ColdAsTheGame() {
  MenuWorld world;
  arm_at_names = true;
  world.StartManager(GameFolder());
  arm_at_names = false;
  world.OpenMenu();
  return Collect();
}

// Step by step: each step done before the one that needs it.
Figures ColdStepByStep() {
  const std::vector<std::string> images = MenuImageFiles();
  const std::vector<std::pair<std::string, std::string>> font_files = GlobalFontFiles();
  MenuWorld world;
  globals_at_start = false;
  world.StartManager(std::string());  // no archive, no documents yet
  globals_at_start = true;
  CSMResourceManager& resources = *world.manager->ResourceManager;
  profile.Start();
  {
    Scope scope(kArchive);
    if (!resources.OpenArchive(AppFolder + "Resources.mwr")) {
      std::fprintf(stderr, "no archive in %s\n", GameFolder().c_str());
      std::abort();
    }
  }
  {
    // Read and handed to the rasteriser before the document that names
    // them, which then finds them there.
    Scope scope(kFontFiles);
    for (const auto& [name, file] : font_files) {
      CSMString path = AppFolder + file.c_str();
      if (!resources.LoadFontFile(name.c_str(), path)) std::abort();
    }
  }
  {
    Scope scope(kGlobals);
    LoadGlobalLayerDocuments();
  }
  {
    // Registered (and decoded) under their paths: the layer files find them
    // registered and load nothing again.
    Scope scope(kImages);
    for (const std::string& name : images) {
      CSMString path = AppFolder + name.c_str();
      resources.RegisterImage(path, nullptr, false, -1, false);
    }
  }
  std::vector<CSMLayerContent*> contents;
  for (const char* layer_file : bench::kMenuLayerFiles) {
    Scope scope(kLayerParse);
    CSMXMLBase* document = resources.LoadXML(layer_file, true);
    if (document == nullptr) std::abort();
    contents.push_back(static_cast<CSMLayerContent*>(document));
  }
  {
    Scope scope(kLayout);
    CSMLayer probe;
    probe.manager_ = world.manager.get();
    for (CSMLayerContent* content : contents) content->LayOutItems(&probe);
  }
  world.OpenMenu();
  return Collect();
}

// Runs `run` in `count` child processes and answers their figures.
std::vector<Figures> InChildren(Figures (*run)(), int count) {
  std::vector<Figures> results;
  for (int i = 0; i < count; ++i) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) std::abort();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
      close(pipe_ends[0]);
      const Figures figures = run();
      const ssize_t written = write(pipe_ends[1], figures.data(), sizeof(Figures));
      _exit(written == static_cast<ssize_t>(sizeof(Figures)) ? 0 : 1);
    }
    close(pipe_ends[1]);
    Figures figures{};
    const ssize_t got = read(pipe_ends[0], figures.data(), sizeof(Figures));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof(Figures)) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "a cold run failed\n");
      std::exit(1);
    }
    results.push_back(figures);
  }
  return results;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// The medians of the steps, in the order of the run, and the whole.
void PrintTable(const char* title, const std::vector<Figures>& runs) {
  Figures medians{};
  for (size_t column = 0; column < medians.size(); ++column) {
    std::vector<double> values;
    for (const Figures& run : runs) values.push_back(run[column]);
    medians[column] = Median(values);
  }
  double sum = 0;
  for (int step = 0; step < kStepCount; ++step) sum += medians[step];
  std::printf("\n%s (median of %zu runs)\n", title, runs.size());
  std::printf("  %-34s %9s  %6s  %s\n", "step", "ms", "share", "entered");
  for (int step = 1; step <= kStepCount; ++step) {
    const int index = step % kStepCount;  // the rest last
    if (medians[index] == 0) continue;
    std::printf("  %-34s %9.3f  %5.1f%%  %g\n", kStepNames[index], medians[index],
                100.0 * medians[index] / medians[kStepCount], medians[kStepCount + 1 + index]);
    if (index != kGlyphs) continue;
    for (int within = 0; within < kStepCount; ++within) {
      const double ms = medians[2 * kStepCount + 1 + within];
      if (ms > 0) std::printf("    %-32s %9.3f\n", (std::string("asked for by ") + kStepNames[within]).c_str(), ms);
    }
  }
  std::printf("  %-34s %9.3f  (the steps' medians add up to %.3f)\n", "whole", medians[kStepCount], sum);
}

// ---- Warm: Google Benchmark in this process ---------------------------------

MenuWorld* warm_world = nullptr;

// The menu opened again once the previous one is gone: its documents,
// fonts, sounds and images of the archive are cached; what a deleted menu
// gave back (deferred images) loads again.
void BM_WarmOpen(benchmark::State& state) {
  CSMScreenManager& manager = *warm_world->manager;
  std::array<double, kStepCount> totals{};
  for (auto _ : state) {
    state.PauseTiming();
    manager.RemoveAllScreens(false);
    manager.DeleteClosedScreens();
    profile.Start();
    state.ResumeTiming();
    warm_world->OpenMenu();
    state.PauseTiming();
    profile.Stop();
    for (int step = 0; step < kStepCount; ++step) totals[step] += profile.ms()[step];
    state.ResumeTiming();
  }
  const double count = static_cast<double>(state.iterations());
  static constexpr std::pair<Step, const char*> kCounters[] = {
      {kBuild, "build_us"},   {kLayerRead, "read_us"},  {kFontFaces, "faces_us"}, {kGlyphs, "glyphs_us"},
      {kSounds, "sounds_us"}, {kDraw, "draw_us"},       {kPresent, "present_us"}, {kRest, "rest_us"},
  };
  for (const auto& [step, name] : kCounters) state.counters[name] = 1000.0 * totals[step] / count;
}
BENCHMARK(BM_WarmOpen)->Unit(benchmark::kMicrosecond);

// The first frame drawn again on the open menu (everything cached): what the
// drawing alone costs each frame the whole picture is redrawn.
void BM_WarmRedraw(benchmark::State& state) {
  CSMScreenManager& manager = *warm_world->manager;
  for (auto _ : state) {
    RedrawNeeded = 1;
    manager.RunFrame();
  }
}
BENCHMARK(BM_WarmRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int cold_runs = 9;
  if (const char* runs = std::getenv("MENUBENCH_COLD_RUNS")) cold_runs = std::max(1, std::atoi(runs));
  std::printf("The main menu opened on the software path, headless, on %s\n", GameFolder().c_str());
  PrintTable("Cold, as the game does it", InChildren(&ColdAsTheGame, cold_runs));
  PrintTable("Cold, step by step", InChildren(&ColdStepByStep, cold_runs));
  std::printf("\nWarm\n");
  std::fflush(stdout);
  {
    MenuWorld world;
    world.StartManager(GameFolder());
    world.OpenMenu();
    warm_world = &world;
    benchmark::RunSpecifiedBenchmarks();
    warm_world = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
