// The font half of the resource manager: font files registered from the
// archive or the disk.
#include <utility>

#include "platform/glyph_rasterizer.h"
#include "platform/service.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/missing_files.h"
#include "runtime/resources/resource_manager.h"

bool CSMResourceManager::LoadFontFile(const char* font_name, const char* path) {
  const int32_t id = GetResourceId(font_name);
  if (id == -1) return false;
  if (font_files_.count(id) != 0) return true;
  platform::GlyphRasterizer* rasterizer = platform::Find<platform::GlyphRasterizer>();
  if (rasterizer == nullptr) return false;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = LoadData(path, &size);
  if (!bytes) {
    ReportMissingDataFile(path);
    return false;
  }
  const int handle = rasterizer->AddFontFromBuffer(std::move(bytes), static_cast<size_t>(size), nullptr);
  if (handle == 0) return false;
  font_files_[id] = handle;
  return true;
}

bool CSMResourceManager::CreateTrueTypeFont(const char* font_name, const char* face, int point_size,
                                            int base_offset, bool bold, bool italic, bool underline,
                                            uint32_t colour, int outline_width) {
  const int32_t id = GetResourceId(font_name);
  if (id == -1 || renderer_ == nullptr) return false;
  // An id that has a font (or a request for one) keeps it.
  return renderer_->CreateFont(face, point_size, base_offset, bold, italic, underline, colour, outline_width,
                               id);
}

bool CSMResourceManager::LoadBitmapFont(const char* font_name, const char* image_path,
                                        const char* metrics_path, bool alpha, int32_t colour_key) {
  const int32_t id = GetResourceId(font_name);
  if (id == -1 || renderer_ == nullptr) return false;
  if (renderer_->GetFont(id) != nullptr) return true;
  // The glyph image is registered under the font's own name, so that image
  // and font share the id (a file registered before under another name
  // gets a copy under this one).
  RegisterImage(image_path, font_name, alpha, colour_key, false);
  int32_t size = 0;
  // Unreadable metrics still register the font (without glyphs).
  std::unique_ptr<uint8_t[]> metrics = LoadData(metrics_path, &size);
  if (!metrics) ReportMissingDataFile(metrics_path);
  return renderer_->LoadBitmapFont({metrics.get(), metrics ? static_cast<size_t>(size) : 0}, id);
}

void CSMResourceManager::RemoveFontFiles() {
  platform::GlyphRasterizer* rasterizer = platform::Find<platform::GlyphRasterizer>();
  for (const auto& [id, handle] : font_files_) {
    if (rasterizer != nullptr) rasterizer->RemoveFont(handle);
  }
  font_files_.clear();
}
