#include "runtime/render/renderer.h"

#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/service.h"
#include "platform/window.h"
#include "runtime/codec/png_writer.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/string.h"

namespace {

// Strings of the program's string table shown by the renderer.
constexpr int kPortraitText = 68;
constexpr int kNoDeviceText = 69;
constexpr int kDeviceErrorText = 70;
constexpr int kNoWindowText = 71;

bool IsPortrait() { return ScreenWidth < ScreenHeight; }

// Height over width in single precision, as the mode rules compare it.
float Ratio(int32_t width, int32_t height) { return static_cast<float>(height) / static_cast<float>(width); }

platform::Display* TheDisplay() { return platform::Find<platform::Display>(); }

// The 32-bit picture of the software back end: rows aligned to 32 bytes.
uint8_t* AllocPicture(int32_t* pitch) {
  *pitch = kPictureWidth * 4;
  uint8_t* pixels = AllocPixelBuffer(static_cast<size_t>(*pitch) * kPictureHeight);
  if (pixels != nullptr) std::memset(pixels, 0, static_cast<size_t>(*pitch) * kPictureHeight);
  return pixels;
}

}  // namespace

CSMRenderer::CSMRenderer() {
  if (const char* path = std::getenv("ZANDRIC_PICTURE")) picture_file_ = path;
}

CSMRenderer::~CSMRenderer() {
  DeleteAllFonts();
  DeleteAllImages();
  ReleaseDevice(false);
  FreeScratchBuffer();
}

platform::Window* CSMRenderer::GameWindow() const { return window_ != nullptr ? window_->PlatformWindow() : nullptr; }

// --- Display modes -----------------------------------------------------------

void UpdateViewportRect() {
  ViewportRect = {0, 0, ScreenWidth, ScreenHeight};
  if (!WideScreenSwitch && !(WideScreen && WideScreenPossible)) return;
  LetterboxActive = 1;
  float ratio = Ratio(ScreenWidth, ScreenHeight);
  if (ratio < 0.7f) {
    int32_t width = platform::MulDiv(ScreenHeight, 4, 3);
    ViewportRect.left = (ScreenWidth - width) / 2;
    ViewportRect.right = ViewportRect.left + width;
  } else if (ratio > 0.8f) {
    int32_t height = platform::MulDiv(ScreenWidth, 3, 4);
    ViewportRect.top = (ScreenHeight - height) / 2;
    ViewportRect.bottom = ViewportRect.top + height;
  }
}

POINT GetVirtualScreenExtent() {
  return {1024 + platform::MulDiv(ScreenWidth - ViewportRect.right, 1024, ViewportRect.Width()),
          -platform::MulDiv(ViewportRect.top, 768, ViewportRect.Height())};
}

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
      outside_4_3 = true;
      if (!screen_portrait) continue;
    } else {
      float ratio = Ratio(mode.width, mode.height);
      if (ratio < 0.7f || ratio > 0.8f) {
        outside_4_3 = true;
        if (require_4_3) continue;
      }
    }
    if (mode.width > best_width || mode.height > best_height) {
      // A new size brings its own depth, so that the mode asked for exists.
      best_width = mode.width;
      best_height = mode.height;
      best_depth = mode.bits_per_pixel;
    } else if (mode.width == best_width && mode.height == best_height && mode.bits_per_pixel > best_depth) {
      best_depth = mode.bits_per_pixel;
    }
  }
  ScreenWidth = best_width;
  ScreenHeight = best_height;
  WideScreenPossible = outside_4_3 ? 1 : 0;
  return best_depth;
}

uint8_t CSMRenderer::WideScreenToStore() const {
  return portrait_forced_ && WideScreen == 1 ? own_wide_screen_ : WideScreen;
}

uint8_t CSMRenderer::HardwareAccelerationToStore() const {
  return portrait_forced_ && HardwareAcceleration == 1 ? own_hardware_acceleration_ : HardwareAcceleration;
}

int32_t CSMRenderer::GetRefreshRate() {
  platform::Display* display = TheDisplay();
  int32_t rate = display != nullptr ? display->DesktopMode().refresh_hz : 0;
  return rate > 0 ? rate : -1;
}

// --- Device ------------------------------------------------------------------

int32_t CSMRenderer::InitDevice(bool full_screen, bool use_desktop_depth, CSMScreenManager* owner,
                                CSMRendererWindow* window, bool recreate_window) {
  if (!full_screen && (DesktopBitsPerPixel < 16 || !WindowedPossible)) {
    full_screen = true;
    recreate_window = true;
  }
  if (full_screen && IsPortrait()) {
    // Forced for this run only: the player's own values are what gets stored.
    if (!portrait_forced_) {
      portrait_forced_ = true;
      own_wide_screen_ = WideScreen;
      own_hardware_acceleration_ = HardwareAcceleration;
    }
    WideScreen = WideScreenPossible = HardwareAcceleration = 1;
  }
  owner_ = owner;
  use_desktop_depth_ = use_desktop_depth;
  ReleaseDevice(true);
  if (!FullScreenMode && window_ != nullptr && window_->PlatformWindow() != nullptr && window_->IsActive()) {
    RECT client = window_->PlatformWindow()->ClientRect();
    windowed_x_ = client.left;
    windowed_y_ = client.top;
  }
  window_ = window;
  if (full_screen) {
    LetterboxActive = CustomScreenSize;
    UpdateViewportRect();
  } else {
    // A window shows the picture unscaled, whatever full screen did before.
    LetterboxActive = 0;
  }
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
  FullScreenMode = full_screen ? 1 : 0;
  int32_t result = CreateDirectDraw();
  if (result < 0) return result;
  if (Renderer3D) {
    platform::DeviceInfo info = device_->Info();
    // The device has no smallest size of its own (1, raised to 32); 0 as the
    // largest means no limit.
    auto limit = [](int32_t value) { return value <= 0 || value > 512 ? 512 : value; };
    MinTextureWidth = MinTextureHeight = 32;
    MaxTextureWidth = limit(info.max_texture_width);
    MaxTextureHeight = limit(info.max_texture_height);
    SquareTexturesOnly = info.square_textures_only ? 1 : 0;
    int found = 0;
    ChooseTextureFormats(info, &found);
    if ((found & 3) == 0) return kRendererNoAlphaTextures;
    OpaqueTextureFormatPresent = (found & 4) != 0 ? 1 : 0;
  }
  RedrawNeeded = 1;
  return 0;
}

void CSMRenderer::ChooseTextureFormats(const platform::DeviceInfo& info, int* found) {
  AlphaTextureFormat = platform::TextureFormat::kArgb4444;
  *found = 0;
  if (info.has_argb8888) {
    AlphaTextureFormat = platform::TextureFormat::kArgb8888;
    *found |= 2;
  }
  if (info.has_argb4444) *found |= 1;
  if (info.has_rgb565) *found |= 4;
}

int32_t CSMRenderer::CreateDirectDraw() {
  device_ = platform::Find<platform::RenderDevice>();
  platform::Window* window = GameWindow();
  if (device_ == nullptr || window == nullptr || !device_->Open(window->Id(), false)) {
    device_ = nullptr;
    return kRendererNoDevice;
  }
  device_open_ = true;
  ++device_generation_;
  passed_3d_test_ = Test3DHardware();
  Renderer3D = passed_3d_test_ && HardwareAcceleration ? 1 : 0;
  if (!passed_3d_test_ && FullScreenMode && IsPortrait()) return kRendererNoDevice;
  int32_t result = CreateSurfaces();
  if (result < 0) return result;
  if (Renderer3D) return Create3DDevice();
  return 0;
}

int32_t CSMRenderer::CreateSurfaces() {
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
  ChooseConversion();
  return Renderer3D ? CreateDrawTarget() : CreateSoftwarePicture();
}

int32_t CSMRenderer::ChooseFullScreenMode() {
  int32_t depth = 0;
  if (use_desktop_depth_) {
    depth = DesktopBitsPerPixel;
  } else {
    if (!best_fit_mode_) {
      depth = LetterboxActive && Renderer3D ? FindModeDepth(ScreenWidth, ScreenHeight) : FindModeDepth(1024, 768);
    }
    if (depth != 16 && depth != 24 && depth != 32) {
      depth = FindBestMode(!(WideScreen && Renderer3D));
      if (ScreenWidth == 0 || ScreenHeight == 0) return kRendererNoMode;
      LetterboxActive = 1;
      best_fit_mode_ = true;
      UpdateViewportRect();
      best_fit_not_32_ = depth != 32;
    }
  }
  mode_depth_ = depth;
  // The display keeps its real mode: the one set here is emulated by
  // scaling the display rectangle to the whole desktop.
  if (LetterboxActive && (Renderer3D || best_fit_mode_)) {
    display_rect_ = {0, 0, ScreenWidth, ScreenHeight};
  } else {
    display_rect_ = {0, 0, 1024, 768};
    LetterboxActive = 0;
  }
  present_rect_ = display_rect_;
  return 0;
}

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
    channel_layout_ = AnalyseChannelMasks(f);
  }
}

int32_t CSMRenderer::CreateDrawTarget() {
  target_ = device_->CreateTexture(display_rect_.Width(), display_rect_.Height(), platform::TextureFormat::kArgb8888,
                                   platform::TextureUse::kTarget);
  if (target_ == 0) return kRendererNoBuffer;
  if (CustomCursor) {
    // A cell holds what lies under the 32 x 32 cursor, scaled when the
    // picture is.
    bool scaled = FullScreenMode && LetterboxActive;
    cursor_cell_width_ = scaled ? platform::MulDiv(32, ViewportRect.Width(), 1024) + 1 : 32;
    cursor_cell_height_ = scaled ? platform::MulDiv(32, ViewportRect.Height(), 768) + 1 : 32;
    cursor_store_ = device_->CreateTexture(2 * cursor_cell_width_, cursor_cell_height_,
                                           platform::TextureFormat::kArgb8888, platform::TextureUse::kTarget);
    if (cursor_store_ == 0) cursor_cell_width_ = cursor_cell_height_ = 0;
  }
  return 0;
}

int32_t CSMRenderer::CreateSoftwarePicture() {
  stream_ = device_->CreateTexture(kPictureWidth, kPictureHeight, platform::TextureFormat::kDisplay,
                                   platform::TextureUse::kStreaming);
  int32_t bytes = std::max(primary_format_.bits_per_pixel / 8, 1);
  surface_pitch_ = (kPictureWidth * bytes + 31) & ~31;
  surface_.assign(static_cast<size_t>(surface_pitch_) * kPictureHeight, 0);
  if (stream_ == 0) return kRendererNoBuffer;
  if (conversion_kind_ == 0) {
    SoftwareBackBuffer = {surface_.data(), surface_pitch_};
  } else {
    conversion_buffer_ = AllocPicture(&conversion_pitch_);
    if (conversion_buffer_ == nullptr) return kRendererNoBuffer;
    SoftwareBackBuffer = {conversion_buffer_, conversion_pitch_};
  }
  return 0;
}

platform::View CSMRenderer::LetterboxView() const {
  if (!FullScreenMode || !LetterboxActive) return {};
  return {static_cast<float>(ViewportRect.Width()) / 1024.0f, static_cast<float>(ViewportRect.Height()) / 768.0f,
          static_cast<float>(ViewportRect.left), static_cast<float>(ViewportRect.top)};
}

int32_t CSMRenderer::Create3DDevice() {
  platform::DeviceInfo info = device_->Info();
  if (!info.accelerated) return kRendererNoDevice;
  // Drawing in virtual-screen pixels lands in the viewport of a letterboxed
  // display: x' = left + x * width / 1024, y' = top + y * height / 768.
  platform::View view = LetterboxView();
  LetterboxTransform.SetIdentity();
  LetterboxTransform.Scale(view.scale_x, view.scale_y);
  LetterboxTransform.Translate(view.offset_x, view.offset_y);
  if (!device_->SetTarget(target_) || !device_->SetView(view) || !device_->Clear(0xFF000000)) {
    return kRendererNotOpen;
  }
  Direct3DDevice = device_;
  return 0;
}

void CSMRenderer::ReleaseDevice(bool /*restore*/) {
  // The display's mode never changed, so there is nothing to give back.
  ReleaseAllTextures();
  if (device_ != nullptr) {
    if (target_ != 0) device_->DestroyTexture(target_);
    if (stream_ != 0) device_->DestroyTexture(stream_);
    if (cursor_store_ != 0) device_->DestroyTexture(cursor_store_);
    device_->Close();
  }
  target_ = stream_ = cursor_store_ = 0;
  cursor_cell_width_ = cursor_cell_height_ = 0;
  saved_cursor_rect_[0] = saved_cursor_rect_[1] = RECT{};
  surface_.clear();
  surface_.shrink_to_fit();
  FreePixelBuffer(conversion_buffer_);
  conversion_buffer_ = nullptr;
  SoftwareBackBuffer = {};
  Direct3DDevice = nullptr;
  device_ = nullptr;
  device_open_ = false;
}

bool CSMRenderer::EnsureDevice() {
  if (error_shown_) return false;
  if (device_open_ && device_->Lost()) ReleaseDevice(true);
  if (device_open_) return true;
  if (window_ == nullptr || window_->PlatformWindow() == nullptr || !window_->IsActive()) return false;
  if (InitDevice(FullScreenMode, use_desktop_depth_, owner_, window_, false) >= 0) return true;
  return InitDevice(FullScreenMode, use_desktop_depth_, owner_, window_, true) >= 0;
}

void CSMRenderer::ReportError(int32_t code) {
  error_shown_ = true;
  std::string text;
  platform::MessageIcon icon = platform::MessageIcon::kError;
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
  LastTestVersion.Empty();
}

// --- Frames ------------------------------------------------------------------

bool CSMRenderer::BeginFrame(bool clear) {
  if (!EnsureDevice()) return false;
  alpha_blend_ = false;
  if (Renderer3D) {
    bool ok = device_->SetTarget(target_) && device_->SetClip(nullptr);
    if (ok && clear) ok = device_->Clear(0xFF000000);
    if (!ok) {
      ReleaseDevice(true);
      return false;
    }
  }
  return true;
}

void CSMRenderer::EndFrame() {}

bool CSMRenderer::PresentPicture() {
  if (!Renderer3D) {
    uint8_t* surface = surface_.data();
    switch (conversion_kind_) {
      case 1:
        ConvertRows32To24(kPictureHeight, conversion_pitch_, surface_pitch_, conversion_buffer_, surface, kPictureWidth);
        break;
      case 2:
        ConvertBufferTo565(surface_pitch_, conversion_buffer_, conversion_pitch_, surface);
        break;
      case 3:
        ConvertBufferTo555(surface_pitch_, conversion_buffer_, conversion_pitch_, surface);
        break;
      case 4:
        ConvertBufferByMasks(surface_pitch_, conversion_buffer_, conversion_pitch_, surface, channel_layout_);
        break;
      default:
        break;
    }
    if (!device_->UpdateTexture(stream_, nullptr, surface, surface_pitch_)) return false;
  }
  platform::TextureId source = Renderer3D ? target_ : stream_;
  // The drawn cursor goes onto the picture for this present only: the one
  // persistent target serves as both pages of a flip chain, so the picture
  // under it comes back right after the present.
  bool cursor = CursorDrawn();
  if (cursor) {
    // The cursor's frame may fail and give up the device, or lose it and
    // open a new one whose target holds no picture: this present is over.
    uint32_t generation = device_generation_;
    DrawCursor(0);
    if (!device_open_ || device_generation_ != generation) return false;
  }
  bool ok;
  if (FullScreenMode) {
    RECT dest = Renderer3D ? display_rect_ : best_fit_mode_ ? ViewportRect : RECT{0, 0, 1024, 768};
    ok = device_->Present(source, nullptr, dest, display_rect_.Width(), display_rect_.Height());
    if (cursor) ++present_count_;
  } else {
    if (wait_for_vblank_ != vsync_on_) {
      vsync_on_ = wait_for_vblank_;
      device_->SetVSync(vsync_on_);
    }
    ok = device_->Present(source, nullptr, {0, 0, 1024, 768}, 1024, 768);
  }
  if (cursor) RestoreUnderCursor(0);
  return ok;
}

void CSMRenderer::Present() {
  if (!EnsureDevice()) return;
  if (!PresentPicture()) {
    ReleaseDevice(true);
    return;
  }
  if (!picture_file_.empty()) SavePicturePng(picture_file_);
}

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
      std::memcpy(argb->data() + static_cast<size_t>(y) * kPictureWidth,
                  SoftwareBackBuffer.pixels + static_cast<ptrdiff_t>(y) * SoftwareBackBuffer.pitch, kPictureWidth * 4);
    }
  }
  for (uint32_t& pixel : *argb) pixel |= 0xFF000000u;
  return true;
}

bool CSMRenderer::SavePicturePng(const std::string& path) {
  std::vector<uint32_t> argb;
  int32_t width = 0, height = 0;
  return CapturePicture(&argb, &width, &height) && WritePng(path, argb.data(), width, height);
}

// --- Drawing -----------------------------------------------------------------

RECT CSMRenderer::DrawImage(int x, int y, CSMImage* image, int alpha, const RECT* source,
                            const CSMMatrix3* transform, const RECT* clip) {
  const RECT nothing{x, y, x, y};
  if (image == nullptr || alpha <= 0) return nothing;
  alpha = std::min(alpha, 255);
  RECT part = source != nullptr ? *source : RECT{0, 0, image->GetWidth(), image->GetHeight()};
  CSMMatrix3 matrix;
  if (transform != nullptr) matrix = *transform;
  matrix.Translate(static_cast<float>(x), static_cast<float>(y));
  RECT out;
  float smallest_x, smallest_y;
  matrix.TransformRect({0, 0, part.Width(), part.Height()}, out, smallest_x, smallest_y);
  if (out.Empty()) return nothing;
  if (clip != nullptr && !IntersectRect(&out, out, *clip)) return nothing;
  bool blend = (image->colour_key_on_ || image->bits_per_pixel_ == 32 || alpha < 255) && image->bump_map_ == nullptr;
  bool switched = Renderer3D && Direct3DDevice != nullptr && blend;
  if (switched) SetAlphaBlend(true);
  image->DrawToScreen(part, matrix, alpha, clip);
  if (switched) SetAlphaBlend(false);
  return out;
}

RECT CSMRenderer::DrawImageById(int x, int y, int id, const RECT* clip) {
  return DrawImage(x, y, GetImage(id), 255, nullptr, nullptr, clip);
}

bool CSMRenderer::CursorDrawn() const { return Renderer3D && CustomCursor && device_open_; }

void CSMRenderer::SaveUnderCursor(int page) {
  page &= 1;
  if (!device_open_ || cursor_store_ == 0) return;
  saved_cursor_rect_[page] = RECT{};
  if (cursor_rect_.Empty()) return;
  RECT rect = cursor_rect_;
  if (FullScreenMode && LetterboxActive) {
    CSMVector2 top_left = LetterboxTransform.Map(static_cast<float>(rect.left), static_cast<float>(rect.top));
    CSMVector2 bottom_right = LetterboxTransform.Map(static_cast<float>(rect.right), static_cast<float>(rect.bottom));
    rect = {static_cast<int32_t>(top_left.x), static_cast<int32_t>(top_left.y), static_cast<int32_t>(bottom_right.x),
            static_cast<int32_t>(bottom_right.y)};
  }
  if (!IntersectRect(&rect, rect, display_rect_)) return;
  if (rect.Width() > cursor_cell_width_ || rect.Height() > cursor_cell_height_) return;
  RECT cell{page * cursor_cell_width_, 0, page * cursor_cell_width_ + rect.Width(), rect.Height()};
  if (device_->CopyRect(target_, rect, cursor_store_, cell)) saved_cursor_rect_[page] = rect;
}

void CSMRenderer::RestoreUnderCursor(int page) {
  page &= 1;
  const RECT& saved = saved_cursor_rect_[page];
  if (!device_open_ || cursor_store_ == 0 || saved.Empty()) return;
  RECT cell{page * cursor_cell_width_, 0, page * cursor_cell_width_ + saved.Width(), saved.Height()};
  device_->CopyRect(cursor_store_, cell, target_, saved);
}

void CSMRenderer::DrawCursor(int page) {
  SaveUnderCursor(page);
  if (cursor_image_id_ == -1 || !BeginFrame(false)) return;
  // Letterboxed, the cursor may reach over the bars: no cut at the picture's edge.
  static const RECT kAnywhere{-65535, -65535, 65535, 65535};
  DrawImageById(cursor_rect_.left, cursor_rect_.top, cursor_image_id_,
                FullScreenMode && LetterboxActive ? &kAnywhere : nullptr);
  EndFrame();
}

void CSMRenderer::EraseCursor() {
  // The target already lost the cursor after the last present: showing it
  // again takes the cursor off the display.
  if (!CursorDrawn() || cursor_store_ == 0 || saved_cursor_rect_[0].Empty()) return;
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
  anonymous_images_.push_back(image);
  return image;
}

void CSMRenderer::ForgetImage(CSMImage* image) { anonymous_images_.remove(image); }

void CSMRenderer::DeleteAllImages() {
  std::map<int, CSMImage*> images;
  images.swap(images_);
  for (auto& [id, image] : images) delete image;
  while (!anonymous_images_.empty()) {
    CSMImage* image = anonymous_images_.front();
    anonymous_images_.pop_front();
    delete image;
  }
}

void CSMRenderer::ReleaseAllTextures() {
  auto release = [](CSMImage* image) {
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
  auto found = fonts_.find(id);
  if (found != fonts_.end()) {
    if (font != nullptr && font != found->second.get()) deleter(font);
    return found->second.get();
  }
  if (font == nullptr) return nullptr;
  fonts_.emplace(id, std::unique_ptr<CSMImageText, FontDeleter>(font, deleter));
  return font;
}

CSMImageText* CSMRenderer::GetFont(int id) {
  auto found = fonts_.find(id);
  return found == fonts_.end() ? nullptr : found->second.get();
}

void CSMRenderer::DeleteAllFonts() { fonts_.clear(); }
