// A render device that records what is drawn, for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/render_device.h"

namespace platform {

class HeadlessWindowSystem;

// A device that keeps textures in memory and records every call, for tests.
// It does not rasterise: ReadPixels answers what the test put in place. Its
// window surface is memory of the window's size.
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
  bool OpenSurface(uint32_t window_id) override;
  bool GetSurface(WindowSurface* surface) override;
  bool UpdateSurface(const Rect* rects, int32_t count) override;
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
  // The device is lost at the next call of the named operation, as when a
  // driver resets in the middle of a frame.
  void LoseAtOperation(const std::string& name) { lose_at_ = name; }
  // Every operation works again.
  void ClearFailures() { failing_.clear(), lose_at_.clear(); }
  // The window surface takes the size of the window of its id among these,
  // else the size set here (1024 x 768 unless a test says otherwise).
  void UseWindows(const HeadlessWindowSystem* windows) { windows_ = windows; }
  void SetSurfaceSize(int32_t width, int32_t height) { default_surface_ = {0, 0, width, height}; }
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
  // The window surface (empty while none is open) and the rectangles each
  // update showed (an empty list: all of it).
  bool surface_open() const { return surface_open_; }
  const std::vector<uint8_t>& surface_pixels() const { return surface_; }
  int32_t surface_pitch() const { return surface_pitch_; }
  const std::vector<std::vector<Rect>>& surface_updates() const { return surface_updates_; }
  void ClearLog() {
    calls_.clear(), draws_.clear(), presents_.clear(), copies_.clear(), surface_updates_.clear();
  }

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
  std::string lose_at_;
  std::function<uint32_t(int32_t x, int32_t y)> read_pixel_;
  std::vector<Draw> draws_;
  std::vector<PresentCall> presents_;
  std::vector<CopyCall> copies_;
  const HeadlessWindowSystem* windows_ = nullptr;
  Rect default_surface_{0, 0, 1024, 768};
  bool surface_open_ = false;
  int32_t surface_width_ = 0;
  int32_t surface_height_ = 0;
  int32_t surface_pitch_ = 0;
  std::vector<uint8_t> surface_;
  std::vector<std::vector<Rect>> surface_updates_;
  std::vector<std::string> calls_;
};

}  // namespace platform
