/*
 * Runs the 1024 x 768 picture of the program from choosing a display mode to showing finished
 * frames, through an accelerated device or through a picture in memory copied to the window's
 * surface. InitDevice settles the window and mode, CreateDirectDraw picks the back end and leaves
 * the choice in the global Renderer3D, and CreateSurfaces makes what is drawn on. A frame runs
 * from an optional BeginRecord and EndRecord through BeginFrame, the draws and EndFrame to
 * Present. When a frame or a present fails, the device is released, and EnsureDevice builds a new
 * one at the next call. Images and fonts belong to the renderer, while textures made from images
 * go with the device.
 */
#include "runtime/render/renderer.h"

#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/pixels/pixel_ops.h"
#include "platform/service.h"
#include "platform/window.h"
#include "runtime/codec/png_writer.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/string.h"
#include "runtime/draw/texture_tiles.h"

namespace {

// Strings of the program's string table shown by the renderer.
constexpr int kPortraitText = 68;
constexpr int kNoDeviceText = 69;
// A format string: ReportError fills in the error code as an unsigned number.
constexpr int kDeviceErrorText = 70;
constexpr int kNoWindowText = 71;
// The same id as kNoHalDevice in the capability test, so OpenAcceleratedDevice leaves the same
// text in Init3DError as the test would.
constexpr int kNoHalDeviceText = 87;

// Reads the globals at the moment of the call, and FindBestMode overwrites them, so the answer can
// change while a device is being made. A square screen is not portrait.
bool IsPortrait() { return ScreenWidth < ScreenHeight; }

// Height over width in single precision, as the mode rules compare it.
float Ratio(int32_t width, int32_t height) { return static_cast<float>(height) / static_cast<float>(width); }

// May be null, so callers check it before use.
platform::Display* TheDisplay() { return platform::Find<platform::Display>(); }

// The 32-bit picture of the software back end: rows aligned to 32 bytes,
// opaque black. Every draw keeps an opaque pixel opaque, so its alpha bytes
// stay 255 whatever is drawn, frame after frame.
uint8_t* AllocPicture(int32_t* pitch) {
  *pitch = kPictureWidth * 4;
  // The caller owns the buffer; ReleaseDevice gives it back with FreePixelBuffer.
  uint8_t* pixels = AllocPixelBuffer(static_cast<size_t>(*pitch) * kPictureHeight);
  if (pixels == nullptr) return nullptr;
  auto* words = reinterpret_cast<uint32_t*>(pixels);
  // One run over the whole buffer works because the pitch is exactly four bytes per pixel, with no
  // padding between rows.
  std::fill(words, words + static_cast<size_t>(kPictureWidth) * kPictureHeight, 0xFF000000u);
  return pixels;
}

constexpr RECT kWholePicture{0, 0, kPictureWidth, kPictureHeight};

}  // namespace

// When the variable is set, each successful Present also writes the picture to that path as a PNG,
// replacing the frame before it.
CSMRenderer::CSMRenderer() {
  if (const char* path = std::getenv("ZANDRIC_PICTURE")) picture_file_ = path;
}

// Images are deleted while the device is still held, so the ReleaseDevice that follows finds both
// image lists empty and has just the surfaces and the device left to give up.
CSMRenderer::~CSMRenderer() {
  DeleteAllFonts();
  DeleteAllImages();
  ReleaseDevice(false);
  FreeScratchBuffer();
}

platform::Window* CSMRenderer::GameWindow() const { return window_ != nullptr ? window_->PlatformWindow() : nullptr; }

// --- Display modes -----------------------------------------------------------

void UpdateViewportRect() {
  // The whole screen is the starting value; the branches below narrow one direction and leave the
  // other at full size.
  ViewportRect = {0, 0, ScreenWidth, ScreenHeight};
  // Returning here leaves LetterboxActive as the caller set it, which is how InitDevice's
  // CustomScreenSize survives.
  if (!WideScreenSwitch && !(WideScreen && WideScreenPossible)) return;
  LetterboxActive = 1;
  float ratio = Ratio(ScreenWidth, ScreenHeight);
  // A 4:3 screen has the ratio 0.75, and from 0.7 to 0.8 the picture fills the screen slightly
  // stretched. 1920 x 1080 gives 0.5625: the width becomes 1080 * 4 / 3 = 1440, with bars of 240
  // pixels, so the viewport runs from 240 to 1680.
  if (ratio < 0.7f) {
    int32_t width = platform::MulDiv(ScreenHeight, 4, 3);
    ViewportRect.left = (ScreenWidth - width) / 2;
    ViewportRect.right = ViewportRect.left + width;
  } else if (ratio > 0.8f) {
    // Too tall: bars go above and below. 1080 x 1920 gives a height of 810, from 555 to 1365.
    int32_t height = platform::MulDiv(ScreenWidth, 3, 4);
    ViewportRect.top = (ScreenHeight - height) / 2;
    ViewportRect.bottom = ViewportRect.top + height;
  }
}

// Gives the screen's right edge and its top in picture coordinates, bars included. On 1366 x 768
// the viewport runs from 171 to 1195 at scale 1, so x is 1024 + 171 = 1195 and y is 0. With a bar
// above the picture, y is negative. ViewportRect must already be set and not empty.
POINT GetVirtualScreenExtent() {
  return {1024 + platform::MulDiv(ScreenWidth - ViewportRect.right, 1024, ViewportRect.Width()),
          -platform::MulDiv(ViewportRect.top, 768, ViewportRect.Height())};
}

// Returns the deepest usable colour depth offered at exactly this size, or 0 when there is none,
// which ChooseFullScreenMode takes as a call to search for another size.
int32_t CSMRenderer::FindModeDepth(int32_t width, int32_t height) {
  platform::Display* display = TheDisplay();
  if (display == nullptr) return 0;
  int32_t depth = 0;
  for (const platform::DisplayMode& mode : display->Modes()) {
    if (mode.width != width || mode.height != height) continue;
    if (mode.bits_per_pixel != 16 && mode.bits_per_pixel != 24 && mode.bits_per_pixel != 32) continue;
    depth = std::max(depth, mode.bits_per_pixel);
  }
  return depth;
}

// Besides returning the depth, this overwrites ScreenWidth, ScreenHeight and WideScreenPossible,
// so a caller has to recompute the viewport afterwards.
int32_t CSMRenderer::FindBestMode(bool require_4_3) {
  int32_t best_width = 0, best_height = 0, best_depth = 0;
  bool outside_4_3 = false;
  bool screen_portrait = IsPortrait();
  platform::Display* display = TheDisplay();
  std::vector<platform::DisplayMode> modes;
  if (display != nullptr) modes = display->Modes();
  for (const platform::DisplayMode& mode : modes) {
    if (mode.bits_per_pixel != 16 && mode.bits_per_pixel != 24 && mode.bits_per_pixel != 32) continue;
    if (mode.width < mode.height) {
      // Noted before the mode may be skipped: WideScreenPossible reports what the display offers,
      // even when this search turns it down.
      outside_4_3 = true;
      if (!screen_portrait) continue;
    } else {
      float ratio = Ratio(mode.width, mode.height);
      // The same band as in UpdateViewportRect, so a mode accepted here as 4:3 gets no bars there.
      // 1280 x 1024 has the ratio 0.8 and still counts.
      if (ratio < 0.7f || ratio > 0.8f) {
        outside_4_3 = true;
        if (require_4_3) continue;
      }
    }
    if (mode.width > best_width || mode.height > best_height) {
      // A new size brings its own depth, so that the mode asked for exists.
      best_width = mode.width;
      best_height = mode.height;
      // The depth may go down here: 1024 x 768 at 32 bits followed by 1280 x 960 at 16 bits ends
      // with 16.
      best_depth = mode.bits_per_pixel;
    } else if (mode.width == best_width && mode.height == best_height && mode.bits_per_pixel > best_depth) {
      best_depth = mode.bits_per_pixel;
    }
  }
  // Both are 0 when no mode qualified or there is no display; ChooseFullScreenMode turns that into
  // kRendererNoMode.
  ScreenWidth = best_width;
  ScreenHeight = best_height;
  WideScreenPossible = outside_4_3 ? 1 : 0;
  return best_depth;
}

// While the forced 1 is still in place, the value saved by InitDevice is stored instead. Once the
// setting holds anything else, it was changed after the forcing and is stored as it is.
uint8_t CSMRenderer::WideScreenToStore() const {
  return portrait_forced_ && WideScreen == 1 ? own_wide_screen_ : WideScreen;
}

// Same rule as WideScreenToStore. If the capability test sets HardwareAcceleration to 0 because of
// a warning, that 0 is what gets stored.
uint8_t CSMRenderer::HardwareAccelerationToStore() const {
  return portrait_forced_ && HardwareAcceleration == 1 ? own_hardware_acceleration_ : HardwareAcceleration;
}

// An unknown rate, reported as 0 or less, becomes -1, as does a missing display.
int32_t CSMRenderer::GetRefreshRate() {
  platform::Display* display = TheDisplay();
  int32_t rate = display != nullptr ? display->DesktopMode().refresh_hz : 0;
  return rate > 0 ? rate : -1;
}

// --- Device ------------------------------------------------------------------

int32_t CSMRenderer::InitDevice(bool full_screen, bool use_desktop_depth, CSMScreenManager* owner,
                                CSMRendererWindow* window, bool recreate_window) {
  // A window needs a desktop of at least 16 bits per pixel. Falling back to full screen also needs
  // a new window, since the existing one may have been made for the other mode.
  if (!full_screen && (DesktopBitsPerPixel < 16 || !WindowedPossible)) {
    full_screen = true;
    recreate_window = true;
  }
  if (full_screen && IsPortrait()) {
    // Forced for this run only: the player's own values are what gets stored.
    if (!portrait_forced_) {
      // The flag keeps a second call, such as the retry in EnsureDevice, from saving the forced
      // ones as the player's own values.
      portrait_forced_ = true;
      own_wide_screen_ = WideScreen;
      own_hardware_acceleration_ = HardwareAcceleration;
    }
    // Acceleration is forced as well because CreateDirectDraw refuses a full-screen portrait
    // display that did not pass the 3D test.
    WideScreen = WideScreenPossible = HardwareAcceleration = 1;
  }
  owner_ = owner;
  use_desktop_depth_ = use_desktop_depth;
  // Must come before CreateDirectDraw sets Renderer3D anew: ReleaseAllTextures looks at that flag
  // to decide which kind of copy to free, so it has to see the old back end's value.
  ReleaseDevice(true);
  // FullScreenMode and window_ still describe the previous setup here. The position is kept so
  // that a later return to windowed mode reopens the window where it was.
  if (!FullScreenMode && window_ != nullptr && window_->PlatformWindow() != nullptr && window_->IsActive()) {
    RECT client = window_->PlatformWindow()->ClientRect();
    windowed_x_ = client.left;
    windowed_y_ = client.top;
  }
  window_ = window;
  if (full_screen) {
    // UpdateViewportRect can raise this to 1 for a wide screen but does not lower it, so the start
    // value has to be set first.
    LetterboxActive = CustomScreenSize;
    UpdateViewportRect();
  } else {
    // A window shows the picture unscaled, whatever full screen did before.
    LetterboxActive = 0;
  }
  // Without recreate_window the present window is kept as it is, which EnsureDevice tries first.
  if (recreate_window) {
    bool created = false;
    if (window_ != nullptr) {
      window_->Destroy();
      created = full_screen ? window_->CreateFullScreen() : window_->CreateWindowed(windowed_x_, windowed_y_);
    }
    if (!created) {
      if (auto* boxes = platform::Find<platform::MessageBox>()) {
        boxes->Show(CSMString::FromStringId(kNoWindowText).str(), AppTitle.str(), platform::MessageButtons::kOk,
                    platform::MessageIcon::kError, nullptr);
      }
      return kRendererNoWindow;
    }
  }
  // Set once the window exists and before CreateDirectDraw, because the choice of mode, the
  // surfaces and the letterbox view all depend on it.
  FullScreenMode = full_screen ? 1 : 0;
  int32_t result = CreateDirectDraw();
  if (result < 0) return result;
  if (Renderer3D) {
    platform::DeviceInfo info = device_->Info();
    // The device has no smallest size of its own (1, raised to 32); 0 as the
    // largest means no limit.
    auto limit = [](int32_t value) { return value <= 0 || value > 512 ? 512 : value; };
    MinTextureWidth = MinTextureHeight = 32;
    // For example, a reported 4096 becomes 512, 256 stays 256, and 0 becomes 512.
    MaxTextureWidth = limit(info.max_texture_width);
    MaxTextureHeight = limit(info.max_texture_height);
    SquareTexturesOnly = info.square_textures_only ? 1 : 0;
    int found = 0;
    ChooseTextureFormats(info, &found);
    // Bits 1 and 2 of found stand for the two formats with alpha; having just the opaque one, bit
    // 4, is not enough.
    if ((found & 3) == 0) return kRendererNoAlphaTextures;
    OpaqueTextureFormatPresent = (found & 4) != 0 ? 1 : 0;
  }
  // The new target or picture is plain black, so the whole screen has to be drawn again.
  RedrawNeeded = 1;
  return 0;
}

// Used by InitDevice and by the capability test, whose test texture takes the format chosen here.
// The bits in found are 1 for ARGB 4444, 2 for ARGB 8888 and 4 for RGB 565.
void CSMRenderer::ChooseTextureFormats(const platform::DeviceInfo& info, int* found) {
  AlphaTextureFormat = platform::TextureFormat::kArgb4444;
  *found = 0;
  // ARGB 8888 wins when both alpha formats exist, giving found = 3. With neither,
  // AlphaTextureFormat still says 4444, so callers must test found before relying on it.
  if (info.has_argb8888) {
    AlphaTextureFormat = platform::TextureFormat::kArgb8888;
    *found |= 2;
  }
  if (info.has_argb4444) *found |= 1;
  if (info.has_rgb565) *found |= 4;
}

int32_t CSMRenderer::CreateDirectDraw() {
  // Has to be set before Test3DHardware, which works through device_ and fails when it is null.
  device_ = platform::Find<platform::RenderDevice>();
  platform::Window* window = GameWindow();
  if (device_ == nullptr || window == nullptr) {
    device_ = nullptr;
    return kRendererNoDevice;
  }
  // The test opens a renderer only when it runs in full; the software path
  // needs none, and shows its picture through the window's own surface.
  passed_3d_test_ = Test3DHardware();
  // HardwareAcceleration is read after the test because a full test that ends with warnings sets
  // it to 0. The test then counts as passed, yet the software back end draws.
  Renderer3D = passed_3d_test_ && HardwareAcceleration ? 1 : 0;
  if (Renderer3D && !OpenAcceleratedDevice()) Renderer3D = 0;
  // Comes after OpenAcceleratedDevice, which can also withdraw the passed result. A full-screen
  // portrait display gets no software fallback.
  if (!passed_3d_test_ && FullScreenMode && IsPortrait()) {
    device_->Close();
    device_ = nullptr;
    return kRendererNoDevice;
  }
  // Covers both reasons for drawing in software: acceleration not wanted, or the accelerated
  // device not opening.
  if (!Renderer3D && !device_->OpenSurface(window->Id())) {
    device_->Close();
    device_ = nullptr;
    return kRendererNoDevice;
  }
  device_open_ = true;
  // Tells a new device from the old one even though the pointer may be the same. BeginFrame and
  // PresentPicture compare it to learn that the target no longer holds the last frame.
  ++device_generation_;
  int32_t result = CreateSurfaces();
  if (result < 0) return result;
  if (Renderer3D) return Create3DDevice();
  return 0;
}

int32_t CSMRenderer::CreateSurfaces() {
  // Start values for windowed mode too, where ChooseFullScreenMode does not run to set them.
  best_fit_not_32_ = false;
  mode_depth_ = 0;
  if (FullScreenMode) {
    int32_t result = ChooseFullScreenMode();
    if (result < 0) return result;
  } else {
    display_rect_ = {0, 0, 1024, 768};
    platform::Window* window = GameWindow();
    present_rect_ = window != nullptr ? window->ClientRect() : display_rect_;
  }
  primary_format_ = device_->DisplayFormat();
  // Needs primary_format_ from the line above. PresentSoftware chooses again if the surface turns
  // out to have another layout.
  ChooseConversion();
  // display_rect_ must be final by now, since it gives the draw target its size.
  return Renderer3D ? CreateDrawTarget() : CreateSoftwarePicture();
}

int32_t CSMRenderer::ChooseFullScreenMode() {
  int32_t depth = 0;
  if (use_desktop_depth_) {
    // No mode is searched for, so ScreenWidth, ScreenHeight and the viewport stay as InitDevice
    // left them.
    depth = DesktopBitsPerPixel;
  } else {
    // Once a best-fit mode has been chosen, later calls skip the exact search: the depth stays 0
    // and the test below goes straight to FindBestMode.
    if (!best_fit_mode_) {
      depth = LetterboxActive && Renderer3D ? FindModeDepth(ScreenWidth, ScreenHeight) : FindModeDepth(1024, 768);
    }
    if (depth != 16 && depth != 24 && depth != 32) {
      // Modes outside 4:3 are allowed only when wide screen is on and the accelerated back end
      // draws.
      depth = FindBestMode(!(WideScreen && Renderer3D));
      if (ScreenWidth == 0 || ScreenHeight == 0) return kRendererNoMode;
      LetterboxActive = 1;
      best_fit_mode_ = true;
      // FindBestMode has just changed the screen size, so the viewport computed in InitDevice no
      // longer fits it.
      UpdateViewportRect();
      best_fit_not_32_ = depth != 32;
    }
  }
  mode_depth_ = depth;
  // The display keeps its real mode: the one set here is emulated by
  // scaling the display rectangle to the whole desktop.
  if (LetterboxActive && (Renderer3D || best_fit_mode_)) {
    // Software drawing gets the screen's size only in a best-fit mode. Otherwise it works at 1024
    // x 768 with the letterbox off, even when a custom screen size asked for one.
    display_rect_ = {0, 0, ScreenWidth, ScreenHeight};
  } else {
    display_rect_ = {0, 0, 1024, 768};
    LetterboxActive = 0;
  }
  present_rect_ = display_rect_;
  return 0;
}

// Picks how picture pixels are turned into the surface's layout: 0 for 32 bits with the picture's
// own channel order, 1 for 24 bits, 2 for 5-6-5, 3 for 5-5-5 and 4 for any other. The accelerated
// path keeps 0.
void CSMRenderer::ChooseConversion() {
  conversion_kind_ = 0;
  if (Renderer3D) return;
  const platform::PixelLayout& f = primary_format_;
  if (f.bits_per_pixel == 32 && f.red_mask == 0xFF0000 && f.green_mask == 0xFF00 && f.blue_mask == 0xFF) {
    conversion_kind_ = 0;
  } else if (f.bits_per_pixel == 24 && f.red_mask == 0xFF0000 && f.green_mask == 0xFF00 && f.blue_mask == 0xFF) {
    conversion_kind_ = 1;
  } else if (f.bits_per_pixel == 16 && f.red_mask == 0xF800 && f.green_mask == 0x07E0 && f.blue_mask == 0x001F) {
    conversion_kind_ = 2;
  } else if (f.bits_per_pixel == 16 && f.red_mask == 0x7C00 && f.green_mask == 0x03E0 && f.blue_mask == 0x001F) {
    conversion_kind_ = 3;
  } else {
    conversion_kind_ = 4;
    // channel_layout_ is filled for kind 4 alone. A 32-bit surface with red in the low byte and
    // blue in the third, for instance, ends up here.
    channel_layout_ = AnalyseChannelMasks(f);
  }
}

int32_t CSMRenderer::CreateDrawTarget() {
  // The target covers the whole display rectangle, bars included; the view set in Create3DDevice
  // places the picture inside it.
  target_ = device_->CreateTexture(display_rect_.Width(), display_rect_.Height(), platform::TextureFormat::kArgb8888,
                                   platform::TextureUse::kTarget);
  if (target_ == 0) return kRendererNoBuffer;
  if (CustomCursor) {
    // A cell holds what lies under the 32 x 32 cursor, scaled when the
    // picture is.
    bool scaled = FullScreenMode && LetterboxActive;
    // The extra pixel makes room for rounding in SaveUnderCursor, which cuts both corners to whole
    // pixels. In a viewport 1000 wide, the cursor is 31.25 pixels wide and can cover 31 or 32, so
    // the cell is 31 + 1.
    cursor_cell_width_ = scaled ? platform::MulDiv(32, ViewportRect.Width(), 1024) + 1 : 32;
    cursor_cell_height_ = scaled ? platform::MulDiv(32, ViewportRect.Height(), 768) + 1 : 32;
    // Two cells side by side, one for each page number that SaveUnderCursor and RestoreUnderCursor
    // accept.
    cursor_store_ = device_->CreateTexture(2 * cursor_cell_width_, cursor_cell_height_,
                                           platform::TextureFormat::kArgb8888, platform::TextureUse::kTarget);
    // Not fatal: without a store, saving and restoring under the cursor return at once.
    if (cursor_store_ == 0) cursor_cell_width_ = cursor_cell_height_ = 0;
  }
  return 0;
}

int32_t CSMRenderer::CreateSoftwarePicture() {
  picture_ = AllocPicture(&picture_pitch_);
  if (picture_ == nullptr) return kRendererNoBuffer;
  // A second view of picture_, not an owner; ReleaseDevice clears it together with the buffer.
  SoftwareBackBuffer = {picture_, picture_pitch_};
  surface_shows_picture_ = false;
  return 0;
}

bool CSMRenderer::OpenTestDevice() {
  // The display adapter's renderer, or none: a display without one loads
  // no graphics library for the test.
  platform::Window* window = GameWindow();
  // A device that is already open is used as it is.
  return device_->IsOpen() || (window != nullptr && device_->Open(window->Id(), true));
}

bool CSMRenderer::OpenAcceleratedDevice() {
  platform::Window* window = GameWindow();
  // A full test has opened the device already. When the remembered outcome was used it is still
  // closed, so it is opened here.
  if (!device_->IsOpen() && (window == nullptr || !device_->Open(window->Id(), true))) return false;
  if (device_->Info().accelerated) return true;
  // The remembered outcome said 3D, but what draws now is a rasteriser on
  // the processor: no 3D, and the next start knows it without a renderer.
  passed_3d_test_ = false;
  // Written directly because Set3DInitError does nothing after the first test of a run. With this
  // text in place, Test3DHardware returns false as long as its remembered version, depth and
  // resolution still match.
  Init3DError.Format("DXError: 0x%X %s", 0u, CSMString::FromStringId(kNoHalDeviceText).c_str());
  device_->Close();
  return false;
}

platform::View CSMRenderer::LetterboxView() const {
  if (!FullScreenMode || !LetterboxActive) return {};
  // On 1920 x 1080 with the viewport from 240 to 1680, the scale is 1440 / 1024 = 1.40625 and the
  // offset 240. The picture's centre (512, 384) lands on (960, 540), the centre of the screen.
  return {static_cast<float>(ViewportRect.Width()) / 1024.0f, static_cast<float>(ViewportRect.Height()) / 768.0f,
          static_cast<float>(ViewportRect.left), static_cast<float>(ViewportRect.top)};
}

int32_t CSMRenderer::Create3DDevice() {
  platform::DeviceInfo info = device_->Info();
  if (!info.accelerated) return kRendererNoDevice;
  // Drawing in virtual-screen pixels lands in the viewport of a letterboxed
  // display: x' = left + x * width / 1024, y' = top + y * height / 768.
  platform::View view = LetterboxView();
  // Holds the same mapping as the device's view, for SaveUnderCursor, which copies in target
  // pixels and so has to map the cursor's rectangle itself.
  LetterboxTransform.SetIdentity();
  LetterboxTransform.Scale(view.scale_x, view.scale_y);
  LetterboxTransform.Translate(view.offset_x, view.offset_y);
  if (!device_->SetTarget(target_) || !device_->SetView(view) || !device_->Clear(0xFF000000)) {
    return kRendererNotOpen;
  }
  // Set last, so a non-null value means the target, view and first clear all succeeded. DrawImage
  // tests it before switching blending on.
  Direct3DDevice = device_;
  return 0;
}

// Also works with nothing open, as in InitDevice's first call: a null device_ skips the device
// part, and the rest resets state.
void CSMRenderer::ReleaseDevice(bool /*restore*/) {
  // The display's mode never changed, so there is nothing to give back.
  ReleaseAllTextures();
  if (device_ != nullptr) {
    // Textures are destroyed before Close, while the device that made them is still there.
    if (target_ != 0) device_->DestroyTexture(target_);
    if (cursor_store_ != 0) device_->DestroyTexture(cursor_store_);
    device_->Close();
  }
  target_ = cursor_store_ = 0;
  cursor_cell_width_ = cursor_cell_height_ = 0;
  // Forgets the saved areas, so that no restore copies from a cursor store that is gone.
  saved_cursor_rect_[0] = saved_cursor_rect_[1] = RECT{};
  FreePixelBuffer(picture_);
  picture_ = nullptr;
  surface_shows_picture_ = false;
  SoftwareBackBuffer = {};
  // What the next frame draws on holds nothing of the last one.
  FrameDamage.Forget();
  damage_recorded_ = frame_painted_ = false;
  Direct3DDevice = nullptr;
  // The device is a platform service found by CreateDirectDraw, not owned here, so the pointer is
  // just dropped.
  device_ = nullptr;
  device_open_ = false;
}

bool CSMRenderer::EnsureDevice() {
  // Set while ReportError shows its message: a paint request arriving meanwhile must not start
  // building a device.
  if (error_shown_) return false;
  if (device_open_ && device_->Lost()) ReleaseDevice(true);
  if (device_open_) return true;
  // An inactive window is no error: the caller skips its work, and a later call tries again.
  if (window_ == nullptr || window_->PlatformWindow() == nullptr || !window_->IsActive()) return false;
  // First with the window as it is; if that fails, once more with a new window.
  if (InitDevice(FullScreenMode, use_desktop_depth_, owner_, window_, false) >= 0) return true;
  return InitDevice(FullScreenMode, use_desktop_depth_, owner_, window_, true) >= 0;
}

void CSMRenderer::ReportError(int32_t code) {
  error_shown_ = true;
  std::string text;
  platform::MessageIcon icon = platform::MessageIcon::kError;
  // A portrait screen takes precedence over the code, as its own message explains more than a
  // number.
  if (IsPortrait()) {
    text = CSMString::FromStringId(kPortraitText).str();
    icon = platform::MessageIcon::kWarning;
  } else if (code == kRendererNoDevice) {
    text = CSMString::FromStringId(kNoDeviceText).str();
  } else {
    CSMString formatted;
    formatted.FormatFromId(kDeviceErrorText, static_cast<uint32_t>(code));
    text = formatted.str();
  }
  if (auto* boxes = platform::Find<platform::MessageBox>()) {
    boxes->Show(text, AppTitle.str(), platform::MessageButtons::kOk, icon, GameWindow());
  }
  error_shown_ = false;
  // The remembered outcome is dropped, so the next device creation runs the full capability test
  // again.
  LastTestVersion.Empty();
}

// --- Frames ------------------------------------------------------------------

void CSMRenderer::BeginRecord() {
  // Stays false until EndRecord succeeds, so a record that is cut short counts as no record.
  damage_recorded_ = false;
  FrameDamage.BeginRecord();
}

bool CSMRenderer::EndRecord() {
  damage_recorded_ = FrameDamage.EndRecord();
  // BeginFrame compares this with the current generation to see whether the device was replaced
  // between recording and painting.
  recorded_generation_ = device_generation_;
  return damage_recorded_;
}

bool CSMRenderer::BeginFrame(bool clear) {
  const bool recorded = damage_recorded_;
  // A record serves one frame. Clearing it here means a BeginFrame without a new record paints the
  // whole picture.
  damage_recorded_ = false;
  if (!EnsureDevice()) {
    FrameDamage.Forget();
    return false;
  }
  if (!recorded) {
    // A frame outside the tracking is drawn whole, and the next recorded
    // frame knows nothing of what it drew.
    FrameDamage.Forget();
    picture_behind_ = false;
  } else {
    // A device made since the record holds nothing of the last frame.
    if (recorded_generation_ != device_generation_) FrameDamage.DamageEverything();
    // While painting is held nothing is drawn, but picture_behind_ remembers that damage was
    // dropped. The first recorded frame after the hold then repaints everything, because the
    // dropped parts are no longer listed.
    if (paint_held_) {
      picture_behind_ = picture_behind_ || !FrameDamage.damage().empty();
      FrameDamage.DamageNothing();
    } else if (picture_behind_) {
      FrameDamage.DamageEverything();
      picture_behind_ = false;
    }
    // Comes after the damage has its final extent, since the clear below and the draws are limited
    // by it.
    FrameDamage.BeginPaint();
  }
  alpha_blend_ = false;
  if (Renderer3D) {
    bool ok = device_->SetTarget(target_) && device_->SetClip(nullptr);
    if (ok && clear) ok = ClearPaintedTarget();
    if (!ok) {
      // Ends the paint begun above before the device is given up, since EndFrame is not expected
      // after a false return.
      FrameDamage.EndPaint();
      ReleaseDevice(true);
      return false;
    }
  } else if (clear) {
    ClearPaintedPicture();
  }
  return true;
}

void CSMRenderer::ClearPaintedPicture() {
  // Opaque black where the frame is painted, as the accelerated path clears
  // its target: a picture whose screens leave gaps (or translucent edges)
  // is the same however often it was drawn.
  auto clear = [this](const RECT& part) {
    RECT area;
    // Damage may reach past the picture's edge; without this cut the fill would write outside the
    // buffer.
    if (picture_ == nullptr || !IntersectRect(&area, part, kWholePicture)) return;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(picture_ + static_cast<intptr_t>(y) * picture_pitch_);
      std::fill(row + area.left, row + area.right, 0xFF000000u);
    }
  };
  if (!FrameDamage.limited()) {
    clear(kWholePicture);
    return;
  }
  // A part an opaque op paints over whole shows nothing of the clear.
  const DamageRects& damage = FrameDamage.damage();
  // Covered takes the index of the damage part, so the loop runs by index.
  for (size_t i = 0; i < damage.size(); ++i) {
    if (!FrameDamage.Covered(i)) clear(damage[i]);
  }
}

bool CSMRenderer::ClearPaintedTarget() {
  if (!FrameDamage.limited()) return device_->Clear(0xFF000000);
  // Black over each part of the damage: a quad past the part's target
  // pixels, cut to them by the device's clip, drawn without the letterbox's
  // scaling.
  bool ok = device_->SetView({});
  // PictureToTarget turns each part into target pixels, because the clip and the quad both work
  // without the letterbox's view.
  for (const RECT& part : FrameDamage.damage()) {
    const RECT target = PictureToTarget(part);
    if (target.Empty()) continue;
    // For a target from 10 to 20 the quad runs from 8.5 to 20.5, past the pixels on both sides, so
    // its edge rules leave no gap; the clip then cuts it to 10 up to 20.
    const float l = static_cast<float>(target.left) - 1.5f, t = static_cast<float>(target.top) - 1.5f;
    const float r = static_cast<float>(target.right) + 0.5f, b = static_cast<float>(target.bottom) + 0.5f;
    const uint32_t black = 0xFF000000u;
    const platform::Vertex quad[6] = {{l, t, black, 0, 0}, {l, b, black, 0, 0}, {r, t, black, 0, 0},
                                      {r, t, black, 0, 0}, {l, b, black, 0, 0}, {r, b, black, 0, 0}};
    ok = ok && device_->SetClip(&target) &&
         device_->DrawTriangles(0, platform::BlendMode::kNone, quad, 6, nullptr, 0);
  }
  // The earlier result is tested last, so the clip and the letterbox's view are put back even when
  // a part failed. Later draws depend on both.
  return device_->SetClip(nullptr) && device_->SetView(LetterboxView()) && ok;
}

void CSMRenderer::EndFrame() {
  ++frames_drawn_;
  frame_painted_ = true;
  // Taken before EndPaint closes the frame; PresentSoftware uses this copy to decide what to send
  // to the window.
  painted_everything_ = !FrameDamage.limited();
  if (painted_everything_) {
    painted_.clear();
  } else {
    painted_ = FrameDamage.damage();
  }
  FrameDamage.EndPaint();
}

bool CSMRenderer::PresentPicture() {
  platform::TextureId source = target_;
  // The drawn cursor goes onto the picture for this present only: the one
  // persistent target serves as both pages of a flip chain, so the picture
  // under it comes back right after the present.
  bool cursor = CursorDrawn();
  if (cursor) {
    // The cursor's frame may fail and give up the device, or lose it and
    // open a new one whose target holds no picture: this present is over.
    uint32_t generation = device_generation_;
    // Page 0 both here and in RestoreUnderCursor below, so the same cell is saved and put back.
    DrawCursor(0);
    if (!device_open_ || device_generation_ != generation) return false;
  }
  bool ok;
  if (FullScreenMode) {
    ok = device_->Present(source, nullptr, display_rect_, display_rect_.Width(), display_rect_.Height());
    if (cursor) ++present_count_;
  } else {
    if (wait_for_vblank_ != vsync_on_) {
      // The device is told only when the wish changes, and only in windowed mode.
      vsync_on_ = wait_for_vblank_;
      device_->SetVSync(vsync_on_);
    }
    ok = device_->Present(source, nullptr, {0, 0, 1024, 768}, 1024, 768);
  }
  // Done even when the present failed, so the cursor does not stay on the target.
  if (cursor) RestoreUnderCursor(0);
  return ok;
}

RECT CSMRenderer::PictureInWindow(int32_t width, int32_t height) const {
  // The picture's place among the pixels the display counts (a full-screen
  // mode of the display rectangle's size, scaled to the whole window, with
  // the letterbox of a best-fit mode; a window of 1024 x 768), then in the
  // window's real pixels.
  RECT place = kWholePicture;
  int32_t counted_width = kPictureWidth, counted_height = kPictureHeight;
  if (FullScreenMode) {
    // Without a best-fit mode the software path's display rectangle is the picture's own size, so
    // the picture fills it and needs no viewport.
    if (best_fit_mode_) place = ViewportRect;
    counted_width = display_rect_.Width();
    counted_height = display_rect_.Height();
  }
  // Keeps the divisions below from dividing by zero.
  if (counted_width <= 0 || counted_height <= 0) return RECT{};
  auto scale = [](int32_t value, int32_t real, int32_t counted) {
    return static_cast<int32_t>(static_cast<int64_t>(value) * real / counted);
  };
  // For a best-fit mode of 1920 x 1080 in a window of 3840 x 2160, a viewport from 240 to 1680
  // becomes 480 to 3360. Right and bottom are scaled as edges, not as sizes, so neighbouring areas
  // meet without a gap.
  return {scale(place.left, width, counted_width), scale(place.top, height, counted_height),
          scale(place.right, width, counted_width), scale(place.bottom, height, counted_height)};
}

RECT CSMRenderer::WritePictureToSurface(const platform::WindowSurface& surface, const RECT& place,
                                        const RECT& part) {
  // The return value is the area of the surface really written, all zeros if none, which
  // PresentSoftware passes on to UpdateSurface. conversion_kind_ must already match the surface's
  // layout.
  const RECT window{0, 0, surface.width, surface.height};
  const int32_t bytes = std::max(surface.layout.bits_per_pixel / 8, 1);
  auto at = [&](int32_t x, int32_t y) {
    return surface.pixels + static_cast<intptr_t>(y) * surface.pitch + static_cast<intptr_t>(x) * bytes;
  };
  RECT written;
  if (place.Width() == kPictureWidth && place.Height() == kPictureHeight) {
    // The window's size: the picture's pixels as they are, converted.
    RECT moved = part;
    // The picture may sit partly outside the window: moving the part first and cutting it to the
    // window keeps both source and destination inside their buffers.
    OffsetRect(&moved, place.left, place.top);
    if (!IntersectRect(&written, moved, window)) return RECT{};
    for (int32_t y = written.top; y < written.bottom; ++y) {
      const uint8_t* from = picture_ + static_cast<intptr_t>(y - place.top) * picture_pitch_ +
                            static_cast<intptr_t>(written.left - place.left) * 4;
      ConvertPixels(conversion_kind_, channel_layout_, from, at(written.left, y), written.Width());
    }
    return written;
  }
  // Stretched: every window pixel whose filter reaches into the part, one
  // picture pixel around it.
  const int32_t w = place.Width(), h = place.Height();
  if (w <= 0 || h <= 0) return RECT{};
  // Division that rounds down for negative values too: -5 by 4 gives -2, where plain division
  // gives -1 and would cut off a pixel at the left or top.
  auto down = [](int64_t value, int64_t by) { return value >= 0 ? value / by : -((-value + by - 1) / by); };
  // Left and top round down, right and bottom round up. With a 1024-wide picture shown 2048 wide,
  // a part from 10 to 20 is widened to 9 to 21 and reaches window columns 18 to 42.
  const RECT reached{
      place.left + static_cast<int32_t>(down(int64_t{part.left - 1} * w, kPictureWidth)),
      place.top + static_cast<int32_t>(down(int64_t{part.top - 1} * h, kPictureHeight)),
      place.left + static_cast<int32_t>(down(int64_t{part.right + 1} * w + kPictureWidth - 1, kPictureWidth)),
      place.top +
          static_cast<int32_t>(down(int64_t{part.bottom + 1} * h + kPictureHeight - 1, kPictureHeight))};
  // Cut to the picture's place first, since the extra pixel can reach into the bars, and then to
  // the window.
  if (!IntersectRect(&written, reached, place) || !IntersectRect(&written, written, window)) return RECT{};
  const platform::WarpPart stretched{written.left - place.left, written.top - place.top,
                                     written.right - place.left, written.bottom - place.top};
  // The surface has the picture's own layout, so the filter writes straight into it.
  if (conversion_kind_ == 0) {
    platform::StretchBilinear(picture_, picture_pitch_, kPictureWidth, kPictureHeight, w, h, stretched,
                              at(written.left, written.top), surface.pitch);
    return written;
  }
  // Other layouts go through one row of 32-bit pixels, filtered and then converted. The buffer is
  // a member and is reused by later calls.
  surface_row_.resize(static_cast<size_t>(written.Width()));
  for (int32_t y = written.top; y < written.bottom; ++y) {
    const platform::WarpPart row{stretched.left, y - place.top, stretched.right, y - place.top + 1};
    // A pitch of 0 does no harm, as the part is a single row high.
    platform::StretchBilinear(picture_, picture_pitch_, kPictureWidth, kPictureHeight, w, h, row,
                              reinterpret_cast<uint8_t*>(surface_row_.data()), 0);
    ConvertPixels(conversion_kind_, channel_layout_, reinterpret_cast<const uint8_t*>(surface_row_.data()),
                  at(written.left, y), written.Width());
  }
  return written;
}

bool CSMRenderer::PresentSoftware() {
  platform::WindowSurface surface;
  if (picture_ == nullptr || !device_->GetSurface(&surface)) return false;
  // A fresh surface holds nothing of the picture, and another layout needs another conversion;
  // either way everything is written again below.
  if (surface.fresh || !(surface.layout == primary_format_)) {
    primary_format_ = surface.layout;
    ChooseConversion();
    surface_shows_picture_ = false;
  }
  const RECT place = PictureInWindow(surface.width, surface.height);
  // Written whole for a new surface or after a frame without damage limits; otherwise just the
  // painted parts follow further down.
  if (!surface_shows_picture_ || (frame_painted_ && painted_everything_)) {
    if (!surface_shows_picture_) {
      // Black around the picture, once for each new surface; the picture's
      // place is written whole below, so its pixels are not cleared first.
      const int32_t bytes = std::max(surface.layout.bits_per_pixel / 8, 1);
      RECT inside;
      // With no visible picture the zeros make each row count as outside, so the whole surface
      // turns black.
      if (!IntersectRect(&inside, place, RECT{0, 0, surface.width, surface.height})) inside = RECT{};
      for (int32_t y = 0; y < surface.height; ++y) {
        uint8_t* row = surface.pixels + static_cast<intptr_t>(y) * surface.pitch;
        if (y < inside.top || y >= inside.bottom) {
          std::memset(row, 0, static_cast<size_t>(surface.width) * bytes);
          continue;
        }
        std::memset(row, 0, static_cast<size_t>(inside.left) * bytes);
        std::memset(row + static_cast<intptr_t>(inside.right) * bytes, 0,
                    static_cast<size_t>(surface.width - inside.right) * bytes);
      }
    }
    WritePictureToSurface(surface, place, kWholePicture);
    surface_shows_picture_ = true;
    return device_->UpdateSurface(nullptr, 0);
  }
  // Without a new frame, the surface shows again what it holds.
  if (!frame_painted_) return device_->UpdateSurface(nullptr, 0);
  std::vector<platform::Rect> shown;
  for (const RECT& rect : painted_) {
    RECT part;
    if (!IntersectRect(&part, rect, kWholePicture)) continue;
    const RECT written = WritePictureToSurface(surface, place, part);
    if (!written.Empty()) shown.push_back(written);
  }
  // The frame changed nothing visible in the window, which counts as success.
  if (shown.empty()) return true;
  return device_->UpdateSurface(shown.data(), static_cast<int32_t>(shown.size()));
}

void CSMRenderer::Present() {
  if (!EnsureDevice()) return;
  const bool ok = Renderer3D ? PresentPicture() : PresentSoftware();
  // Cleared whether or not the present worked, so a second Present without a new frame repeats
  // what is shown instead of copying parts again.
  frame_painted_ = false;
  if (!ok) {
    // The next EnsureDevice then builds everything anew.
    ReleaseDevice(true);
    return;
  }
  if (!picture_file_.empty()) SavePicturePng(picture_file_);
}

// The size depends on the back end: the accelerated one gives the whole target with its bars, the
// software one the bare picture. After a false return the outputs may already be partly set.
bool CSMRenderer::CapturePicture(std::vector<uint32_t>* argb, int32_t* width, int32_t* height) {
  if (!device_open_) return false;
  if (Renderer3D) {
    *width = display_rect_.Width();
    *height = display_rect_.Height();
    argb->assign(static_cast<size_t>(*width) * *height, 0);
    if (!device_->ReadPixels(target_, {0, 0, *width, *height}, argb->data(), *width * 4)) return false;
  } else {
    if (SoftwareBackBuffer.pixels == nullptr) return false;
    *width = kPictureWidth;
    *height = kPictureHeight;
    argb->resize(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    for (int32_t y = 0; y < kPictureHeight; ++y) {
      // Copied row by row because the back buffer has a pitch of its own.
      std::memcpy(argb->data() + static_cast<size_t>(y) * kPictureWidth,
                  SoftwareBackBuffer.pixels + static_cast<ptrdiff_t>(y) * SoftwareBackBuffer.pitch, kPictureWidth * 4);
    }
  }
  // Alpha is forced to 255, as draws on the target may have left other values and the saved
  // picture should be opaque.
  for (uint32_t& pixel : *argb) pixel |= 0xFF000000u;
  return true;
}

bool CSMRenderer::SavePicturePng(const std::string& path) {
  std::vector<uint32_t> argb;
  int32_t width = 0, height = 0;
  // The order matters: CapturePicture fills the size and pixels that WritePng reads.
  return CapturePicture(&argb, &width, &height) && WritePng(path, argb.data(), width, height);
}

// --- Drawing -----------------------------------------------------------------

RECT CSMRenderer::DrawImage(int x, int y, CSMImage* image, int alpha, const RECT* source,
                            const CSMMatrix3* transform, const RECT* clip) {
  // The empty answer keeps the position asked for, so a caller gets a rectangle of no size at (x,
  // y).
  const RECT nothing{x, y, x, y};
  if (image == nullptr || alpha <= 0) return nothing;
  alpha = std::min(alpha, 255);
  RECT part = source != nullptr ? *source : RECT{0, 0, image->GetWidth(), image->GetHeight()};
  CSMMatrix3 matrix;
  if (transform != nullptr) matrix = *transform;
  // Added after the caller's transform, so x and y move the scaled or turned image and are not
  // scaled themselves.
  matrix.Translate(static_cast<float>(x), static_cast<float>(y));
  RECT out;
  float smallest_x, smallest_y;
  // Only the size of the source part counts here; where it lies within the image does not move the
  // result.
  matrix.TransformRect({0, 0, part.Width(), part.Height()}, out, smallest_x, smallest_y);
  if (out.Empty()) return nothing;
  if (clip != nullptr && !IntersectRect(&out, out, *clip)) return nothing;
  // Blending is needed for a colour key, an alpha channel or a constant alpha below 255; images
  // with a bump map go without it.
  bool blend = (image->colour_key_on_ || image->bits_per_pixel_ == 32 || alpha < 255) && image->bump_map_ == nullptr;
  bool switched = Renderer3D && Direct3DDevice != nullptr && blend;
  if (switched) SetAlphaBlend(true);
  image->DrawToScreen(part, matrix, alpha, clip);
  // Switched back at once, so blending stays off between images.
  if (switched) SetAlphaBlend(false);
  return out;
}

RECT CSMRenderer::DrawImageById(int x, int y, int id, const RECT* clip) {
  // An unknown id gives a null image, for which DrawImage draws nothing.
  return DrawImage(x, y, GetImage(id), 255, nullptr, nullptr, clip);
}

bool CSMRenderer::CursorDrawn() const { return Renderer3D && CustomCursor && device_open_; }

void CSMRenderer::SaveUnderCursor(int page) {
  // Keeps any page number within the two cells of the cursor store.
  page &= 1;
  if (!device_open_ || cursor_store_ == 0) return;
  // Cleared first, so whichever return is taken below, RestoreUnderCursor finds nothing old to put
  // back.
  saved_cursor_rect_[page] = RECT{};
  if (cursor_rect_.Empty()) return;
  RECT rect = cursor_rect_;
  if (FullScreenMode && LetterboxActive) {
    // The cursor's position is in picture pixels, the copy in target pixels. At scale 1.40625 and
    // offset 240, x from 32 to 64 becomes 285 to 330.
    CSMVector2 top_left = LetterboxTransform.Map(static_cast<float>(rect.left), static_cast<float>(rect.top));
    CSMVector2 bottom_right = LetterboxTransform.Map(static_cast<float>(rect.right), static_cast<float>(rect.bottom));
    rect = {static_cast<int32_t>(top_left.x), static_cast<int32_t>(top_left.y), static_cast<int32_t>(bottom_right.x),
            static_cast<int32_t>(bottom_right.y)};
  }
  // At the screen's edge only the visible part is saved.
  if (!IntersectRect(&rect, rect, display_rect_)) return;
  if (rect.Width() > cursor_cell_width_ || rect.Height() > cursor_cell_height_) return;
  RECT cell{page * cursor_cell_width_, 0, page * cursor_cell_width_ + rect.Width(), rect.Height()};
  // The area is recorded only after the copy worked; otherwise a restore would paint stale pixels.
  if (device_->CopyRect(target_, rect, cursor_store_, cell)) saved_cursor_rect_[page] = rect;
}

void CSMRenderer::RestoreUnderCursor(int page) {
  page &= 1;
  const RECT& saved = saved_cursor_rect_[page];
  if (!device_open_ || cursor_store_ == 0 || saved.Empty()) return;
  // Uses the saved rectangle, not the cursor's present one, so a cursor that has moved since still
  // has the right place repaired.
  RECT cell{page * cursor_cell_width_, 0, page * cursor_cell_width_ + saved.Width(), saved.Height()};
  device_->CopyRect(cursor_store_, cell, target_, saved);
}

void CSMRenderer::DrawCursor(int page) {
  // Has to come before drawing, or the saved area would contain the cursor itself.
  SaveUnderCursor(page);
  // Drawn straight onto the target, outside any frame: the picture under it
  // comes back after the present, so the frame's damage knows nothing of it.
  if (cursor_image_id_ == -1 || !EnsureDevice()) return;
  if (!device_->SetTarget(target_) || !device_->SetClip(nullptr)) {
    ReleaseDevice(true);
    return;
  }
  // Letterboxed, the cursor may reach over the bars: no cut at the picture's edge.
  static const RECT kAnywhere{-65535, -65535, 65535, 65535};
  DrawImageById(cursor_rect_.left, cursor_rect_.top, cursor_image_id_,
                FullScreenMode && LetterboxActive ? &kAnywhere : nullptr);
}

void CSMRenderer::EraseCursor() {
  // The target already lost the cursor after the last present: showing it
  // again takes the cursor off the display.
  if (!CursorDrawn() || cursor_store_ == 0 || saved_cursor_rect_[0].Empty()) return;
  // Uses the same rectangles as PresentPicture, so the picture stays in the same place on the
  // display.
  if (!device_->Present(target_, nullptr, FullScreenMode ? display_rect_ : RECT{0, 0, 1024, 768},
                        FullScreenMode ? display_rect_.Width() : 1024, FullScreenMode ? display_rect_.Height() : 768)) {
    ReleaseDevice(true);
  }
}

// --- Images ------------------------------------------------------------------

CSMImage* CSMRenderer::GetImage(int id) {
  auto found = images_.find(id);
  return found == images_.end() ? nullptr : found->second;
}

void CSMRenderer::DeleteImage(int id) {
  auto found = images_.find(id);
  if (found == images_.end()) return;
  CSMImage* image = found->second;
  // Taken out of the map before it is deleted, so a lookup during its destruction cannot find it.
  images_.erase(found);
  delete image;
}

CSMImage* CSMRenderer::CreateImage(int width, int height) {
  auto* image = new CSMImage;
  image->width_ = width;
  image->height_ = height;
  image->bits_per_pixel_ = 32;
  image->AllocPixels();
  image->created_blank_ = true;
  image->renderer_ = this;
  // The renderer owns the image through this list until ForgetImage removes it or DeleteAllImages
  // deletes it.
  anonymous_images_.push_back(image);
  return image;
}

void CSMRenderer::ForgetImage(CSMImage* image) { anonymous_images_.remove(image); }

void CSMRenderer::DeleteAllImages() {
  std::map<int, CSMImage*> images;
  // The map is emptied before the first delete, so nothing reached from an image's destructor sees
  // the entries being destroyed.
  images.swap(images_);
  for (auto& [id, image] : images) delete image;
  // Takes the front image off the list before deleting it and checks the list afresh each time, so
  // it holds up if a delete changes the list.
  while (!anonymous_images_.empty()) {
    CSMImage* image = anonymous_images_.front();
    anonymous_images_.pop_front();
    delete image;
  }
}

void CSMRenderer::ReleaseAllTextures() {
  auto release = [](CSMImage* image) {
    // The accelerated back end keeps texture tiles for an image, the software one a premultiplied
    // copy. Renderer3D must still name the back end that made them.
    if (Renderer3D) {
      image->ReleaseTextureTiles();
    } else {
      image->ReleasePremultipliedCopy();
    }
  };
  for (auto& [id, image] : images_) release(image);
  for (CSMImage* image : anonymous_images_) release(image);
}

// --- Fonts -------------------------------------------------------------------

CSMImageText* CSMRenderer::RegisterFont(int id, CSMImageText* font, FontDeleter deleter) {
  // A font requested before holds the id.
  MakeRequestedFont(id);
  auto found = fonts_.find(id);
  if (found != fonts_.end()) {
    // The first font under an id wins. A different one passed in is destroyed with its own
    // deleter, so the caller must go on with the returned pointer.
    if (font != nullptr && font != found->second.get()) deleter(font);
    return found->second.get();
  }
  if (font == nullptr) return nullptr;
  // From here the renderer owns the font; the deleter is stored with it because fonts may need
  // different ones.
  fonts_.emplace(id, std::unique_ptr<CSMImageText, FontDeleter>(font, deleter));
  return font;
}

CSMImageText* CSMRenderer::GetFont(int id) {
  auto found = fonts_.find(id);
  // A font that was only requested so far is made at its first use.
  return found != fonts_.end() ? found->second.get() : MakeRequestedFont(id);
}

void CSMRenderer::DeleteAllFonts() {
  // Pending requests go as well, so that none is left to be made after the fonts are gone.
  requested_fonts_.clear();
  fonts_.clear();
}
