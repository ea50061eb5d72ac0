// The screen manager's display seam as the renderer carries it out.
#pragma once

#include "runtime/screen/screen_device.h"

class CSMRenderer;
class CSMRendererWindow;
class CSMScreenManager;

// Forwards the screen manager's display calls to the renderer or to the global drawing functions
// and display state. It keeps no mode or frame state of its own, only the pointers below.
class RendererScreenDevice : public CSMScreenDevice {
 public:
  RendererScreenDevice(CSMRenderer* renderer, CSMScreenManager* owner);
  // The game window the renderer creates and recreates.
  void SetWindow(CSMRendererWindow* window) { window_ = window; }

  int32_t InitDevice(bool full_screen, bool use_desktop_depth, bool recreate_window) override;
  void ReportError(int32_t code) override;
  int32_t GetRefreshRate() override;
  bool Passed3DTest() override;
  void ClearPassed3DTest() override;
  void ReleaseExclusive() override;
  bool BeginRecord() override;
  bool EndRecord() override;
  bool BeginFrame() override;
  void EndFrame() override;
  void Present() override;
  bool WaitForVBlank() override;
  void SetWaitForVBlank(bool wait) override;
  void FillScreenRect(const RECT& rect, uint32_t colour) override;
  void FadeScreenRect(const RECT& rect, uint32_t colour, int alpha) override;
  void DrawImage(int image_id, int x, int y, bool clip) override;
  bool LoadImageFromResource(int image_id) override;
  bool LetterboxActive() override;
  RECT ViewportRect() override;
  POINT VirtualScreenExtent() override;
  bool DrawsCursor() override;
  void SetCursorImage(const RECT& rect, int image_id) override;
  void EraseCursor() override;

 private:
  // Not owned: nothing here deletes it, and most methods use it without a null check, so it must
  // outlive this object.
  CSMRenderer* renderer_;
  // Not used by the device itself, only handed to the renderer in InitDevice.
  CSMScreenManager* owner_;
  // Null until SetWindow; read only by InitDevice.
  CSMRendererWindow* window_ = nullptr;
};
