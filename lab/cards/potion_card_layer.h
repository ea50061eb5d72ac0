// CPotionCardLayer: the recipe card of one potion. The map shows its
// information form ("Data\PotionCardInfo.xml") without drawing it as a card:
// it reads from it the potion's name and where each ingredient's name stands
// in the card's three columns, which is how the map lays out its list of the
// potion's ingredients. The recipe form, the card picture and the card's own
// screen belong to the lab and are not here yet.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CGameZandricLayer;
class CSMLayerConstantValue;

class CPotionCardLayer : public CSMLayer {
 public:
  // The layer of "Data\PotionCardInfo.xml" when `information_form` is set,
  // else of "Data\PotionCard.xml"; `owner` is the play layer told when the
  // card closes (null for none).
  CPotionCardLayer(int32_t potion, bool information_form, CGameZandricLayer* owner);

  // The layout constants and the texts of the layer file.
  void OnCreate() override;

  struct IngredientPlace {
    bool found = false;
    // Relative to the first column's point.
    POINT position{};
    int width = 0;
    CSMString name;
  };
  // Where the ingredient's name stands among the potion's ingredients, as
  // the columns lay out the recipe's slots (three to a column) measured with
  // "FONT_WRITING01". Not found for an ingredient outside the recipe; with
  // `skip` also not for one the lab has from the start or one of a potion
  // already made, and those take no row.
  IngredientPlace FindIngredientPosition(int32_t ingredient, bool skip);
  // The potion's name; empty for no potion.
  CSMString GetPotionName() const;

  int32_t potion_;
  bool information_form_;
  CGameZandricLayer* owner_;
  int line_height_ = 0;
  int blank_line_height_ = 0;
  int column_spacing_ = 0;
  POINT columns_[3]{};
  const CSMLayerConstantValue* potion_names_ = nullptr;
  const CSMLayerConstantValue* ingredient_names_ = nullptr;
};
