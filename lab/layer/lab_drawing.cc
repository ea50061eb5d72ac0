// What the lab draws beyond the scene picture (the way out above the glow,
// the caption at the hint spot, the potion being brewed on the open book of
// the table), the names that show over the objects under the pointer, and
// the lab's hint: the play layer's hint first, then the next useful recipe
// ingredient on the shelf, then the way out.
#include <algorithm>

#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "play/effects/effects_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "runtime/core/matrix.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"

namespace {

constexpr const char* kMap = "LAB_MAP";
constexpr const char* kBookOpen = "LAB_BOOKOPEN";
constexpr const char* kBookClosed = "LAB_BOOKCLOSED";
// The caption under the hint spot.
constexpr float kCaptionScale = 0.6f;
constexpr POINT kCaptionOffset{10, 50};
// The potion's card and name on the table's book.
constexpr POINT kTableCard{131, 586};
constexpr POINT kTableName{231, 606};
constexpr float kTableNameScale = 0.8f;
constexpr float kTableNameRotation = -0.0261799f;
constexpr int kTableNameWidth = 138;
// The table's name stands at a fixed point.
constexpr POINT kTableText{650, 750};
constexpr int kRolloverDelayMs = 50;
// The shelf object whose name shows below it.
constexpr const char* kNameBelowObject = "LAB_BBDCRYSTAL";
constexpr int kComputedPosition = -2000;

int32_t IdOf(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

POINT CentreOf(const RECT& rect) {
  return POINT{rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
}

}  // namespace

// ---- Drawing --------------------------------------------------------------------------------------

void CGameLabLayer::DrawCentredText(int font_id, const CSMString& text, const CSMMatrix3& transform) {
  if (text.IsEmpty() || manager_ == nullptr || manager_->Renderer == nullptr) return;
  CSMImageText* font = manager_->Renderer->GetFont(font_id);
  if (font == nullptr) return;
  // Centred on the origin first, then moved by the transform.
  CSMMatrix3 centred;
  centred.Translate(static_cast<float>(-(font->MeasureText(text) / 2)),
                    static_cast<float>(-(font->line_height() / 2)));
  CSMMatrix3 placed;
  CSMMatrix3::Multiply(placed, transform, centred);
  font->DrawTextWithMatrix(this, placed, ALIGN_LEFT_TOP, text, 255);
}

void CGameLabLayer::OnDraw() {
  CGameZandricLayer::OnDraw();
  const char* book = GetBookObjectName();
  if (!card_switched_ && CSMString(book) != kBookClosed && GetObjectState(book) != kStateNotInScene) {
    card_switched_ = true;
    PotionCard();
  }
  const CAdventureObject* map = scene_->FindAdventureObject(IdOf(kMap));
  if (map != nullptr && map->IsVisible()) DrawImageById(map->id_, map->rect_.left, map->rect_.top);
  if (!hint_text_.IsEmpty()) {
    const POINT origin = GetHintOrigin();
    CSMMatrix3 caption;
    caption.Scale(kCaptionScale, kCaptionScale);
    caption.Translate(static_cast<float>(origin.x + kCaptionOffset.x), static_cast<float>(origin.y + kCaptionOffset.y));
    DrawCentredText(rid::FONT_MENU_MOUSEOVER, hint_text_, caption);
  }
}

void CGameLabLayer::OnDrawOver() {
  const CSMString book = GetBookObjectName();
  const int state = GetObjectState(book);
  if (book == kBookClosed || (state != kStateActive && state != kStateVisible)) return;
  CPotionCardLayer* card = PotionCard();
  int32_t potion = InProgressPotion();
  CSMString name = card != nullptr ? card->GetPotionName() : CSMString();
  if (!story::IsPotion(potion) && just_acquired_) {
    potion = acquired_potion_;
    name = acquired_potion_name_;
  }
  if (book == kBookOpen && story::IsPotion(potion))
    DrawImageById(IdOf(LabPotionCardItems[potion]), kTableCard.x, kTableCard.y);
  if (name.IsEmpty() || manager_ == nullptr || manager_->Renderer == nullptr) return;
  CSMImageText* font = manager_->Renderer->GetFont(rid::FONT_POTIONCARDLAB02);
  if (font == nullptr) return;
  const int width = font->MeasureText(name);
  float scale = kTableNameScale;
  if (kTableNameScale * static_cast<float>(width) > kTableNameWidth)
    scale *= kTableNameWidth / (kTableNameScale * static_cast<float>(width));
  CSMMatrix3 placed;
  placed.Scale(scale, scale);
  placed.Rotate(kTableNameRotation);
  placed.Translate(static_cast<float>(kTableName.x), static_cast<float>(kTableName.y));
  DrawCentredText(rid::FONT_POTIONCARDLAB02, name, placed);
}

// ---- Rollover texts ---------------------------------------------------------------------------------

bool CGameLabLayer::OnTick() {
  KeepIdleClocksWhileTalking();
  ShowRolloverText();
  return CGameZandricLayer::OnTick();
}

uint32_t CGameLabLayer::TickRestMs() const {
  uint32_t rest = CGameZandricLayer::TickRestMs();
  // An object's name shows once the pointer stayed on it (not while talking).
  if (rollover_texts_ && rollover_object_ != nullptr && rollover_object_->GetKind() == kAdventureObjectKind &&
      static_cast<const CAdventureObject*>(rollover_object_)->attached_effect_ == nullptr &&
      (bar_ == nullptr || bar_->HeldItem() == -1) && (effects_ == nullptr || !effects_->IsShowingLine())) {
    rest = std::min(rest, RestUntil(GetTime(), idle_b_ + kRolloverDelayMs + 1));
  }
  return rest;
}

void CGameLabLayer::ShowRolloverText() {
  if (!rollover_texts_ || SuppressRollover() || rollover_object_ == nullptr) return;
  if (rollover_object_->GetKind() != kAdventureObjectKind) return;
  auto* object = static_cast<CAdventureObject*>(rollover_object_);
  // Shown already (a popup shows once for the stay of the pointer).
  if (object->attached_effect_ != nullptr) return;
  if (bar_ != nullptr && bar_->HeldItem() != -1) return;
  if (GetTime() - idle_b_ <= kRolloverDelayMs) return;
  const CSMString name = NameOf(object->id_);
  const int32_t ingredient = FindLabIngredient(name.c_str());
  CPotionCardLayer* card = PotionCard();
  if (ingredient < kNoIngredient && card != nullptr) {
    const CPotionCardLayer::IngredientPlace place = card->FindIngredientPosition(ingredient, false);
    if (place.found)
      ShowObjectText(name, place.name, name == kNameBelowObject, kComputedPosition, kComputedPosition);
    return;
  }
  if (name == "LAB_TABLE") {
    if (object->IsActive()) ShowObjectText(name, object->display_name_, false, kTableText.x, kTableText.y);
  } else if (name == "LAB_POT") {
    if (object->IsActive()) ShowObjectText(name, object->display_name_, true, kComputedPosition, kComputedPosition);
  } else if (!object->display_name_.IsEmpty()) {
    ShowObjectText(name, object->display_name_, false, kComputedPosition, kComputedPosition);
  }
}

bool CGameLabLayer::SuppressRollover() {
  return CurrentVisitIndex > 0 && !book_seen_;
}

// ---- The hint --------------------------------------------------------------------------------------

POINT CGameLabLayer::GetHintOrigin() {
  const CHintObject* hint = scene_ != nullptr ? scene_->FindZoomHintObject(ActiveZoom) : nullptr;
  // A lab without its hint spot starts hints where the scenes do.
  if (hint == nullptr) return CGameZandricLayer::GetHintOrigin();
  return CentreOf(hint->rect_);
}

bool CGameLabLayer::ShowAdventureHint() {
  hint_search_ = true;
  if (CGameZandricLayer::ShowAdventureHint()) return true;
  hint_search_ = false;
  const POINT origin = GetHintOrigin();
  auto fly_to = [&](const CAdventureObject& target) {
    const POINT centre = CentreOf(target.rect_);
    if (bar_ != nullptr) bar_->FlyHintTo(target.id_, origin.x, origin.y, centre.x, centre.y);
    return true;
  };
  const int32_t potion = InProgressPotion();
  if (story::IsPotion(potion)) {
    for (int32_t ingredient : RecipeIngredients[potion]) {
      if (ingredient == kNoIngredient) continue;
      const CAdventureObject* shelf = scene_->FindAdventureObject(IdOf(GetIngredientItemName(ingredient)));
      if (shelf != nullptr && TestObjectClick(shelf->id_, 0, shelf->rect_.left, shelf->rect_.top)) return fly_to(*shelf);
    }
  }
  const CAdventureObject* map = scene_->FindAdventureObject(IdOf(kMap));
  if (map != nullptr && map->IsActive()) return fly_to(*map);
  return false;
}
