// The map's list of the ingredients of the potion in progress, the arrival
// of ingredients brought from a scene, and the way to the lab once all are
// collected.
#include <algorithm>

#include "frontend/destinations.h"
#include "frontend/map/ingredient_list.h"
#include "frontend/map/map_layer.h"
#include "frontend/transition_map/transition_map.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/cards/potion_card_layer.h"
#include "play/screen_messages.h"
#include "runtime/draw/draw_state.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_effect.h"

namespace {

// The scroll the list is written on, and its shadow.
constexpr POINT kScrollShadowAt{252, 600};
constexpr POINT kScrollAt{284, 632};
// The list shown for the first time fades in over this long.
constexpr int kCardFadeMs = 500;
constexpr int kFrameSlackMs = 100;
// A found line strikes through its name over this long.
constexpr int kFoundLineMs = 550;
constexpr float kFoundLineStartScale = 0.2f;
constexpr int kLabCrossFadeMs = 2500;

}  // namespace

void CMapLayer::AttachPotionCard(CPotionCardLayer* card) {
  potion_card_ = card;
  if (card == nullptr || !story::IsPotion(card->potion_)) return;
  bool& shown = progress_->Working.PotionCardShown[card->potion_];
  if (shown) return;
  shown = true;
  progress_->Commit();
  // Right after the first lab visit the list fades in.
  if (CurrentSceneIndex == kLabSceneIndex && CurrentVisitIndex == 0) card_fade_ = true;
}

void CMapLayer::StartCardFade() {
  card_fade_started_ = true;
  card_fade_start_ = GetTime();
}

bool CMapLayer::IsCardFading() const {
  // One frame more than the fade, so that its last step is drawn; then the
  // list is at rest.
  return card_fade_ && card_fade_started_ && GetTime() - card_fade_start_ <= kCardFadeMs + kFrameSlackMs;
}

int CMapLayer::CardAlpha() const {
  if (!card_fade_) return 255;
  if (!card_fade_started_) return 0;
  return std::clamp((GetTime() - card_fade_start_) * 255 / kCardFadeMs, 0, 255);
}

bool CMapLayer::IsIngredientCollected(int32_t ingredient) const {
  const int32_t potion = potion_card_ != nullptr ? potion_card_->potion_ : kNoPotion;
  return IsIngredientCollectedOnMap(ingredient, pending_ingredients_, potion, *progress_);
}

void CMapLayer::DrawIngredientList() {
  DrawImageById(rid::IMG_MAP_INGREDIENT_SCROLL_SHADOW, kScrollShadowAt.x, kScrollShadowAt.y);
  DrawImageById(rid::IMG_MAP_INGREDIENT_SCROLL, kScrollAt.x, kScrollAt.y);
  if (potion_card_ == nullptr) return;
  CSMImageText* font = manager_->Renderer->GetFont(rid::FONT_WRITING01);
  const int card_alpha = CardAlpha();
  const ImageInfo line = GetImageInfo(rid::IMG_FOUND_LINE);
  for (int32_t ingredient = 0; ingredient < kIngredientCount; ++ingredient) {
    const CPotionCardLayer::IngredientPlace place = potion_card_->FindIngredientPosition(ingredient, true);
    if (!place.found) continue;
    const bool collected = IsIngredientCollected(ingredient);
    const int x = ingredients_origin_.x + place.position.x;
    const int y = ingredients_origin_.y + place.position.y;
    if (font != nullptr) font->DrawText(this, x, y, ALIGN_LEFT, place.name, -1, collected ? card_alpha / 2 : card_alpha);
    if (!collected) continue;
    // A name narrower than the line takes only the line's right-hand part.
    RECT source{0, 0, line.width, line.height};
    if (place.width < line.width) source.left = line.width - place.width;
    DrawImageById(rid::IMG_FOUND_LINE, x, y - 2, &source, nullptr, card_alpha);
  }
}

POINT CMapLayer::GetIngredientScrollPosition(int32_t ingredient) {
  if (potion_card_ == nullptr) return {0, 0};
  const CPotionCardLayer::IngredientPlace place = potion_card_->FindIngredientPosition(ingredient, true);
  if (!place.found) return {0, 0};
  return {ingredients_origin_.x + place.position.x + place.width / 2, ingredients_origin_.y + place.position.y};
}

void CMapLayer::ShowIngredientOnScroll(int32_t ingredient) {
  const bool potion = story::IsPotion(progress_->Working.InProgressPotion);
  const CPotionCardLayer::IngredientPlace place =
      potion && potion_card_ != nullptr ? potion_card_->FindIngredientPosition(ingredient, true)
                                        : CPotionCardLayer::IngredientPlace{};
  if (!place.found) {
    // Nothing to strike: the arrival counts as done at once.
    ClearPendingIngredient(ingredient);
    return;
  }
  int delay = 0;
  if (card_fade_) {
    StartCardFade();
    delay = kCardFadeMs;
  }
  PlayFoundLine(place.width, delay, ingredient, place.position);
}

void CMapLayer::PlayFoundLine(int name_width, int delay, int32_t ingredient, POINT point) {
  auto* effect = new CSMAnimationEffect;
  AddFrameProcessor(effect);
  effect->SetImageId(rid::IMG_FOUND_LINE);
  const int line_width = effect->width_;
  if (name_width < line_width) {
    RECT source{line_width - name_width, 0, line_width, effect->height_};
    effect->SetSourceRect(&source);
  }
  auto* frames = new AnimationKeyFrame[2];
  frames[0].scale_x = kFoundLineStartScale;
  frames[0].visible = 0;
  frames[1].visible = 1;
  frames[1].duration = kFoundLineMs;
  effect->anchor_ = ALIGN_LEFT_BOTTOM;
  effect->base_x_ = ingredients_origin_.x + point.x;
  effect->base_y_ = ingredients_origin_.y + point.y - 2;
  effect->SetKeyFrames(frames, 2, true, true);
  effect->start_delay_ = delay;
  effect->id_ = rid::IMG_FOUND_LINE;
  effect->param_ = ingredient;
  effect->notify_layer_ = true;
  effect->remove_when_done_ = true;
  effect->Start();
}

void CMapLayer::OnFoundLineDone(int32_t ingredient) {
  ClearPendingIngredient(ingredient);
}

void CMapLayer::ClearPendingIngredient(int32_t ingredient) {
  bool was_pending = false;
  for (int32_t& pending : pending_ingredients_) {
    if (pending == ingredient && !was_pending) {
      pending = kNoIngredient;
      was_pending = true;
    }
  }
  if (!was_pending || pending_ingredients_[0] != kNoIngredient || pending_ingredients_[1] != kNoIngredient)
    return;
  arrivals_pending_ = false;
  card_fade_ = false;
  RedrawNeeded = 1;
  RecomputeHover();
  if (story::IsPotion(progress_->Working.InProgressPotion)) GoToLab();
}

void CMapLayer::GoToLab() {
  const int32_t potion = progress_->Working.InProgressPotion;
  if (!IsPotionReadyForLab(pending_ingredients_, potion, *progress_)) return;
  // The story beat is told to its end first.
  if (IsTellingStory()) {
    lab_waiting_ = true;
    return;
  }
  // With no lab to go to (a maker left unset, as in some tests), the map stays.
  if (!HasDestination(Destination::kLabFromMap)) return;
  lab_waiting_ = false;
  NotifyOverlayScreen(*manager_, msg::kTransitionAbort);
  CurrentSceneIndex = kLabSceneIndex;
  CurrentVisitIndex = PotionToLabVisit(potion);
  CurrentActivityIndex = 0;
  if (CSMScreen* lab = MakeDestination(Destination::kLabFromMap)) manager_->CrossFadeToScreen(lab, kLabCrossFadeMs);
}

void CMapLayer::ResumeWaitingLab() {
  if (lab_waiting_ && !IsTellingStory()) {
    lab_waiting_ = false;
    GoToLab();
  }
}
