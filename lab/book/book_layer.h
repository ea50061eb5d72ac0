// The potion book: the recipe book of the game, a title page and one page a
// potion, each showing the potion's recipe card once the player has earned
// it, or only the potion's name on a blank strip. It is the generic book
// with pages of its own: the open book's four parts drawn around them, the
// title page (the group "GRP_BOOK_TITLE_PAGE"), a page picture composed by
// a potion card layer, and the tag its screen hears when it has closed
// (msg::kBookClosed, value 2). The lab screen keeps one, which hides the
// lab's book object while it is open and lets a click move a conversation
// on; the map shows the same book on a screen of its own, CBookScreen.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/book/generic_book_screen.h"
#include "ui/layers/screen.h"

class CGameLabLayer;
class CPotionCardLayer;
class CSMImage;

class CBookLayer : public CGenericBookLayer {
 public:
  // Pages 0 (the title) to 14 (the last potion).
  static constexpr int kLastPage = 14;

  // The pages are drawn by `card` (not owned).
  explicit CBookLayer(CPotionCardLayer* card);
  ~CBookLayer() override;

  // The open book's parts, then the generic book's controls and the page.
  void OnDraw() override;
  void OnCreate() override;
  void DrawPage() override;
  void OnPageShown() override;
  void OnClickBesideControls() override;
  int ClosedTag() const override { return tag_; }
  // The generic fade, and the lab's book leaves the table.
  void FadeIn() override;

  // The caller sets the page and the tag first.
  void Open();
  // The page picture of potion p: its card when earned, else its name on a
  // strip.
  void ShowPage(int32_t potion);

  bool lab_book_ = false;
  POINT page_picture_at_{196, 85};
  std::unique_ptr<CSMImage> page_picture_;
  CPotionCardLayer* card_;
  int tag_ = 0;

 private:
  CGameLabLayer* Lab() const;
};

// The potion book as a modal screen (the map's): it opens at the page of
// the potion in progress and closes itself when the book has closed.
class CBookScreen : public CSMScreen {
 public:
  CBookScreen();
  ~CBookScreen() override;

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void CreateLayers() override;

  CPotionCardLayer* card_ = nullptr;
  CBookLayer* book_ = nullptr;
};
