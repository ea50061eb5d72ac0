// The splash chain the game starts with, played on the data set and on small
// game folders with logo files of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game_driver.h"
#include "game_folder.h"
#include "runtime/codec/png_writer.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "support/jpeg_encoder.h"
#include "ui/splash/splash_screen.h"

namespace {

using game_test::GameDriver;
using game_test::GameFolder;
using game_test::GameOptions;

// One splash screen as the chain showed it.
struct Shown {
  int image_number = 0;
  bool final_splash = false;
  int logo_width = 0;  // image 202 while it showed
  int logo_height = 0;
  uint32_t centre = 0;  // the picture's pixel at the logo's centre (or the screen's)
  int shown_ms = -1;    // layer time from its first tick to its end
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{" << s.image_number << (s.final_splash ? " final" : "") << " " << s.logo_width << "x"
             << s.logo_height << " #" << std::hex << (s.centre & 0xFFFFFF) << std::dec << "}";
}

// Plays the chain until a screen that is not a splash is on top; answers
// what each splash showed. With a picture name, each splash's picture is
// kept as NAME_1.png, NAME_2.png ...
std::vector<Shown> PlayChain(GameDriver& game, const std::string& pictures = "") {
  std::vector<Shown> shown;
  CSplashScreen* current = nullptr;
  uint32_t first_tick = 0;
  bool ended = game.RunUntil([&] {
    auto* top = game.Top<CSplashScreen>();
    if (top == nullptr) return game.TopScreen() != nullptr && !shown.empty();
    if (top->layers_.empty()) return false;
    auto* layer = static_cast<CSplashLayer*>(top->layers_[0]);
    if (top != current) {
      current = top;
      ImageInfo logo = game.Manager().GetImageInfo(kSplashLogoImageId);
      Shown entry{top->image_number_, top->final_, top->final_ ? 0 : logo.width,
                  top->final_ ? 0 : logo.height};
      shown.push_back(entry);
    }
    if (layer->countdown_ == kSplashShowMs) first_tick = game.Now();
    // The centre is read once the picture has faded in from black.
    if (game.Manager().TransitionState() == kTransitionNone && shown.back().centre == 0) {
      int x = top->final_ ? 512 : layer->image_x_ + shown.back().logo_width / 2;
      int y = top->final_ ? 384 : layer->image_y_ + shown.back().logo_height / 2;
      shown.back().centre = game.PixelAt(x, y) & 0xFFFFFF;
      if (!pictures.empty()) game.SavePicture(pictures + "_" + std::to_string(shown.size()));
    }
    if (layer->countdown_ == 0 && shown.back().shown_ms < 0) {
      shown.back().shown_ms = static_cast<int>(game.Now() - first_tick);
    }
    return false;
  });
  EXPECT_TRUE(ended) << "the chain did not end; screens " << game.DescribeScreens();
  return shown;
}

// ---- Logo files made by the test ---------------------------------------------

enum class Kind { kPng, kJpeg, kBmp, kBroken };

void WriteLogo(const std::filesystem::path& path, Kind kind, int width, int height, uint8_t r, uint8_t g,
               uint8_t b) {
  std::vector<uint8_t> bytes;
  if (kind == Kind::kPng) {
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height, 0xFF000000u | r << 16 | g << 8 | b);
    ASSERT_TRUE(WritePng(path.string(), argb.data(), width, height));
    return;
  }
  if (kind == Kind::kBmp) {
    CSMImage image;
    image.width_ = width;
    image.height_ = height;
    image.bits_per_pixel_ = 24;
    ASSERT_TRUE(image.AllocPixels());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* pixel = image.Row(y) + x * 3;
        pixel[0] = b;
        pixel[1] = g;
        pixel[2] = r;
      }
    }
    ASSERT_TRUE(image.EncodeBMP(&bytes));
  } else if (kind == Kind::kJpeg) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
    bytes = EncodeJpeg(width, height, 3, JCS_RGB, rgb);
  } else {
    bytes = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
  }
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

struct LogoFile {
  const char* name;
  Kind kind;
  int width, height;
  uint8_t r, g, b;
};

// A game folder on the data set's Data folder with the given logos.
GameOptions WithLogos(const GameFolder& folder, const std::vector<LogoFile>& logos) {
  for (const LogoFile& logo : logos) {
    WriteLogo(folder.path() / logo.name, logo.kind, logo.width, logo.height, logo.r, logo.g, logo.b);
  }
  return folder.Options();
}

constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// The music slot's stream was started once, from its start, with the fade-in.
void ExpectMusicStartedOnce(GameDriver& game) {
  platform::AudioHandle music = game.Manager().SoundController->slot_channel(kMusicSlot);
  ASSERT_NE(music, 0u) << "no music plays";
  int starts = 0;
  for (const auto& play : game.audio().plays) starts += play.channel == music;
  EXPECT_EQ(starts, 1);
  ASSERT_EQ(game.audio().slides.size(), 1u);
  EXPECT_EQ(game.audio().slides[0].channel, music);
  EXPECT_EQ(game.audio().slides[0].ms, static_cast<uint32_t>(kMainMenuMusicFadeInMs));
  EXPECT_EQ(game.audio().slides[0].volume, MusicVolume);
}

// ---- On the data set -------------------------------------------------------------

TEST(Splash, ChainOnTheDataSet) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  std::vector<Shown> shown = PlayChain(game, "splash_data_set");
  // The data set has "SplashLogo1" (a PNG) and "SplashLogo" (a JPEG).
  ASSERT_EQ(shown.size(), 3u) << testing::PrintToString(shown);
  EXPECT_EQ(shown[0].image_number, 2);
  EXPECT_EQ(shown[0].logo_width, 640);
  EXPECT_EQ(shown[0].logo_height, 480);
  EXPECT_EQ(shown[1].image_number, 0);
  EXPECT_EQ(shown[1].logo_width, 512);
  EXPECT_EQ(shown[1].logo_height, 384);
  EXPECT_TRUE(shown[2].final_splash);
  for (const Shown& s : shown) {
    // 2.5 s of layer time each, to the frame.
    EXPECT_NEAR(s.shown_ms, kSplashShowMs, game.Manager().FramePeriod) << s;
  }
  EXPECT_EQ(game.Top<CSplashScreen>(), nullptr);
  ExpectMusicStartedOnce(game);
}

TEST(Splash, FinalPictureShowsTheVersion) {
  GameFolder folder;
  GameDriver game(folder.Options());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunUntil([&] {
    auto* top = game.Top<CSplashScreen>();
    return top != nullptr && game.Manager().TransitionState() == kTransitionNone &&
           game.Manager().PresentCount();
  }));
  game.Frames(2);
  game.SavePicture("final_splash");
  std::vector<uint32_t> picture = game.Picture();
  ASSERT_EQ(picture.size(), 1024u * 768u);

  // Everything is the title picture but the version at the lower right.
  CSMImage title;
  ASSERT_TRUE(title.LoadFromResource(kSplashTitleImageId));
  ASSERT_EQ(title.GetWidth(), 1024);
  RECT text{1024, 768, 0, 0};
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const uint8_t* p = title.Row(y) + x * title.BytesPerPixel();
      uint32_t expected = Rgb(p[2], p[1], p[0]);
      if ((picture[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF) == expected) continue;
      text = {std::min<int>(text.left, x), std::min<int>(text.top, y), std::max<int>(text.right, x + 1),
              std::max<int>(text.bottom, y + 1)};
    }
  }
  ASSERT_FALSE(text.Empty()) << "no version text";
  // Right-aligned at x 1005, centred on y 749, as wide as "v.1.0.0.0" in the digits font.
  EXPECT_LE(text.right, 1005);
  EXPECT_GE(text.right, 1000);
  EXPECT_NEAR((text.top + text.bottom) / 2.0, 749, 3);
  EXPECT_GT(text.Width(), 30);
  EXPECT_LT(text.Width(), 90);
  EXPECT_EQ(VersionText, "v.1.0.0.0");
}

// ---- Logo sets ---------------------------------------------------------------------

TEST(Splash, LogoSets) {
  struct Case {
    const char* what;
    std::vector<LogoFile> logos;
    std::vector<Shown> chain;
  };
  const uint32_t red = Rgb(200, 30, 30), green = Rgb(30, 200, 30), blue = Rgb(30, 30, 200);
  const Case cases[] = {
      {"a PNG logo 1 and a BMP logo 0",
       {{"SplashLogo1.PNG", Kind::kPng, 320, 200, 200, 30, 30},
        {"SplashLogo.BMP", Kind::kBmp, 200, 100, 30, 200, 30}},
       {{2, false, 320, 200, red}, {0, false, 200, 100, green}, {-1, true}}},
      {"JPEG and PNG of logo 2: the JPEG",
       {{"SplashLogo2.JPG", Kind::kJpeg, 256, 128, 30, 30, 200},
        {"SplashLogo2.PNG", Kind::kPng, 128, 64, 200, 30, 30}},
       {{2, false, 256, 128, blue}, {1, true}}},
      {"a logo that does not decode counts as missing",
       {{"SplashLogo1.JPG", Kind::kBroken, 0, 0, 0, 0, 0},
        {"SplashLogo1.PNG", Kind::kPng, 100, 100, 30, 200, 30}},
       {{2, false, 100, 100, green}, {0, true}}},
      {"file names in any case",
       {{"splashlogo.png", Kind::kPng, 64, 64, 200, 30, 30}},
       {{2, false, 64, 64, red}, {-1, true}}},
      {"no logo at all: the final splash first", {}, {{2, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    GameDriver game(WithLogos(folder, c.logos));
    ASSERT_TRUE(game.Start());
    std::vector<Shown> shown = PlayChain(game);
    ASSERT_EQ(shown.size(), c.chain.size()) << testing::PrintToString(shown);
    for (size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shown[i].image_number, c.chain[i].image_number);
      EXPECT_EQ(shown[i].final_splash, c.chain[i].final_splash);
      EXPECT_EQ(shown[i].logo_width, c.chain[i].logo_width);
      EXPECT_EQ(shown[i].logo_height, c.chain[i].logo_height);
      if (!c.chain[i].final_splash) {
        // JPEG colours come back within a step or two.
        for (int shift : {0, 8, 16}) {
          EXPECT_NEAR(static_cast<int>(shown[i].centre >> shift & 0xFF),
                      static_cast<int>(c.chain[i].centre >> shift & 0xFF), 6);
        }
      }
    }
    ExpectMusicStartedOnce(game);
  }
}

TEST(Splash, LogoPlacedCentredAcrossAndAThirdDown) {
  GameFolder folder;
  GameDriver game(WithLogos(folder, {{"SplashLogo1.PNG", Kind::kPng, 640, 480, 240, 200, 40}}));
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunUntil([&] {
    auto* top = game.Top<CSplashScreen>();
    return top != nullptr && !top->final_ && game.Manager().TransitionState() == kTransitionNone;
  }));
  game.Frame();
  auto* layer = static_cast<CSplashLayer*>(game.TopScreen()->layers_[0]);
  EXPECT_EQ(layer->image_x_, 192);
  EXPECT_EQ(layer->image_y_, 96);
  // The logo's corners, and black around it.
  EXPECT_EQ(game.PixelAt(192, 96) & 0xFFFFFF, Rgb(240, 200, 40));
  EXPECT_EQ(game.PixelAt(831, 575) & 0xFFFFFF, Rgb(240, 200, 40));
  EXPECT_EQ(game.PixelAt(191, 96) & 0xFFFFFF, 0u);
  EXPECT_EQ(game.PixelAt(192, 95) & 0xFFFFFF, 0u);
  EXPECT_EQ(game.PixelAt(832, 576) & 0xFFFFFF, 0u);
  game.SavePicture("splash_logo_640x480");
}

}  // namespace
