// Laying out a layer file's static items once per content, drawing them,
// and putting the groups back as the file gives them.
#include "ui/content/layer_layout.h"

#include <numbers>

#include "platform/numbers.h"
#include "runtime/image/image.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The comparisons are exact because 1 and 0 are exact floats, so an item left at its defaults
// takes the cheaper path of a plain move.
bool ScalesOrTurns(float x_scale, float y_scale, float rotation_degrees) {
  return x_scale != 1.0f || y_scale != 1.0f || rotation_degrees != 0.0f;
}

// The identity moved by (x, y): what Translate makes of the identity, float
// for float, without its matrix product (most items only move).
void SetTranslation(CSMMatrix3& transform, float x, float y) {
  transform.SetIdentity();
  transform.m[2] = x;
  transform.m[5] = y;
}

// Scale and rotation about (pivot_x, pivot_y), when there are any.
void ScaleAndRotateAbout(CSMMatrix3& transform, float pivot_x, float pivot_y, float x_scale, float y_scale,
                         float rotation_degrees) {
  if (!ScalesOrTurns(x_scale, y_scale, rotation_degrees)) return;
  // The pivot goes to the origin first, so that scaling and turning leave it in place, and comes
  // back at the end. With pivot (50, 20) and both scales 2, the point (100, 40) becomes (50, 20),
  // then (100, 40), then (150, 60), while the pivot itself stays at (50, 20).
  transform.Translate(-pivot_x, -pivot_y);
  if (x_scale != 1.0f || y_scale != 1.0f) transform.Scale(x_scale, y_scale);
  if (rotation_degrees != 0.0f) transform.Rotate(-rotation_degrees * kRadiansPerDegree);
  transform.Translate(pivot_x, pivot_y);
}

}  // namespace

void BuildGroupMatrix(CSMMatrix3& transform, int pivot_x, int pivot_y, int x, int y, float x_scale,
                      float y_scale, float rotation_degrees) {
  transform.SetIdentity();
  ScaleAndRotateAbout(transform, static_cast<float>(pivot_x), static_cast<float>(pivot_y), x_scale, y_scale,
                      rotation_degrees);
  // The move comes last, so the position is not scaled: a group at x 100 with scale 2 moves by
  // 100, not 200.
  transform.Translate(static_cast<float>(x), static_cast<float>(y));
}

void BuildItemMatrix(int pivot_kind, CSMLayerItemStock& item) {
  // Without scale or rotation the pivot would cancel out, so neither it nor the item's size is
  // needed. Otherwise width_ and height_ must already be measured, which LayOutItems does before
  // it calls this.
  if (!ScalesOrTurns(item.x_scale_, item.y_scale_, item.rotation_)) {
    SetTranslation(item.transform_, static_cast<float>(item.x_), static_cast<float>(item.y_));
    return;
  }
  float pivot_x = 0.0f;
  float pivot_y = 0.0f;
  // Halves are taken in floats, so an odd size keeps its half: a box 101 by 20 turns about (50.5,
  // 10) for kind 1 and about (-50.5, -10) for kind 2.
  if (pivot_kind == 1) {
    pivot_x = static_cast<float>(item.width_) / 2.0f;
    pivot_y = static_cast<float>(item.height_) / 2.0f;
  } else if (pivot_kind == 2) {
    pivot_x = -static_cast<float>(item.width_) / 2.0f;
    pivot_y = -static_cast<float>(item.height_) / 2.0f;
  }
  item.transform_.SetIdentity();
  ScaleAndRotateAbout(item.transform_, pivot_x, pivot_y, item.x_scale_, item.y_scale_, item.rotation_);
  item.transform_.Translate(static_cast<float>(item.x_), static_cast<float>(item.y_));
}

// ---- Laying out ---------------------------------------------------------------

void CSMLayerContent::LayOutItems(CSMLayer* layer) {
  // The content is shared, so the first layer to ask lays it out for all of them. Later changes to
  // an item's position, scale or rotation do not reach its transform_ through here.
  if (laid_out_) return;
  laid_out_ = true;
  for (const auto& item : static_items_) {
    int pivot_kind = 1;
    if (item->kind_ == kItemImage) {
      const ImageInfo info = layer->GetImageInfo(item->id_);
      item->width_ = info.width;
      item->height_ = info.height;
    } else if (item->kind_ == kItemText) {
      auto& text = static_cast<CSMLayerItemText&>(*item);
      // The size comes from the item's own text_, while DrawItem shows what the layer's ItemText
      // returns. The pivot of a scaled or turned text therefore follows the text in the file.
      text.width_ = text.font_->MeasureText(text.text_);
      text.height_ = text.font_->line_height();
      // The alignment code doubles as the pivot kind: 1 and 2 choose a centre, and the other codes
      // turn the text about its position.
      pivot_kind = text.alignment_;
    }
    BuildItemMatrix(pivot_kind, *item);
  }
  for (const auto& item : active_items_) {
    // Only plain buttons are measured here. They take the size of the whole strip image, not of
    // one state, and get no matrix.
    if (item->kind_ != kItemButton) continue;
    auto& button = static_cast<CSMLayerItemButton&>(*item);
    const ImageInfo info = button.state_count_ > 0 ? layer->GetImageInfo(button.id_) : ImageInfo{};
    button.width_ = info.width;
    button.height_ = info.height;
  }
}

void CSMLayerContent::ResetItemStates() {
  // CSMLayer::AttachTo runs this after building its children, so the group changes made for one
  // layer do not carry over into the next. The groups belong to the content, so other live layers
  // on it see the reset too.
  for (const auto& group : groups_) {
    group->visible_ = group->saved_visible_;
    group->transform_ = group->saved_transform_;
    group->alpha_ = group->saved_alpha_;
  }
}

CSMLayerItemGroup* CSMLayerContent::FindGroup(int id) const {
  for (const auto& group : groups_) {
    // With duplicate ids the first group in the list wins.
    if (group->id_ == id) return group.get();
  }
  return nullptr;
}

// ---- Drawing ----------------------------------------------------------------------

void CSMLayerContent::DrawItems(CSMLayer* layer) {
  for (const auto& item : static_items_) {
    // Items are drawn in list order, so later ones cover earlier ones. An item shows only when
    // both its own flag and its group's, if it has one, are set.
    if (item->visible_ && (item->group_ == nullptr || item->group_->visible_)) DrawItem(layer, *item);
  }
}

void CSMLayerContent::DrawItem(CSMLayer* layer, const CSMLayerItemStock& item) {
  const CSMMatrix3* transform = &item.transform_;
  int alpha = item.alpha_;
  CSMMatrix3 grouped;
  if (item.group_ != nullptr) {
    // The item's own transform first, then its group's.
    CSMMatrix3::Multiply(grouped, item.group_->transform_, item.transform_);
    transform = &grouped;
    // Alphas multiply as fractions of 255: an item at 128 in a group at 64 is drawn at 32.
    alpha = platform::MulDiv(alpha, item.group_->alpha_, 255);
  }
  if (item.kind_ == kItemImage) {
    // The position passed is (0, 0) because the transform already holds the item's x and y.
    layer->DrawImageById(item.id_, 0, 0, nullptr, transform, alpha);
    return;
  }
  if (item.kind_ != kItemText) return;
  const auto& text = static_cast<const CSMLayerItemText&>(item);
  const CSMString& shown = layer->ItemText(text);
  if (shown.IsEmpty()) return;
  // A line height chooses between one line and several, and wrapping needs both limits. A line
  // height of 20 with max_width_ 300 and max_height_ 0 goes to DrawMultilineText, not to
  // DrawWrappedText.
  if (text.line_height_ <= 0) {
    text.font_->DrawTextWithMatrix(layer, *transform, text.alignment_, shown, alpha);
  } else if (text.max_width_ > 0 && text.max_height_ > 0) {
    text.font_->DrawWrappedText(layer, *transform, text.alignment_, shown, text.line_height_, text.max_width_,
                                text.max_height_, alpha);
  } else {
    text.font_->DrawMultilineText(shown, layer, *transform, text.alignment_, text.line_height_, alpha);
  }
}

void CSMLayerContent::DrawGroupItems(CSMLayer* layer, int group_id) {
  const CSMLayerItemGroup* group = FindGroup(group_id);
  if (group == nullptr) return;
  for (const auto& item : static_items_) {
    // Neither the item's nor the group's visible_ is looked at, so a hidden group can be drawn on
    // request; its transform and alpha still apply.
    if (item->group_ == group) DrawItem(layer, *item);
  }
}
