// The render device on SDL's renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render_device.h"

namespace platform {

// The device on SDL's renderer.
// Whether an OpenGL renderer's name (GL_RENDERER) is one of the rasterisers
// that draw on the processor (Mesa's llvmpipe, softpipe and swrast,
// SwiftShader, ...) rather than a display adapter.
bool NamesSoftwareRasterizer(const std::string& renderer);

class SdlRenderDevice : public RenderDevice {
 public:
  struct Options {
    // Take SDL's software renderer, and a graphics library that draws on the
    // processor, as a display adapter (tests on the dummy video driver).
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
  bool OpenSurface(uint32_t window_id) override;
  bool GetSurface(WindowSurface* surface) override;
  bool UpdateSurface(const Rect* rects, int32_t count) override;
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

}  // namespace platform
