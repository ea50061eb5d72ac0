// The renderer's fonts: made here, registered by id, owned until the
// renderer deletes all fonts.
#include "runtime/text/image_text.h"
#include "runtime/render/renderer.h"

#include <utility>

namespace {

void DeleteFont(CSMImageText* font) {
  delete font;
}

}  // namespace

bool CSMRenderer::CreateFont(const char* face, int point_size, int base_offset, bool bold, bool italic,
                             bool underline, uint32_t colour, int outline_width, int font_id) {
  // An id that already has a font or a waiting request keeps it: the call still answers true and
  // the new values are dropped. Otherwise only a record is stored here, and no font is built yet.
  if (fonts_.count(font_id) != 0 || requested_fonts_.count(font_id) != 0) return true;
  requested_fonts_.emplace(font_id, FontRequest{face != nullptr ? face : "", face != nullptr, point_size, base_offset,
                                                bold, italic, underline, colour, outline_width});
  return true;
}

CSMImageText* CSMRenderer::MakeRequestedFont(int id) {
  auto found = requested_fonts_.find(id);
  if (found == requested_fonts_.end()) return nullptr;
  // The request is moved out before the erase destroys its map node. It is gone before the font is
  // registered, so one request gives at most one font.
  const FontRequest request = std::move(found->second);
  requested_fonts_.erase(found);
  auto* font = new CSMImageText(this);
  // A null face and an empty one are both stored as "", so `named` decides which of the two is
  // passed on.
  font->CreateTrueTypeFont(request.named ? request.face.c_str() : nullptr, request.point_size, request.base_offset, request.bold,
                           request.italic, request.underline, request.colour, request.outline_width);
  return RegisterFont(id, font, DeleteFont);
}

bool CSMRenderer::LoadBitmapFont(std::span<const uint8_t> metrics, int font_id) {
  if (GetFont(font_id) != nullptr) return true;
  auto* font = new CSMImageText(this);
  font->LoadBitmapFontFromMemory(font_id, metrics);
  RegisterFont(font_id, font, DeleteFont);
  return true;
}

CSMImageText* CSMRenderer::GetDefaultFont() {
  if (CSMImageText* font = GetFont(CSMImageText::kBuiltinFontId)) return font;
  LoadImageFromResource(CSMImageText::kBuiltinFontId);
  auto* font = new CSMImageText(this);
  font->LoadBuiltinFont();
  return RegisterFont(CSMImageText::kBuiltinFontId, font, DeleteFont);
}
