/*
 * Draws on an SDL window in one of two ways: through an SDL renderer with numbered textures
 * (Open), or by handing out the window's own pixels (OpenSurface). Opening either way closes
 * whatever was open before. The renderer path draws into a current target kept in State; copies,
 * read-backs and presents borrow SDL's target for a moment and then put the recorded one and its
 * clip back. An event watch marks the renderer lost, after which drawing calls fail until the
 * device is opened again.
 */
#include "platform/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <map>
#include <vector>

namespace platform {

// Everything that belongs to one opening, held on the heap so that the address of its lost flag
// stays valid for SDL's event watch.
struct SdlRenderDevice::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The software path: the window's own surface, and its size when it was
  // last handed out (a new size is a new surface).
  bool surface_open = false;
  SDL_Surface* surface = nullptr;
  int surface_width = 0;
  int surface_height = 0;
  // Set by WatchResets or SimulateLoss, and cleared by Open and Close.
  bool lost = false;
  std::map<TextureId, SDL_Texture*> textures;
  // Close does not restart the count, so an id kept from an earlier opening is simply not found
  // instead of naming a newer texture. Ids begin at 1 because 0 stands for the window as a target
  // and for no texture in a draw.
  TextureId next_texture = 1;
  // The target the caller chose. CopyRect, ReadPixels and Present change SDL's target without
  // touching this, and read it to find their way back.
  TextureId target = 0;
  // The clip of the current target; SDL resets it when the target changes,
  // so it is put back after every change.
  bool clipped = false;
  Rect clip;
  // Applied to vertices by DrawTriangles; clips, copies and presents take their coordinates
  // without it.
  View view;

  SDL_Texture* Find(TextureId id) const {
    auto found = textures.find(id);
    return found == textures.end() ? nullptr : found->second;
  }
  bool Usable() const { return renderer != nullptr && !lost; }

  // An inverted clip becomes an empty one: left 10 and right 4 give a width of 0, not -6.
  bool ApplyClip() {
    if (!clipped) return SDL_RenderSetClipRect(renderer, nullptr) == 0;
    SDL_Rect rect{clip.left, clip.top, std::max(0, clip.Width()), std::max(0, clip.Height())};
    return SDL_RenderSetClipRect(renderer, &rect) == 0;
  }

  // Switches SDL's target and restores the clip, but does not record the id, so that callers can
  // switch for a moment. An unknown id has to fail before SDL is called, because the null texture
  // it yields would select the window.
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
  // SDL ignores what an event watch returns, so the event still reaches the queue.
  return 0;
}

uint32_t SdlFormat(TextureFormat format) {
  switch (format) {
    case TextureFormat::kArgb8888:
      return SDL_PIXELFORMAT_ARGB8888;
    case TextureFormat::kRgb565:
      return SDL_PIXELFORMAT_RGB565;
    case TextureFormat::kArgb4444:
      return SDL_PIXELFORMAT_ARGB4444;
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
    // The colour already carries its alpha, so the source factor is one: 128 with alpha 128 over
    // 200 gives 128 + 200 * 127 / 255, about 228. The usual blend would multiply by alpha again
    // and give about 164.
    case BlendMode::kPremultiplied:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  }
  return SDL_BLENDMODE_NONE;
}

// Gives the masks and pixel size of an SDL format, or an empty layout when the format is unknown
// or has no masks.
PixelLayout LayoutOf(uint32_t format) {
  int bits = 0;
  PixelLayout layout;
  if (format == SDL_PIXELFORMAT_UNKNOWN ||
      !SDL_PixelFormatEnumToMasks(format, &bits, &layout.red_mask, &layout.green_mask, &layout.blue_mask,
                                  &layout.alpha_mask)) {
    return {};
  }
  // Counted from whole bytes, so a 555 format, which SDL describes as 15 bits, is reported as 16.
  layout.bits_per_pixel = SDL_BYTESPERPIXEL(format) * 8;
  return layout;
}

// On X11, whether the display offers direct rendering (DRI3, DRI2, or
// NVIDIA's own GLX): without it every OpenGL there is drawn on the
// processor (a display without an adapter, such as Xvfb, or a remote one),
// and no graphics library needs loading to know. Other window systems may.
bool DisplayMayHaveAdapter(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the structure the caller was built with, so it
  // must be filled in before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // Xlib is SDL's, loaded already.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  // Where the question cannot be settled the answer is yes, here and for a missing XQueryExtension
  // below, so that Open goes on to try a renderer.
  if (library == nullptr) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(library, "XQueryExtension"));
  bool direct = query == nullptr;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (!direct) direct = query(info.info.x11.display, name, &opcode, &event, &error) != 0;
  }
  // RTLD_NOLOAD still adds a reference to the library it finds; this drops that one and leaves
  // SDL's own in place.
  dlclose(library);
  return direct;
}

// The OpenGL renderer's name (GL_RENDERER) while an OpenGL renderer is open.
std::string GlRendererName() {
  // glGetString needs a current context.
  if (SDL_GL_GetCurrentContext() == nullptr) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string != nullptr ? get_string(0x1F01) : nullptr;  // GL_RENDERER
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// The last change of the file, as a calendar date in UTC.
void DateOf(AdapterIdentity* identity) {
  struct stat status;
  struct tm date;
  if (identity->driver_file.empty() || stat(identity->driver_file.c_str(), &status) != 0 ||
      gmtime_r(&status.st_mtime, &date) == nullptr) {
    return;
  }
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. On the
  // early return above, the date fields keep what they held.
  identity->driver_year = date.tm_year + 1900;
  identity->driver_month = date.tm_mon + 1;
  identity->driver_day = date.tm_mday;
}

// Finds the path of the loaded file that contains the given address, or an empty string when the
// loader cannot tell.
std::string LibraryOf(const void* symbol) {
  Dl_info info;
  if (symbol != nullptr && dladdr(symbol, &info) != 0 && info.dli_fname != nullptr) return info.dli_fname;
  return "";
}

}  // namespace

// Looks for the known names anywhere in the text and in any letter case, since a renderer's name
// usually carries more words, as in "llvmpipe (LLVM, 256 bits)".
bool NamesSoftwareRasterizer(const std::string& renderer) {
  std::string lower = renderer;
  // The parameter is unsigned because tolower is undefined for the negative values a plain char
  // may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* name :
       {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

SdlRenderDevice::SdlRenderDevice() : SdlRenderDevice(Options{}) {}

SdlRenderDevice::SdlRenderDevice(Options options) : options_(options), state_(std::make_unique<State>()) {
  // A window's own surface is its pixels in X shared memory, never a texture
  // of an accelerated renderer (SDL's choice otherwise), which on a machine
  // without a display adapter is a rasteriser on every core.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
}

// Close comes first: the textures, the renderer and the event watch must go while the video
// subsystem is still up and State still exists.
SdlRenderDevice::~SdlRenderDevice() {
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// With accelerated set, failure to get an accelerated renderer is final unless the options accept
// software. Without it, an accelerated renderer is still tried first and the software one is the
// fallback. A failed call leaves the device closed, since the earlier opening is gone by then.
bool SdlRenderDevice::Open(uint32_t window_id, bool accelerated) {
  Close();
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  if (window == nullptr) return false;
  if (accelerated && !options_.accept_software && !DisplayMayHaveAdapter(window)) return false;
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
  // Close has to remove the watch with this same function and pointer, or SDL would keep writing
  // through it.
  SDL_AddEventWatch(WatchResets, &state_->lost);
  return true;
}

// SDL does not allow a window's surface to be used together with a renderer on that window, which
// is why Close runs first. The surface belongs to the window and is not freed here.
bool SdlRenderDevice::OpenSurface(uint32_t window_id) {
  Close();
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return false;
  state_->window = window;
  state_->surface_open = true;
  state_->surface = surface;
  state_->surface_width = state_->surface_height = -1;  // first handed out as new
  return true;
}

namespace {

// A new surface is written whole by the next present: its pages are mapped
// in one call rather than one fault each (a shared-memory surface of a
// full-screen window has more than a thousand). Kernels without it fault
// them in as before.
void PopulatePixels(void* pixels, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<uintptr_t>(pixels) & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(pixels) + bytes;
  // madvise wants a start on a page boundary, so the range is widened downwards: with 4096-byte
  // pages, pixels at 0x5010 and 0x2000 bytes give a start of 0x5000 and a length of 0x2010. The
  // result is ignored because this only saves time and leaves the contents alone.
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace

// Asks SDL for the surface on each call, because a resize invalidates the old pointer. Callers
// should likewise fetch the pixels anew and not keep them across a resize.
bool SdlRenderDevice::GetSurface(WindowSurface* surface) {
  if (!state_->surface_open) return false;
  // A window that changed size has a new surface (what the old one showed
  // is gone); the same size keeps it and its pixels.
  SDL_Surface* sdl = SDL_GetWindowSurface(state_->window);
  if (sdl == nullptr || sdl->pixels == nullptr) return false;
  // The size is compared as well as the pointer, since a new surface may land at the old one's
  // address. This must come before the stored values are overwritten below.
  surface->fresh =
      sdl != state_->surface || sdl->w != state_->surface_width || sdl->h != state_->surface_height;
  state_->surface = sdl;
  state_->surface_width = sdl->w;
  state_->surface_height = sdl->h;
  if (surface->fresh) PopulatePixels(sdl->pixels, static_cast<size_t>(sdl->pitch) * sdl->h);
  surface->pixels = static_cast<uint8_t*>(sdl->pixels);
  surface->pitch = sdl->pitch;
  surface->width = sdl->w;
  surface->height = sdl->h;
  surface->layout = LayoutOf(sdl->format->format);
  return true;
}

// With a count of zero or less the whole window is shown and rects is not read, so it may be null.
bool SdlRenderDevice::UpdateSurface(const Rect* rects, int32_t count) {
  if (!state_->surface_open || state_->surface == nullptr) return false;
  if (count <= 0) return SDL_UpdateWindowSurface(state_->window) == 0;
  std::vector<SDL_Rect> sdl(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    sdl[i] = {rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height()};
  return SDL_UpdateWindowSurfaceRects(state_->window, sdl.data(), count) == 0;
}

// May be called repeatedly or with nothing open. Textures exist only alongside a renderer, so the
// early return has none to free. They are destroyed before the renderer, because
// SDL_DestroyRenderer frees the remaining ones itself and would leave dangling pointers in the
// map.
void SdlRenderDevice::Close() {
  state_->surface_open = false;
  state_->surface = nullptr;
  state_->surface_width = state_->surface_height = 0;
  if (state_->renderer == nullptr) {
    state_->window = nullptr;
    return;
  }
  SDL_DelEventWatch(WatchResets, &state_->lost);
  for (auto& [id, texture] : state_->textures) SDL_DestroyTexture(texture);
  state_->textures.clear();
  SDL_DestroyRenderer(state_->renderer);
  state_->renderer = nullptr;
  state_->window = nullptr;
  state_->target = 0;
  state_->lost = false;
}

// A lost renderer still counts as open; Lost tells the two apart.
bool SdlRenderDevice::IsOpen() const {
  return state_->renderer != nullptr || state_->surface_open;
}

DeviceInfo SdlRenderDevice::Info() {
  DeviceInfo info;
  SDL_RendererInfo sdl;
  if (state_->renderer == nullptr || SDL_GetRendererInfo(state_->renderer, &sdl) != 0) return info;
  // The rfind from position 0 below is a prefix test: it matches "opengl" and "opengles2" but not
  // "software", so the GL name is asked for only when SDL draws through OpenGL.
  info.name = sdl.name != nullptr ? sdl.name : "";
  // An OpenGL library that rasterises on the processor is no display
  // adapter, whatever SDL calls its renderer.
  const bool hardware = (sdl.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                        !(info.name.rfind("opengl", 0) == 0 && NamesSoftwareRasterizer(GlRendererName()));
  // With accept_software set, even a software renderer is reported as accelerated.
  info.accelerated = hardware || options_.accept_software;
  info.max_texture_width = sdl.max_texture_width;
  info.max_texture_height = sdl.max_texture_height;
  for (uint32_t i = 0; i < sdl.num_texture_formats; ++i) {
    info.has_argb8888 |= sdl.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888;
    info.has_argb4444 |= sdl.texture_formats[i] == SDL_PIXELFORMAT_ARGB4444;
    info.has_rgb565 |= sdl.texture_formats[i] == SDL_PIXELFORMAT_RGB565;
  }
  return info;
}

// An open surface's own format takes precedence over the window's, because that is the format its
// pixels are written in. With nothing open the layout is empty.
PixelLayout SdlRenderDevice::DisplayFormat() {
  SDL_Window* window = state_->window;
  uint32_t format = window != nullptr ? SDL_GetWindowPixelFormat(window) : uint32_t{SDL_PIXELFORMAT_UNKNOWN};
  if (state_->surface_open && state_->surface != nullptr) format = state_->surface->format->format;
  return LayoutOf(format);
}

// Takes the first nonzero figure among card0 to card3, then the configured default. When it
// returns false, bytes is left untouched.
bool SdlRenderDevice::VideoMemory(uint64_t* bytes) {
  // Only some kernel drivers publish the figure; otherwise the configured one.
  for (int card = 0; card < 4; ++card) {
    char path[80];
    std::snprintf(path, sizeof path, "/sys/class/drm/card%d/device/mem_info_vram_total", card);
    // Read with stdio: the first stream of the program would set up the
    // iostream locale only for this one number.
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) continue;
    unsigned long long total = 0;
    const bool read = std::fscanf(file, "%llu", &total) == 1;
    std::fclose(file);
    if (read && total > 0) {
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
      // The driver file is whichever library holds the glGetString that SDL handed back.
      identity->driver_file = LibraryOf(reinterpret_cast<const void*>(get_string));
      DateOf(identity);
      return true;
    }
  }
  // Without a usable OpenGL context, SDL stands in for the driver: its renderer's name is the
  // description, and the file and date are those of the library holding SDL_CreateRenderer.
  identity->description = "SDL " + info.name + " renderer";
  identity->driver_file = LibraryOf(reinterpret_cast<const void*>(&SDL_CreateRenderer));
  DateOf(identity);
  return true;
}

// SDL_GetVersion reports the library in use at run time, which may be newer than the headers.
std::string SdlRenderDevice::LibraryVersion() {
  SDL_version version;
  SDL_GetVersion(&version);
  return "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.patch);
}

TextureId SdlRenderDevice::CreateTexture(int32_t width, int32_t height, TextureFormat format, TextureUse use) {
  if (!state_->Usable() || width <= 0 || height <= 0) return 0;
  // Only textures made with target access can be drawn into, so a kStatic one cannot serve as a
  // target; its pixels come from UpdateTexture.
  int access = use == TextureUse::kStatic ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_TARGET;
  SDL_Texture* texture = SDL_CreateTexture(state_->renderer, SdlFormat(format), access, width, height);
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
  // SDL and the recorded target both move to the window first, so that later calls do not try to
  // restore a texture that is gone.
  if (state_->target == texture && state_->renderer != nullptr) {
    SDL_SetRenderTarget(state_->renderer, nullptr);
    state_->target = 0;
  }
  SDL_DestroyTexture(found->second);
  state_->textures.erase(found);
}

// The pixels begin at the area's own top-left corner, not the texture's, and pitch is the number
// of bytes from one source row to the next. A null area means the whole texture.
bool SdlRenderDevice::UpdateTexture(TextureId texture, const Rect* area, const void* pixels, int32_t pitch) {
  SDL_Texture* sdl = state_->Find(texture);
  if (!state_->Usable() || sdl == nullptr) return false;
  SDL_Rect rect;
  if (area != nullptr) rect = {area->left, area->top, area->Width(), area->Height()};
  return SDL_UpdateTexture(sdl, area != nullptr ? &rect : nullptr, pixels, pitch) == 0;
}

bool SdlRenderDevice::SetTextureFilter(TextureId texture, bool linear) {
  if (!state_->Usable()) return false;
  SDL_Texture* sdl = state_->Find(texture);
  if (sdl == nullptr) return false;
  SDL_ScaleMode wanted = linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode current = SDL_ScaleModeNearest;
  // An unchanged filter returns before the flush, so that repeated calls do not break up SDL's
  // batches.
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
  // The alpha is the top byte of argb but SDL's last argument: 0x80FF4020 becomes red 255, green
  // 64, blue 32, alpha 128. SDL_RenderClear ignores the clip and fills the whole target.
  SDL_SetRenderDrawColor(state_->renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
  return SDL_RenderClear(state_->renderer) == 0;
}

// The rectangle is copied, because Target has to apply it again after later target changes. Null
// turns clipping off.
bool SdlRenderDevice::SetClip(const Rect* clip) {
  if (!state_->Usable()) return false;
  state_->clipped = clip != nullptr;
  if (clip != nullptr) state_->clip = *clip;
  return state_->ApplyClip();
}

// Affects later DrawTriangles calls only; vertices already handed to SDL were converted with the
// earlier view.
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
      // Changing blend itself keeps the renderer's draw mode, set below, in step with the
      // texture's.
      blend = BlendMode::kBlend;
      SDL_SetTextureBlendMode(sdl_texture, SDL_BLENDMODE_BLEND);
    }
  }
  // SDL uses this mode for geometry without a texture; with one, the texture's own mode set above
  // counts.
  SDL_SetRenderDrawBlendMode(state_->renderer, SdlBlend(blend));
  std::vector<SDL_Vertex> sdl(static_cast<size_t>(vertex_count));
  const View& view = state_->view;
  // With a scale of 2 and an offset of 3, an x of 10 lands at 10 * 2 + 3 + 0.5 = 23.5. A colour of
  // 0xFF102030 becomes red 16, green 32, blue 48, alpha 255.
  for (int32_t i = 0; i < vertex_count; ++i) {
    const Vertex& v = vertices[i];
    // SDL puts pixel centres at +0.5; the engine puts them on whole numbers.
    sdl[i].position = {v.x * view.scale_x + view.offset_x + 0.5f, v.y * view.scale_y + view.offset_y + 0.5f};
    sdl[i].color = {static_cast<uint8_t>(v.color >> 16), static_cast<uint8_t>(v.color >> 8),
                    static_cast<uint8_t>(v.color), static_cast<uint8_t>(v.color >> 24)};
    sdl[i].tex_coord = {v.u, v.v};
  }
  // Without indices SDL takes the vertices three at a time in order, and index_count is
  // disregarded.
  return SDL_RenderGeometry(state_->renderer, sdl_texture, sdl.data(), vertex_count, indices,
                            indices != nullptr ? index_count : 0) == 0;
}

// Copies between two different textures, stretching when the rectangles differ in size. The window
// cannot take part, as 0 is never a texture's id, and a texture cannot be read while it is being
// drawn into.
bool SdlRenderDevice::CopyRect(TextureId source, const Rect& from, TextureId target, const Rect& to) {
  SDL_Texture* sdl_source = state_->Find(source);
  SDL_Texture* sdl_target = state_->Find(target);
  if (!state_->Usable() || sdl_source == nullptr || sdl_target == nullptr || source == target) return false;
  if (SDL_SetRenderTarget(state_->renderer, sdl_target) != 0) return false;
  SDL_Rect sdl_from{from.left, from.top, from.Width(), from.Height()};
  SDL_Rect sdl_to{to.left, to.top, to.Width(), to.Height()};
  // Without blending the alpha is copied along with the colour. The mode stays on the texture,
  // which does no harm because DrawTriangles sets it before each textured draw.
  SDL_SetTextureBlendMode(sdl_source, SDL_BLENDMODE_NONE);
  bool ok = SDL_RenderCopy(state_->renderer, sdl_source, &sdl_from, &sdl_to) == 0;
  // Runs even after a failed copy, so that the caller's target and clip come back either way.
  ok &= state_->Target(state_->target);
  return ok;
}

// Reads from the given target, or from the window for 0, as ARGB8888. The pitch is in bytes, so a
// row 100 pixels wide needs at least 400.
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

// Stretches the source onto the window and shows it. The dest rectangle is measured in a picture
// of output_width by output_height, which may differ from the renderer's real size, so it is
// scaled to fit.
bool SdlRenderDevice::Present(TextureId source, const Rect* source_area, const Rect& dest, int32_t output_width,
                              int32_t output_height) {
  SDL_Texture* sdl = state_->Find(source);
  if (!state_->Usable() || sdl == nullptr || output_width <= 0 || output_height <= 0) return false;
  SDL_Renderer* renderer = state_->renderer;
  if (SDL_SetRenderTarget(renderer, nullptr) != 0) return false;
  // The clear and the copy must reach the whole window, so the clip is lifted; what dest leaves
  // uncovered turns black.
  SDL_RenderSetClipRect(renderer, nullptr);
  int width = 0, height = 0;
  bool ok = SDL_GetRendererOutputSize(renderer, &width, &height) == 0;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  ok = ok && SDL_RenderClear(renderer) == 0;
  // The product is widened to 64 bits before the division, which rounds towards zero.
  auto scale = [](int32_t value, int real, int32_t counted) {
    return static_cast<int>(static_cast<int64_t>(value) * real / counted);
  };
  SDL_Rect to;
  to.x = scale(dest.left, width, output_width);
  to.y = scale(dest.top, height, output_height);
  // The edges are scaled and then subtracted, so that neighbouring rectangles meet. From 800 to
  // 1000, edges 3 and 6 become 3 and 7, a width of 4; scaling the width 3 by itself would give 3
  // and leave a gap before 7.
  to.w = scale(dest.right, width, output_width) - to.x;
  to.h = scale(dest.bottom, height, output_height) - to.y;
  SDL_Rect from;
  if (source_area != nullptr) from = {source_area->left, source_area->top, source_area->Width(), source_area->Height()};
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
  ok = ok && SDL_RenderCopy(renderer, sdl, source_area != nullptr ? &from : nullptr, &to) == 0;
  if (ok) SDL_RenderPresent(renderer);
  ok &= state_->Target(state_->target);
  // A reset that arrived during the present also counts as failure.
  return ok && !state_->lost;
}

bool SdlRenderDevice::SetVSync(bool on) {
  return state_->Usable() && SDL_RenderSetVSync(state_->renderer, on ? 1 : 0) == 0;
}

bool SdlRenderDevice::Lost() { return state_->lost; }

// Sets the same flag as a real reset, so drawing calls start to fail while SDL's objects live on
// until Close. Without a renderer, as on the surface path, nothing becomes lost.
void SdlRenderDevice::SimulateLoss() { state_->lost = state_->renderer != nullptr; }

}  // namespace platform
