// The renderer: the engine's only owner of the display. Every screen draws on
// a virtual screen of 1024 x 768 pixels; the renderer decides how that
// picture reaches the display (unscaled in a 1024 x 768 mode or window, or
// scaled into the letterbox `ViewportRect` of a larger mode), opens the
// render device, brackets every frame, presents the finished picture, owns
// every image and font by id, and rebuilds everything after a lost device.
//
// Two back ends: the accelerated one draws textured triangles through the
// render device into a persistent target; the software one composes the
// picture in memory (`SoftwareBackBuffer`) and writes what changed of it,
// converted into the display's format (and stretched when the window is not
// the picture's size), into the window's own surface at present.
//
// A frame of the screen manager is recorded first and drawn only where it
// changed (frame_damage.h): BeginRecord .. EndRecord, then BeginFrame ..
// EndFrame drawing inside the damage, then Present showing it. A frame
// begun without a record is drawn whole.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/rect.h"
#include "platform/render_device.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/image/image.h"
#include "runtime/image/pixel_convert.h"

class CSMImageText;
class CSMScreenManager;
namespace platform {
class Window;
}

// Failures of the display set-up: negative 32-bit codes.
constexpr int32_t kRendererNoDevice = static_cast<int32_t>(0xF000FFFF);  // also: portrait full screen in 2D
constexpr int32_t kRendererNoMode = static_cast<int32_t>(0xF000FFFE);
constexpr int32_t kRendererNoBuffer = static_cast<int32_t>(0xF000FFFD);
constexpr int32_t kRendererNotOpen = static_cast<int32_t>(0xF000FFFC);
constexpr int32_t kRendererNoAlphaTextures = static_cast<int32_t>(0xF000FFFB);
constexpr int32_t kRendererNoWindow = static_cast<int32_t>(0xF000FFF9);

// Position of a window that has never been placed (it is centred).
constexpr int32_t kUnknownWindowPosition = 0xFFFF;

// Recomputes ViewportRect from the screen size and the wide-screen settings;
// may set LetterboxActive.
void UpdateViewportRect();
// The virtual-screen coordinates of the display's right and top edges when
// the picture is scaled (where the windowed-mode button goes).
POINT GetVirtualScreenExtent();

// The 3D test's driver check: a driver file from 2002 or later, else a
// description that names a known maker. Records "DriverDate".
bool IsDisplayDriverAccepted(const platform::AdapterIdentity& adapter);

// What the renderer asks of the game window object.
class CSMRendererWindow {
 public:
  virtual ~CSMRendererWindow() = default;
  // (Re)creates the window with its client area at (x, y) on the desktop
  // (kUnknownWindowPosition: centred), or covering the whole desktop.
  virtual bool CreateWindowed(int32_t x, int32_t y) = 0;
  virtual bool CreateFullScreen() = 0;
  virtual void Destroy() = 0;
  // The platform window, or null while there is none.
  virtual platform::Window* PlatformWindow() = 0;
  // The game window is the active window.
  virtual bool IsActive() = 0;
};

class CSMRenderer : public CSMImageOwner {
 public:
  CSMRenderer();
  ~CSMRenderer();
  CSMRenderer(const CSMRenderer&) = delete;
  CSMRenderer& operator=(const CSMRenderer&) = delete;

  // --- Device, display modes and surfaces ----------------------------------

  // (Re)creates everything for full screen or a window; 0 or an error code.
  int32_t InitDevice(bool full_screen, bool use_desktop_depth, CSMScreenManager* owner, CSMRendererWindow* window,
                     bool recreate_window);
  // Opens the device, runs the 3D capability test, chooses the back end and
  // builds the surfaces.
  int32_t CreateDirectDraw();
  int32_t CreateSurfaces();
  int32_t Create3DDevice();
  // Releases everything the device holds (every image's textures first).
  void ReleaseDevice(bool restore);
  // Before every frame and present: true when a device is there or could be
  // rebuilt (only while the game window is active); false while an error
  // box is on screen.
  bool EnsureDevice();
  // The message box for a failed InitDevice.
  void ReportError(int32_t code);
  // The values to store for "WideScreen" and "HardwareAcceleration" at exit:
  // a portrait display forces both on for the run only, so the player's own
  // choice is what gets stored while the forced value stands.
  uint8_t WideScreenToStore() const;
  uint8_t HardwareAccelerationToStore() const;
  // The display's refresh rate in Hz, or -1 when it does not tell.
  int32_t GetRefreshRate();
  // The largest depth among 16, 24 and 32 of the modes of exactly that size;
  // 0 when there is none.
  int32_t FindModeDepth(int32_t width, int32_t height);
  // The best full-screen mode: sets ScreenWidth and ScreenHeight (0 when
  // none fits) and returns its depth.
  int32_t FindBestMode(bool require_4_3);

  // --- 3D capability test (capability_check.cc) -----------------------------

  // Passed, with or without warnings; the outcome is remembered in the
  // settings and the full test runs again only for a new version, depth or
  // desktop size.
  bool Test3DHardware();

  // --- Frames ---------------------------------------------------------------

  // The record pass of a frame (nothing is drawn), then whether anything on
  // the picture changed since the last frame; the next BeginFrame draws only
  // inside what changed.
  void BeginRecord();
  bool EndRecord();
  bool BeginFrame(bool clear);
  void EndFrame();
  // For tests that look at few of the frames they run: while held, every
  // frame is recorded, begun, ended and presented as usual, but its paint
  // pass draws nothing, and the picture falls behind; the first frame painted
  // unheld draws it whole again.
  void HoldPaint(bool held) { paint_held_ = held; }
  bool paint_held() const { return paint_held_; }
  bool picture_behind() const { return picture_behind_; }
  // Frames drawn so far (each begun and ended; a frame in which nothing
  // changed is not drawn).
  int32_t frames_drawn() const { return frames_drawn_; }
  // Shows what the frame changed; without a new frame, shows the last
  // picture again.
  void Present();
  // The accelerated back end draws with alpha blending only while it is on.
  void SetAlphaBlend(bool on) { alpha_blend_ = on; }
  bool AlphaBlend() const { return alpha_blend_; }
  // The picture as last drawn (1024 x 768, or the letterboxed mode's size on
  // the accelerated back end), as opaque 0xAARRGGBB pixels.
  bool CapturePicture(std::vector<uint32_t>* argb, int32_t* width, int32_t* height);
  // The same, written to a PNG file (a plain file path).
  bool SavePicturePng(const std::string& path);
  // Every presented picture also goes to this PNG file (empty: none), so
  // that anyone can look at what the game draws; the environment variable
  // ZANDRIC_PICTURE sets it at start.
  void SetPictureFile(std::string path) { picture_file_ = std::move(path); }

  // --- Images ---------------------------------------------------------------

  CSMImage* GetImage(int id) override;
  // Decodes bytes into an image registered under the id (type 0: find out
  // from the bytes); an id that has an image keeps it. A colour key other
  // than -1 is given as 0x00BBGGRR.
  CSMImage* LoadImageFromMemory(int id, const uint8_t* bytes, size_t size, int type, int32_t colour_key);
  // The program's own image resource of that number, registered under it
  // whether or not it decoded.
  CSMImage* LoadImageFromResource(int id);
  void DeleteImage(int id);
  CSMImage* CreateImage(int width, int height) override;
  void ForgetImage(CSMImage* image) override;
  void DeleteAllImages();
  // Device loss: every image drops what the device held; pixels stay.
  void ReleaseAllTextures();

  // --- Drawing ----------------------------------------------------------------

  // Draws the source rectangle (null: all) of the image through the transform
  // (null: none) moved to (x, y), with an alpha (at most 255; 0 or less
  // draws nothing), inside the clip (null: none). Answers the rectangle
  // covered on the virtual screen; nothing drawn gives the empty rectangle
  // at (x, y).
  RECT DrawImage(int x, int y, CSMImage* image, int alpha, const RECT* source, const CSMMatrix3* transform,
                 const RECT* clip);
  // The registered image of the id at full alpha.
  RECT DrawImageById(int x, int y, int id, const RECT* clip);

  // --- The drawn cursor (accelerated back end with CustomCursor) ------------

  // Where the cursor image goes on the virtual screen (empty: nowhere) and
  // which registered image it is (-1: none); drawn over every present.
  void SetCursorImage(const RECT& rect, int image_id) {
    cursor_rect_ = rect;
    cursor_image_id_ = image_id;
  }
  // Keeps the picture under the cursor of the page, then draws the cursor.
  void DrawCursor(int page);
  void SaveUnderCursor(int page);
  void RestoreUnderCursor(int page);
  // Takes the drawn cursor off the visible picture now.
  void EraseCursor();
  const RECT& saved_cursor_rect(int page) const { return saved_cursor_rect_[page & 1]; }
  int32_t present_count() const { return present_count_; }

  // --- Fonts ----------------------------------------------------------------

  using FontDeleter = void (*)(CSMImageText*);
  // Registers a font under the id; an id that has a font keeps it (the new
  // one is deleted) and the registered font is returned.
  CSMImageText* RegisterFont(int id, CSMImageText* font, FontDeleter deleter);
  CSMImageText* GetFont(int id);
  void DeleteAllFonts();
  // Font making (renderer_fonts.cc). A TrueType font registered under the
  // id whatever the outcome of making it (a failed one has no glyphs); an id
  // that has a font keeps it. True. The font is made when it is first asked
  // for (GetFont): a start declares every font of the game, and a screen
  // uses a few.
  bool CreateFont(const char* face, int point_size, int base_offset, bool bold, bool italic, bool underline,
                  uint32_t colour, int outline_width, int font_id);
  // A bitmap font from its metrics text, drawn from the image registered
  // under the same id; likewise registered in any case. True.
  bool LoadBitmapFont(std::span<const uint8_t> metrics, int font_id);
  // Font 55, made on first use: image 55 and metrics "TXT" 54 of the
  // program's own resources.
  CSMImageText* GetDefaultFont();

  // --- State read by the screen manager and the drawing code ---------------

  bool passed_3d_test() const { return passed_3d_test_; }
  void set_passed_3d_test(bool passed) { passed_3d_test_ = passed; }
  bool best_fit_mode() const { return best_fit_mode_; }
  int32_t conversion_kind() const { return conversion_kind_; }
  const RECT& display_rect() const { return display_rect_; }
  RECT& present_rect() { return present_rect_; }
  bool device_open() const { return device_open_; }
  platform::RenderDevice* device() const { return device_; }
  // The device's view that maps the virtual screen into the letterbox
  // viewport (the identity unless the full-screen picture is scaled).
  platform::View LetterboxView() const;
  // The texture drawing goes into on the accelerated back end.
  platform::TextureId draw_target() const { return target_; }
  void set_wait_for_vblank(bool wait) { wait_for_vblank_ = wait; }
  bool wait_for_vblank() const { return wait_for_vblank_; }
  int32_t windowed_x() const { return windowed_x_; }
  int32_t windowed_y() const { return windowed_y_; }
  int32_t test_count() const { return test_count_; }
  int32_t mode_depth() const { return mode_depth_; }

 private:
  // The 3D capability test's pieces (capability_check.cc).
  struct TestObjects;
  void Set3DInitError(int string_id, int32_t result);
  void Add3DInitWarning(int string_id);
  // Enough video memory for the desktop and the game; sets UseDDTM.
  bool CheckVideoMemory(const platform::DisplayMode& desktop, uint64_t video_memory);
  // The driver's facts into the settings; false when it is not accepted.
  bool CheckDisplayDriver();
  // The test surface and texture, then every probe in turn.
  bool RunProbes();
  void ChooseTextureFormats(const platform::DeviceInfo& info, int* found);

  // The surface set-up's steps (CreateSurfaces): the full-screen mode and
  // display rectangle, the software picture's conversion into the display's
  // format, and the drawing target of either back end.
  int32_t ChooseFullScreenMode();
  void ChooseConversion();
  int32_t CreateDrawTarget();
  int32_t CreateSoftwarePicture();

  // The present of each back end.
  bool PresentPicture();
  bool PresentSoftware();
  // The 3D capability test's renderer, opened on the game window when the
  // full test runs.
  bool OpenTestDevice();
  // The accelerated device after the test said 3D: false when none opens or
  // it draws on the processor (recorded as a failed test).
  bool OpenAcceleratedDevice();
  // Clears the target (accelerated) or the picture (software) where the
  // frame is painted.
  bool ClearPaintedTarget();
  void ClearPaintedPicture();
  // Software: where the picture lies in a window of that size, and one part
  // of the picture written into the window's surface, converted and
  // stretched (answers the window pixels written).
  RECT PictureInWindow(int32_t width, int32_t height) const;
  RECT WritePictureToSurface(const platform::WindowSurface& surface, const RECT& place, const RECT& part);
  platform::Window* GameWindow() const;

  // Device, display modes and surfaces.
  CSMScreenManager* owner_ = nullptr;
  CSMRendererWindow* window_ = nullptr;
  platform::RenderDevice* device_ = nullptr;  // the installed service, while open
  bool device_open_ = false;
  uint32_t device_generation_ = 0;  // counts the openings of the device
  platform::TextureId target_ = 0;  // accelerated: the persistent drawing target
  uint8_t* picture_ = nullptr;      // software: the 32-bit picture drawing goes into
  int32_t picture_pitch_ = 0;
  bool surface_shows_picture_ = false;  // software: the window's surface holds the last picture
  std::vector<uint32_t> surface_row_;   // software: a stretched row before its conversion
  // The frame's damage: recorded and not yet painted; painted and not yet
  // presented (everything, or those rectangles).
  bool damage_recorded_ = false;
  uint32_t recorded_generation_ = 0;
  bool frame_painted_ = false;
  bool paint_held_ = false;
  bool picture_behind_ = false;
  bool painted_everything_ = true;
  int32_t frames_drawn_ = 0;
  DamageRects painted_;
  RECT display_rect_;
  RECT present_rect_;
  bool passed_3d_test_ = false;
  int32_t windowed_x_ = kUnknownWindowPosition;
  int32_t windowed_y_ = kUnknownWindowPosition;
  int32_t conversion_kind_ = 0;
  ChannelLayout channel_layout_;
  platform::PixelLayout primary_format_;
  bool use_desktop_depth_ = false;
  bool best_fit_mode_ = false;
  bool best_fit_not_32_ = false;
  int32_t test_count_ = 0;
  int32_t mode_depth_ = 0;  // depth of the full-screen mode chosen
  // The player's own settings while a portrait display forces them on.
  bool portrait_forced_ = false;
  uint8_t own_wide_screen_ = 0;
  uint8_t own_hardware_acceleration_ = 0;

  // The drawn cursor: a store of two cells side by side, one a page.
  bool CursorDrawn() const;
  platform::TextureId cursor_store_ = 0;
  int32_t cursor_cell_width_ = 0;
  int32_t cursor_cell_height_ = 0;
  RECT saved_cursor_rect_[2];
  RECT cursor_rect_;
  int cursor_image_id_ = -1;
  int32_t present_count_ = 0;

  // Frames, registries, device loss.
  std::string picture_file_;
  bool wait_for_vblank_ = false;
  bool vsync_on_ = false;
  bool error_shown_ = false;
  bool alpha_blend_ = false;
  std::map<int, CSMImage*> images_;
  std::map<int, std::unique_ptr<CSMImageText, FontDeleter>> fonts_;
  // TrueType fonts declared and not yet asked for.
  struct FontRequest {
    std::string face;
    bool named;  // a face was given (without one the font has no glyphs)
    int point_size, base_offset;
    bool bold, italic, underline;
    uint32_t colour;
    int outline_width;
  };
  std::map<int, FontRequest> requested_fonts_;
  // The requested font of the id, made and registered now; null without one.
  CSMImageText* MakeRequestedFont(int id);
  std::list<CSMImage*> anonymous_images_;
};
