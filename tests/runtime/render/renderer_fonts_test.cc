/*
 * Checks how fonts enter the renderer's registry by id and how they measure and draw text, with
 * the headless platform supplying faces, files and program resources. Fonts come from the renderer
 * itself or through CSMResourceManager, which turns a name into an id; a later request for a taken
 * id leaves the existing font in place. A request whose face or metrics are missing still
 * registers a font, which then measures 0. Drawing can be redirected to an image, whose pixels the
 * tests read back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/headless_platform.h"
#include "runtime/text/image_text.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"

namespace {

class RendererFontsTest : public ::testing::Test {
 protected:
  // Declared before the renderer, so it is built first and destroyed last: the renderer has its
  // platform services for its whole life.
  platform::HeadlessPlatform platform_;
  CSMRenderer renderer_;
};

TEST_F(RendererFontsTest, DefaultFontIsMadeOnceFromTheProgramsResources) {
  CSMImageText* font = renderer_.GetDefaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(renderer_.GetDefaultFont(), font);
  // The default font and its 89 x 22 picture share the id 55, each in its own registry, so neither
  // lookup hides the other.
  EXPECT_EQ(renderer_.GetFont(55), font);
  CSMImage* image = renderer_.GetImage(55);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 89);
  EXPECT_EQ(image->GetHeight(), 22);
  EXPECT_EQ(font->MeasureText("10"), 12);
}

TEST_F(RendererFontsTest, FontsRegisterByIdWhateverTheOutcome) {
  // Limits the glyph source to one face, so a request for another name has no glyphs to measure.
  platform_.glyphs.RestrictFaces({"Known"});
  EXPECT_TRUE(renderer_.CreateFont("Known", 12, 0, false, false, false, 0xFFFFFF, 0, 301));
  CSMImageText* known = renderer_.GetFont(301);
  ASSERT_NE(known, nullptr);
  EXPECT_TRUE(renderer_.CreateFont("Known", 30, 0, true, false, false, 0, 0, 301));  // the first stays
  EXPECT_EQ(renderer_.GetFont(301), known);
  EXPECT_EQ(known->line_height(), 16);
  // Glyph pages are the renderer's blank images, made with the first glyph.
  EXPECT_EQ(known->page_count(), 0);
  known->MeasureText("abc");
  ASSERT_GT(known->page_count(), 0);
  // The back pointer ties the page to this renderer, whose image registry then holds it along with
  // the other blank images.
  EXPECT_EQ(known->page(0)->renderer_, &renderer_);
  EXPECT_TRUE(known->page(0)->created_blank_);

  // Success here means that a font is registered, not that the face exists: texts using it measure
  // 0.
  EXPECT_TRUE(renderer_.CreateFont("Unknown", 12, 0, false, false, false, 0, 0, 302));
  ASSERT_NE(renderer_.GetFont(302), nullptr);
  EXPECT_EQ(renderer_.GetFont(302)->MeasureText("abc"), 0);

  // 0x30 is the character '0' and 7 its advance, so "00" measures 2 x 7 = 14.
  const std::string metrics = "H:11,0,0,10,1,1\nS:0x30,7";
  EXPECT_TRUE(
      renderer_.LoadBitmapFont({reinterpret_cast<const uint8_t*>(metrics.data()), metrics.size()}, 303));
  ASSERT_NE(renderer_.GetFont(303), nullptr);
  EXPECT_EQ(renderer_.GetFont(303)->MeasureText("00"), 14);

  // Deleting the fonts takes their pages out of the renderer's images.
  renderer_.DeleteAllFonts();
  EXPECT_EQ(renderer_.GetFont(301), nullptr);
}

TEST_F(RendererFontsTest, DrawsIntoATargetImage) {
  CSMImage* target = renderer_.CreateImage(64, 32);
  // Starts fully transparent, so a nonzero alpha byte later can come only from the text drawn.
  ASSERT_TRUE(target->Fill(0));
  CSMImageText* digits = renderer_.GetDefaultFont();
  digits->SetTargetImage(target);
  digits->DrawText(nullptr, 2, 3, ALIGN_LEFT_TOP, "8", -1, 255);
  // Ends the redirection before the image is deleted; the font stays in the registry and would
  // otherwise keep pointing at freed memory.
  digits->SetTargetImage(nullptr);
  // The eight's left bar: column 0 of its cell, rows 2 to 4 of the glyph.
  EXPECT_GT(target->Row(3 + 3)[2 * 4 + 3], 0);
  EXPECT_EQ(target->Row(3 + 3)[(2 + 7) * 4 + 3], 0);  // its gap column
  EXPECT_EQ(target->Row(20)[2 * 4 + 3], 0);

  ASSERT_TRUE(renderer_.CreateFont("Box", 12, 0, false, false, false, 0x0000FF, 0, 310));
  CSMImageText* box = renderer_.GetFont(310);
  box->SetTargetImage(target);
  box->DrawText(nullptr, 30, 0, ALIGN_LEFT_TOP, "A", -1, 255);
  box->SetTargetImage(nullptr);
  // The box starts at x = 30 and y = 0, so column 33 and row 5 lie well inside it. Bytes run blue,
  // green, red, alpha: the font colour 0x0000FF lands in byte 2, so it is read as 0x00BBGGRR.
  const uint8_t* pixel = target->Row(5) + 33 * 4;  // inside the 8 x 12 box
  EXPECT_EQ(pixel[3], 255);
  EXPECT_EQ(pixel[2], 0xFF);
  EXPECT_EQ(pixel[0], 0);
  delete target;
}

TEST_F(RendererFontsTest, ResourceManagerMakesTrueTypeFontsByName) {
  CSMResourceManager manager(nullptr, &renderer_);
  // An empty name is refused, since it gives no usable id.
  EXPECT_FALSE(manager.CreateTrueTypeFont("", "Face", 12, 0, false, false, false, 0, 0));
  EXPECT_TRUE(manager.CreateTrueTypeFont("FONT_LABEL", "Face", 12, 2, false, false, false, 0, 0));
  const int32_t id = CSMResourceManager::GetResourceId("FONT_LABEL");
  CSMImageText* font = renderer_.GetFont(id);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->baseline(), 12 + 2);
  // Asking again for the same name succeeds but makes nothing new: the font of size 12 stays, not
  // one of size 40.
  EXPECT_TRUE(manager.CreateTrueTypeFont("FONT_LABEL", "Face", 40, 0, false, false, false, 0, 0));
  EXPECT_EQ(renderer_.GetFont(id), font);
  CSMResourceManager without_renderer(nullptr, nullptr);
  EXPECT_FALSE(without_renderer.CreateTrueTypeFont("FONT_LABEL", "Face", 12, 0, false, false, false, 0, 0));
}

TEST_F(RendererFontsTest, BitmapFontsGetTheirImageUnderTheirOwnId) {
  const std::span<const uint8_t> png = platform_.resources.Find("PNG", 55);
  const std::span<const uint8_t> metrics = platform_.resources.Find("TXT", 54);
  ASSERT_FALSE(png.empty());
  // Puts the program's own picture and metrics into the headless file system, so the file route is
  // tested on real data.
  platform_.files.SetFile("/game/Data/Fonts/Digits.png", std::vector<uint8_t>(png.begin(), png.end()));
  platform_.files.SetFile("/game/Data/Fonts/Digits.txt",
                          std::vector<uint8_t>(metrics.begin(), metrics.end()));
  CSMResourceManager manager(nullptr, &renderer_);
  EXPECT_FALSE(
      manager.LoadBitmapFont("", "/game/Data/Fonts/Digits.png", "/game/Data/Fonts/Digits.txt", false, -1));
  // Metrics that cannot be read still give a font, one without glyphs, so
  // that the texts naming it measure and draw nothing rather than vanish.
  EXPECT_TRUE(manager.LoadBitmapFont("FONT_NO_METRICS", "/game/Data/Fonts/Digits.png",
                                     "/game/Data/Fonts/None.txt", false, -1));
  CSMImageText* blank = renderer_.GetFont(CSMResourceManager::GetResourceId("FONT_NO_METRICS"));
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->MeasureText("70"), 0);
  // Two fonts on one image file: each has the picture under its own id.
  ASSERT_TRUE(manager.LoadBitmapFont("FONT_SCORE", "/game/Data/Fonts/Digits.png",
                                     "/game/Data/Fonts/Digits.txt", false, -1));
  ASSERT_TRUE(manager.LoadBitmapFont("FONT_TIMER", "/game/Data/Fonts/Digits.png",
                                     "/game/Data/Fonts/Digits.txt", false, -1));
  for (const char* name : {"FONT_SCORE", "FONT_TIMER"}) {
    const int32_t id = CSMResourceManager::GetResourceId(name);
    ASSERT_NE(renderer_.GetFont(id), nullptr) << name;
    EXPECT_EQ(renderer_.GetFont(id)->font_id(), id);
    EXPECT_EQ(renderer_.GetFont(id)->MeasureText("70"), 14);
    ASSERT_NE(renderer_.GetImage(id), nullptr) << name;
    EXPECT_EQ(renderer_.GetImage(id)->GetWidth(), 89);
  }
  // Neither file exists, yet the call succeeds, because the taken id is enough to answer it.
  EXPECT_TRUE(
      manager.LoadBitmapFont("FONT_SCORE", "/none.png", "/none.txt", false, -1));  // the id has its font
  // The image file is registered by its path, as the first font's image.
  const int32_t first = CSMResourceManager::GetResourceId("FONT_NO_METRICS");
  // The path still leads to the font that loaded the file first; the two later fonts did not take
  // it over.
  EXPECT_EQ(manager.RegisterImage("/game/Data/Fonts/Digits.png", "", false, -1, false), first);
}

// The underscore goes after the last separator of either kind, or at the front when there is none.
// The last extension alone gives way to .png, so "Rock.tar.jpg" keeps its ".tar", and a name
// without an extension gains one.
TEST(MakeAlphaImageNameTest, CompanionBesideTheImage) {
  EXPECT_EQ(MakeAlphaImageName("C:\\Game\\Images\\Rock.jpg"), "C:\\Game\\Images\\_Rock.png");
  EXPECT_EQ(MakeAlphaImageName("Images\\Rock.tar.jpg"), "Images\\_Rock.tar.png");
  EXPECT_EQ(MakeAlphaImageName("/game/Images/Rock"), "/game/Images/_Rock.png");
  EXPECT_EQ(MakeAlphaImageName("Rock.bmp"), "_Rock.png");
}

}  // namespace
