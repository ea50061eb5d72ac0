/*
 * Draws the potion book and turns its page number into a picture. Page 0 is the title, and page n
 * belongs to potion n - 1. ShowPage has the potion card layer write a page into page_picture_ when
 * the book opens or a page is shown, and DrawPage then only draws that finished image. CBookScreen
 * builds the card layer first, because the book composes its pages through it.
 */
#include "lab/book/book_layer.h"

#include <algorithm>

#include "frontend/screen_layers.h"
#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_objects.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "play/effects/effects_layer.h"
#include "play/screen_messages.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"

namespace {

// The open book's four parts.
struct BookPart {
  int image_id;
  POINT at;
};
constexpr BookPart kBookParts[] = {
    {rid::IMG_BOOK_TOP, {0, 0}},
    {rid::IMG_BOOK_CENTER, {0, 17}},
    {rid::IMG_BOOK_RIGHT, {959, 17}},
    {rid::IMG_BOOK_BOTTOM, {0, 603}},
};
// The photo corners that hold a page's card.
constexpr BookPart kPageCorners[] = {
    {rid::IMG_BOOK_CORNER_LEFT_TOP, {187, 75}},
    {rid::IMG_BOOK_CORNER_LEFT_BOTTOM, {184, 459}},
    {rid::IMG_BOOK_CORNER_RIGHT_TOP, {782, 82}},
    {rid::IMG_BOOK_CORNER_RIGHT_BOTTOM, {790, 462}},
};
// An unearned page: the potion's name on a strip this high.
constexpr int kStripHeight = 200;

}  // namespace

// ---- CBookLayer --------------------------------------------------------------------------

CBookLayer::CBookLayer(CPotionCardLayer* card) : CGenericBookLayer("Data\\Book.xml"), card_(card) {}

CBookLayer::~CBookLayer() = default;

// Null unless lab_book_ is set and the screen really is the lab's, so callers must test the result
// before they touch the table or the conversation.
CGameLabLayer* CBookLayer::Lab() const {
  auto* screen = dynamic_cast<CGameLabScreen*>(screen_);
  return lab_book_ && screen != nullptr ? screen->LabLayer() : nullptr;
}

void CBookLayer::OnCreate() {
  CGenericBookLayer::OnCreate();
  // A title page and a page a potion, whatever groups the file has.
  page_count_ = kLastPage + 1;
  clicks_allowed_ = true;
  locked_ = false;
}

// A negative page becomes the title. The picture is made before the generic book opens, so page 5
// already has potion 4's picture by then.
void CBookLayer::Open() {
  page_ = std::max(page_, 0);
  if (page_ > 0) ShowPage(page_ - 1);
  CGenericBookLayer::Open();
}

void CBookLayer::FadeIn() {
  CGenericBookLayer::FadeIn();
  if (CGameLabLayer* lab = Lab()) {
    // The book on the table is the one in the player's hands now.
    lab->SetObjectState(lab->GetBookObjectName(), kStateNotInScene);
    lab->ClearRollover();
    lab->CommitStateChanges();
  }
}

// The old picture goes first, so after an early return the page shows its corners alone and not
// the previous potion.
void CBookLayer::ShowPage(int32_t potion) {
  page_picture_.reset();
  if (!story::IsPotion(potion) || card_ == nullptr || manager_ == nullptr || manager_->Renderer == nullptr) return;
  const bool earned = CurrentUser.Progress.Working.PotionCardAcquired[potion];
  // DrawCardText writes the card layer's current potion, so the switch has to come before it.
  card_->SwitchTo(potion);
  // An unearned page takes only the width from the first potion's picture: if that is 590 by 440,
  // the strip is 590 by 200 and no card picture is copied into it.
  const int picture = earned ? rid::IMG_CARD_RESOLVE_DISSOLVE + potion : rid::IMG_CARD_RESOLVE_DISSOLVE;
  const ImageInfo size = card_->GetImageInfo(picture);
  if (size.width <= 0 || size.height <= 0) return;
  page_picture_.reset(manager_->Renderer->CreateImage(size.width, earned ? size.height : kStripHeight));
  if (page_picture_ == nullptr) return;
  page_picture_->Fill(0);
  if (earned) card_->BlitImageById(page_picture_.get(), picture, nullptr, nullptr, 255);
  card_->DrawCardText(page_picture_.get(), nullptr, earned ? card_part::kAll : card_part::kTitle);
}

void CBookLayer::OnPageShown() {
  if (page_ > 0) ShowPage(page_ - 1);
}

void CBookLayer::OnClickBesideControls() {
  CGameLabLayer* lab = Lab();
  CGameEffectsLayer* effects = lab != nullptr ? lab->effects_ : nullptr;
  // A click on the lab's book moves the lab's conversation on.
  if (effects != nullptr && effects->conversation_active_ && effects->FacePanelProgress() > 0)
    effects->AdvanceConversation(0, true);
}

void CBookLayer::OnDraw() {
  // The parts are drawn first so that the controls and the page lie on top of them.
  for (const BookPart& part : kBookParts) DrawImageById(part.image_id, part.at.x, part.at.y);
  CGenericBookLayer::OnDraw();
}

void CBookLayer::DrawPage() {
  if (page_ == 0) {
    if (content_ != nullptr) content_->DrawGroupItems(this, rid::GRP_BOOK_TITLE_PAGE);
    return;
  }
  if (page_picture_ != nullptr) DrawImage(255, page_picture_at_.x, page_picture_at_.y, page_picture_.get());
  // Drawn after the picture, so the corners overlap the card's edges.
  for (const BookPart& corner : kPageCorners) DrawImageById(corner.image_id, corner.at.x, corner.at.y);
}

// ---- CBookScreen -------------------------------------------------------------------------

CBookScreen::CBookScreen() = default;

CBookScreen::~CBookScreen() = default;

void CBookScreen::CreateLayers() {
  const int32_t potion = CurrentUser.Progress.Working.InProgressPotion;
  const bool brewing = story::IsPotion(potion);
  card_ = AddScreenLayer(*this, new CPotionCardLayer(brewing ? potion : kNoPotion, false, nullptr));
  // Hidden because this layer only composes pages here; the book draws the results itself.
  card_->SetVisible(false);
  book_ = AddScreenLayer(*this, new CBookLayer(card_));
  book_->SetVisible(false);
  // Potion 0 opens at page 1, since page 0 is the title, which also serves when no potion is in
  // progress.
  book_->page_ = brewing ? potion + 1 : 0;
  book_->Open();
}

void CBookScreen::OnNotify(int source_id, int, int, intptr_t, int) {
  if (source_id != msg::kBookClosed) return;
  CloseTopScreen();
  RedrawNeeded = 1;
}
