// What the in-game menu, the pause screen, the effects overlay, the comics
// and the books need of their layer files, checked on the data set: every
// name their code looks up, and the rules their data must keep for the
// screens to play (finite overlay effects; comic steps that show only once
// started, never loop, leave from where they rest and whose words fit the
// caption box; books no longer than their page art).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front_door.h"
#include "frontend/book/generic_book_screen.h"
#include "frontend/comics/comic_finish_screen.h"
#include "frontend/comics/comic_interlude_screen.h"
#include "frontend/comics/comic_screen.h"
#include "gamedata/app/base_app.h"
#include "gamedata/resource_name_table.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

namespace {

using game_test::FrontDoorGame;

// The inside of the comics' caption box, which lies below y 600.
constexpr int kCaptionWidth = 600;
constexpr int kCaptionHeight = 100;

// A layer of a file attached on its own, as a screen would attach it.
template <class Layer, class... Args>
std::unique_ptr<Layer> Attached(CSMScreenManager& manager, Args&&... args) {
  auto layer = std::make_unique<Layer>(std::forward<Args>(args)...);
  layer->AttachTo(&manager, 0, 0, nullptr, nullptr);
  return layer;
}

int Id(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

bool HasImage(CSMLayer& layer, int id) {
  return layer.GetImageInfo(id).width > 0;
}

// The rules every step animation of a comic keeps. `fades_out` says
// whether the comic fades the step out when the next one comes.
void ExpectGoodSteps(const char* file, const ComicSteps& steps, const std::vector<bool>& fades_out) {
  for (int step = 0; step < steps.Count(); ++step) {
    ASSERT_FALSE(steps.Step(step).empty()) << file << " step " << step << " has no animation";
    for (const CSMAnimationEffect* effect : steps.Step(step)) {
      const std::string what = std::string(file) + " step " + std::to_string(step) + " (" +
                               LookupResourceName(effect->id_).str() + ")";
      EXPECT_FALSE(effect->loop_) << what << " loops: its step would never finish";
      EXPECT_TRUE(!effect->visible_ || effect->alpha_ == 0) << what << " shows before its step starts";
      ASSERT_GT(effect->key_frame_count_, 0) << what;
      const AnimationKeyFrame& rest = effect->key_frames_[effect->key_frame_count_ - 1];
      if (fades_out[static_cast<size_t>(step)]) {
        EXPECT_TRUE(rest.x == 0 && rest.y == 0 && rest.scale_x == 1.0f && rest.scale_y == 1.0f &&
                    rest.rotation == 0.0f)
            << what << " does not rest where it fades out";
      }
      // Words in the caption box (the box's top is below y 600) fit it.
      if (effect->source_kind_ == kEffectSourceText && effect->base_y_ >= 600) {
        EXPECT_LE(effect->width_, kCaptionWidth) << what << ": " << effect->text_.str();
        EXPECT_LE(effect->height_, kCaptionHeight) << what << ": " << effect->text_.str();
      }
    }
  }
}

TEST(FrontEndScreensData, GameMenuPauseAndOverlay) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  CSMScreenManager& manager = game->Manager();
  auto menu = Attached<CSMLayer>(manager, "Data\\GameMenu.xml");
  ASSERT_NE(menu->content_, nullptr);
  for (const char* button : {"BTN_CONTINUE", "BTN_OPTIONS", "BTN_QUIT", "BTN_MAINMENU", "BTN_INSTRUCTIONS"})
    EXPECT_NE(menu->FindChild(Id(button)), nullptr) << button;
  for (int text : {rid::STRING_QUIT_CONFIRM_TITLE, rid::STRING_QUIT_CONFIRM, rid::STRING_EXIT_CONFIRM_TITLE,
                   rid::STRING_EXIT_CONFIRM})
    EXPECT_NE(menu->content_->GetStringConstant(text, true), nullptr) << LookupResourceName(text).str();
  auto paused = Attached<CSMLayer>(manager, "Data\\GamePaused.xml");
  ASSERT_NE(paused->content_, nullptr);
  EXPECT_FALSE(paused->content_->static_items_.empty());

  auto overlay = Attached<CSMLayer>(manager, "Data\\EffectsOverlay.xml");
  // The effects the scenes play over a change of scenes.
  for (const char* effect : {"PE_BRIGHTIDEA", "PE_ROSE_COLORED_GLASSES"}) {
    CSMParticleEngine* engine = FindParticleEngine(*overlay, Id(effect));
    ASSERT_NE(engine, nullptr) << effect;
    EXPECT_FALSE(engine->IsEndless()) << effect << " would keep the overlay for good";
  }
}

TEST(FrontEndScreensData, Comics) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  CSMScreenManager& manager = game->Manager();
  for (int music : {rid::MUSIC_15, rid::MUSIC_1}) EXPECT_TRUE(manager.SoundController->HasStream(music));

  auto page1 = Attached<CComicLayer>(manager, 0);
  auto page2 = Attached<CComicLayer>(manager, 1);
  EXPECT_EQ(page1->steps_.Count(), 4);
  ExpectGoodSteps("Data\\ComicIntro1.xml", page1->steps_, std::vector<bool>(4, true));
  // Page 2 plays its background between at most three steps: the lady's
  // zoom reports its key frame 3 and then its last one.
  EXPECT_EQ(page2->steps_.Count(), 3);
  ExpectGoodSteps("Data\\ComicIntro2.xml", page2->steps_, std::vector<bool>(3, true));
  EXPECT_EQ(page2->background_.size(), 10u);
  ASSERT_NE(page2->lady_zoom_, nullptr);
  EXPECT_GT(page2->lady_zoom_->key_frame_count_, kIntroBackgroundHoldKey + 1);
  for (CSMAnimationEffect* effect : page2->background_)
    EXPECT_FALSE(effect->loop_) << LookupResourceName(effect->id_).str();

  auto interlude = Attached<CComicInterludeLayer>(manager);
  EXPECT_GT(interlude->steps_.Count(), 0);
  ExpectGoodSteps("Data\\ComicInterlude1.xml", interlude->steps_,
                  std::vector<bool>(static_cast<size_t>(interlude->steps_.Count()), true));

  auto finish = Attached<CComicFinishLayer>(manager);
  ASSERT_EQ(finish->steps_.Count(), 13) << "the finishing comic's script is written for thirteen steps";
  std::vector<bool> fades(13, false);
  for (int k = 1; k < 13; ++k)
    fades[static_cast<size_t>(k - 1)] = PlanFinishStep(k, 13).end == StepEnd::kFadeOut;
  ExpectGoodSteps("Data\\ComicFinish.xml", finish->steps_, fades);
  EXPECT_NE(finish->FindChild(rid::BTN_QUIT), nullptr);
  for (int sound : {rid::IDR_OGG_POSTCARD_ZOOM, rid::IDR_OGG_SPIN_LAND, rid::IDR_OGG_MAGICAL_BLOOM})
    EXPECT_TRUE(manager.SoundController->HasSample(sound)) << LookupResourceName(sound).str();
  for (const char* background : {"Data\\ComicFinishBG1.xml", "Data\\ComicFinishBG2.xml"}) {
    auto layer = Attached<CSMLayer>(manager, background);
    ASSERT_NE(layer->content_, nullptr) << background;
    EXPECT_FALSE(layer->content_->static_items_.empty()) << background;
  }
}

TEST(FrontEndScreensData, Books) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  CSMScreenManager& manager = game->Manager();
  EXPECT_NE(manager.Renderer->GetFont(rid::FONT_WRITING01), nullptr);
  for (const char* file :
       {"Data\\Book.xml", "Data\\Final_Book.xml", "Data\\LGF_Book.xml", "Data\\TWD_Book.xml"}) {
    SCOPED_TRACE(file);
    auto book = Attached<CGenericBookLayer>(manager, file);
    ASSERT_NE(book->content_, nullptr);
    EXPECT_FALSE(book->bounds_.Empty()) << "without bounds every click would close the book";
    EXPECT_EQ(book->page_ends_.size(), static_cast<size_t>(kBookPageEndPictures));
    for (int end = 0; end < kBookPageEndPictures; ++end)
      EXPECT_TRUE(HasImage(*book, rid::IMG_BOOK_ENDS01 + end));
    for (int picture : {rid::IMG_BOOK_CLOSE, rid::IMG_BOOK_CLOSE_HI, rid::IMG_BOOK_ARROW_LEFT,
                        rid::IMG_BOOK_ARROW_LEFT_HI, rid::IMG_BOOK_ARROW_RIGHT, rid::IMG_BOOK_ARROW_RIGHT_HI,
                        rid::IMG_BOOK_TOP, rid::IMG_BOOK_CENTER, rid::IMG_BOOK_RIGHT, rid::IMG_BOOK_BOTTOM,
                        rid::IMG_BOOK_CORNER_LEFT_TOP, rid::IMG_BOOK_CORNER_LEFT_BOTTOM,
                        rid::IMG_BOOK_CORNER_RIGHT_TOP, rid::IMG_BOOK_CORNER_RIGHT_BOTTOM})
      EXPECT_TRUE(HasImage(*book, picture)) << LookupResourceName(picture).str();
    if (std::string(file) == "Data\\Book.xml") {
      // The potion book: its title page, shown by the book alone.
      CSMLayerItemGroup* title = book->content_->FindGroup(rid::GRP_BOOK_TITLE_PAGE);
      ASSERT_NE(title, nullptr);
      EXPECT_FALSE(title->visible_);
      continue;
    }
    const int wanted = book->content_->GetIntConstant(rid::INT_BOOK_PAGE_COUNT, true);
    EXPECT_GT(wanted, 1);
    EXPECT_LE(wanted, kBookPageEndPictures);
    EXPECT_EQ(book->page_count_, wanted) << "a page without its group";
    for (int page = 0; page < book->page_count_; ++page) {
      EXPECT_FALSE(book->content_->FindGroup(BookPageGroupId(page))->visible_)
          << "page " << page + 1 << " would show on every page";
    }
  }
  for (int sound : {rid::IDR_OGG_BOOK_OPEN, rid::IDR_OGG_BOOK_PAGE, rid::IDR_OGG_BOOK_CLOSE})
    EXPECT_TRUE(manager.SoundController->HasSample(sound)) << LookupResourceName(sound).str();
}

}  // namespace
