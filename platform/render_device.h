// The render device: textures, textured triangles with vertex colour, blend
// modes, clipping, a persistent render target, presenting to the game window,
// and device loss. The accelerated path draws through it every frame; the
// software path composes in memory and only writes the parts of the finished
// picture that changed into the window's own surface here, which needs no
// renderer at all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rect.h"

namespace platform {

// Texture pixel formats (16-bit values little-endian, 32-bit values read as
// 0xAARRGGBB).
enum class TextureFormat : uint8_t {
  kArgb8888,
  kRgb565,
  kArgb4444,
};

enum class TextureUse : uint8_t {
  kStatic,  // filled with UpdateTexture, drawn many times
  kTarget,  // drawn into; keeps its pixels between presents
};

enum class BlendMode : uint8_t {
  kNone,   // copy
  kBlend,  // source alpha over the target (source alpha, inverse source alpha)
  kAdd,    // source colour times source alpha added to the target
  // Texels that hold colour times alpha already over the target (one,
  // inverse source alpha); the vertex colour scales all four channels. A
  // device that cannot blend so blends as kBlend.
  kPremultiplied,
};

// A pixel layout: bit count and channel masks (0 for a missing channel).
struct PixelLayout {
  int32_t bits_per_pixel = 0;
  uint32_t red_mask = 0;
  uint32_t green_mask = 0;
  uint32_t blue_mask = 0;
  uint32_t alpha_mask = 0;
  bool operator==(const PixelLayout&) const = default;
};

// Positions are target pixels with pixel centres on whole numbers (a quad
// from -0.5 to 63.5 covers pixels 0..63 exactly); colour is 0xAARRGGBB and
// multiplies the texture's colour and alpha; u, v run 0..1 over the texture.
struct Vertex {
  float x = 0;
  float y = 0;
  uint32_t color = 0xFFFFFFFF;
  float u = 0;
  float v = 0;
};

using TextureId = uint32_t;  // 0 = none (the window when given as a target)

// How DrawTriangles maps positions to target pixels: (x * scale_x +
// offset_x, y * scale_y + offset_y); the letterbox scales the virtual
// screen into the viewport this way.
struct View {
  float scale_x = 1;
  float scale_y = 1;
  float offset_x = 0;
  float offset_y = 0;
  bool operator==(const View&) const = default;
};

struct DeviceInfo {
  std::string name;          // the renderer's name ("opengl", "software", ...)
  bool accelerated = false;  // drawn by the display adapter (or accepted as such)
  int32_t max_texture_width = 0;  // 0 = no limit
  int32_t max_texture_height = 0;
  bool square_textures_only = false;
  bool has_argb8888 = false;  // texture formats the device takes natively
  bool has_argb4444 = false;
  bool has_rgb565 = false;
};

// What the display driver says of itself (for the 3D capability test).
struct AdapterIdentity {
  std::string driver_file;  // a file of the driver; its date tells its age
  std::string description;  // vendor and adapter
  // The driver file's last change (UTC); year 0 when it cannot be read.
  int32_t driver_year = 0;
  int32_t driver_month = 0;
  int32_t driver_day = 0;
};

// The window's own pixels, which the software path shows its picture through.
struct WindowSurface {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0;  // window pixels
  int32_t height = 0;
  PixelLayout layout;
  // New since the surface was last handed out (the window changed size):
  // what it showed is gone.
  bool fresh = false;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Opens the device on the game window (its platform id); `accelerated`
  // asks for the display adapter (false at once where the display has none
  // to offer), else any renderer will do. Reopening closes the previous
  // device first.
  virtual bool Open(uint32_t window_id, bool accelerated) = 0;
  // Opens the window's own surface instead of a renderer (no textures, no
  // drawing, no graphics library context): the picture is written into the
  // surface and shown rectangle by rectangle. Open closes it, and it closes
  // a renderer.
  virtual bool OpenSurface(uint32_t window_id) = 0;
  // The open surface as it is now (it follows the window's size); false
  // when there is none.
  virtual bool GetSurface(WindowSurface* surface) = 0;
  // Shows those rectangles of the surface (window pixels); all of it when
  // `count` is 0.
  virtual bool UpdateSurface(const Rect* rects, int32_t count) = 0;
  // Releases every texture and the device; nothing stays behind.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual DeviceInfo Info() = 0;
  // The window's pixel layout (the surface's while one is open).
  virtual PixelLayout DisplayFormat() = 0;
  // Total video memory in bytes; false when the platform cannot tell.
  virtual bool VideoMemory(uint64_t* bytes) = 0;
  virtual bool Adapter(AdapterIdentity* identity) = 0;
  // The graphics library and its version ("SDL 2.26.5").
  virtual std::string LibraryVersion() = 0;

  // Textures; 0 on failure.
  virtual TextureId CreateTexture(int32_t width, int32_t height, TextureFormat format, TextureUse use) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  // Replaces the pixels of `area` (null = all) from rows `pitch` bytes apart.
  virtual bool UpdateTexture(TextureId texture, const Rect* area, const void* pixels, int32_t pitch) = 0;
  // Sampling of the texture in later draws: linear (filtered) or nearest
  // (whole-pixel placements). Draws queued before keep what they had.
  virtual bool SetTextureFilter(TextureId texture, bool linear) = 0;

  // Drawing goes to the target texture (0 = the window).
  virtual bool SetTarget(TextureId target) = 0;
  virtual bool Clear(uint32_t argb) = 0;
  // Clip rectangle in target pixels; null switches clipping off.
  virtual bool SetClip(const Rect* clip) = 0;
  // The view of DrawTriangles for every target from now on; the identity
  // after Open.
  virtual bool SetView(const View& view) = 0;
  // Triangles (three indices each, or three vertices each when `indices` is
  // null) with `texture` (0 = vertex colour only).
  virtual bool DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int32_t vertex_count,
                             const int32_t* indices, int32_t index_count) = 0;
  // Copies `from` of a texture onto `to` of a target texture (stretched
  // when the sizes differ), pixel for pixel, whatever the view and clip;
  // the current target stays.
  virtual bool CopyRect(TextureId source, const Rect& from, TextureId target, const Rect& to) = 0;
  // Reads `area` of `target` (0 = the window) as 0xAARRGGBB values.
  virtual bool ReadPixels(TextureId target, const Rect& area, uint32_t* argb, int32_t pitch) = 0;

  // Shows `source` on the window: `source_area` (null = all) is stretched
  // into `dest`, where the window counts as `output_width` x `output_height`
  // pixels whatever its real size; the rest of the window is black.
  // Drawing goes back to the target that was set before.
  virtual bool Present(TextureId source, const Rect* source_area, const Rect& dest, int32_t output_width,
                       int32_t output_height) = 0;
  virtual bool SetVSync(bool on) = 0;

  // The device lost its textures (a driver reset); every operation fails
  // until it is closed and opened again.
  virtual bool Lost() = 0;
};

}  // namespace platform
