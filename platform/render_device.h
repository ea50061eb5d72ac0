// The render device: textures, textured triangles with vertex colour, blend
// modes, clipping, a persistent render target, presenting to the game window,
// and device loss. The accelerated path draws through it every frame; the
// software path composes in memory and only hands the finished picture to a
// streaming texture here.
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
  kDisplay,  // the window's own format (DisplayFormat()), for the streaming picture
};

enum class TextureUse : uint8_t {
  kStatic,     // filled with UpdateTexture, drawn many times
  kStreaming,  // filled through LockTexture every present
  kTarget,     // drawn into; keeps its pixels between presents
};

enum class BlendMode : uint8_t {
  kNone,   // copy
  kBlend,  // source alpha over the target (source alpha, inverse source alpha)
  kAdd,    // source colour times source alpha added to the target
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

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Opens the device on the game window (its platform id); `accelerated`
  // asks for the display adapter, else any renderer will do. Reopening
  // closes the previous device first.
  virtual bool Open(uint32_t window_id, bool accelerated) = 0;
  // Releases every texture and the device; nothing stays behind.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual DeviceInfo Info() = 0;
  // The window's pixel layout, which the streaming picture uses.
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
  // A streaming texture's memory for writing the whole picture; its previous
  // contents are undefined.
  virtual bool LockTexture(TextureId texture, void** pixels, int32_t* pitch) = 0;
  virtual bool UnlockTexture(TextureId texture) = 0;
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

// The device on SDL's renderer (platform/sdl/render_device.cc).
class SdlRenderDevice : public RenderDevice {
 public:
  struct Options {
    // Take SDL's software renderer as a display adapter (tests on the dummy
    // video driver).
    bool accept_software = false;
    // Video memory to report when the system does not tell; 0 = unknown.
    uint64_t default_video_memory = 256ull << 20;
  };
  SdlRenderDevice();
  explicit SdlRenderDevice(Options options);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  bool Open(uint32_t window_id, bool accelerated) override;
  void Close() override;
  bool IsOpen() const override;
  DeviceInfo Info() override;
  PixelLayout DisplayFormat() override;
  bool VideoMemory(uint64_t* bytes) override;
  bool Adapter(AdapterIdentity* identity) override;
  std::string LibraryVersion() override;
  TextureId CreateTexture(int32_t width, int32_t height, TextureFormat format, TextureUse use) override;
  void DestroyTexture(TextureId texture) override;
  bool UpdateTexture(TextureId texture, const Rect* area, const void* pixels, int32_t pitch) override;
  bool LockTexture(TextureId texture, void** pixels, int32_t* pitch) override;
  bool UnlockTexture(TextureId texture) override;
  bool SetTextureFilter(TextureId texture, bool linear) override;
  bool SetTarget(TextureId target) override;
  bool Clear(uint32_t argb) override;
  bool SetClip(const Rect* clip) override;
  bool SetView(const View& view) override;
  bool DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int32_t vertex_count,
                     const int32_t* indices, int32_t index_count) override;
  bool CopyRect(TextureId source, const Rect& from, TextureId target, const Rect& to) override;
  bool ReadPixels(TextureId target, const Rect& area, uint32_t* argb, int32_t pitch) override;
  bool Present(TextureId source, const Rect* source_area, const Rect& dest, int32_t output_width,
               int32_t output_height) override;
  bool SetVSync(bool on) override;
  bool Lost() override;
  // Marks the device lost as a driver reset does (tests).
  void SimulateLoss();

 private:
  struct State;
  Options options_;
  std::unique_ptr<State> state_;
};

// A device that keeps textures in memory and records every call, for tests.
// It does not rasterise: ReadPixels answers what the test put in place.
class HeadlessRenderDevice : public RenderDevice {
 public:
  struct TextureRecord {
    int32_t width = 0;
    int32_t height = 0;
    TextureFormat format = TextureFormat::kArgb8888;
    TextureUse use = TextureUse::kStatic;
    int32_t pitch = 0;
    bool linear = false;  // SetTextureFilter
    std::vector<uint8_t> pixels;
  };
  struct Draw {
    TextureId target;
    TextureId texture;
    BlendMode blend;
    std::vector<Vertex> vertices;  // in drawing order (indices resolved)
    bool clipped;
    Rect clip;
    View view;
    bool linear;  // the texture's filter at the draw
  };
  struct CopyCall {
    TextureId source;
    Rect from;
    TextureId target;
    Rect to;
  };
  struct PresentCall {
    TextureId source;
    Rect source_area;
    Rect dest;
    int32_t output_width;
    int32_t output_height;
  };

  bool Open(uint32_t window_id, bool accelerated) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  DeviceInfo Info() override { return info_; }
  PixelLayout DisplayFormat() override { return display_format_; }
  bool VideoMemory(uint64_t* bytes) override;
  bool Adapter(AdapterIdentity* identity) override;
  std::string LibraryVersion() override { return "headless"; }
  TextureId CreateTexture(int32_t width, int32_t height, TextureFormat format, TextureUse use) override;
  void DestroyTexture(TextureId texture) override;
  bool UpdateTexture(TextureId texture, const Rect* area, const void* pixels, int32_t pitch) override;
  bool LockTexture(TextureId texture, void** pixels, int32_t* pitch) override;
  bool UnlockTexture(TextureId texture) override;
  bool SetTextureFilter(TextureId texture, bool linear) override;
  bool SetTarget(TextureId target) override;
  bool Clear(uint32_t argb) override;
  bool SetClip(const Rect* clip) override;
  bool SetView(const View& view) override;
  bool DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int32_t vertex_count,
                     const int32_t* indices, int32_t index_count) override;
  bool CopyRect(TextureId source, const Rect& from, TextureId target, const Rect& to) override;
  bool ReadPixels(TextureId target, const Rect& area, uint32_t* argb, int32_t pitch) override;
  bool Present(TextureId source, const Rect* source_area, const Rect& dest, int32_t output_width,
               int32_t output_height) override;
  bool SetVSync(bool on) override;
  bool Lost() override { return lost_; }

  // What the test sets.
  void SetInfo(DeviceInfo info) { info_ = std::move(info); }
  void SetDisplayFormat(PixelLayout format) { display_format_ = format; }
  void SetVideoMemory(bool known, uint64_t bytes) { video_memory_known_ = known, video_memory_ = bytes; }
  void SetAdapter(bool known, AdapterIdentity identity) { adapter_known_ = known, adapter_ = std::move(identity); }
  void SetOpenResult(bool result) { open_result_ = result; }
  // The next operations fail as after a driver reset, until Close.
  void SimulateLoss() { lost_ = true; }
  // Fails the named operation ("Clear", "SetTarget", ...) from now on.
  void FailOperation(const std::string& name) { failing_[name] = true; }
  // ReadPixels answers this function's colour for each pixel (default: the
  // target's clear colour).
  void SetReadPixels(std::function<uint32_t(int32_t x, int32_t y)> pixel) { read_pixel_ = std::move(pixel); }

  // What the test reads.
  int32_t open_count() const { return open_count_; }
  bool opened_accelerated() const { return accelerated_; }
  uint32_t window_id() const { return window_id_; }
  const std::map<TextureId, TextureRecord>& textures() const { return textures_; }
  const TextureRecord* texture(TextureId id) const;
  const std::vector<Draw>& draws() const { return draws_; }
  const std::vector<PresentCall>& presents() const { return presents_; }
  const std::vector<CopyCall>& copies() const { return copies_; }
  const std::vector<std::string>& calls() const { return calls_; }
  TextureId target() const { return target_; }
  uint32_t clear_color(TextureId target) const;
  void ClearLog() { calls_.clear(), draws_.clear(), presents_.clear(), copies_.clear(); }

 private:
  bool Usable(const char* name);
  int32_t BytesPerPixel(TextureFormat format) const;

  DeviceInfo info_{"headless", true, 2048, 2048, false, true, true, true};
  PixelLayout display_format_{32, 0xFF0000, 0xFF00, 0xFF, 0};
  bool video_memory_known_ = true;
  uint64_t video_memory_ = 256ull << 20;
  bool adapter_known_ = true;
  AdapterIdentity adapter_{"", "headless adapter"};
  bool open_result_ = true;
  bool open_ = false;
  bool lost_ = false;
  bool accelerated_ = false;
  uint32_t window_id_ = 0;
  int32_t open_count_ = 0;
  TextureId next_texture_ = 1;
  TextureId target_ = 0;
  bool clipped_ = false;
  Rect clip_;
  View view_;
  std::map<TextureId, TextureRecord> textures_;
  std::map<TextureId, uint32_t> clear_colors_;
  std::map<std::string, bool> failing_;
  std::function<uint32_t(int32_t x, int32_t y)> read_pixel_;
  std::vector<Draw> draws_;
  std::vector<PresentCall> presents_;
  std::vector<CopyCall> copies_;
  std::vector<std::string> calls_;
};

}  // namespace platform
