/*
 * Checks font registration, face lookup, metrics and glyph rendering through two rasterizers, one
 * built on FreeType and one that draws plain boxes. The FreeType tests go from font bytes to a
 * handle, from a request to a face, and from the face to a glyph image, whose size, advance and
 * coverage are compared. Each test gets its own rasterizer, so fonts registered in one are not
 * carried into the next. The box test runs without font files and swaps single glyphs under a face
 * that is already open.
 */
#include "platform/glyph_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>

#include "platform/headless/box_glyph_rasterizer.h"
#include "platform/linux/freetype_glyph_rasterizer.h"

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that can't be opened gives an empty vector, because the iterator of a failed stream
// equals the end iterator at once.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// DejaVu Sans renamed in its name table, so that no installed file provides
// the family and only the registered copy can answer to it.
std::vector<uint8_t> RenamedDejaVu(const std::string& family) {
  std::vector<uint8_t> bytes = ReadFile(kDejaVuSans);
  const std::string from = "DejaVu Sans";
  // The names must be equally long, 11 characters here, because the bytes are overwritten in
  // place: the offsets and lengths stored in the font then stay right. The loop below also indexes
  // family up to the old name's length.
  EXPECT_EQ(family.size(), from.size());
  // The name is stored both with one byte per character and as big-endian UTF-16, where 'D' is 00
  // 44, so each form gets its own pass.
  for (bool wide : {false, true}) {
    std::vector<uint8_t> pattern;
    std::vector<uint8_t> replacement;
    for (size_t i = 0; i < from.size(); ++i) {
      if (wide) pattern.push_back(0), replacement.push_back(0);
      pattern.push_back(static_cast<uint8_t>(from[i]));
      replacement.push_back(static_cast<uint8_t>(family[i]));
    }
    // std::copy returns the position just after the new name, so the next search goes on from
    // there until no match is left.
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), pattern.begin(), pattern.end())) != bytes.end();) {
      it = std::copy(replacement.begin(), replacement.end(), it);
    }
  }
  return bytes;
}

// The int start value makes the sum run in int; a total kept in a byte would wrap after a few
// pixels.
int CoverageSum(const platform::GlyphImage& glyph) {
  return std::accumulate(glyph.coverage.begin(), glyph.coverage.end(), 0);
}

class FreeTypeRasterizerTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so no test meets the null rasterizer_ that
  // is left when the font is absent.
  void SetUp() override {
    if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    rasterizer_ = platform::CreateFreeTypeGlyphRasterizer();
  }
  std::unique_ptr<platform::GlyphRasterizer> rasterizer_;
};

TEST_F(FreeTypeRasterizerTest, FontFromMemoryIsFoundByFaceName) {
  // The request is in lower case while the font says ZandricTest, so the lookup has to ignore
  // case.
  platform::FontRequest request{"zandrictest", 16};
  std::unique_ptr<platform::GlyphFace> before = rasterizer_->OpenFace(request);
  // An unknown name may give a substitute or nothing, depending on the installed fonts; either is
  // accepted as long as it isn't the family registered below.
  if (before != nullptr) {
    EXPECT_NE(before->FamilyName(), "ZandricTest");
  }

  int faces = 0;
  const int handle = rasterizer_->AddFontFromMemory(RenamedDejaVu("ZandricTest"), &faces);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(faces, 1);
  std::unique_ptr<platform::GlyphFace> face = rasterizer_->OpenFace(request);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->FamilyName(), "ZandricTest");

  // The face stays usable after its file is unregistered.
  rasterizer_->RemoveFont(handle);
  platform::GlyphImage glyph;
  EXPECT_TRUE(face->RenderGlyph('A', &glyph));
  std::unique_ptr<platform::GlyphFace> after = rasterizer_->OpenFace(request);
  if (after != nullptr) {
    EXPECT_NE(after->FamilyName(), "ZandricTest");
  }

  // Four bytes that are no font give handle 0, and the count left at 1 by the earlier call must be
  // reset to 0.
  EXPECT_EQ(rasterizer_->AddFontFromMemory(std::vector<uint8_t>{1, 2, 3, 4}, &faces), 0);
  EXPECT_EQ(faces, 0);

  // A buffer handed over is kept instead of copied, and found the same way.
  const std::vector<uint8_t> renamed = RenamedDejaVu("ZandricKept");
  auto kept = std::make_unique<uint8_t[]>(renamed.size());
  std::copy(renamed.begin(), renamed.end(), kept.get());
  ASSERT_GT(rasterizer_->AddFontFromBuffer(std::move(kept), renamed.size(), &faces), 0);
  EXPECT_EQ(faces, 1);
  std::unique_ptr<platform::GlyphFace> kept_face = rasterizer_->OpenFace({"ZandricKept", 20});
  ASSERT_NE(kept_face, nullptr);
  EXPECT_EQ(kept_face->FamilyName(), "ZandricKept");
  EXPECT_TRUE(kept_face->RenderGlyph('A', &glyph));
  EXPECT_EQ(rasterizer_->AddFontFromBuffer(nullptr, 0, &faces), 0);
  EXPECT_EQ(faces, 0);
}

TEST_F(FreeTypeRasterizerTest, GreyLevelsMetricsAndAdvances) {
  ASSERT_GT(rasterizer_->AddFontFromMemory(ReadFile(kDejaVuSans), nullptr), 0);
  std::unique_ptr<platform::GlyphFace> face = rasterizer_->OpenFace({"DejaVu Sans", 32});
  ASSERT_NE(face, nullptr);
  const platform::FontMetrics metrics = face->Metrics();
  // DejaVu Sans: Windows ascent 1901 and descent 483 of 2048 units.
  EXPECT_EQ(metrics.ascent, 30);
  // At size 32 the ascent is 1901 * 32 / 2048 = 29.7, so 30, and the descent 483 * 32 / 2048 =
  // 7.5, so 8. Each is rounded before adding; the unrounded sum of 37.25 would give 37.
  EXPECT_EQ(metrics.height, 30 + 8);
  EXPECT_GT(metrics.max_char_width, 20);

  platform::GlyphImage glyph;
  ASSERT_TRUE(face->RenderGlyph('H', &glyph));
  EXPECT_GT(glyph.width, 10);
  // Rows are padded to a multiple of four bytes, so code that walks the coverage must step by
  // pitch and not by width.
  EXPECT_EQ(glyph.pitch % 4, 0);
  EXPECT_GE(glyph.pitch, glyph.width);
  EXPECT_EQ(glyph.coverage.size(), static_cast<size_t>(glyph.pitch * glyph.height));
  // The inside of a stem is fully covered, so the largest sample equals kGlyphCoverageLevels
  // itself, not one less.
  EXPECT_EQ(*std::max_element(glyph.coverage.begin(), glyph.coverage.end()), platform::kGlyphCoverageLevels);
  EXPECT_GT(glyph.origin_y, 15);
  EXPECT_LE(glyph.origin_y, metrics.ascent);
  EXPECT_EQ(face->Advance('H'), glyph.advance);
  EXPECT_GT(face->Advance(' '), 0);

  // CP1252 characters map to their Unicode glyphs; control codes have none.
  EXPECT_TRUE(face->RenderGlyph(0x80, &glyph));  // the euro sign
  EXPECT_FALSE(face->RenderGlyph(0x01, &glyph));
  EXPECT_EQ(face->Advance(0x01), 0);
}

// Only the regular file is registered under this family, so bold and italic have to be derived
// from it. The letter l is a single upright stem: emboldening adds coverage, and slanting widens
// its bounding box.
TEST_F(FreeTypeRasterizerTest, MissingStylesAreSynthesised) {
  ASSERT_GT(rasterizer_->AddFontFromMemory(RenamedDejaVu("ZandricTest"), nullptr), 0);
  std::unique_ptr<platform::GlyphFace> regular = rasterizer_->OpenFace({"ZandricTest", 24});
  std::unique_ptr<platform::GlyphFace> bold = rasterizer_->OpenFace({"ZandricTest", 24, true});
  std::unique_ptr<platform::GlyphFace> italic = rasterizer_->OpenFace({"ZandricTest", 24, false, true});
  ASSERT_TRUE(regular && bold && italic);
  platform::GlyphImage plain, heavy, slanted;
  ASSERT_TRUE(regular->RenderGlyph('l', &plain));
  ASSERT_TRUE(bold->RenderGlyph('l', &heavy));
  ASSERT_TRUE(italic->RenderGlyph('l', &slanted));
  EXPECT_GT(CoverageSum(heavy), CoverageSum(plain));
  EXPECT_GT(slanted.width, plain.width);
}

TEST_F(FreeTypeRasterizerTest, UnknownFaceFindsASystemSubstitute) {
  std::unique_ptr<platform::GlyphFace> face = rasterizer_->OpenFace({"Arial", 16});
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(face->FamilyName().empty());
  if (std::filesystem::exists("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")) {
    EXPECT_EQ(face->FamilyName(), "Liberation Sans");  // metric-compatible with Arial
  }
  // A size of zero is refused even for a name that was resolved at size 16 above.
  EXPECT_EQ(rasterizer_->OpenFace({"Arial", 0}), nullptr);
}

TEST(BoxGlyphRasterizerTest, RestrictedFacesAndOverrides) {
  platform::BoxGlyphRasterizer rasterizer;
  rasterizer.RestrictFaces({"System Face"});
  EXPECT_EQ(rasterizer.OpenFace({"Other", 10}), nullptr);
  const std::string name = "Mine";
  // The box rasterizer takes the bytes themselves as the face name, so registering the four
  // letters of Mine makes that face open despite the restriction.
  ASSERT_GT(
      rasterizer.AddFontFromMemory({reinterpret_cast<const uint8_t*>(name.data()), name.size()}, nullptr), 0);
  std::unique_ptr<platform::GlyphFace> face = rasterizer.OpenFace({"Mine", 10});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Metrics().ascent, 8);
  EXPECT_EQ(face->Metrics().height, 10);
  // The face was opened before these two changes and still shows them, so it looks glyphs up in
  // the rasterizer at render time. The last argument of Box, 12, comes back as the advance.
  rasterizer.SetGlyph('W', platform::BoxGlyphRasterizer::Box(9, 3, -1, 2, 12));
  rasterizer.RemoveGlyph('Q');
  platform::GlyphImage glyph;
  ASSERT_TRUE(face->RenderGlyph('W', &glyph));
  EXPECT_EQ(glyph.advance, 12);
  EXPECT_FALSE(face->RenderGlyph('Q', &glyph));
  // A glyph without an override keeps the default box, 5 wide with an advance of 6 at size 10.
  ASSERT_TRUE(face->RenderGlyph('A', &glyph));
  EXPECT_EQ(glyph.width, 5);
  EXPECT_EQ(glyph.advance, 6);
}

}  // namespace
