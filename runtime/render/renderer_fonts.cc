// The renderer's fonts: made here, registered by id, owned until the
// renderer deletes all fonts.
#include "runtime/text/image_text.h"
#include "runtime/render/renderer.h"

namespace {

void DeleteFont(CSMImageText* font) {
  delete font;
}

}  // namespace

bool CSMRenderer::CreateFont(const char* face, int point_size, int base_offset, bool bold, bool italic,
                             bool underline, uint32_t colour, int outline_width, int font_id) {
  if (GetFont(font_id) != nullptr) return true;
  auto* font = new CSMImageText(this);
  font->CreateTrueTypeFont(face, point_size, base_offset, bold, italic, underline, colour, outline_width);
  RegisterFont(font_id, font, DeleteFont);
  return true;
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
