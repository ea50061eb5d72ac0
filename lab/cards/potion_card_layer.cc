/*
 * Composes a potion's recipe card into an image and shows that image on a screen of its own.
 * OnCreate loads the layout points and texts, and RenderCard then copies the potion's picture and
 * has DrawCardText write on it. SwitchTo changes the potion and renders again only if the finished
 * image is of another one. On a card screen PlayAppear starts the effect, OnNotify marks the card
 * as appeared, and only then do OnDraw and the closing click work. FindIngredientPosition repeats
 * the column layout without drawing, so a change to the layout in DrawCardText has to be made
 * there too.
 */
#include "lab/cards/potion_card_layer.h"

#include <algorithm>

#include "frontend/screen_layers.h"
#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/common/layer_texts.h"
#include "play/layer/zandric_layer.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/text/image_text.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"

namespace {

constexpr int kColumns = 3;
constexpr int kRowsPerColumn = 3;
constexpr uint32_t kTransparent = 0;
// A card on its own screen stands in the middle of the picture, where its
// appear effect brings it.
constexpr POINT kCardCentre{512, 384};

CSMImageText* FontOf(CSMLayer& layer, int font_id) {
  CSMRenderer* renderer = layer.manager_ != nullptr ? layer.manager_->Renderer : nullptr;
  return renderer != nullptr ? renderer->GetFont(font_id) : nullptr;
}

// One line of text into the image, anchored at (x, y) by the alignment and
// then moved by the transform.
void DrawCardLine(CSMLayer& layer, CSMImage* target, const CSMMatrix3* transform, int font_id, const char* text,
              int x, int y, int alignment) {
  CSMImageText* font = FontOf(layer, font_id);
  // Missing fonts and empty texts end here, so callers may pass a null or empty string.
  if (font == nullptr || text == nullptr || *text == '\0') return;
  CSMMatrix3 local;
  local.Translate(static_cast<float>(x), static_cast<float>(y));
  CSMMatrix3 placed;
  if (transform != nullptr) {
    // The local move is applied first and the transform second, so the transform also scales or
    // turns the line's position, not just its letters.
    CSMMatrix3::Multiply(placed, *transform, local);
  } else {
    placed = local;
  }
  // The font comes from the renderer and is not this layer's own, so its previous target is put
  // back after the line is drawn.
  CSMImage* before = font->target_image();
  font->SetTargetImage(target);
  font->DrawTextWithMatrix(&layer, placed, alignment, text, 255);
  font->SetTargetImage(before);
}

}  // namespace

// ---- CPotionCardLayer ----------------------------------------------------------------------

CPotionCardLayer::CPotionCardLayer(int32_t potion, bool information_form, CGameZandricLayer* owner)
    : CSMLayer(information_form ? "Data\\PotionCardInfo.xml" : "Data\\PotionCard.xml"),
      potion_(story::IsPotion(potion) ? potion : kNoPotion),
      information_form_(information_form),
      owner_(owner) {}

CPotionCardLayer::~CPotionCardLayer() = default;

void CPotionCardLayer::OnStart() {
  RegisterMouse();
}

void CPotionCardLayer::OnCreate() {
  appeared_ = false;
  if (content_ == nullptr) return;
  // The information form never plays the effect, so its pointer stays null there.
  if (!information_form_)
    appear_effect_ = dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(rid::ANI_CARD_APPEAR));
  line_height_ = content_->GetIntConstant(rid::INT_POTION_CARD_LINE_HEIGHT, false);
  blank_line_height_ = content_->GetIntConstant(rid::INT_POTION_CARD_BLANK_LINE_HEIGHT, false);
  column_spacing_ = content_->GetIntConstant(rid::INT_POTION_CARD_COLUMN_SPACING, false);
  title_ = GetPointConstant(rid::POINT_POTION_CARD_TITLE);
  description_ = GetPointConstant(rid::POINT_POTION_CARD_DESCRIPTION);
  ingredients_label_ = GetPointConstant(rid::POINT_POTION_CARD_INGREDIENTS_LABEL);
  recipe_label_ = GetPointConstant(rid::POINT_POTION_CARD_RECIPE_LABEL);
  recipe_ = GetRectConstant(rid::RECT_POTION_CARD_RECIPE);
  columns_[0] = GetPointConstant(rid::POINT_POTION_CARD_INGREDIENT_COL1);
  columns_[1] = GetPointConstant(rid::POINT_POTION_CARD_INGREDIENT_COL2);
  columns_[2] = GetPointConstant(rid::POINT_POTION_CARD_INGREDIENT_COL3);
  potion_names_ = content_->GetArrayConstant(rid::STRING_POTION_NAMES, false);
  descriptions_ = content_->GetArrayConstant(rid::STRING_POTION_DESCRIPTIONS, false);
  ingredient_names_ = content_->GetArrayConstant(rid::STRING_POTION_INGREDIENT_NAMES, false);
  for (int potion = 0; potion < kPotionCount; ++potion) {
    // The recipes are the game's own texts: "Data\Global.xml" first.
    const CSMLayerConstantValue* lines =
        content_->GetArrayConstant(rid::STRING_POTION_RECIPE_RESOLVE_DISSOLVE + potion, true);
    // A recipe without lines is stored as null, which DrawCardText tests before it counts
    // anything.
    recipes_[potion] = GetStringArrayCount(lines) > 0 ? lines : nullptr;
  }
  const char* ingredients = content_->GetStringConstant(rid::STRING_INGREDIENTS, false);
  const char* recipe = content_->GetStringConstant(rid::STRING_RECIPE, false);
  ingredients_text_ = ingredients != nullptr ? ingredients : "";
  recipe_text_ = recipe != nullptr ? recipe : "";
  // This comes last because rendering uses the points, heights and texts read above. The
  // information form gets no picture, as it serves only for names and positions.
  if (!information_form_ && story::IsPotion(potion_)) RenderCard();
}

// A missing entry becomes an empty name, which draws nothing and has width 0 in
// FindIngredientPosition.
CSMString CPotionCardLayer::IngredientName(int32_t ingredient) const {
  const char* name = GetStringArrayEntry(ingredient_names_, ingredient);
  return CSMString(name != nullptr ? name : "");
}

CSMString CPotionCardLayer::GetPotionName() const {
  if (!story::IsPotion(potion_)) return CSMString();
  const char* name = GetStringArrayEntry(potion_names_, potion_);
  return CSMString(name != nullptr ? name : "");
}

// Switching to no potion keeps the old picture and rendered_potion_, so going from potion 3 to 14
// and back to 3 renders nothing new.
void CPotionCardLayer::SwitchTo(int32_t potion) {
  potion_ = story::IsPotion(potion) ? potion : kNoPotion;
  if (!information_form_ && story::IsPotion(potion_) && potion_ != rendered_potion_) RenderCard();
}

void CPotionCardLayer::RenderCard() {
  if (!story::IsPotion(potion_) || manager_ == nullptr || manager_->Renderer == nullptr) return;
  const int picture = rid::IMG_CARD_RESOLVE_DISSOLVE + potion_;
  const ImageInfo size = GetImageInfo(picture);
  if (size.width <= 0 || size.height <= 0) return;
  // The image is reused while the size stays the same; a new one is made only for a picture of
  // other dimensions.
  if (card_picture_ == nullptr || card_picture_->GetWidth() != size.width ||
      card_picture_->GetHeight() != size.height) {
    card_picture_.reset(manager_->Renderer->CreateImage(size.width, size.height));
    if (card_picture_ == nullptr) return;
  }
  // A reused image still holds the last card, which would show through transparent parts of the
  // new picture.
  card_picture_->Fill(kTransparent);
  BlitImageById(card_picture_.get(), picture, nullptr, nullptr, 255);
  DrawCardText(card_picture_.get(), nullptr, card_part::kAll);
  // Set only once the picture is complete, so after a failed attempt SwitchTo tries the same
  // potion again.
  rendered_potion_ = potion_;
}

// Text positions are relative to the target image's corner, so the book can use the same points
// for a full card and for its strip.
void CPotionCardLayer::DrawCardText(CSMImage* target, const CSMMatrix3* transform, int mask) {
  if (target == nullptr || !story::IsPotion(potion_)) return;
  if ((mask & card_part::kTitle) != 0)
    DrawCardLine(*this, target, transform, rid::FONT_MENU_REGULAR, GetPotionName(), title_.x, title_.y, ALIGN_CENTER);
  if ((mask & card_part::kDescription) != 0) {
    DrawCardLine(*this, target, transform, rid::FONT_WRITING01, GetStringArrayEntry(descriptions_, potion_),
             description_.x, description_.y, ALIGN_CENTER);
  }
  if ((mask & card_part::kIngredientsLabel) != 0) {
    DrawCardLine(*this, target, transform, rid::FONT_POTIONCARD02_RED, ingredients_text_, ingredients_label_.x,
             ingredients_label_.y, ALIGN_LEFT);
  }
  if ((mask & card_part::kRecipeLabel) != 0) {
    DrawCardLine(*this, target, transform, rid::FONT_POTIONCARD02_YELLOW, recipe_text_, recipe_label_.x,
             recipe_label_.y, ALIGN_LEFT);
  }
  if ((mask & card_part::kIngredients) != 0) {
    CSMImageText* font = FontOf(*this, rid::FONT_WRITING01_RED);
    // Only the first column takes its x from the layout. Later ones start where the widest name
    // before them ends, plus the spacing: with x 40, a widest name of 120 and a spacing of 20, the
    // second column starts at 180.
    int x = columns_[0].x;
    int y = columns_[0].y;
    int widest = 0;
    for (int slot = 0; slot < kRecipeSlotCount; ++slot) {
      const int32_t ingredient = RecipeIngredients[potion_][slot];
      if (ingredient != kNoIngredient) {
        const CSMString name = IngredientName(ingredient);
        DrawCardLine(*this, target, transform, rid::FONT_WRITING01_RED, name, x, y, ALIGN_LEFT);
        if (font != nullptr) widest = std::max(widest, font->MeasureText(name));
      }
      // An empty slot moves y on as well, so the names after it keep their rows.
      y += line_height_;
      // True after slots 2 and 5. After slot 8 there is no further column, and the test keeps
      // columns_ from being read past its end.
      if (slot % kRowsPerColumn == kRowsPerColumn - 1 && slot / kRowsPerColumn + 1 < kColumns) {
        x += widest + column_spacing_;
        y = columns_[slot / kRowsPerColumn + 1].y;
        widest = 0;
      }
    }
  }
  if ((mask & card_part::kRecipe) != 0 && recipes_[potion_] != nullptr) {
    // Blank lines count towards the limit too: of 15 entries the first 12 are used, whatever they
    // hold.
    const int lines = std::min(GetStringArrayCount(recipes_[potion_]), kMaxRecipeLines);
    int y = recipe_.top;
    for (int line = 0; line < lines; ++line) {
      const char* text = GetStringArrayEntry(recipes_[potion_], line);
      const bool blank = text == nullptr || *text == '\0';
      if (!blank) DrawCardLine(*this, target, transform, rid::FONT_WRITING01_YELLOW, text, recipe_.left, y, ALIGN_LEFT);
      // With a line height of 24 and a blank height of 10, the entries text, blank, text put the
      // second text 34 below the top.
      y += blank ? blank_line_height_ : line_height_;
    }
  }
}

// Walks the recipe's slots in order and measures every name up to the wanted one, because a
// column's x depends on the widths of the columns before it.
CPotionCardLayer::IngredientPlace CPotionCardLayer::FindIngredientPosition(int32_t ingredient, bool skip) {
  IngredientPlace place;
  if (!story::IsPotion(potion_) || !IsRecipeIngredient(potion_, ingredient)) return place;
  const CProgressData& progress = CurrentUser.Progress;
  // With skip unset nothing is left out, and the result follows the full recipe.
  auto left_out = [&](int32_t i) {
    return skip && (IsSkippedIngredient(potion_, i) || progress.IsIngredientOfAcquiredPotion(i));
  };
  if (left_out(ingredient)) return place;
  CSMImageText* font = FontOf(*this, rid::FONT_WRITING01);
  int column = 0;
  int row = 0;
  int x = 0;
  int widest = 0;
  for (int slot = 0; slot < kRecipeSlotCount; ++slot) {
    const int32_t here = RecipeIngredients[potion_][slot];
    // A left-out ingredient takes no row and the later names move up: if the second of four is
    // left out, the fourth stands in row 2 of the first column instead of starting the second. An
    // empty slot still takes its row.
    if (here == kNoIngredient || !left_out(here)) {
      const CSMString name = here != kNoIngredient ? IngredientName(here) : CSMString();
      const int width = font != nullptr && !name.IsEmpty() ? font->MeasureText(name) : 0;
      widest = std::max(widest, width);
      if (here == ingredient) {
        place.found = true;
        // The y adds the difference between the column tops: row 2 at a line height of 24, in a
        // column that starts 4 lower than the first, gives 52.
        place.position = POINT{x, row * line_height_ + (columns_[column].y - columns_[0].y)};
        place.width = width;
        place.name = name;
        return place;
      }
      // The last column never wraps, so its row simply goes on counting.
      if (++row == kRowsPerColumn && column + 1 < kColumns) {
        ++column;
        row = 0;
        x += widest + column_spacing_;
        widest = 0;
      }
    }
  }
  return place;
}

void CPotionCardLayer::PlayAppear() {
  if (card_picture_ == nullptr || appear_effect_ == nullptr) {
    // Nothing to play: the card is there at once.
    appeared_ = true;
    RedrawNeeded = 1;
    return;
  }
  // The effect works on the layer's own picture, so card_picture_ must not be replaced while it
  // plays.
  appear_effect_->SetImage(card_picture_.get(), nullptr, false);
  appear_effect_->base_x_ = kCardCentre.x;
  appear_effect_->base_y_ = kCardCentre.y;
  appear_effect_->param_ = 0;
  // Without this the layer would not hear the key frame in OnNotify, and the card would never
  // count as appeared.
  appear_effect_->notify_layer_ = true;
  appear_effect_->notify_screen_ = false;
  appear_effect_->Start();
  if (manager_ != nullptr && manager_->SoundController != nullptr)
    manager_->SoundController->PlaySample(rid::IDR_OGG_POSTCARD_ZOOM);
}

void CPotionCardLayer::OnNotify(int source_id, int event, int, intptr_t value2, int) {
  // Other key frames of the effect, and other senders, are ignored.
  if (source_id == rid::ANI_CARD_APPEAR && event == kNotifyKeyFrame && value2 == 1) {
    appeared_ = true;
    RedrawNeeded = 1;
  }
}

// Until the card has appeared the layer draws nothing itself. Afterwards the picture is centred:
// one of 400 by 600 goes to (312, 84).
void CPotionCardLayer::OnDraw() {
  if (!appeared_ || information_form_ || card_picture_ == nullptr) return;
  DrawImage(255, kCardCentre.x - card_picture_->GetWidth() / 2, kCardCentre.y - card_picture_->GetHeight() / 2,
            card_picture_.get());
}

bool CPotionCardLayer::OnLButtonDown(uint32_t, int, int) {
  if (!appeared_) return false;
  CloseCardScreen();
  return true;
}

// The owner told is the screen's, since CPotionCardScreen gives its layer a null one. On any other
// screen, such as the book's, this does nothing.
void CPotionCardLayer::CloseCardScreen() {
  auto* screen = dynamic_cast<CPotionCardScreen*>(screen_);
  if (screen == nullptr || screen->owner_ == nullptr) return;
  // Once: the owner closes the screen, and nothing of it may be touched
  // afterwards.
  appeared_ = false;
  screen->owner_->OnPotionCardClosed(potion_, true);
}

// ---- CPotionCardScreen ----------------------------------------------------------------------

int CPotionCardScreen::live_screens_ = 0;

// The count rises at construction, not when the screen is pushed, so a waiting screen is counted
// too.
CPotionCardScreen::CPotionCardScreen(int32_t potion, CGameZandricLayer* owner) : potion_(potion), owner_(owner) {
  ++live_screens_;
}

CPotionCardScreen::~CPotionCardScreen() {
  --live_screens_;
}

void CPotionCardScreen::CreateLayers() {
  card_ = AddScreenLayer(*this, new CPotionCardLayer(potion_, false, nullptr));
  // PlayAppear relies on the picture and the effect that OnCreate prepares; if either is missing,
  // the card counts as appeared at once and a click can still close it.
  card_->PlayAppear();
}
