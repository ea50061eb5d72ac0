// The generic book: a modal screen that shows a book of illustrated pages
// from a layer file (the final book at the end of the game, the gnome facts
// and the dragon book of the lab). Each page is an item group
// "GRP_BOOK_PAGE_<n>" (n from 1) of the file, drawn over the open book of
// the file's own pictures; the arrows turn the pages, the close button or a
// click outside the book ("RECT_BOOK_BOUNDS") closes it. The screen below
// is told after the book has faded out (message msg::kGenericBookClosed).
#pragma once

#include <vector>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CSMLayerContent;

// The pictures of the pages still to come: "IMG_BOOK_ENDS01" and on.
constexpr int kBookPageEndPictures = 15;
// The book layer's timer of the end of its close.
constexpr int kBookCloseTimer = 1357;

// The page-end picture (0..14) drawn on `page` of a book of `count` pages;
// -1 on the last page, and for the first pages of a book longer than its
// pictures.
int BookPageEndIndex(int page, int count);
// The pages of the book: "INT_BOOK_PAGE_COUNT", but no more than the page
// groups the file has one after another from "GRP_BOOK_PAGE_1".
int BookPageCount(const CSMLayerContent& content);
// The item group of a page (0-based).
int BookPageGroupId(int page);

class CGenericBookLayer : public CSMLayer {
 public:
  explicit CGenericBookLayer(const char* layer_file);

  // What a book of its own kind draws or does beyond the generic book: the
  // page itself (the page's item group), a page just turned to, a click
  // beside the controls, and the tag its screen hears with 1358.
  virtual void DrawPage();
  virtual void OnPageShown() {}
  virtual void OnClickBesideControls() {}
  virtual int ClosedTag() const { return 0; }
  // The opening's sound and fade; a book of its own kind adds to it.
  virtual void FadeIn();

  // The page ends, the close button, the arrows, the page and its number.
  void OnDraw() override;
  // Covers the whole picture, so that it takes clicks anywhere.
  void OnDrawOver() override;
  // Joins the mouse-button and mouse-move lists once.
  void OnStart() override;
  void OnCreate() override;
  // Gives the cursor back when the book goes.
  void OnRelease() override;
  // Always taken; acts only when the book is fully shown.
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  void OnMouseMove(uint32_t keys, int x, int y) override;
  // The end of the close.
  bool OnTimer(int timer_id, int firing, int param) override;

  // Fades the book in at its page.
  void Open();
  // Fades the book out; its screen hears 1357 at once and 1358 when it has.
  void Close();
  void PrevPage();
  void NextPage();

  bool closing_ = false;
  // The arrows and the close button work only while clicks are allowed;
  // while locked, neither the close button nor a click outside closes it.
  bool clicks_allowed_ = true;
  bool locked_ = false;
  bool close_hovered_ = false;
  bool left_hovered_ = false;
  bool right_hovered_ = false;
  POINT left_arrow_{};
  POINT right_arrow_{};
  POINT close_button_{};
  POINT last_point_{};
  RECT bounds_{};
  std::vector<POINT> page_ends_;
  int page_ = 0;
  int page_count_ = 0;

 private:
  bool OnLastPage() const { return page_ >= page_count_ - 1; }
  // The hover marks at a layer point; true when they changed.
  bool UpdateHover(int x, int y);
  bool PictureAt(int image_id, POINT at, int x, int y);
  void ShowCursor(int shape);
  void PlaySound(int sound_id);
  bool hand_shown_ = false;
};

class CGenericBookScreen : public CSMScreen {
 public:
  explicit CGenericBookScreen(const char* layer_file);
  ~CGenericBookScreen() override;

  // 1358 from the layer: the book screen closes and the screen below hears
  // msg::kGenericBookClosed.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The book layer, hidden, opened at its first page.
  void CreateLayers() override;

  CSMString layer_file_;
  CGenericBookLayer* layer_ = nullptr;
};
