// The splash screens the game starts with: the logo pictures the data may
// hold ("SplashLogo2", "SplashLogo1", "SplashLogo" as JPEG, PNG or BMP in the
// program folder), each shown for 2.5 seconds on black, then the title
// picture built into the program (image 87) with the version at its lower
// right, then the game's main screen. The first splash of the run starts
// the main-menu music.
#pragma once

#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CSMImageText;

// Image ids of the splash: the current logo (while a splash screen exists)
// and the title picture among the program's own resources.
constexpr int kSplashLogoImageId = 202;
constexpr int kSplashTitleImageId = 87;
// How long each splash shows, in layer time from its first tick.
constexpr int kSplashShowMs = 2500;
// The countdown before the first tick.
constexpr int kSplashNotStarted = 0xFFFF;
// The main-menu music, which the first splash starts with a fade-in.
constexpr int kMainMenuMusicId = 203;  // "MUSIC_MAINMENU"
constexpr int kMainMenuMusicFadeInMs = 1100;

class CSplashScreen : public CSMScreen {
 public:
  // Looks for the logos numbered `image_number` down to 0; below 0 the
  // screen is the final one.
  explicit CSplashScreen(int image_number);
  // The logo goes with its screen; the next splash loads its own.
  ~CSplashScreen() override;

  void CreateLayers() override;

  // Whether any splash of this run has started the music yet.
  static bool MusicStarted();
  // A new run of the game in the same process (tests) starts it again.
  static void ResetMusicStarted();

  bool final_ = false;
  int image_number_;

 private:
  // The number of the highest logo from image_number_ down that loads into
  // image 202, or -1 when none does.
  int LoadLogo();
};

class CSplashLayer : public CSMLayer {
 public:
  CSplashLayer(bool final_splash, int next_number);

  void OnCreate() override;
  void OnStart() override;
  void OnDraw() override;
  bool OnTick() override;

  int countdown_ = kSplashNotStarted;  // ms left
  int image_x_ = 0;                    // where the logo is drawn
  int image_y_ = 0;
  bool final_;
  int next_number_;               // the image number of the next splash
  CSMImageText* font_ = nullptr;  // the built-in digits font
};
