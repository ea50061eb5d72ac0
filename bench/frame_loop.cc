// The game's frame loop on a real window system, beside its floor: the
// splash chain and the main menu (with the pointer passing over its buttons)
// as the game shows them, in processor time of the loop's thread per shown
// second, next to the same pictures composed by pixman and put through X
// shared memory (every draw of every frame the game found changed, inside
// that frame's damage, stretched onto a window of the game window's size,
// with the cursor the game's pointer moves call for defined on it);
// and the cold start of a process to the main menu's first frame, next to a
// process (the same binary) that does what showing that frame needs: it
// decodes the menu's pictures with libpng and libjpeg, opens the font files
// of the frame's texts with FreeType and renders each text's glyphs at its
// size, composes pictures and glyphs with pixman, stretches the picture onto
// a window of the display's size and puts it through X shared memory. Which
// files and texts those are it reads from the data set, and that lookup's
// time is taken out of the floor's. Each figure is a ratio taken in the
// same run.
//
// Both run as a player's programs run on a desktop: without a display it
// runs itself under xvfb-run at 1280 x 1024 (a display without an adapter:
// the game takes its software path), with a server that does not reset
// between programs, the cold starts under a window manager (openbox: SDL
// waits for one to take its full-screen window, and every desktop has one),
// and without a session bus under dbus-run-session (SDL
// asks the bus for an input method; without one libdbus forks to
// autolaunch one, which no desktop needs). The game's home is a fresh folder
// of its own, as a new player's; libX11 keeps no compiled compose table for
// root, so run as root the game parses the locale's compose file at every
// start, as a normal user does only the first time.
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/menu/menu_screen.h"
#include "game_files.h"
#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "platform/clock.h"
#include "platform/linux/file_settings.h"
#include "platform/linux/linux_services.h"
#include "platform/service.h"
#include "platform/window_messages.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/shell/wnd.h"
#include "ui/splash/splash_screen.h"

// The reference libraries after the engine's headers: Xlib's macros (None,
// Bool, Status) would otherwise rename the engine's own names.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <jpeglib.h>
#include <pixman.h>
#include <png.h>

// The program's static objects, as frontend/main.cc defines them.
CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// ---- X shared memory: a window-sized image put onto a drawable ----------------

class SharedImage {
 public:
  // `shown`: the window is mapped (the cold start's); else it stays off the
  // screen (the frame loop's, which would cover the game's).
  // A `width` of 0: the display's own size.
  bool Open(int width, int height, bool shown) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr || !XShmQueryExtension(display_)) return false;
    const int screen = DefaultScreen(display_);
    if (width == 0) width = DisplayWidth(display_, screen), height = DisplayHeight(display_, screen);
    Visual* visual = DefaultVisual(display_, screen);
    const int depth = DefaultDepth(display_, screen);
    image_ = XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &info_,
                             static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image_ == nullptr || image_->bits_per_pixel != 32) return false;
    info_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    if (info_.shmid < 0) return false;
    info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
    info_.readOnly = False;
    if (!XShmAttach(display_, &info_)) return false;
    XSync(display_, False);
    shmctl(info_.shmid, IPC_RMID, nullptr);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, 0);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    if (shown) {
      // Shown as the game's window is, once the server has mapped it, and in
      // the full-screen state from its map on, so that a window manager
      // shows it full screen at once, without a frame.
      const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
      const Atom full_screen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
      XChangeProperty(display_, window_, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&full_screen), 1);
      XSelectInput(display_, window_, StructureNotifyMask);
      XMapWindow(display_, window_);
      XEvent event;
      do {
        XNextEvent(display_, &event);
      } while (event.type != MapNotify);
    }
    width_ = width;
    height_ = height;
    return true;
  }
  ~SharedImage() {
    if (display_ == nullptr) return;
    if (image_ != nullptr && info_.shmaddr != nullptr) {
      XShmDetach(display_, &info_);
      shmdt(info_.shmaddr);
      image_->data = nullptr;
      XDestroyImage(image_);
    }
    XCloseDisplay(display_);
  }
  void Put(int x, int y, int width, int height) {
    XShmPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
  }
  void Sync() { XSync(display_, False); }
  // The cursor of the window: a font cursor, made once for each shape.
  void DefineCursor(unsigned int shape) {
    Cursor& cursor = cursors_[shape];
    if (cursor == 0) cursor = XCreateFontCursor(display_, shape);
    XDefineCursor(display_, window_, cursor);
  }
  uint32_t* pixels() const { return reinterpret_cast<uint32_t*>(image_->data); }
  int stride() const { return image_->bytes_per_line; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo info_{};
  Window window_ = 0;
  GC gc_ = nullptr;
  std::map<unsigned int, Cursor> cursors_;
  int width_ = 0;
  int height_ = 0;
};

// The stretch of the 1024 x 768 picture onto the window, bilinear, inside
// a window rectangle.
void StretchOnto(pixman_image_t* picture, pixman_image_t* window, int window_width, int window_height, int x,
                 int y, int width, int height) {
  pixman_f_transform scale;
  pixman_f_transform_init_scale(&scale, 1024.0 / window_width, 768.0 / window_height);
  pixman_transform fixed;
  pixman_transform_from_pixman_f_transform(&fixed, &scale);
  pixman_image_set_transform(picture, &fixed);
  pixman_image_set_filter(picture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(picture, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, picture, nullptr, window, x, y, 0, 0, x, y, width, height);
  pixman_image_set_transform(picture, nullptr);
  pixman_image_set_repeat(picture, PIXMAN_REPEAT_NONE);
  pixman_image_set_filter(picture, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

// ---- The floor: the game's draws composed by pixman ----------------------------------

class Floor : public CSMDrawWatcher {
 public:
  bool Open(int window_width, int window_height) {
    if (!shared_.Open(window_width, window_height, false)) return false;
    picture_bits_.assign(1024 * 768, 0xFF000000u);
    picture_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, picture_bits_.data(), 1024 * 4);
    window_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, window_width, window_height, shared_.pixels(),
                                       shared_.stride());
    return picture_ != nullptr && window_ != nullptr;
  }
  ~Floor() override {
    for (auto& [stamp, source] : sources_) pixman_image_unref(source.image);
    if (picture_ != nullptr) pixman_image_unref(picture_);
    if (window_ != nullptr) pixman_image_unref(window_);
  }

  void Image(const CSMImage& image, const RECT& source, const CSMMatrix3& transform, int alpha,
             const RECT* clip) override {
    Op op;
    op.kind = Op::kImage;
    // Its source is looked up as the frame is composed: the floor's work,
    // in the floor's time.
    op.image = &image;
    op.part = source;
    for (int i = 0; i < 9; ++i) op.m[i] = transform.m[i];
    op.alpha = alpha;
    op.clipped = clip != nullptr;
    if (clip != nullptr) op.clip = *clip;
    ops_.push_back(op);
  }
  void Fill(const RECT& rect, uint32_t colour) override {
    ops_.push_back(ColourOp(Op::kFill, rect, colour, 255));
  }
  void Fade(const RECT& rect, uint32_t colour, int alpha) override {
    ops_.push_back(ColourOp(Op::kFade, rect, colour, alpha));
  }
  void Recorded(bool changed, bool everything, const std::vector<RECT>& damage) override {
    if (changed) {
      const double start = ThreadCpuMs();
      Compose(everything ? std::vector<RECT>{{0, 0, 1024, 768}} : damage);
      cpu_ms_ += ThreadCpuMs() - start;
      ++frames_;
    }
    ops_.clear();
  }

  double cpu_ms() const { return cpu_ms_; }
  int frames() const { return frames_; }
  // The pointer went over a button or off it: the game shows another
  // cursor, so the floor defines one too (as the game does on X11: one
  // request, sent with the frame's put).
  void PointerOverButton(bool over) {
    if (over != over_button_) cursor_due_ = true;
    over_button_ = over;
  }

 private:
  struct Source {
    pixman_image_t* image = nullptr;
    std::vector<uint32_t> bits;
    int width = 0;
    bool opaque = false;
  };
  struct Op {
    enum Kind { kImage, kFill, kFade } kind;
    const CSMImage* image = nullptr;  // alive until the frame's Recorded
    Source* source = nullptr;
    RECT part{};
    float m[9] = {};
    int alpha = 255;
    bool clipped = false;
    RECT clip{};
    uint32_t colour = 0;
  };
  static Op ColourOp(Op::Kind kind, const RECT& rect, uint32_t colour, int alpha) {
    Op op;
    op.kind = kind;
    op.part = rect;
    op.colour = colour;
    op.alpha = alpha;
    return op;
  }

  // The image as pixman takes it, premultiplied, made once for each content.
  Source* SourceOf(const CSMImage& image) {
    Source& source = sources_[image.content_stamp_];
    if (source.image != nullptr) return &source;
    const int w = image.width_, h = image.height_;
    source.width = w;
    source.bits.assign(static_cast<size_t>(w) * h, 0);
    source.opaque = image.bits_per_pixel_ == 24 && !image.colour_key_on_;
    for (int y = 0; y < h && image.pixels_ != nullptr; ++y) {
      const uint8_t* row = image.Row(y);
      for (int x = 0; x < w; ++x) {
        uint32_t b, g, r, a = 255;
        if (image.bits_per_pixel_ == 32) {
          b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2], a = row[4 * x + 3];
          if (!image.premultiplied_pixels_) b = b * a / 255, g = g * a / 255, r = r * a / 255;
        } else if (image.bits_per_pixel_ == 24) {
          b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
          if (image.colour_key_on_ && (r << 16 | g << 8 | b) == image.colour_key_) a = r = g = b = 0;
        } else {
          continue;
        }
        source.bits[static_cast<size_t>(y) * w + x] = a << 24 | r << 16 | g << 8 | b;
      }
    }
    source.image = pixman_image_create_bits(source.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, std::max(w, 1),
                                            std::max(h, 1), source.bits.data(), std::max(w, 1) * 4);
    return &source;
  }

  void Compose(const std::vector<RECT>& damage) {
    for (Op& op : ops_) {
      if (op.kind == Op::kImage) op.source = SourceOf(*op.image);
    }
    if (cursor_due_) {
      shared_.DefineCursor(over_button_ ? 60 : 68);  // hand2, left_ptr
      cursor_due_ = false;
    }
    for (const RECT& area : damage) {
      RECT part;
      if (!IntersectRect(&part, area, RECT{0, 0, 1024, 768})) continue;
      for (const Op& op : ops_) Draw(op, part);
      pixman_image_set_clip_region32(picture_, nullptr);
      // The window pixels the part reaches, and their put.
      const int w = shared_.width(), h = shared_.height();
      const int x0 = std::max(0, (part.left - 1) * w / 1024), y0 = std::max(0, (part.top - 1) * h / 768);
      const int x1 = std::min(w, ((part.right + 1) * w + 1023) / 1024);
      const int y1 = std::min(h, ((part.bottom + 1) * h + 767) / 768);
      StretchOnto(picture_, window_, w, h, x0, y0, x1 - x0, y1 - y0);
      shared_.Put(x0, y0, x1 - x0, y1 - y0);
    }
    shared_.Sync();
  }

  void Draw(const Op& op, const RECT& part) {
    RECT area = part;
    if (op.clipped && !IntersectRect(&area, area, op.clip)) return;
    if (op.kind != Op::kImage) {
      RECT rect;
      if (!IntersectRect(&rect, area, op.part)) return;
      const uint32_t c = op.colour;
      const uint16_t a = static_cast<uint16_t>(op.alpha * 257);
      // 0x00BBGGRR, premultiplied by the alpha in pixman's 16 bits.
      const pixman_color_t colour{static_cast<uint16_t>((c & 0xFF) * 257 * op.alpha / 255),
                                  static_cast<uint16_t>(((c >> 8) & 0xFF) * 257 * op.alpha / 255),
                                  static_cast<uint16_t>(((c >> 16) & 0xFF) * 257 * op.alpha / 255), a};
      const pixman_rectangle16_t box{static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                                     static_cast<uint16_t>(rect.Width()),
                                     static_cast<uint16_t>(rect.Height())};
      pixman_image_fill_rectangles(op.kind == Op::kFill ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, picture_, &colour,
                                   1, &box);
      return;
    }
    Source& source = *op.source;
    RECT inside;
    if (!IntersectRect(
            &inside, op.part,
            RECT{0, 0, source.width, static_cast<int>(source.bits.size()) / std::max(source.width, 1)})) {
      return;
    }
    // The source rectangle as an image of its own (no copy).
    pixman_image_t* view = pixman_image_create_bits(
        source.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, inside.Width(), inside.Height(),
        source.bits.data() + static_cast<size_t>(inside.top) * source.width + inside.left, source.width * 4);
    CSMMatrix3 m;
    for (int i = 0; i < 9; ++i) m.m[i] = op.m[i];
    CSMMatrix3 shifted;
    CSMMatrix3 shift;
    shift.m[2] = static_cast<float>(inside.left - op.part.left);
    shift.m[5] = static_cast<float>(inside.top - op.part.top);
    CSMMatrix3::Multiply(shifted, m, shift);
    RECT bounds;
    float sx, sy;
    shifted.TransformRect(RECT{0, 0, inside.Width(), inside.Height()}, bounds, sx, sy);
    if (!IntersectRect(&bounds, bounds, area)) {
      pixman_image_unref(view);
      return;
    }
    pixman_region32_t region;
    pixman_region32_init_rect(&region, area.left, area.top, static_cast<unsigned>(area.Width()),
                              static_cast<unsigned>(area.Height()));
    pixman_image_set_clip_region32(picture_, &region);
    pixman_region32_fini(&region);
    pixman_image_t* mask = nullptr;
    if (op.alpha < 255) {
      const pixman_color_t fade{0, 0, 0, static_cast<uint16_t>(op.alpha * 257)};
      mask = pixman_image_create_solid_fill(&fade);
    }
    if (shifted.IsTranslationOnly()) {
      const int dx = static_cast<int>(shifted.m[2]), dy = static_cast<int>(shifted.m[5]);
      pixman_image_composite32(PIXMAN_OP_OVER, view, mask, picture_, bounds.left - dx, bounds.top - dy, 0, 0,
                               bounds.left, bounds.top, bounds.Width(), bounds.Height());
    } else {
      // Picture pixels back to the source: the inverse of the transform.
      pixman_f_transform forward;
      pixman_f_transform_init_identity(&forward);
      forward.m[0][0] = shifted.m[0], forward.m[0][1] = shifted.m[1], forward.m[0][2] = shifted.m[2];
      forward.m[1][0] = shifted.m[3], forward.m[1][1] = shifted.m[4], forward.m[1][2] = shifted.m[5];
      pixman_f_transform inverse;
      if (pixman_f_transform_invert(&inverse, &forward)) {
        pixman_transform fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &inverse);
        pixman_image_set_transform(view, &fixed);
        pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_OVER, view, mask, picture_, bounds.left, bounds.top, 0, 0,
                                 bounds.left, bounds.top, bounds.Width(), bounds.Height());
      }
    }
    if (mask != nullptr) pixman_image_unref(mask);
    pixman_image_unref(view);
  }

  SharedImage shared_;
  std::vector<uint32_t> picture_bits_;
  pixman_image_t* picture_ = nullptr;
  pixman_image_t* window_ = nullptr;
  std::map<uint64_t, Source> sources_;
  std::vector<Op> ops_;
  double cpu_ms_ = 0;
  int frames_ = 0;
  bool over_button_ = false;
  bool cursor_due_ = false;
};

// ---- The game, started as its main does, on a home of its own -----------------

class Game {
 public:
  Game() {
    home_ = std::filesystem::temp_directory_path() / ("zandric-loopbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home_ / "run");
    std::filesystem::permissions(home_ / "run", std::filesystem::perms::owner_all);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZANDRIC_DIR", bench::GameFolder().c_str(), 1);
    InstallFrontEnd();
    services_ = std::make_unique<platform::LinuxServices>(settings_);
  }
  ~Game() {
    if (started_ && !TheApp.IsQuitting()) TheApp.Quit();
    if (started_) TheApp.Exit();
    TheApp.GetScreenManager().Shutdown();
    services_.reset();
    std::error_code error;
    std::filesystem::remove_all(home_, error);
  }
  bool Start(int argc, char** argv) {
    if (!services_->HasDisplay()) return false;
    IsNT5OrLater = 1;
    IsXPOrLater = 1;
    TheApp.SetCommandLine(1, argv);
    (void)argc;
    TheApp.SetupFolders();
    started_ = TheApp.RegisterWindowClasses() && TheApp.Init();
    return started_;
  }
  // One pass of the game's own loop: the queued input, then one frame, or
  // at rest a sleep of at most `max_rest_ms`.
  void Pass(uint32_t max_rest_ms = kRestForever) {
    platform::WindowSystem& system = platform::Use<platform::WindowSystem>();
    platform::WindowMessage message;
    while (system.Poll(&message)) {
      if (message.message == platform::msg::kQuit) return;
      WindowProc(message);
      Manager().DeleteClosedScreens();
    }
    ProcessDeferredMessages();
    // As the game's loop: at rest (the messages changed nothing either) it
    // sleeps until a message or a due time.
    if (Manager().RestUntilDue(system, max_rest_ms)) return;
    ++frames_run;
    Manager().RunFrame();
    Manager().DeleteClosedScreens();
  }
  CSMScreenManager& Manager() { return TheApp.GetScreenManager(); }
  int frames_run = 0;  // the loop's frames (the others rested)
  CSMScreenBase* Top() { return Manager().TopScreen(); }
  bool MenuUp() {
    auto* menu = dynamic_cast<CMenuScreen*>(Top() != nullptr ? AsScreen(Top()) : nullptr);
    return menu != nullptr && Manager().TransitionState() == kTransitionNone && menu->alpha_ == 255;
  }
  platform::Window* GameWindow() {
    return TheApp.GetGameWnd() != nullptr ? TheApp.GetGameWnd()->GetWindow() : nullptr;
  }
  void MovePointer(int x, int y) {
    platform::Window* window = GameWindow();
    if (window == nullptr) return;
    const RECT client = window->ClientRect();
    const int wx = x * client.Width() / 1024, wy = y * client.Height() / 768;
    platform::Use<platform::WindowSystem>().Post(
        {window, platform::msg::kMouseMove, 0, platform::PackPoint(wx, wy)});
  }

 private:
  std::filesystem::path home_;
  platform::FileSettings settings_;
  std::unique_ptr<platform::LinuxServices> services_;
  bool started_ = false;
};

// ---- The frame loop beside its floor ---------------------------------------------

struct Phase {
  const char* name;
  double shown_ms = 0;
  double loop_cpu_ms = 0;  // the loop's thread, the floor's work taken out
  double process_cpu_ms = 0;
  double floor_cpu_ms = 0;
  int frames = 0;
  int floor_frames = 0;
  int run = 0;    // frames the loop ran
  int asked = 0;  // of them, those asked to redraw (drawn or found unchanged)
};

// What the run found, for the summary of the goals at its end.
struct Figures {
  double splash_ratio = 0, splash_core = 0;  // loop / floor; % of a core
  double hover_ratio = 0;
  double rest_core = 0;
  double cold_wall_ratio = 0, cold_cpu_ratio = 0, cold_wall_ms = 0;
  double resident_mib = 0, peak_mib = 0;
};
Figures figures;

// Per cent of a core per shown second: the loop's, the floor's.
double LoopCore(const Phase& phase) { return phase.loop_cpu_ms / phase.shown_ms * 100.0; }
double FloorCore(const Phase& phase) { return phase.floor_cpu_ms / phase.shown_ms * 100.0; }
double Ratio(const Phase& phase) { return FloorCore(phase) > 0 ? LoopCore(phase) / FloorCore(phase) : 0.0; }

// A line of /proc/self/status in MiB (VmRSS, VmHWM).
double StatusMib(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key) + 1) / 1024.0;
  }
  return 0;
}

void PrintPhase(const Phase& phase) {
  std::printf("  %-34s %7.1f %6d %6d %6d %9.2f %%  %9.2f %%  %9.2f %%  %6.2f\n", phase.name,
              phase.shown_ms / 1000.0, phase.run, phase.asked, phase.frames, LoopCore(phase), phase.process_cpu_ms / phase.shown_ms * 100.0, FloorCore(phase),
              Ratio(phase));
}

int RunFrameLoop(int argc, char** argv) {
  Game game;
  if (!game.Start(argc, argv)) {
    std::fprintf(stderr, "the game did not start\n");
    return 1;
  }
  platform::Window* window = game.GameWindow();
  const RECT client = window != nullptr ? window->ClientRect() : RECT{0, 0, 1024, 768};
  Floor floor;
  if (!floor.Open(client.Width(), client.Height())) {
    std::fprintf(stderr, "no X shared memory on this display\n");
    return 1;
  }
  FrameDamage.set_watcher(&floor);
  const CSMRenderer& renderer = *game.Manager().Renderer;
  auto measure = [&](Phase& phase, auto until, auto each) {
    const double start = NowMs(), loop0 = ThreadCpuMs(), process0 = ProcessCpuMs(), floor0 = floor.cpu_ms();
    const int frames0 = renderer.frames_drawn(), floor_frames0 = floor.frames();
    const uint32_t asked0 = game.Manager().RedrawCount();
    const int run0 = game.frames_run;
    while (!until(NowMs() - start)) {
      // `each` says when it next has something to do: the loop rests no longer.
      const double next = each(NowMs() - start);
      game.Pass(static_cast<uint32_t>(std::clamp(next, 1.0, 1000.0)));
    }
    phase.shown_ms = NowMs() - start;
    phase.floor_cpu_ms = floor.cpu_ms() - floor0;
    phase.loop_cpu_ms = ThreadCpuMs() - loop0 - phase.floor_cpu_ms;
    phase.process_cpu_ms = ProcessCpuMs() - process0 - phase.floor_cpu_ms;
    phase.frames = renderer.frames_drawn() - frames0;
    phase.floor_frames = floor.frames() - floor_frames0;
    phase.asked = static_cast<int>(game.Manager().RedrawCount() - asked0);
    phase.run = game.frames_run - run0;
  };
  Phase splash{"splash chain, to the menu faded in"};
  measure(
      splash, [&](double ms) { return game.MenuUp() || ms > 60000; }, [](double) { return 1000.0; });
  Phase menu{"main menu, the pointer over buttons"};
  // Over Play, Options and Quit and off them, every quarter of a second;
  // the floor defines the cursor the game changes to at each move.
  static const POINT kPoints[] = {{770, 320}, {600, 600}, {770, 420}, {600, 600}, {770, 520}, {600, 600}};
  int moved = -1;
  measure(
      menu, [](double ms) { return ms > 6000; },
      [&](double ms) {
        const int step = static_cast<int>(ms / 250);
        if (step != moved) {
          moved = step;
          const POINT& at = kPoints[step % 6];
          game.MovePointer(at.x, at.y);
          floor.PointerOverButton(at.x == 770);
        }
        return (step + 1) * 250 - ms + 1;
      });
  Phase rest{"main menu at rest"};
  measure(
      rest, [](double ms) { return ms > 5000; }, [](double ms) { return 5000 - ms + 1; });
  FrameDamage.set_watcher(nullptr);
  std::printf("The frame loop on %s, a %d x %d window, the %s path\n", getenv("DISPLAY"), client.Width(),
              client.Height(), Renderer3D ? "accelerated" : "software");
  std::printf("  %-34s %7s %6s %6s %6s %11s  %11s  %11s  %6s\n", "phase", "shown s", "run", "asked", "drawn", "loop",
              "process", "floor", "ratio");
  for (const Phase* phase : {&splash, &menu, &rest}) PrintPhase(*phase);
  figures.splash_ratio = Ratio(splash), figures.splash_core = LoopCore(splash);
  figures.hover_ratio = Ratio(menu);
  figures.rest_core = LoopCore(rest);
  figures.resident_mib = StatusMib("VmRSS:"), figures.peak_mib = StatusMib("VmHWM:");
  std::printf(
      "  (run: the frames the loop ran, asked: of them those asked to redraw, drawn: those drawn;\n"
      "   processor time per shown second; loop: the game's loop thread, process: all of its threads;\n"
      "   ratio: loop / floor; at rest the floor draws nothing)\n");
  return 0;
}

// ---- The cold start ---------------------------------------------------------------

// The game's clock, but for its first sleep once `shown` holds: the cold
// start reports then instead. The loop's only sleep is its pacing after a
// frame, so that is the moment the frame's present has returned.
class ReportingClock : public platform::Clock {
 public:
  ReportingClock(platform::Clock& clock, std::function<bool()> shown) : clock_(clock), shown_(std::move(shown)) {}
  uint32_t NowMs() override { return clock_.NowMs(); }
  void SleepMs(uint32_t ms) override {
    if (shown_()) ReportColdStart();
    clock_.SleepMs(ms);
  }
  // The process's processor time so far to the bench, which takes the wall
  // time when it reads it; the child ends there.
  [[noreturn]] static void ReportColdStart() {
    std::printf("%.3f\n", ProcessCpuMs());
    std::fflush(stdout);
    _exit(0);
  }

 private:
  platform::Clock& clock_;
  std::function<bool()> shown_;
};

// A child of its own: the game from its start to the main menu's first frame,
// timed when that frame's present returns, before the loop's pacing sleep
// (3 to 16 ms) that follows it: the player sees the menu from the present.
int ColdGame(char** argv) {
  Game game;
  if (!game.Start(1, argv)) return 1;
  // The menu at once, without the splash chain and its fades.
  game.Manager().CrossFadeToScreen(new CMenuScreen, 0);
  const CSMRenderer& renderer = *game.Manager().Renderer;
  const auto shown = [&] {
    return dynamic_cast<CMenuScreen*>(game.Top() != nullptr ? AsScreen(game.Top()) : nullptr) != nullptr &&
           renderer.frames_drawn() > 0;
  };
  ReportingClock clock(platform::Use<platform::Clock>(), shown);
  platform::ScopedService<platform::Clock> install_clock{&clock};
  for (int i = 0; i < 1000; ++i) {
    game.Pass();
    // A frame longer than the loop's period has no pacing sleep after it.
    if (shown()) ReportingClock::ReportColdStart();
  }
  return 1;
}

// The floor's picture from a file: libpng or libjpeg into 0xAARRGGBB,
// premultiplied.
bool Decode(const std::string& name, std::vector<uint32_t>* pixels, int* width, int* height) {
  const std::string file = bench::ReadGameFile(name);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  if (file.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P') {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, file.size())) return false;
    image.format = PNG_FORMAT_BGRA;
    *width = static_cast<int>(image.width), *height = static_cast<int>(image.height);
    pixels->assign(static_cast<size_t>(*width) * *height, 0);
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) return false;
    for (uint32_t& p : *pixels) {
      const uint32_t a = p >> 24;
      p = a << 24 | ((p >> 16 & 0xFF) * a / 255) << 16 | ((p >> 8 & 0xFF) * a / 255) << 8 |
          (p & 0xFF) * a / 255;
    }
    return true;
  }
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(file.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  *width = static_cast<int>(info.output_width), *height = static_cast<int>(info.output_height);
  pixels->assign(static_cast<size_t>(*width) * *height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(pixels->data() + static_cast<size_t>(info.output_scanline) * *width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The font file of a face among the game's font files: its name is the face
// without spaces, with "-Italic" or "-Bold" for that style, else "-Regular"
// (the style then drawn from it, as the game does).
std::string FontFileFor(const bench::MenuText& text,
                        const std::vector<std::pair<std::string, std::string>>& font_files) {
  std::string stem = text.face;
  stem.erase(std::remove(stem.begin(), stem.end(), ' '), stem.end());
  const char* style = text.italic ? "-Italic" : text.bold ? "-Bold" : "-Regular";
  std::string regular;
  for (const auto& [id, path] : font_files) {
    if (path.find(stem + style) != std::string::npos) return path;
    if (path.find(stem + "-Regular") != std::string::npos) regular = path;
  }
  return regular;
}

// The menu's texts into the picture: each font file the texts use read and
// opened with FreeType, each string's glyphs rendered at the text's pixel
// size (emboldened where a bold face is drawn from a regular file) and
// composed through their coverage with pixman in the text's colour, over a
// black copy `shadow` pixels down and to the right where the font has a
// drop shadow.
void DrawMenuTexts(const std::vector<bench::MenuText>& texts,
                   const std::vector<std::pair<std::string, std::string>>& font_files, pixman_image_t* picture) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return;
  std::map<std::string, std::string> bytes;  // font file -> its bytes, read once
  std::map<std::string, FT_Face> faces;      // one face for each file and size
  for (const bench::MenuText& text : texts) {
    const std::string file = FontFileFor(text, font_files);
    if (file.empty()) continue;
    auto [entry, fresh] = bytes.try_emplace(file);
    if (fresh) entry->second = bench::ReadGameFile(file);
    // Points at 96 dots an inch, rounded.
    const int pixels = (text.point_size * 96 + 36) / 72;
    FT_Face& face = faces[file + "@" + std::to_string(pixels)];
    if (face == nullptr) {
      if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(entry->second.data()),
                             static_cast<FT_Long>(entry->second.size()), 0, &face) != 0) {
        face = nullptr;
        continue;
      }
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    }
    const bool embolden = text.bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    const pixman_color_t colour{static_cast<uint16_t>((text.colour >> 16 & 0xFF) * 257),
                                static_cast<uint16_t>((text.colour >> 8 & 0xFF) * 257),
                                static_cast<uint16_t>((text.colour & 0xFF) * 257), 0xFFFF};
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    pixman_image_t* fill = pixman_image_create_solid_fill(&colour);
    pixman_image_t* shadow = pixman_image_create_solid_fill(&black);
    int x = text.x;
    for (const unsigned char ch : text.text) {
      const FT_UInt index = FT_Get_Char_Index(face, ch);
      if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
      if (embolden) FT_GlyphSlot_Embolden(face->glyph);
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
      if (w > 0 && h > 0) {
        // pixman's rows are whole words.
        const int stride = (w + 3) & ~3;
        std::vector<uint32_t> coverage(static_cast<size_t>(stride / 4) * h);
        for (int row = 0; row < h; ++row) {
          std::memcpy(reinterpret_cast<uint8_t*>(coverage.data()) + static_cast<size_t>(row) * stride,
                      bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, static_cast<size_t>(w));
        }
        pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, w, h, coverage.data(), stride);
        const int gx = x + face->glyph->bitmap_left, gy = text.y - face->glyph->bitmap_top;
        if (text.shadow > 0) {
          pixman_image_composite32(PIXMAN_OP_OVER, shadow, mask, picture, 0, 0, 0, 0, gx + text.shadow,
                                   gy + text.shadow, w, h);
        }
        pixman_image_composite32(PIXMAN_OP_OVER, fill, mask, picture, 0, 0, 0, 0, gx, gy, w, h);
        pixman_image_unref(mask);
      }
      x += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    pixman_image_unref(shadow);
    pixman_image_unref(fill);
  }
  for (const auto& [key, face] : faces) {
    if (face != nullptr) FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

// A child of its own: the floor of the cold start, the menu's pictures
// decoded, composed with its texts and put onto a window of the display's
// size.
int ColdFloor() {
  // Which files and texts the menu shows is the bench's knowledge, not the
  // floor's work: its time is taken out of the floor's.
  const double lookup0 = ProcessCpuMs();
  const std::vector<std::string> image_files = bench::MenuImageFiles();
  const std::vector<bench::MenuText> texts = bench::MenuFirstFrameTexts();
  const std::vector<std::pair<std::string, std::string>> font_files = bench::GlobalFontFiles();
  const double lookup_ms = ProcessCpuMs() - lookup0;
  SharedImage shared;
  if (!shared.Open(0, 0, true)) {
    std::fprintf(stderr, "the floor: no shared image on the display\n");
    return 1;
  }
  const int width = shared.width(), height = shared.height();
  std::vector<uint32_t> picture_bits(1024 * 768, 0xFF000000u);
  pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, picture_bits.data(), 4096);
  for (const std::string& name : image_files) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!Decode(name, &pixels, &w, &h)) continue;
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, image, nullptr, picture, 0, 0, 0, 0, 0, 0, std::min(w, 1024),
                             std::min(h, 768));
    pixman_image_unref(image);
  }
  DrawMenuTexts(texts, font_files, picture);
  pixman_image_t* window =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, shared.pixels(), shared.stride());
  StretchOnto(picture, window, width, height, 0, 0, width, height);
  shared.Put(0, 0, width, height);
  shared.Sync();
  pixman_image_unref(window);
  pixman_image_unref(picture);
  std::printf("%.3f\n", ProcessCpuMs() - lookup_ms);
  std::fflush(stdout);
  return 0;
}

// ---- A window manager on the bench's display ------------------------------------

// A player's desktop has a window manager, and SDL's X11 driver counts on
// one: shown full screen, the game's window asks it for the full-screen state
// and waits, in 10 ms steps for up to 100 ms, for it to move the window. The
// bench's bare Xvfb has none, so the cold starts run under openbox (a small
// EWMH window manager from Debian), both children alike, started when the
// display has none and stopped after them.
class WindowManager {
 public:
  // Where the display has no window manager and none can be started, the
  // children run without one; `Describe` says which.
  void Start() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    if (Runs(display)) {
      description_ = "under the display's own window manager";
    } else {
      pid_ = fork();
      if (pid_ == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO), dup2(null, STDERR_FILENO);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
      }
      if (Manages(display)) {
        description_ = "under openbox, started on the bench's display for both children";
      } else {
        Stop();
      }
    }
    XCloseDisplay(display);
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  ~WindowManager() { Stop(); }
  const char* Describe() const { return description_; }

 private:
  // Whether the started window manager takes a new window into its frame,
  // within 5 s: it names its check window on the root early in its start,
  // and a window mapped before its start is over can be left unmapped (and
  // SDL would wait for it for ever). The probe window is gone after.
  bool Manages(Display* display) {
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, probe, StructureNotifyMask);
    XMapWindow(display, probe);
    XFlush(display);
    bool framed = false;
    for (int i = 0; i < 500 && !framed && pid_ > 0; ++i) {
      XEvent event;
      while (!framed && XCheckTypedWindowEvent(display, probe, ReparentNotify, &event)) framed = true;
      if (framed) break;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;
      usleep(10000);
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed && Runs(display);
  }
  // An EWMH window manager names its check window on the root window.
  static bool Runs(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data != nullptr) XFree(data);
    return named;
  }
  pid_t pid_ = 0;
  const char* description_ =
      "without a window manager (none could be started): the game's figure includes SDL's wait for one";
};

// Runs this program with the argument as a child; its wall time from the
// start to its answer, and the processor time it answers.
bool TimeChild(const char* self, const char* mode, double* wall_ms, double* cpu_ms) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return false;
  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    execl(self, self, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  char answer[64] = {};
  const ssize_t got = read(pipe_ends[0], answer, sizeof answer - 1);
  *wall_ms = NowMs() - start;
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got <= 0) return false;
  *cpu_ms = std::atof(answer);
  return true;
}

int RunColdStarts(const char* self) {
  std::vector<double> game_wall, game_cpu, floor_wall, floor_cpu, wall_ratio, cpu_ratio;
  WindowManager window_manager;
  window_manager.Start();
  for (int i = 0; i < 7; ++i) {
    double gw, gc, fw, fc;
    // A start that fails is tried once more before the bench gives up.
    if (!TimeChild(self, "--cold-game", &gw, &gc) && !TimeChild(self, "--cold-game", &gw, &gc)) {
      std::fprintf(stderr, "the game's cold start failed\n");
      return 1;
    }
    if (!TimeChild(self, "--cold-floor", &fw, &fc) && !TimeChild(self, "--cold-floor", &fw, &fc)) {
      std::fprintf(stderr, "the floor's cold start failed\n");
      return 1;
    }
    game_wall.push_back(gw), game_cpu.push_back(gc), floor_wall.push_back(fw), floor_cpu.push_back(fc);
    wall_ratio.push_back(gw / fw), cpu_ratio.push_back(gc / fc);
  }
  window_manager.Stop();
  std::printf("The cold start of a process to the main menu's first frame (median of 7 pairs)\n");
  std::printf("  %s\n", window_manager.Describe());
  std::printf("  %-34s %10s %10s\n", "", "wall ms", "cpu ms");
  std::printf("  %-34s %10.1f %10.1f\n", "the game", Median(game_wall), Median(game_cpu));
  std::printf("  %-34s %10.1f %10.1f\n", "floor: libpng, libjpeg, pixman, XShm", Median(floor_wall),
              Median(floor_cpu));
  std::printf("  %-34s %10.2f %10.2f\n", "ratio", Median(wall_ratio), Median(cpu_ratio));
  figures.cold_wall_ratio = Median(wall_ratio), figures.cold_cpu_ratio = Median(cpu_ratio);
  figures.cold_wall_ms = Median(game_wall);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (getenv("DISPLAY") == nullptr) {
    // A display of its own: Xvfb at 1280 x 1024, without an adapter. Like a
    // desktop's server it stays up between programs (-noreset): by default
    // Xvfb resets when its last client leaves, and a child that connects
    // during the reset is refused.
    std::vector<const char*> command = {"xvfb-run", "-a", "-s",
                                        "-screen 0 1280x1024x24 -nolisten tcp -noreset", argv[0]};
    for (int i = 1; i < argc; ++i) command.push_back(argv[i]);
    command.push_back(nullptr);
    execvp("xvfb-run", const_cast<char* const*>(command.data()));
    std::fprintf(stderr, "no display, and no xvfb-run to make one\n");
    return 1;
  }
  if (getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    // A session bus of its own, as every desktop has: without one, libdbus
    // forks to autolaunch one when SDL asks for the input method's bus.
    // Both cold-start children run on it alike.
    std::vector<const char*> command = {"dbus-run-session", "--", argv[0]};
    for (int i = 1; i < argc; ++i) command.push_back(argv[i]);
    command.push_back(nullptr);
    execvp("dbus-run-session", const_cast<char* const*>(command.data()));
  }
  if (argc > 1 && std::strcmp(argv[1], "--cold-game") == 0) return ColdGame(argv);
  if (argc > 1 && std::strcmp(argv[1], "--cold-floor") == 0) return ColdFloor();
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  // --loop or --cold: that part alone (to profile it).
  const bool loop_only = argc > 1 && std::strcmp(argv[1], "--loop") == 0;
  const bool cold_only = argc > 1 && std::strcmp(argv[1], "--cold") == 0;
  if (!loop_only && RunColdStarts(self) != 0) return 1;
  if (!cold_only && RunFrameLoop(argc, argv) != 0) return 1;
  const Figures& f = figures;
  std::printf("The goals, from this run\n");
  std::printf("  %-48s %6.2f x  (goal: 2 x at most)\n", "splash chain, loop / floor", f.splash_ratio);
  std::printf("  %-48s %6.2f x  (goal: 2 x at most)\n", "main menu, pointer over buttons, loop / floor",
              f.hover_ratio);
  std::printf("  %-48s %6.2f x  (goal: 2 x at most; processor %.2f x)\n",
              "cold start to the menu's first frame, game / floor", f.cold_wall_ratio, f.cold_cpu_ratio);
  std::printf("  %-48s %6.2f %%  (goal: under 10 %%)\n", "splash chain, the loop's share of a core", f.splash_core);
  std::printf("  %-48s %6.2f %%  (goal: under 1 %%)\n", "main menu at rest, the loop's share of a core",
              f.rest_core);
  std::printf("  %-48s %6.0f ms (goal: at most half of the 946 ms before)\n", "menu's first frame, cold",
              f.cold_wall_ms);
  std::printf("  %-48s %6.1f MiB (peak %.1f; goal: under 60, the floor's buffers included)\n",
              "resident memory at the main menu", f.resident_mib, f.peak_mib);
  return 0;
}
