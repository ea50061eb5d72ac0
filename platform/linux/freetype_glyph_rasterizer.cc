// The glyph rasteriser on FreeType, with fontconfig to find the system's
// faces. Fonts registered from memory are searched first, by every family
// name their name table gives; any other face name goes to fontconfig, whose
// configuration maps common Windows faces to metric-compatible ones.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/glyph_rasterizer.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// Owns one FreeType library instance, or null when it could not start, which callers test through
// get(). The rasteriser and its faces hold it by shared pointer, because FT_Done_FreeType also
// destroys the faces still open in it.
class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&ft_) != 0) ft_ = nullptr;
  }
  ~Library() {
    if (ft_ != nullptr) FT_Done_FreeType(ft_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  FT_Library get() const { return ft_; }

 private:
  FT_Library ft_ = nullptr;
};

using Bytes = std::shared_ptr<const uint8_t[]>;

// Changes only A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through intact. Registered names and requested names must both go through it to compare equal.
std::string FoldAscii(std::string_view text) {
  std::string folded(text);
  for (char& ch : folded) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return folded;
}

// 26.6 fixed point to whole pixels, rounded.
int Round26_6(FT_Pos value) {
  // Adding 32, half a pixel, before the shift rounds to nearest with halves going up: 95 gives 127
  // >> 6 = 1, and 96 (1.5 pixels) gives 128 >> 6 = 2.
  return static_cast<int>((value + 32) >> 6);
}

// A name-table string as UTF-8: UTF-16BE for the Unicode and Windows
// platforms, bytes taken as Latin-1 otherwise.
std::string DecodeSfntName(const FT_SfntName& name) {
  std::string out;
  const bool utf16 =
      name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE;
  // Writes one code as one to three UTF-8 bytes; 0xE9, for example, becomes 0xC3 0xA9.
  auto append = [&out](char32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  if (utf16) {
    // The string is counted, not null-terminated. Stopping at i + 1 ignores an odd last byte
    // instead of reading past the end.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
      append(static_cast<char32_t>((name.string[i] << 8) | name.string[i + 1]));
    }
  } else {
    for (FT_UInt i = 0; i < name.string_len; ++i) append(name.string[i]);
  }
  return out;
}

// Every family name a face answers to, case-folded: FreeType's own choice
// and the family and typographic-family entries of its name table.
std::vector<std::string> FamilyNames(FT_Face face) {
  std::vector<std::string> names;
  if (face->family_name != nullptr) names.push_back(FoldAscii(face->family_name));
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) continue;
    std::string decoded = FoldAscii(DecodeSfntName(name));
    // A name table often repeats a family for several platforms and languages, so each spelling is
    // kept once.
    if (!decoded.empty() && std::find(names.begin(), names.end(), decoded) == names.end()) {
      names.push_back(std::move(decoded));
    }
  }
  return names;
}

// One opened face at one pixel size. It owns the FT_Face and shares ownership of the library and
// the font bytes, so it stays usable after its font is removed or the rasteriser is destroyed.
// SetPixelHeight must succeed before metrics or glyphs are asked for.
class FreeTypeFace : public GlyphFace {
 public:
  FreeTypeFace(std::shared_ptr<Library> library, Bytes bytes, FT_Face face, bool embolden, bool oblique)
      : library_(std::move(library)),
        bytes_(std::move(bytes)),
        face_(face),
        embolden_(embolden),
        oblique_(oblique) {}
  // This runs before the members are released, so the library and the bytes still exist while
  // FreeType closes the face.
  ~FreeTypeFace() override { FT_Done_Face(face_); }

  bool SetPixelHeight(int pixel_height) {
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_height)) != 0) return false;
    const FT_Size_Metrics& size = face_->size->metrics;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    int ascent;
    int descent;
    // Version 0xFFFF marks a font without a usable OS/2 table; such a font, or one whose two
    // values are zero, falls back to FreeType's own metrics. For example, 1854 and 434 in a
    // 2048-unit em at 16 pixels scale to 14.48 and 3.39, so ascent 14, descent 3 and height 17.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      // What Windows reports as a font's ascent and descent.
      ascent = Round26_6(FT_MulFix(os2->usWinAscent, size.y_scale));
      descent = Round26_6(FT_MulFix(os2->usWinDescent, size.y_scale));
    } else {
      ascent = Round26_6(size.ascender);
      // FreeType counts the descender as negative below the baseline, while the metrics here hold
      // it as a positive distance.
      descent = Round26_6(-size.descender);
    }
    metrics_.ascent = ascent;
    metrics_.height = ascent + descent;
    metrics_.max_char_width = FT_IS_SCALABLE(face_)
                                  ? Round26_6(FT_MulFix(face_->max_advance_width, size.x_scale))
                                  : Round26_6(size.max_advance);
    // Synthetic bold thickens the glyphs, so the widest one needs the extra room too.
    if (embolden_) metrics_.max_char_width += Round26_6(EmboldenStrength());
    return true;
  }

  FontMetrics Metrics() const override { return metrics_; }
  std::string FamilyName() const override { return face_->family_name ? face_->family_name : ""; }

  bool RenderGlyph(uint8_t ch, GlyphImage* out) override {
    *out = GlyphImage();
    if (!LoadGlyph(ch)) return false;
    FT_GlyphSlot slot = face_->glyph;
    // An outline is turned into a bitmap here, after LoadGlyph has applied any emboldening or
    // slant to it.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
      return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    out->width = static_cast<int>(bitmap.width);
    out->height = static_cast<int>(bitmap.rows);
    out->origin_x = slot->bitmap_left;
    out->origin_y = slot->bitmap_top;
    out->advance = Round26_6(slot->advance.x);
    // Rows are padded to a multiple of four bytes: a width of 5 gives a pitch of 8, and 8 stays 8.
    // The padding remains zero from the assign below.
    out->pitch = (out->width + 3) & ~3;
    out->coverage.assign(static_cast<size_t>(out->pitch) * out->height, 0);
    const int source_pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    const int max_level = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < out->height; ++y) {
      // A negative pitch is read as rows stored bottom first, so the output's top row comes from
      // the last source row; the output itself always runs top down.
      const int source_row = bitmap.pitch < 0 ? out->height - 1 - y : y;
      const uint8_t* source = bitmap.buffer + static_cast<size_t>(source_row) * source_pitch;
      uint8_t* target = out->coverage.data() + static_cast<size_t>(y) * out->pitch;
      for (int x = 0; x < out->width; ++x) {
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // One bit per pixel, highest bit first: x = 10 tests mask 0x20 in byte 1. A set bit
          // counts as full coverage.
          target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? kGlyphCoverageLevels : 0;
        } else {
          // Rescales 0..max_level to 0..kGlyphCoverageLevels, rounding to nearest; adding half the
          // divisor keeps both ends exact, so 0 stays 0 and max_level gives kGlyphCoverageLevels.
          target[x] = static_cast<uint8_t>((source[x] * kGlyphCoverageLevels + max_level / 2) / max_level);
        }
      }
    }
    return true;
  }

  // Goes through the same loading as RenderGlyph, so the advance agrees with the drawn glyph,
  // synthetic styles included. A character the face lacks advances by 0.
  int Advance(uint8_t ch) override { return LoadGlyph(ch) ? Round26_6(face_->glyph->advance.x) : 0; }

 private:
  // The strength FreeType's own emboldening uses, in 26.6 pixels.
  FT_Pos EmboldenStrength() const {
    // One twenty-fourth of the em: at 24 pixels the em is 1536 in 26.6 units, so the strength is
    // 64, one whole pixel.
    return FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24;
  }

  // Loads a glyph into the face's single slot, replacing the one before, so callers must read what
  // they need before the next load.
  bool LoadGlyph(uint8_t ch) {
    const FT_UInt index = FT_Get_Char_Index(face_, Cp1252ToUnicode(ch));
    // Index 0 is the font's missing-glyph shape; failing here lets the caller tell an absent
    // character from a drawn one.
    if (index == 0) return false;
    // Embedded bitmaps are skipped so that the glyph comes from its outline, which the slanting
    // and emboldening below can reshape.
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (embolden_) FT_GlyphSlot_Embolden(face_->glyph);
    if (oblique_) FT_GlyphSlot_Oblique(face_->glyph);
    return true;
  }

  std::shared_ptr<Library> library_;
  Bytes bytes_;  // memory faces read from these bytes for their whole life
  FT_Face face_;
  bool embolden_;
  bool oblique_;
  FontMetrics metrics_;
};

// What matching needs to know about one face of a registered font. No FT_Face is kept open here;
// OpenRegistered makes a new one from `bytes` and `index` for each request. The faces of one
// collection share the same bytes.
struct RegisteredFace {
  Bytes bytes;
  size_t size = 0;
  FT_Long index = 0;
  std::vector<std::string> families;  // case-folded
  bool bold = false;
  bool italic = false;
};

// Keeps the registered fonts by handle and opens faces on request, from those first and then from
// the system. Each opened face is independent of this object's tables.
class FreeTypeGlyphRasterizer : public GlyphRasterizer {
 public:
  FreeTypeGlyphRasterizer() : library_(std::make_shared<Library>()) {}
  // Gives fontconfig's caches back; the faces opened stay valid, since they
  // hold their files through FreeType only.
  ~FreeTypeGlyphRasterizer() override {
    if (fontconfig_ready_) FcFini();
  }

  // Copies the caller's bytes, since registered faces go on reading them after this call. Empty
  // data leaves the copy null, which AddFontFromBuffer turns into handle 0.
  int AddFontFromMemory(std::span<const uint8_t> data, int* face_count) override {
    std::unique_ptr<uint8_t[]> copy;
    if (!data.empty()) {
      copy = std::make_unique_for_overwrite<uint8_t[]>(data.size());
      std::copy(data.begin(), data.end(), copy.get());
    }
    return AddFontFromBuffer(std::move(copy), data.size(), face_count);
  }

  // Takes ownership of the data and records each face that opens. Returns a handle for RemoveFont,
  // or 0 when no face could be read; `face_count` receives the number of faces recorded, which may
  // be below the number the file declares.
  int AddFontFromBuffer(std::unique_ptr<uint8_t[]> data, size_t size, int* face_count) override {
    if (face_count != nullptr) *face_count = 0;
    if (library_->get() == nullptr || data == nullptr || size == 0) return 0;
    const Bytes bytes(std::move(data));
    std::vector<RegisteredFace> faces;
    FT_Long count = 1;
    // The count starts at 1 and is corrected by each face that opens, so a collection is walked to
    // its end, up to 256 faces. If the first face fails, the count stays 1 and the loop ends.
    for (FT_Long index = 0; index < count && index < 256; ++index) {
      FT_Face face;
      if (FT_New_Memory_Face(library_->get(), bytes.get(), static_cast<FT_Long>(size), index, &face) != 0) {
        continue;
      }
      count = face->num_faces;
      RegisteredFace entry;
      entry.bytes = bytes;
      entry.size = size;
      entry.index = index;
      entry.families = FamilyNames(face);
      entry.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      entry.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      FT_Done_Face(face);
      faces.push_back(std::move(entry));
    }
    if (faces.empty()) return 0;
    if (face_count != nullptr) *face_count = static_cast<int>(faces.size());
    const int handle = next_handle_++;
    fonts_[handle] = std::move(faces);
    return handle;
  }

  // Faces already opened from this font keep working, since they share its bytes; an unknown
  // handle does nothing.
  void RemoveFont(int handle) override { fonts_.erase(handle); }

  std::unique_ptr<GlyphFace> OpenFace(const FontRequest& request) override {
    if (library_->get() == nullptr || request.pixel_height <= 0) return nullptr;
    const std::string family = Cp1252ToUtf8(request.face);
    // Registered names are stored folded, so the lookup folds too; fontconfig gets the name as it
    // was requested.
    std::unique_ptr<FreeTypeFace> face = OpenRegistered(FoldAscii(family), request);
    if (face == nullptr) face = OpenSystem(family, request);
    if (face == nullptr || !face->SetPixelHeight(request.pixel_height)) return nullptr;
    return face;
  }

 private:
  // Picks the registered face of this family whose style is nearest the request, then opens it
  // anew. Null when no family matches or FreeType refuses the data.
  std::unique_ptr<FreeTypeFace> OpenRegistered(const std::string& family, const FontRequest& request) {
    const RegisteredFace* best = nullptr;
    int best_score = 0;
    for (const auto& [handle, faces] : fonts_) {
      for (const RegisteredFace& entry : faces) {
        if (std::find(entry.families.begin(), entry.families.end(), family) == entry.families.end()) continue;
        // Weight matters more than slant, as in the system's own matching.
        const int score = (entry.bold != request.bold ? 2 : 0) + (entry.italic != request.italic ? 1 : 0);
        // For a bold upright request, a bold italic face scores 1 and a regular upright one 2, so
        // the bold italic wins. The strict comparison keeps the first face found, by lowest
        // handle, on a tie.
        if (best == nullptr || score < best_score) {
          best = &entry;
          best_score = score;
        }
      }
    }
    if (best == nullptr) return nullptr;
    FT_Face face;
    if (FT_New_Memory_Face(library_->get(), best->bytes.get(), static_cast<FT_Long>(best->size), best->index,
                           &face) != 0) {
      return nullptr;
    }
    // Only a style that was asked for and is missing gets synthesised; a bold face chosen for a
    // regular request is used as it is.
    return std::make_unique<FreeTypeFace>(library_, best->bytes, face, request.bold && !best->bold,
                                          request.italic && !best->italic);
  }

  std::unique_ptr<FreeTypeFace> OpenSystem(const std::string& family, const FontRequest& request) {
    // Fontconfig starts only when a name is not met by the registered fonts. After a failed start
    // the next request tries again.
    if (!fontconfig_ready_) {
      fontconfig_ready_ = FcInit() == FcTrue;
      if (!fontconfig_ready_) return nullptr;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, request.pixel_height);
    // FcFontMatch expects both substitutions to have been made first: the configuration's rules,
    // which bring in the replacement families, then defaults for whatever the pattern leaves
    // unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // This gives the closest font, not necessarily the requested family, so an unknown name can
    // still open a face.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    std::unique_ptr<FreeTypeFace> opened;
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      FT_Face face;
      // `file` points into `match`, so the face must be opened before the pattern is destroyed.
      // FreeType reads the file itself, hence the null bytes.
      if (FT_New_Face(library_->get(), reinterpret_cast<const char*>(file), index, &face) == 0) {
        opened = std::make_unique<FreeTypeFace>(library_, nullptr, face,
                                                request.bold && weight < FC_WEIGHT_DEMIBOLD,
                                                request.italic && slant == FC_SLANT_ROMAN);
      }
    }
    FcPatternDestroy(match);
    return opened;
  }

  std::shared_ptr<Library> library_;
  std::map<int, std::vector<RegisteredFace>> fonts_;
  // Starts at 1 because 0 reports failure.
  int next_handle_ = 1;
  bool fontconfig_ready_ = false;
};

}  // namespace

std::unique_ptr<GlyphRasterizer> CreateFreeTypeGlyphRasterizer() {
  return std::make_unique<FreeTypeGlyphRasterizer>();
}

}  // namespace platform
