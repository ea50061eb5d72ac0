// CPotionCardLayer: the recipe card of one potion: the potion's card
// picture with its name, its description, its ingredients in three columns
// and the recipe written on it, composed into an image. On its own screen
// (CPotionCardScreen, pushed when a script earns the player a card) it
// shows the card with its appear effect and closes on a click, telling the
// play layer that pushed it. Without being shown it renders the pages of
// the potion book, the potion's name on the lab table and, in its
// information form ("Data\PotionCardInfo.xml"), where the ingredients stand
// for the map's list.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CGameZandricLayer;
class CSMAnimationEffect;
class CSMImage;
class CSMLayerConstantValue;
class CSMMatrix3;

// The parts of the card text, by bit.
namespace card_part {
inline constexpr int kTitle = 2;
inline constexpr int kDescription = 4;
inline constexpr int kIngredientsLabel = 8;
inline constexpr int kRecipeLabel = 16;
inline constexpr int kIngredients = 32;
inline constexpr int kRecipe = 64;
inline constexpr int kAll = 126;
}  // namespace card_part

class CPotionCardLayer : public CSMLayer {
 public:
  // The recipe form draws at most this many lines of a recipe.
  static constexpr int kMaxRecipeLines = 12;

  // The layer of "Data\PotionCardInfo.xml" when `information_form` is set,
  // else of "Data\PotionCard.xml"; `owner` is the play layer told when the
  // card closes (null for none).
  CPotionCardLayer(int32_t potion, bool information_form, CGameZandricLayer* owner);
  ~CPotionCardLayer() override;

  // The appear effect's end.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The card, once it has appeared.
  void OnDraw() override;
  void OnStart() override;
  // The layout constants and the texts of the layer file; the card picture
  // of a recipe form's potion.
  void OnCreate() override;
  // On a card screen, a click after the card has appeared closes it; before,
  // the click is taken and nothing happens.
  bool OnLButtonDown(uint32_t keys, int x, int y) override;

  // The card picture composed anew: the potion's picture and all its text.
  void RenderCard();
  // The parts of `mask` drawn into the image, each moved by its own place
  // and then by the transform (null: none).
  void DrawCardText(CSMImage* target, const CSMMatrix3* transform, int mask);
  // The card shows potion `potion` from now on; its picture is drawn anew
  // (the recipe form, a potion) when the potion changes or none was drawn.
  void SwitchTo(int32_t potion);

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
  // The appear effect shows the card (the sound of a card coming closer).
  void PlayAppear();
  // On a card screen: the play layer that pushed it hears of the closing.
  void CloseCardScreen();

  CSMString IngredientName(int32_t ingredient) const;

  int32_t potion_;
  bool information_form_;
  CGameZandricLayer* owner_;
  std::unique_ptr<CSMImage> card_picture_;
  CSMAnimationEffect* appear_effect_ = nullptr;
  bool appeared_ = false;
  int line_height_ = 0;
  int blank_line_height_ = 0;
  int column_spacing_ = 0;
  POINT title_{};
  POINT description_{};
  POINT ingredients_label_{};
  POINT recipe_label_{};
  RECT recipe_{};
  POINT columns_[3]{};
  const CSMLayerConstantValue* potion_names_ = nullptr;
  const CSMLayerConstantValue* descriptions_ = nullptr;
  const CSMLayerConstantValue* ingredient_names_ = nullptr;
  const CSMLayerConstantValue* recipes_[14] = {};
  CSMString ingredients_text_;
  CSMString recipe_text_;
  // The potion whose picture card_picture_ holds (14: none yet).
  int32_t rendered_potion_ = 14;
};

// The modal screen of one potion card, pushed when a script earns the
// player the card: the card appears, and a click closes it.
class CPotionCardScreen : public CSMScreen {
 public:
  CPotionCardScreen(int32_t potion, CGameZandricLayer* owner);
  ~CPotionCardScreen() override;

  void CreateLayers() override;

  // The card screens that exist, pushed or waiting to be: the play layer
  // pushes none while another is there, so that two are never stacked.
  static int LiveCount() { return live_screens_; }

  int32_t potion_;
  CPotionCardLayer* card_ = nullptr;
  CGameZandricLayer* owner_;

 private:
  static int live_screens_;
};
