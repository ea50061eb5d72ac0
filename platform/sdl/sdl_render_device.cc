#include "platform/sdl/sdl_render_device.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <map>
#include <vector>

namespace platform {

struct SdlRenderDevice::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool lost = false;
  std::map<TextureId, SDL_Texture*> textures;
  TextureId next_texture = 1;
  TextureId target = 0;
  // The clip of the current target; SDL resets it when the target changes,
  // so it is put back after every change.
  bool clipped = false;
  Rect clip;
  View view;

  SDL_Texture* Find(TextureId id) const {
    auto found = textures.find(id);
    return found == textures.end() ? nullptr : found->second;
  }
  bool Usable() const { return renderer != nullptr && !lost; }

  bool ApplyClip() {
    if (!clipped) return SDL_RenderSetClipRect(renderer, nullptr) == 0;
    SDL_Rect rect{clip.left, clip.top, std::max(0, clip.Width()), std::max(0, clip.Height())};
    return SDL_RenderSetClipRect(renderer, &rect) == 0;
  }

  bool Target(TextureId id) {
    SDL_Texture* texture = id != 0 ? Find(id) : nullptr;
    if (id != 0 && texture == nullptr) return false;
    if (SDL_SetRenderTarget(renderer, texture) != 0) return false;
    return ApplyClip();
  }
};

namespace {

// Marks the device lost when the driver throws its textures away.
int WatchResets(void* user_data, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
    *static_cast<bool*>(user_data) = true;
  }
  return 0;
}

uint32_t SdlFormat(TextureFormat format, SDL_Window* window) {
  switch (format) {
    case TextureFormat::kArgb8888:
      return SDL_PIXELFORMAT_ARGB8888;
    case TextureFormat::kRgb565:
      return SDL_PIXELFORMAT_RGB565;
    case TextureFormat::kArgb4444:
      return SDL_PIXELFORMAT_ARGB4444;
    case TextureFormat::kDisplay: {
      // The window's own format when renderers take it for textures; any
      // other (palettes, 10-bit channels) is shown through 32-bit RGB.
      uint32_t display = window != nullptr ? SDL_GetWindowPixelFormat(window) : uint32_t{SDL_PIXELFORMAT_UNKNOWN};
      for (uint32_t usual : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR888,
                             SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24,
                             SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB555}) {
        if (display == usual) return display;
      }
      return SDL_PIXELFORMAT_RGB888;
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

SDL_BlendMode SdlBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::kNone:
      return SDL_BLENDMODE_NONE;
    case BlendMode::kBlend:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::kAdd:
      return SDL_BLENDMODE_ADD;
    case BlendMode::kPremultiplied:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  }
  return SDL_BLENDMODE_NONE;
}

// The last change of the file, as a calendar date in UTC.
void DateOf(AdapterIdentity* identity) {
  struct stat status;
  struct tm date;
  if (identity->driver_file.empty() || stat(identity->driver_file.c_str(), &status) != 0 ||
      gmtime_r(&status.st_mtime, &date) == nullptr) {
    return;
  }
  identity->driver_year = date.tm_year + 1900;
  identity->driver_month = date.tm_mon + 1;
  identity->driver_day = date.tm_mday;
}

std::string LibraryOf(const void* symbol) {
  Dl_info info;
  if (symbol != nullptr && dladdr(symbol, &info) != 0 && info.dli_fname != nullptr) return info.dli_fname;
  return "";
}

}  // namespace

SdlRenderDevice::SdlRenderDevice() : SdlRenderDevice(Options{}) {}

SdlRenderDevice::SdlRenderDevice(Options options) : options_(options), state_(std::make_unique<State>()) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
}

SdlRenderDevice::~SdlRenderDevice() {
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRenderDevice::Open(uint32_t window_id, bool accelerated) {
  Close();
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  if (window == nullptr) return false;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr && (!accelerated || options_.accept_software)) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (renderer == nullptr) return false;
  state_->window = window;
  state_->renderer = renderer;
  state_->lost = false;
  state_->target = 0;
  state_->clipped = false;
  state_->view = {};
  SDL_AddEventWatch(WatchResets, &state_->lost);
  return true;
}

void SdlRenderDevice::Close() {
  if (state_->renderer == nullptr) return;
  SDL_DelEventWatch(WatchResets, &state_->lost);
  for (auto& [id, texture] : state_->textures) SDL_DestroyTexture(texture);
  state_->textures.clear();
  SDL_DestroyRenderer(state_->renderer);
  state_->renderer = nullptr;
  state_->window = nullptr;
  state_->target = 0;
  state_->lost = false;
}

bool SdlRenderDevice::IsOpen() const { return state_->renderer != nullptr; }

DeviceInfo SdlRenderDevice::Info() {
  DeviceInfo info;
  SDL_RendererInfo sdl;
  if (state_->renderer == nullptr || SDL_GetRendererInfo(state_->renderer, &sdl) != 0) return info;
  info.name = sdl.name != nullptr ? sdl.name : "";
  info.accelerated = (sdl.flags & SDL_RENDERER_ACCELERATED) != 0 || options_.accept_software;
  info.max_texture_width = sdl.max_texture_width;
  info.max_texture_height = sdl.max_texture_height;
  for (uint32_t i = 0; i < sdl.num_texture_formats; ++i) {
    info.has_argb8888 |= sdl.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888;
    info.has_argb4444 |= sdl.texture_formats[i] == SDL_PIXELFORMAT_ARGB4444;
    info.has_rgb565 |= sdl.texture_formats[i] == SDL_PIXELFORMAT_RGB565;
  }
  return info;
}

PixelLayout SdlRenderDevice::DisplayFormat() {
  uint32_t format = SdlFormat(TextureFormat::kDisplay, state_->window);
  int bits = 0;
  PixelLayout layout;
  if (!SDL_PixelFormatEnumToMasks(format, &bits, &layout.red_mask, &layout.green_mask, &layout.blue_mask,
                                  &layout.alpha_mask)) {
    return {};
  }
  layout.bits_per_pixel = SDL_BYTESPERPIXEL(format) * 8;
  return layout;
}

bool SdlRenderDevice::VideoMemory(uint64_t* bytes) {
  // Only some kernel drivers publish the figure; otherwise the configured one.
  for (int card = 0; card < 4; ++card) {
    char path[80];
    std::snprintf(path, sizeof path, "/sys/class/drm/card%d/device/mem_info_vram_total", card);
    std::ifstream file(path);
    uint64_t total = 0;
    if (file >> total && total > 0) {
      *bytes = total;
      return true;
    }
  }
  if (options_.default_video_memory == 0) return false;
  *bytes = options_.default_video_memory;
  return true;
}

bool SdlRenderDevice::Adapter(AdapterIdentity* identity) {
  if (state_->renderer == nullptr) return false;
  DeviceInfo info = Info();
  if (info.name.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string != nullptr) {
      const unsigned char* vendor = get_string(0x1F00);    // GL_VENDOR
      const unsigned char* renderer = get_string(0x1F01);  // GL_RENDERER
      identity->description = std::string(vendor != nullptr ? reinterpret_cast<const char*>(vendor) : "") +
                              " " + (renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "");
      identity->driver_file = LibraryOf(reinterpret_cast<const void*>(get_string));
      DateOf(identity);
      return true;
    }
  }
  identity->description = "SDL " + info.name + " renderer";
  identity->driver_file = LibraryOf(reinterpret_cast<const void*>(&SDL_CreateRenderer));
  DateOf(identity);
  return true;
}

std::string SdlRenderDevice::LibraryVersion() {
  SDL_version version;
  SDL_GetVersion(&version);
  return "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.patch);
}

TextureId SdlRenderDevice::CreateTexture(int32_t width, int32_t height, TextureFormat format, TextureUse use) {
  if (!state_->Usable() || width <= 0 || height <= 0) return 0;
  int access = use == TextureUse::kStatic      ? SDL_TEXTUREACCESS_STATIC
               : use == TextureUse::kStreaming ? SDL_TEXTUREACCESS_STREAMING
                                               : SDL_TEXTUREACCESS_TARGET;
  SDL_Texture* texture =
      SDL_CreateTexture(state_->renderer, SdlFormat(format, state_->window), access, width, height);
  if (texture == nullptr) return 0;
  // Images are drawn with point sampling; the finished picture is stretched
  // to the display smoothly.
  SDL_SetTextureScaleMode(texture, use == TextureUse::kStatic ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  TextureId id = state_->next_texture++;
  state_->textures[id] = texture;
  return id;
}

void SdlRenderDevice::DestroyTexture(TextureId texture) {
  auto found = state_->textures.find(texture);
  if (found == state_->textures.end()) return;
  if (state_->target == texture && state_->renderer != nullptr) {
    SDL_SetRenderTarget(state_->renderer, nullptr);
    state_->target = 0;
  }
  SDL_DestroyTexture(found->second);
  state_->textures.erase(found);
}

bool SdlRenderDevice::UpdateTexture(TextureId texture, const Rect* area, const void* pixels, int32_t pitch) {
  SDL_Texture* sdl = state_->Find(texture);
  if (!state_->Usable() || sdl == nullptr) return false;
  SDL_Rect rect;
  if (area != nullptr) rect = {area->left, area->top, area->Width(), area->Height()};
  return SDL_UpdateTexture(sdl, area != nullptr ? &rect : nullptr, pixels, pitch) == 0;
}

bool SdlRenderDevice::LockTexture(TextureId texture, void** pixels, int32_t* pitch) {
  SDL_Texture* sdl = state_->Find(texture);
  if (!state_->Usable() || sdl == nullptr) return false;
  int sdl_pitch = 0;
  if (SDL_LockTexture(sdl, nullptr, pixels, &sdl_pitch) != 0) return false;
  *pitch = sdl_pitch;
  return true;
}

bool SdlRenderDevice::UnlockTexture(TextureId texture) {
  SDL_Texture* sdl = state_->Find(texture);
  if (sdl == nullptr) return false;
  SDL_UnlockTexture(sdl);
  return state_->Usable();
}

bool SdlRenderDevice::SetTextureFilter(TextureId texture, bool linear) {
  if (!state_->Usable()) return false;
  SDL_Texture* sdl = state_->Find(texture);
  if (sdl == nullptr) return false;
  SDL_ScaleMode wanted = linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode current = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(sdl, &current) == 0 && current == wanted) return true;
  // SDL batches draws: those already queued must be sampled as they were.
  SDL_RenderFlush(state_->renderer);
  return SDL_SetTextureScaleMode(sdl, wanted) == 0;
}

bool SdlRenderDevice::SetTarget(TextureId target) {
  if (!state_->Usable() || !state_->Target(target)) return false;
  state_->target = target;
  return true;
}

bool SdlRenderDevice::Clear(uint32_t argb) {
  if (!state_->Usable()) return false;
  SDL_SetRenderDrawColor(state_->renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
  return SDL_RenderClear(state_->renderer) == 0;
}

bool SdlRenderDevice::SetClip(const Rect* clip) {
  if (!state_->Usable()) return false;
  state_->clipped = clip != nullptr;
  if (clip != nullptr) state_->clip = *clip;
  return state_->ApplyClip();
}

bool SdlRenderDevice::SetView(const View& view) {
  if (!state_->Usable()) return false;
  state_->view = view;
  return true;
}

bool SdlRenderDevice::DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices,
                                    int32_t vertex_count, const int32_t* indices, int32_t index_count) {
  if (!state_->Usable()) return false;
  SDL_Texture* sdl_texture = nullptr;
  if (texture != 0) {
    sdl_texture = state_->Find(texture);
    if (sdl_texture == nullptr) return false;
    // Renderers without custom blending (SDL's software one) refuse the
    // premultiplied mode: those blend as usual.
    if (SDL_SetTextureBlendMode(sdl_texture, SdlBlend(blend)) != 0 && blend == BlendMode::kPremultiplied) {
      blend = BlendMode::kBlend;
      SDL_SetTextureBlendMode(sdl_texture, SDL_BLENDMODE_BLEND);
    }
  }
  SDL_SetRenderDrawBlendMode(state_->renderer, SdlBlend(blend));
  std::vector<SDL_Vertex> sdl(static_cast<size_t>(vertex_count));
  const View& view = state_->view;
  for (int32_t i = 0; i < vertex_count; ++i) {
    const Vertex& v = vertices[i];
    // SDL puts pixel centres at +0.5; the engine puts them on whole numbers.
    sdl[i].position = {v.x * view.scale_x + view.offset_x + 0.5f, v.y * view.scale_y + view.offset_y + 0.5f};
    sdl[i].color = {static_cast<uint8_t>(v.color >> 16), static_cast<uint8_t>(v.color >> 8),
                    static_cast<uint8_t>(v.color), static_cast<uint8_t>(v.color >> 24)};
    sdl[i].tex_coord = {v.u, v.v};
  }
  return SDL_RenderGeometry(state_->renderer, sdl_texture, sdl.data(), vertex_count, indices,
                            indices != nullptr ? index_count : 0) == 0;
}

bool SdlRenderDevice::CopyRect(TextureId source, const Rect& from, TextureId target, const Rect& to) {
  SDL_Texture* sdl_source = state_->Find(source);
  SDL_Texture* sdl_target = state_->Find(target);
  if (!state_->Usable() || sdl_source == nullptr || sdl_target == nullptr || source == target) return false;
  if (SDL_SetRenderTarget(state_->renderer, sdl_target) != 0) return false;
  SDL_Rect sdl_from{from.left, from.top, from.Width(), from.Height()};
  SDL_Rect sdl_to{to.left, to.top, to.Width(), to.Height()};
  SDL_SetTextureBlendMode(sdl_source, SDL_BLENDMODE_NONE);
  bool ok = SDL_RenderCopy(state_->renderer, sdl_source, &sdl_from, &sdl_to) == 0;
  ok &= state_->Target(state_->target);
  return ok;
}

bool SdlRenderDevice::ReadPixels(TextureId target, const Rect& area, uint32_t* argb, int32_t pitch) {
  if (!state_->Usable()) return false;
  TextureId previous = state_->target;
  bool switched = target != previous;
  if (switched && !state_->Target(target)) return false;
  SDL_Rect rect{area.left, area.top, area.Width(), area.Height()};
  bool ok = SDL_RenderReadPixels(state_->renderer, &rect, SDL_PIXELFORMAT_ARGB8888, argb, pitch) == 0;
  if (switched) ok &= state_->Target(previous);
  return ok;
}

bool SdlRenderDevice::Present(TextureId source, const Rect* source_area, const Rect& dest, int32_t output_width,
                              int32_t output_height) {
  SDL_Texture* sdl = state_->Find(source);
  if (!state_->Usable() || sdl == nullptr || output_width <= 0 || output_height <= 0) return false;
  SDL_Renderer* renderer = state_->renderer;
  if (SDL_SetRenderTarget(renderer, nullptr) != 0) return false;
  SDL_RenderSetClipRect(renderer, nullptr);
  int width = 0, height = 0;
  bool ok = SDL_GetRendererOutputSize(renderer, &width, &height) == 0;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  ok = ok && SDL_RenderClear(renderer) == 0;
  auto scale = [](int32_t value, int real, int32_t counted) {
    return static_cast<int>(static_cast<int64_t>(value) * real / counted);
  };
  SDL_Rect to;
  to.x = scale(dest.left, width, output_width);
  to.y = scale(dest.top, height, output_height);
  to.w = scale(dest.right, width, output_width) - to.x;
  to.h = scale(dest.bottom, height, output_height) - to.y;
  SDL_Rect from;
  if (source_area != nullptr) from = {source_area->left, source_area->top, source_area->Width(), source_area->Height()};
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
  ok = ok && SDL_RenderCopy(renderer, sdl, source_area != nullptr ? &from : nullptr, &to) == 0;
  if (ok) SDL_RenderPresent(renderer);
  ok &= state_->Target(state_->target);
  return ok && !state_->lost;
}

bool SdlRenderDevice::SetVSync(bool on) {
  return state_->Usable() && SDL_RenderSetVSync(state_->renderer, on ? 1 : 0) == 0;
}

bool SdlRenderDevice::Lost() { return state_->lost; }

void SdlRenderDevice::SimulateLoss() { state_->lost = state_->renderer != nullptr; }

}  // namespace platform
