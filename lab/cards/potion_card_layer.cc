#include "lab/cards/potion_card_layer.h"

#include <algorithm>

#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"

namespace {

constexpr int kRowsPerColumn = 3;
constexpr int kColumnCount = 3;

}  // namespace

CPotionCardLayer::CPotionCardLayer(int32_t potion, bool information_form, CGameZandricLayer* owner)
    : CSMLayer(information_form ? "Data\\PotionCardInfo.xml" : "Data\\PotionCard.xml"),
      potion_(potion),
      information_form_(information_form),
      owner_(owner) {}

void CPotionCardLayer::OnCreate() {
  if (content_ != nullptr) {
    line_height_ = content_->GetIntConstant(rid::INT_POTION_CARD_LINE_HEIGHT, true);
    blank_line_height_ = content_->GetIntConstant(rid::INT_POTION_CARD_BLANK_LINE_HEIGHT, true);
    column_spacing_ = content_->GetIntConstant(rid::INT_POTION_CARD_COLUMN_SPACING, true);
    potion_names_ = content_->GetArrayConstant(rid::STRING_POTION_NAMES, true);
    ingredient_names_ = content_->GetArrayConstant(rid::STRING_POTION_INGREDIENT_NAMES, true);
  }
  columns_[0] = GetPointConstant(rid::POINT_POTION_CARD_INGREDIENT_COL1);
  columns_[1] = GetPointConstant(rid::POINT_POTION_CARD_INGREDIENT_COL2);
  columns_[2] = GetPointConstant(rid::POINT_POTION_CARD_INGREDIENT_COL3);
}

CSMString CPotionCardLayer::GetPotionName() const {
  if (potion_ < 0 || potion_ >= kPotionCount) return CSMString();
  const char* name = GetStringArrayEntry(potion_names_, potion_);
  return CSMString(name != nullptr ? name : "");
}

CPotionCardLayer::IngredientPlace CPotionCardLayer::FindIngredientPosition(int32_t ingredient, bool skip) {
  IngredientPlace place;
  if (!IsRecipeIngredient(potion_, ingredient)) return place;
  auto left_out = [&](int32_t i) {
    return IsSkippedIngredient(potion_, i) || CurrentUser.Progress.IsIngredientOfAcquiredPotion(i);
  };
  if (skip && left_out(ingredient)) return place;
  CSMImageText* font = manager_ != nullptr ? manager_->Renderer->GetFont(rid::FONT_WRITING01) : nullptr;
  auto name_of = [&](int32_t i) {
    const char* name = GetStringArrayEntry(ingredient_names_, i);
    return CSMString(name != nullptr ? name : "");
  };
  auto width_of = [&](const CSMString& name) { return font != nullptr ? font->MeasureText(name) : 0; };
  int column = 0;
  int row = 0;
  int column_x = 0;
  int widest = 0;
  for (int slot = 0; slot < kRecipeSlotCount && column < kColumnCount; ++slot) {
    const int32_t in_slot = RecipeIngredients[potion_][slot];
    if (in_slot != kNoIngredient) {
      const CSMString name = name_of(in_slot);
      const int width = width_of(name);
      widest = std::max(widest, width);
      if (in_slot == ingredient) {
        place.found = true;
        place.position.x = column_x;
        place.position.y = row * line_height_ + (columns_[column].y - columns_[0].y);
        place.width = width;
        place.name = name;
        return place;
      }
      if (skip && left_out(in_slot)) continue;
    }
    if (++row == kRowsPerColumn) {
      row = 0;
      ++column;
      column_x += widest + column_spacing_;
      widest = 0;
    }
  }
  return place;
}
