// Cursors and the clipboard on SDL with the dummy video driver: whatever the
// driver offers, nothing breaks, and the clipboard keeps the engine's text.
#include "platform/sdl/sdl_cursors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SdlCursors, MakeShowAndFreeCursors) {
  platform::SdlCursors cursors;
  std::vector<uint32_t> pixels(32 * 32, 0xFF000000);
  platform::CursorHandle image = cursors.CreateImageCursor(pixels.data(), 32, 32, 5, 1);
  platform::CursorHandle arrow = cursors.CreateSystemCursor(platform::SystemCursor::kArrow);
  EXPECT_EQ(cursors.CreateImageCursor(nullptr, 32, 32, 0, 0), 0);
  cursors.SetCursor(image);
  cursors.SetCursor(arrow);
  cursors.SetCursor(0);
  cursors.FreeCursor(image);
  cursors.FreeCursor(arrow);
  cursors.FreeCursor(arrow);  // twice is harmless
  bool over = true;
  cursors.MousePosition(nullptr, &over);
  EXPECT_FALSE(over);
  cursors.CaptureMouse(true);
  cursors.CaptureMouse(false);
  EXPECT_EQ(cursors.ButtonState(), 0u);
}

TEST(SdlClipboard, TextRoundTripsInTheEnginesCodePage) {
  platform::SdlClipboard clipboard;
  if (!clipboard.SetText("Caf\xE9")) GTEST_SKIP() << "no clipboard on this video driver";
  std::string text;
  ASSERT_TRUE(clipboard.GetText(&text));
  EXPECT_EQ(text, "Caf\xE9");
}

}  // namespace
