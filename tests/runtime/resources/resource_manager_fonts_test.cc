/*
 * Loads fonts by id from an in-memory file service through the manager, then asks the rasterizer
 * for the face to see whether each load took effect and ended with the manager.
 */
#include <gtest/gtest.h>

#include "platform/headless/box_glyph_rasterizer.h"
#include "platform/headless/memory_files.h"
#include "platform/service.h"
#include "runtime/resources/resource_manager.h"

namespace {

TEST(ResourceManagerFontsTest, FontFilesAreFoundByFaceNameUntilTheManagerGoes) {
  platform::MemoryFiles files;
  platform::ScopedService<platform::Files> install_files(&files);
  platform::BoxGlyphRasterizer rasterizer;  // a box "font file" holds its family name
  // With no face allowed at the start, Title Face can open later only because a load added it.
  rasterizer.RestrictFaces({});
  platform::ScopedService<platform::GlyphRasterizer> install_rasterizer(&rasterizer);
  files.SetFile("/game/Data/Fonts/Title.ttf", std::string_view("Title Face"));
  files.SetFile("/game/Data/Fonts/Empty.ttf", std::string_view(""));
  {
    // The inner block destroys the manager while the rasterizer still lives, so the last check can
    // query it.
    CSMResourceManager manager(nullptr, nullptr);
    // This file exists and holds Title Face, so only the empty id can make the load fail; the null
    // face below shows that nothing was installed.
    EXPECT_FALSE(manager.LoadFontFile("", "/game/Data/Fonts/Title.ttf"));
    EXPECT_FALSE(manager.LoadFontFile("FONT_MISSING", "/game/Data/Fonts/Missing.ttf"));
    EXPECT_FALSE(manager.LoadFontFile("FONT_EMPTY", "/game/Data/Fonts/Empty.ttf"));
    EXPECT_EQ(rasterizer.OpenFace({"Title Face", 12}), nullptr);
    // The path differs in case from the stored name and must still match.
    EXPECT_TRUE(manager.LoadFontFile("FONT_TITLE", "/game/data/fonts/title.TTF"));
    EXPECT_TRUE(manager.LoadFontFile("FONT_TITLE", "/game/Data/Fonts/Missing.ttf"));  // the id has its file
    EXPECT_NE(rasterizer.OpenFace({"Title Face", 12}), nullptr);
  }
  EXPECT_EQ(rasterizer.OpenFace({"Title Face", 12}), nullptr);
}

}  // namespace
