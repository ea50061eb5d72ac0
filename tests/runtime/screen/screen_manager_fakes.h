// Fakes for the screen manager's tests: a display device that records what
// it was asked and fails on request, screens and layers that log their hooks.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/headless/headless_cursors.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/memory_clipboard.h"
#include "platform/headless/memory_files.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"

namespace screen_test {

// Records what a screen manager does to its surroundings so that tests can compare it afterwards.
// The device keeps its calls in its own vectors and counters, while screens and layers write text
// lines to one shared Log, which makes the order between them visible. ManagerWorld owns the
// device, the log, the headless platform services and the started manager, and it resets the
// global settings on the way in and out. The log has to outlive the screens, because their
// destructors write to it.
struct Log {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

class FakeDevice : public CSMScreenDevice {
 public:
  struct InitCall {
    bool full_screen, desktop_depth, recreate;
    // The defaulted comparison lets tests compare whole vectors of calls with a braced list.
    bool operator==(const InitCall&) const = default;
  };
  // The call is stored before the outcome is decided, so refused attempts are in inits too. With
  // fail_inits at 2, two calls answer -7 and the third answers 0.
  int32_t InitDevice(bool full_screen, bool desktop_depth, bool recreate) override {
    inits.push_back({full_screen, desktop_depth, recreate});
    if (fail_inits > 0) {
      --fail_inits;
      return -7;
    }
    return 0;
  }
  void ReportError(int32_t code) override { errors.push_back(code); }
  int32_t GetRefreshRate() override { return refresh_rate; }
  bool Passed3DTest() override { return passed_3d; }
  // The flag stays false until a test sets it again, which makes a withdrawn 3D result visible
  // afterwards.
  void ClearPassed3DTest() override { passed_3d = false; }
  void ReleaseExclusive() override { ++released; }
  // Refused frames are counted as well, so begins can be larger than the number of frames drawn.
  bool BeginFrame() override {
    ++begins;
    return !fail_begin;
  }
  void EndFrame() override {}
  void Present() override { ++presents; }
  bool WaitForVBlank() override { return vblank; }
  void SetWaitForVBlank(bool wait) override { vblank = wait; }
  void FillScreenRect(const RECT& rect, uint32_t) override { fills.push_back(rect); }
  void FadeScreenRect(const RECT&, uint32_t, int alpha) override { fades.push_back(alpha); }
  void DrawImage(int image_id, int x, int y, bool clip) override { images.push_back({image_id, x, y, clip}); }
  bool LoadImageFromResource(int image_id) override {
    loaded.push_back(image_id);
    return true;
  }
  bool LetterboxActive() override { return letterbox; }
  RECT ViewportRect() override { return viewport; }
  POINT VirtualScreenExtent() override { return extent; }
  // Keeps just the latest call. An image of -1 is what the tests see when no cursor is drawn, and
  // it is also the starting value.
  void SetCursorImage(const RECT& rect, int image_id) override {
    cursor_rect = rect;
    cursor_image = image_id;
  }
  bool DrawsCursor() override { return true; }
  void EraseCursor() override { ++cursor_erased; }

  int fail_inits = 0;
  std::vector<InitCall> inits;
  std::vector<int32_t> errors;
  int32_t refresh_rate = 60;
  bool passed_3d = true;
  int released = 0;
  int begins = 0;
  bool fail_begin = false;
  int presents = 0;
  bool vblank = false;
  std::vector<RECT> fills;
  std::vector<int> fades;
  struct Image {
    int id, x, y;
    bool clip;
  };
  std::vector<Image> images;
  std::vector<int> loaded;
  // These three belong together: a test that wants bars sets the flag, the viewport and the extent
  // to matching values before the manager starts.
  bool letterbox = false;
  RECT viewport{0, 0, 1024, 768};
  POINT extent{1024, 0};
  RECT cursor_rect{};
  int cursor_image = -1;
  int cursor_erased = 0;
};

class FakeScreen : public CSMScreenBase {
 public:
  FakeScreen(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  ~FakeScreen() override { log_->Add(name_ + " delete"); }
  // The line is written before the callback runs, so whatever the callback causes is logged after
  // it. The other hooks with callbacks keep the same order.
  void CreateLayers() override {
    log_->Add(name_ + " create");
    if (on_create) on_create();
  }
  void OnStart() override {
    log_->Add(name_ + " start");
    if (on_start) on_start();
  }
  void OnClose() override {
    log_->Add(name_ + " close");
    if (on_close) on_close();
  }
  void OnTransitionIn() override { log_->Add(name_ + " transition-in"); }
  void OnShown() override {
    log_->Add(name_ + " shown");
    if (on_shown) on_shown();
  }
  void StartLayers(int time) override { log_->Add(name_ + " layers " + std::to_string(time)); }
  // The alpha is part of the line, so a test that looks for a draw must name the value too.
  void Draw() override { log_->Add(name_ + " draw " + std::to_string(alpha_)); }
  void NotifyAppActivate(bool active) override { log_->Add(name_ + (active ? " app-on" : " app-off")); }
  void FocusNextTextEntry() override { log_->Add(name_ + " focus-next"); }
  void FocusPreviousTextEntry() override { log_->Add(name_ + " focus-previous"); }
  const std::string& name() const { return name_; }

  std::function<void()> on_create;
  std::function<void()> on_close;
  std::function<void()> on_start;
  std::function<void()> on_shown;

 protected:
  void SetLayersEnabled(bool enabled) override { log_->Add(name_ + (enabled ? " enable" : " disable")); }

 private:
  Log* log_;
  std::string name_;
};

// A layer covering a picture rectangle; it logs what it gets in layer
// coordinates and answers `consume`.
class FakeLayer : public CSMLayerBase {
 public:
  // Marked as started here because tests hand layers straight to the manager, with no screen to
  // start them. The position is the area's corner, so a hit at 150,160 on an area that begins at
  // 100,100 is logged as 50,60.
  FakeLayer(Log* log, std::string name, RECT area) : log_(log), name_(std::move(name)), area_(area) {
    started_ = true;
    x_ = area.left;
    y_ = area.top;
  }
  // Tests the fixed area, not x_ and y_, so a layer moved by a drag is still hit at its old place.
  // PtInRect leaves out the right and bottom edges: an area of 0 to 10 takes 9 but not 10.
  bool HitTest(int x, int y) override { return PtInRect(area_, POINT{x, y}); }
  bool Update(int) override { return update_changes; }
  POINT GetScreenPosition() override { return {x_, y_}; }

  bool OnLButtonDown(uint32_t, int x, int y) override { return Got("ldown", x, y); }
  bool OnLButtonDblClk(uint32_t, int x, int y) override { return Got("ldbl", x, y); }
  bool OnLButtonUp(uint32_t, int x, int y) override { return Got("lup", x, y); }
  bool OnRButtonDown(uint32_t, int x, int y) override { return Got("rdown", x, y); }
  bool OnRButtonDblClk(uint32_t, int x, int y) override { return Got("rdbl", x, y); }
  bool OnRButtonUp(uint32_t, int x, int y) override { return Got("rup", x, y); }
  void OnMouseMove(uint32_t, int x, int y) override { Got("move", x, y); }
  void OnDragMove(uint32_t, int x, int y) override { Got("drag", x, y); }
  void OnDragEnd(uint32_t, int x, int y) override { Got("drag-end", x, y); }
  void OnHover(bool entering, uint32_t) override { log_->Add(name_ + (entering ? " enter" : " leave")); }
  bool OnKeyDown(uint32_t key, uint32_t, uint32_t) override {
    log_->Add(name_ + " key " + std::to_string(key));
    return consume;
  }
  void OnChar(uint32_t ch, uint32_t, uint32_t) override { log_->Add(name_ + " char " + std::to_string(ch)); }
  void OnCaptureLost() override { log_->Add(name_ + " capture-lost"); }

  bool consume = true;
  bool update_changes = false;
  // Despite the name it runs for each mouse event that passes through Got, moves and drags
  // included. A callback meant for one event has to count or tell them apart itself.
  std::function<void()> on_click;

 private:
  bool Got(const char* what, int x, int y) {
    log_->Add(name_ + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
    if (on_click) {
      // The callback and the answer are copied first because the callback may delete this layer.
      // After the call no member may be touched.
      auto action = on_click;
      bool answer = consume;
      action();  // may delete this layer
      return answer;
    }
    return consume;
  }

  Log* log_;
  std::string name_;
  RECT area_;
};

// The headless world with a started screen manager on a recording device.
struct ManagerWorld {
  explicit ManagerWorld(bool full_screen = false, int frame_period = -1) {
    // The reset comes first so that values left by an earlier test are gone, then the desktop is
    // described, and Init runs last on these settings.
    ResetAppGlobals();
    WindowedPossible = 1;
    DesktopBitsPerPixel = 32;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    manager = std::make_unique<CSMScreenManager>();
    manager->UseDevice(&device);
    started = manager->Init(nullptr, full_screen, frame_period);
  }
  ~ManagerWorld() {
    // The manager goes while the device, the log and the platform services it uses still exist.
    // The globals are put back afterwards for the next test; the button rectangle, for one, is
    // moved by a letterboxed start.
    manager.reset();
    ResetAppGlobals();
    RedrawNeeded = 1;
    DisplaySwitchDepth = 0;
    WindowedModeButtonRect = {1008, 0, 1024, 16};
  }

  // Returns a bare pointer meant for PushScreen; the tests do not delete it.
  FakeScreen* Screen(const std::string& name) { return new FakeScreen(&log, name); }

  platform::HeadlessPlatform platform;
  platform::MemoryFiles files;
  // Declared after the object it installs. Members are destroyed in reverse order, so the service
  // is withdrawn before the object goes.
  platform::ScopedService<platform::Files> install_files{&files};
  platform::HeadlessCursors cursors;
  platform::MemoryClipboard clipboard;
  platform::ScopedService<platform::Cursors> install_cursors{&cursors};
  platform::ScopedService<platform::Clipboard> install_clipboard{&clipboard};
  FakeDevice device;
  Log log;
  std::unique_ptr<CSMScreenManager> manager;
  bool started = false;
};

}  // namespace screen_test
