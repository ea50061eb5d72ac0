// The 3D capability test: before the accelerated back end draws the game's
// picture, check that the display adapter has the memory, a driver that is
// recent enough or from a known maker, textures with alpha, and that it
// blends, applies constant alpha and places pixels exactly as the drawing
// code expects. The outcome is remembered in the settings; the full test runs
// again only for a new program version, desktop depth or desktop size.
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/registry.h"
#include "runtime/render/renderer.h"

namespace {

constexpr int kLowVideoMemory = 76;
constexpr int kNo8888 = 77;
constexpr int kNoAlphaFormat = 78;
constexpr int kNoAlphaBlend = 79;
constexpr int kNoConstantAlpha = 80;
constexpr int kNoShiftAndCrop = 81;
constexpr int kBlendNotUniform = 82;
constexpr int kNoVideoMemoryFigure = 83;
constexpr int kNoTestSurface = 86;
constexpr int kNoHalDevice = 87;
constexpr int kNoTestTexture = 88;
constexpr int kCannotBeginScene = 91;
constexpr int kCannotClear = 96;
constexpr int kCannotFillTexture = 97;
constexpr int kCannotPaint = 99;
constexpr int kCannotPaintConstantAlpha = 100;
constexpr int kDriverUnsupported = 101;

constexpr int32_t kTestSize = 64;
constexpr int32_t kTestSurfaceSize = 100;

CSMString Text(int id) { return CSMString::FromStringId(id); }

bool ContainsWord(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

// Squared RGB distance between two 0x..RRGGBB colours.
int32_t Distance(uint32_t a, uint32_t b) {
  int32_t sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t d = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

constexpr int32_t kTolerance = 768;  // distances from here on fail

}  // namespace

// Accepts the display driver by the date of its file, else by its maker.
bool IsDisplayDriverAccepted(const platform::AdapterIdentity& adapter) {
  if (adapter.driver_year > 0) {
    CSMString date;
    date.Format("%d-%d-%d", adapter.driver_year, adapter.driver_month, adapter.driver_day);
    WriteRegistryString("DriverDate", date);
    if (adapter.driver_year >= 2002) return true;
  }
  std::string lower = adapter.description;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return ContainsWord(lower, "nvidia") || ContainsWord(lower, "radeon") || ContainsWord(lower, "ati");
}

// A probe draws one or two quads of a 64 x 64 texture onto a cleared surface
// and checks what lands there.
namespace {

// Texels of a quad's texture: even columns one colour, odd columns another
// (0xAARRGGBB), drawn at (at, at) with a constant alpha.
struct ProbeQuad {
  uint32_t even = 0;
  uint32_t odd = 0;
  float at = 0;
  uint32_t alpha = 255;
};

enum class ProbeCheck {
  kUniform,  // every pixel near the expected colour
  kColumns,  // black even and white odd columns
};

struct Probe {
  bool blend;
  int quad_count;
  ProbeQuad quads[2];
  ProbeCheck check;
  uint32_t expected;  // 0x..RRGGBB, for kUniform
  int failure;        // the error text when the check fails
};

constexpr Probe kProbes[] = {
    // Half-transparent texels over opaque ones.
    {true, 2, {{0xFF0000FF, 0xFF0000FF, 0, 255}, {0x80FF0000, 0x80FF0000, 0, 255}}, ProbeCheck::kUniform,
     0x7F007F, kNoAlphaBlend},
    // Constant alpha from the vertex colour.
    {true, 2, {{0xFF0000FF, 0xFF0000FF, 0, 255}, {0xFFFF0000, 0xFFFF0000, 0, 128}}, ProbeCheck::kUniform,
     0x7F007F, kNoConstantAlpha},
    // Texels land on the right pixels, without blending, shifted off the edge.
    {false, 1, {{0xFF000000, 0xFFFFFFFF, -2, 255}}, ProbeCheck::kColumns, 0, kNoShiftAndCrop},
};

// ARGB 8888 to ARGB 4444.
uint16_t ReduceTo4444(uint32_t c) {
  return static_cast<uint16_t>(((c >> 28) << 12) | (((c >> 20) & 0xF) << 8) | (((c >> 12) & 0xF) << 4) |
                               ((c >> 4) & 0xF));
}

}  // namespace

// The device objects the test makes, released on every way out, and the
// steps of a probe.
struct CSMRenderer::TestObjects {
  CSMRenderer* renderer = nullptr;
  platform::RenderDevice* device = nullptr;
  platform::TextureId surface = 0;
  platform::TextureId texture = 0;
  platform::TextureFormat format = platform::TextureFormat::kArgb8888;
  bool blend = true;
  std::vector<uint32_t> scratch;

  ~TestObjects() {
    if (device == nullptr) return;
    if (texture != 0) device->DestroyTexture(texture);
    if (surface != 0) device->DestroyTexture(surface);
    device->SetTarget(0);
  }

  bool BeginScene();
  bool FillTexture(uint32_t even, uint32_t odd);
  bool DrawQuad(float x, float y, uint32_t alpha);
  bool CheckSurface(ProbeCheck check, uint32_t expected);
};

bool CSMRenderer::TestObjects::BeginScene() {
  blend = true;
  if (!device->SetTarget(surface)) {
    renderer->Set3DInitError(kCannotBeginScene, 0);
    return false;
  }
  if (!device->SetClip(nullptr) || !device->Clear(0xFF000000)) {
    renderer->Set3DInitError(kCannotClear, 0);
    return false;
  }
  return true;
}

bool CSMRenderer::TestObjects::FillTexture(uint32_t even, uint32_t odd) {
  bool wide = format == platform::TextureFormat::kArgb8888;
  std::vector<uint32_t> pixels32;
  std::vector<uint16_t> pixels16;
  for (int32_t y = 0; y < kTestSize; ++y) {
    for (int32_t x = 0; x < kTestSize; ++x) {
      uint32_t colour = x % 2 == 0 ? even : odd;
      if (wide) {
        pixels32.push_back(colour);
      } else {
        pixels16.push_back(ReduceTo4444(colour));
      }
    }
  }
  bool ok = wide ? device->UpdateTexture(texture, nullptr, pixels32.data(), kTestSize * 4)
                 : device->UpdateTexture(texture, nullptr, pixels16.data(), kTestSize * 2);
  if (!ok) renderer->Set3DInitError(kCannotFillTexture, 0);
  return ok;
}

bool CSMRenderer::TestObjects::DrawQuad(float x, float y, uint32_t alpha) {
  uint32_t colour = (alpha << 24) | 0xFFFFFF;
  const platform::Vertex quad[4] = {{x - 0.5f, y - 0.5f, colour, 0, 0},
                                    {x + kTestSize - 0.5f, y - 0.5f, colour, 1, 0},
                                    {x - 0.5f, y + kTestSize - 0.5f, colour, 0, 1},
                                    {x + kTestSize - 0.5f, y + kTestSize - 0.5f, colour, 1, 1}};
  static const int32_t kStrip[6] = {0, 1, 2, 1, 3, 2};
  bool ok = device->DrawTriangles(texture, blend ? platform::BlendMode::kBlend : platform::BlendMode::kNone, quad,
                                  4, kStrip, 6);
  if (!ok) renderer->Set3DInitError(alpha == 255 ? kCannotPaint : kCannotPaintConstantAlpha, 0);
  return ok;
}

bool CSMRenderer::TestObjects::CheckSurface(ProbeCheck check, uint32_t expected) {
  scratch.assign(kTestSize * kTestSize, 0);
  if (!device->ReadPixels(surface, {0, 0, kTestSize, kTestSize}, scratch.data(), kTestSize * 4)) return false;
  const uint32_t* pixels = scratch.data();
  if (check == ProbeCheck::kUniform) {
    bool uniform = true;
    for (int32_t i = 0; i < kTestSize * kTestSize; ++i) {
      if (Distance(pixels[i], expected) >= kTolerance) return false;
      uniform &= (pixels[i] & 0xFFFFFF) == (pixels[0] & 0xFFFFFF);
    }
    if (!uniform) renderer->Add3DInitWarning(kBlendNotUniform);
    return true;
  }
  for (int32_t y = 0; y < kTestSize - 2; ++y) {
    for (int32_t x = 0; x < kTestSize - 2; ++x) {
      uint32_t want = x % 2 == 0 ? 0x000000 : 0xFFFFFF;
      if (Distance(pixels[y * kTestSize + x], want) >= kTolerance) return false;
    }
  }
  return true;
}

void CSMRenderer::Set3DInitError(int string_id, int32_t result) {
  if (test_count_ != 1) return;
  CSMString error;
  error.Format("DXError: 0x%X %s", static_cast<uint32_t>(result), Text(string_id).c_str());
  Init3DError = error;
}

void CSMRenderer::Add3DInitWarning(int string_id) {
  if (test_count_ != 1) return;
  if (!Init3DWarning.IsEmpty()) Init3DWarning += " ";
  Init3DWarning += Text(string_id);
}

bool CSMRenderer::Test3DHardware() {
  ++test_count_;
  platform::Display* display = platform::Find<platform::Display>();
  platform::DisplayMode desktop = display != nullptr ? display->DesktopMode() : platform::DisplayMode{};
  uint64_t video_memory = 0;
  if (device_ == nullptr || !device_->VideoMemory(&video_memory)) {
    Set3DInitError(kNoVideoMemoryFigure, 0);
    return false;
  }
  int32_t resolution = static_cast<int32_t>((static_cast<uint32_t>(desktop.height) << 16) |
                                            (static_cast<uint32_t>(desktop.width) & 0xFFFF));
  if (LastTestVersion.Compare(VersionText) == 0 && LastTestBitCount == DesktopBitsPerPixel &&
      LastResolution == resolution) {
    return Init3DError.IsEmpty();
  }
  LastTestVersion = VersionText;
  LastTestBitCount = DesktopBitsPerPixel;
  LastResolution = resolution;
  Init3DError.Empty();
  Init3DWarning.Empty();
  if (!CheckVideoMemory(desktop, video_memory)) return false;
  DirectXVersion = device_->LibraryVersion().c_str();
  // The full test draws: it opens the renderer on the game window.
  if (!OpenTestDevice()) {
    Set3DInitError(kNoHalDevice, 0);
    return false;
  }
  if (!CheckDisplayDriver()) return false;
  bool passed = RunProbes();
  if (!Init3DWarning.IsEmpty()) HardwareAcceleration = 0;
  return passed;
}

bool CSMRenderer::CheckVideoMemory(const platform::DisplayMode& desktop, uint64_t video_memory) {
  // In 64 bits: cards with gigabytes of memory must not wrap to "low memory".
  uint64_t megabytes = (static_cast<uint64_t>(std::max(desktop.width, 0)) * std::max(desktop.height, 0) *
                            (std::max(desktop.bits_per_pixel, 0) / 8) +
                        video_memory) >>
                       20;
  int32_t memory = static_cast<int32_t>(std::min<uint64_t>(megabytes, INT_MAX));
  FreeVideoBlocks = memory;
  if (memory < MinVideoMemory) {
    Init3DError = Text(kLowVideoMemory);
    return false;
  }
  if (memory < GoodVideoMemory) Add3DInitWarning(kLowVideoMemory);
  UseDDTM = memory < TextureManageVideoMemory ? 1 : 0;
  return true;
}

bool CSMRenderer::CheckDisplayDriver() {
  platform::AdapterIdentity adapter;
  if (!device_->Adapter(&adapter)) return true;
  WriteRegistryString("Driver", adapter.driver_file.c_str());
  WriteRegistryString("DriverDescription", adapter.description.c_str());
  if (IsDisplayDriverAccepted(adapter)) return true;
  Set3DInitError(kDriverUnsupported, 0);
  return false;
}

bool CSMRenderer::RunProbes() {
  TestObjects objects;
  objects.renderer = this;
  objects.device = device_;
  objects.surface = device_->CreateTexture(kTestSurfaceSize, kTestSurfaceSize, platform::TextureFormat::kArgb8888,
                                           platform::TextureUse::kTarget);
  platform::DeviceInfo info = device_->Info();
  int found = 0;
  if (objects.surface == 0) {
    Set3DInitError(kNoTestSurface, 0);
    return false;
  }
  if (!info.accelerated) {
    Set3DInitError(kNoHalDevice, 0);
    return false;
  }
  ChooseTextureFormats(info, &found);
  if ((found & 3) == 0) {
    Init3DError = Text(kNoAlphaFormat);
    return false;
  }
  if (found == 1) Add3DInitWarning(kNo8888);
  objects.format = AlphaTextureFormat;
  objects.texture = device_->CreateTexture(kTestSize, kTestSize, objects.format, platform::TextureUse::kStatic);
  if (objects.texture == 0) {
    Set3DInitError(kNoTestTexture, 0);
    return false;
  }
  for (const Probe& probe : kProbes) {
    if (!objects.BeginScene()) return false;
    objects.blend = probe.blend;
    for (int i = 0; i < probe.quad_count; ++i) {
      const ProbeQuad& quad = probe.quads[i];
      if (!objects.FillTexture(quad.even, quad.odd) || !objects.DrawQuad(quad.at, quad.at, quad.alpha)) return false;
    }
    if (!objects.CheckSurface(probe.check, probe.expected)) {
      Init3DError = Text(probe.failure);
      return false;
    }
  }
  return true;
}
