// What the screen manager asks of the display: setting the mode, drawing the
// frame's few rectangles and images of its own, presenting, and the drawn
// cursor. The renderer does the work; this seam keeps the manager's frame
// and switch logic apart from the device code (and lets tests count frames
// and fail modes on purpose).
#pragma once

#include <cstdint>

#include "platform/rect.h"

class CSMScreenDevice {
 public:
  virtual ~CSMScreenDevice() = default;

  // (Re)creates the device and, when asked, the game window; 0 or above on
  // success, a negative device error code otherwise.
  virtual int32_t InitDevice(bool full_screen, bool use_desktop_depth, bool recreate_window) = 0;
  // The message box for a failed InitDevice.
  virtual void ReportError(int32_t code) = 0;
  // The display's refresh rate in Hz, or -1 when it does not tell.
  virtual int32_t GetRefreshRate() = 0;
  // Whether the display adapter passed the 3D capability test.
  virtual bool Passed3DTest() = 0;
  virtual void ClearPassed3DTest() = 0;
  // Gives up exclusive use of the display (minimised, shutting down).
  virtual void ReleaseExclusive() = 0;

  // A frame's draw code runs twice: first between BeginRecord and
  // EndRecord, where nothing is drawn and EndRecord answers whether anything
  // on the picture changed since the last frame; then, when it did, between
  // BeginFrame and EndFrame, drawing only what changed. A device that keeps
  // no track answers false to BeginRecord: it draws every frame whole, once.
  virtual bool BeginRecord() { return false; }
  virtual bool EndRecord() { return true; }
  virtual bool BeginFrame() = 0;
  virtual void EndFrame() = 0;
  virtual void Present() = 0;
  // A windowed present waits for the vertical blank while this is on.
  virtual bool WaitForVBlank() = 0;
  virtual void SetWaitForVBlank(bool wait) = 0;

  // Picture rectangles (1024 x 768 coordinates; may reach beyond the picture
  // over the letterbox bars). Colours are 0x00BBGGRR.
  virtual void FillScreenRect(const RECT& rect, uint32_t colour) = 0;
  virtual void FadeScreenRect(const RECT& rect, uint32_t colour, int alpha) = 0;
  // A registered image with its top left corner at (x, y), clipped to the
  // picture unless `clip` is false.
  virtual void DrawImage(int image_id, int x, int y, bool clip) = 0;
  // The program's own image resource of that number, registered under it.
  virtual bool LoadImageFromResource(int image_id) = 0;

  // Full screen with the picture scaled into the viewport (window
  // coordinates of the display), and the picture coordinates of the
  // display's right and top edges then.
  virtual bool LetterboxActive() = 0;
  virtual RECT ViewportRect() = 0;
  virtual POINT VirtualScreenExtent() = 0;

  // Whether the device draws the cursor at present.
  virtual bool DrawsCursor() { return false; }
  // The drawn cursor: where it goes (empty: nowhere) and which image it shows
  // (-1: none); drawn at present.
  virtual void SetCursorImage(const RECT& rect, int image_id) = 0;
  // Takes the drawn cursor off the picture now.
  virtual void EraseCursor() = 0;
};
