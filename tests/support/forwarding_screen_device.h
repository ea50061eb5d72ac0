// A screen device that hands every call on to another one: a test or bench
// derives from it and overrides only the calls it counts, times or refuses.
#pragma once

#include <cstdint>

#include "runtime/screen/screen_device.h"

// Results and arguments pass through unchanged. A derived class that overrides a call takes it
// over completely: the real device sees it only if the override passes it on. Calls that the
// wrapped device makes on itself do not come through here, so they are not counted or refused. A
// virtual function added to CSMScreenDevice with a body of its own must be forwarded here too, or
// the base's body would answer instead of the device.
class ForwardingScreenDevice : public CSMScreenDevice {
 public:
  explicit ForwardingScreenDevice(CSMScreenDevice& device) : device_(device) {}

  int32_t InitDevice(bool full_screen, bool use_desktop_depth, bool recreate_window) override {
    return device_.InitDevice(full_screen, use_desktop_depth, recreate_window);
  }
  void ReportError(int32_t code) override { device_.ReportError(code); }
  int32_t GetRefreshRate() override { return device_.GetRefreshRate(); }
  bool Passed3DTest() override { return device_.Passed3DTest(); }
  void ClearPassed3DTest() override { device_.ClearPassed3DTest(); }
  void ReleaseExclusive() override { device_.ReleaseExclusive(); }
  bool BeginFrame() override { return device_.BeginFrame(); }
  void EndFrame() override { device_.EndFrame(); }
  void Present() override { device_.Present(); }
  bool WaitForVBlank() override { return device_.WaitForVBlank(); }
  void SetWaitForVBlank(bool wait) override { device_.SetWaitForVBlank(wait); }
  void FillScreenRect(const RECT& rect, uint32_t colour) override { device_.FillScreenRect(rect, colour); }
  void FadeScreenRect(const RECT& rect, uint32_t colour, int alpha) override {
    device_.FadeScreenRect(rect, colour, alpha);
  }
  void DrawImage(int image_id, int x, int y, bool clip) override { device_.DrawImage(image_id, x, y, clip); }
  bool LoadImageFromResource(int image_id) override { return device_.LoadImageFromResource(image_id); }
  bool LetterboxActive() override { return device_.LetterboxActive(); }
  RECT ViewportRect() override { return device_.ViewportRect(); }
  POINT VirtualScreenExtent() override { return device_.VirtualScreenExtent(); }
  bool DrawsCursor() override { return device_.DrawsCursor(); }
  void SetCursorImage(const RECT& rect, int image_id) override { device_.SetCursorImage(rect, image_id); }
  void EraseCursor() override { device_.EraseCursor(); }

 protected:
  // Not owned: the wrapped device must outlive this object. Protected, so that an override can
  // still reach the real device.
  CSMScreenDevice& device_;
};
