/*
 * Stands in for a graphics device by checking the arguments of a call and logging it instead of
 * drawing. Drawing operations pass through Usable, which logs the name and decides whether the
 * call may go on. The state set by SetTarget, SetClip and SetView is copied into each recorded
 * draw, so later changes do not alter the log. A device is open either for rendering or as a
 * window surface, and Close drops textures and surface but keeps the logs.
 */
#include "platform/headless/headless_render_device.h"

#include <algorithm>
#include <cstring>

#include "platform/headless/headless_window_system.h"
#include "platform/render_device.h"

namespace platform {

// The name is logged before any check, so refused calls show up in the log too. The same string is
// the key for FailOperation and LoseAtOperation, so it must match what tests pass.
bool HeadlessRenderDevice::Usable(const char* name) {
  calls_.push_back(name);
  // The trigger is cleared as it fires, so it causes one loss; the device then stays lost until
  // Close or a successful open.
  if (open_ && !lose_at_.empty() && lose_at_ == name) lost_ = true, lose_at_.clear();
  // An open window surface has no renderer behind it.
  if (!open_ || lost_ || surface_open_) return false;
  auto failing = failing_.find(name);
  return failing == failing_.end() || !failing->second;
}

int32_t HeadlessRenderDevice::BytesPerPixel(TextureFormat format) const {
  switch (format) {
    case TextureFormat::kArgb8888:
      return 4;
    case TextureFormat::kRgb565:
    case TextureFormat::kArgb4444:
      return 2;
  }
  return 4;
}

// A second Open closes the first, so the log reads "Open", "Close". Failed attempts count in
// open_count_ as well, and since Close ran already, they leave the device closed.
bool HeadlessRenderDevice::Open(uint32_t window_id, bool accelerated) {
  calls_.push_back("Open");
  if (open_) Close();
  ++open_count_;
  if (!open_result_ || failing_["Open"]) return false;
  open_ = true;
  lost_ = false;
  accelerated_ = accelerated;
  window_id_ = window_id;
  target_ = 0;
  clipped_ = false;
  view_ = {};
  return true;
}

bool HeadlessRenderDevice::OpenSurface(uint32_t window_id) {
  if (open_) Close();
  calls_.push_back("OpenSurface");
  if (failing_["OpenSurface"]) return false;
  open_ = true;
  lost_ = false;
  surface_open_ = true;
  accelerated_ = false;
  window_id_ = window_id;
  // A size of zero matches no real window, so the first GetSurface after this reports a fresh
  // surface and allocates it.
  surface_width_ = surface_height_ = 0;
  return true;
}

// The memory is reallocated and zeroed only when the size changes; otherwise the caller gets back
// the same pixels with fresh false. The pointer handed out is good until the next size change or
// Close.
bool HeadlessRenderDevice::GetSurface(WindowSurface* surface) {
  if (!surface_open_) return false;
  int32_t width = default_surface_.Width(), height = default_surface_.Height();
  if (windows_ != nullptr) {
    for (const HeadlessWindow* window : windows_->windows) {
      if (window->Id() != window_id_) continue;
      width = window->params().width;
      height = window->params().height;
    }
  }
  if (width <= 0 || height <= 0) return false;
  surface->fresh = width != surface_width_ || height != surface_height_;
  if (surface->fresh) {
    surface_width_ = width;
    surface_height_ = height;
    // With the defaults, 1024 pixels at 32 bits give a pitch of 4096 and a surface of 4096 * 768 =
    // 3145728 bytes. The lower bound of 1 keeps the pitch above zero for formats under 8 bits.
    surface_pitch_ = width * std::max(display_format_.bits_per_pixel / 8, 1);
    surface_.assign(static_cast<size_t>(surface_pitch_) * height, 0);
  }
  surface->pixels = surface_.data();
  surface->pitch = surface_pitch_;
  surface->width = width;
  surface->height = height;
  surface->layout = display_format_;
  return true;
}

bool HeadlessRenderDevice::UpdateSurface(const Rect* rects, int32_t count) {
  calls_.push_back("UpdateSurface");
  // The width is still zero until GetSurface has succeeded, so an update before that is refused.
  if (!surface_open_ || surface_width_ == 0) return false;
  surface_updates_.emplace_back(rects, rects + std::max(count, 0));
  return true;
}

// next_texture_ is not reset, so an id from before a Close is never given to a new texture and
// simply fails its lookup afterwards.
void HeadlessRenderDevice::Close() {
  calls_.push_back("Close");
  open_ = false;
  surface_open_ = false;
  surface_.clear();
  surface_width_ = surface_height_ = 0;
  lost_ = false;
  textures_.clear();
  clear_colors_.clear();
  target_ = 0;
}

bool HeadlessRenderDevice::VideoMemory(uint64_t* bytes) {
  calls_.push_back("VideoMemory");
  if (!video_memory_known_) return false;
  *bytes = video_memory_;
  return true;
}

bool HeadlessRenderDevice::Adapter(AdapterIdentity* identity) {
  calls_.push_back("Adapter");
  if (!adapter_known_) return false;
  *identity = adapter_;
  return true;
}

TextureId HeadlessRenderDevice::CreateTexture(int32_t width, int32_t height, TextureFormat format,
                                              TextureUse use) {
  // Zero means failure here, and elsewhere it stands for no texture or the default target, which
  // is why ids start at 1.
  if (!Usable("CreateTexture") || width <= 0 || height <= 0) return 0;
  TextureRecord record;
  record.width = width;
  record.height = height;
  record.format = format;
  record.use = use;
  record.pitch = width * BytesPerPixel(format);
  record.pixels.assign(static_cast<size_t>(record.pitch) * height, 0);
  TextureId id = next_texture_++;
  textures_[id] = std::move(record);
  return id;
}

void HeadlessRenderDevice::DestroyTexture(TextureId texture) {
  calls_.push_back("DestroyTexture");
  textures_.erase(texture);
  clear_colors_.erase(texture);
  // Falling back to the default target keeps later draws from being recorded against an id that is
  // gone.
  if (target_ == texture) target_ = 0;
}

const HeadlessRenderDevice::TextureRecord* HeadlessRenderDevice::texture(TextureId id) const {
  auto found = textures_.find(id);
  return found == textures_.end() ? nullptr : &found->second;
}

bool HeadlessRenderDevice::UpdateTexture(TextureId texture, const Rect* area, const void* pixels,
                                         int32_t pitch) {
  if (!Usable("UpdateTexture")) return false;
  auto found = textures_.find(texture);
  if (found == textures_.end()) return false;
  TextureRecord& record = found->second;
  Rect whole{0, 0, record.width, record.height};
  Rect part = area != nullptr ? *area : whole;
  // An area must lie wholly inside the texture: one that clipping would change is refused, not cut
  // down. This keeps the copy below within the pixel buffer.
  if (part.Empty() || Intersect(part, whole) != part) return false;
  int32_t bytes = BytesPerPixel(record.format);
  for (int32_t y = 0; y < part.Height(); ++y) {
    // The two pitches are independent. For a 16-bit texture 8 wide (pitch 16) and an area from
    // left 2, top 1, the first row lands at byte 1 * 16 + 2 * 2 = 20, while the source is read
    // from its start.
    std::memcpy(&record.pixels[static_cast<size_t>(part.top + y) * record.pitch + part.left * bytes],
                static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                static_cast<size_t>(part.Width()) * bytes);
  }
  return true;
}

bool HeadlessRenderDevice::SetTarget(TextureId target) {
  if (!Usable("SetTarget")) return false;
  // Target 0 needs no texture; any other must have been created with TextureUse::kTarget.
  if (target != 0) {
    auto found = textures_.find(target);
    if (found == textures_.end() || found->second.use != TextureUse::kTarget) return false;
  }
  target_ = target;
  return true;
}

bool HeadlessRenderDevice::Clear(uint32_t argb) {
  if (!Usable("Clear")) return false;
  // Only the colour is kept, by target; the texture's pixels stay as they were. ReadPixels answers
  // this colour by default.
  clear_colors_[target_] = argb;
  return true;
}

uint32_t HeadlessRenderDevice::clear_color(TextureId target) const {
  auto found = clear_colors_.find(target);
  return found == clear_colors_.end() ? 0 : found->second;
}

bool HeadlessRenderDevice::SetClip(const Rect* clip) {
  if (!Usable("SetClip")) return false;
  clipped_ = clip != nullptr;
  clip_ = clip != nullptr ? *clip : Rect{};
  return true;
}

bool HeadlessRenderDevice::SetView(const View& view) {
  if (!Usable("SetView")) return false;
  view_ = view;
  return true;
}

bool HeadlessRenderDevice::SetTextureFilter(TextureId texture, bool linear) {
  if (!Usable("SetTextureFilter")) return false;
  auto found = textures_.find(texture);
  if (found == textures_.end()) return false;
  found->second.linear = linear;
  return true;
}

bool HeadlessRenderDevice::DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices,
                                         int32_t vertex_count, const int32_t* indices, int32_t index_count) {
  if (!Usable("DrawTriangles")) return false;
  if (texture != 0 && textures_.count(texture) == 0) return false;
  // The test for texture 0 comes first because operator[] would otherwise add an empty record
  // under that id.
  Draw draw{target_, texture, blend, {}, clipped_, clip_, view_, texture != 0 && textures_[texture].linear};
  if (indices == nullptr) {
    draw.vertices.assign(vertices, vertices + vertex_count);
  } else {
    for (int32_t i = 0; i < index_count; ++i) {
      // A bad index returns before the draw is logged, so no partial draw is recorded. With 4
      // vertices, indices 0 to 3 are valid, and the list 0 1 2 2 1 3 stores six vertices.
      if (indices[i] < 0 || indices[i] >= vertex_count) return false;
      draw.vertices.push_back(vertices[indices[i]]);
    }
  }
  draws_.push_back(std::move(draw));
  return true;
}

bool HeadlessRenderDevice::CopyRect(TextureId source, const Rect& from, TextureId target, const Rect& to) {
  if (!Usable("CopyRect") || textures_.count(source) == 0) return false;
  auto found = textures_.find(target);
  if (found == textures_.end() || found->second.use != TextureUse::kTarget) return false;
  // The copy is logged only; neither texture's pixels change.
  copies_.push_back({source, from, target, to});
  return true;
}

bool HeadlessRenderDevice::ReadPixels(TextureId target, const Rect& area, uint32_t* argb, int32_t pitch) {
  if (!Usable("ReadPixels")) return false;
  for (int32_t y = 0; y < area.Height(); ++y) {
    // The pitch counts bytes, not pixels, so the row is found through a byte pointer.
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(argb) + static_cast<size_t>(y) * pitch);
    for (int32_t x = 0; x < area.Width(); ++x) {
      // The function gets coordinates in the target, not in the area: with area.left 10, the first
      // column asks for x = 10.
      row[x] = read_pixel_ ? read_pixel_(area.left + x, area.top + y) : clear_color(target);
    }
  }
  return true;
}

bool HeadlessRenderDevice::Present(TextureId source, const Rect* source_area, const Rect& dest,
                                   int32_t output_width, int32_t output_height) {
  if (!Usable("Present")) return false;
  auto found = textures_.find(source);
  if (found == textures_.end()) return false;
  // The log stores the resolved rectangle, so a null area appears as the full texture.
  Rect area = source_area != nullptr ? *source_area : Rect{0, 0, found->second.width, found->second.height};
  presents_.push_back({source, area, dest, output_width, output_height});
  return true;
}

bool HeadlessRenderDevice::SetVSync(bool) { return Usable("SetVSync"); }

}  // namespace platform
