/*
 * Turns the radio elements of a layer file into items, and button, check box, radio button and
 * slider items into child layers. Reading comes first: a group element yields an item that serves
 * as parent to the radio buttons inside it, and each of those keeps a pointer to the group's
 * shared state. Building then goes through the function registered for the item's kind, which
 * makes the child, attaches it and copies the item's settings over. Some builders store computed
 * label positions in the item, so a later build starts from those values.
 */
#include "ui/widgets/widget_items.h"

#include <memory>

#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_extensions.h"
#include "ui/content/layer_readers.h"
#include "ui/widgets/button.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/slider.h"

namespace {

// ---- Readers --------------------------------------------------------------------

CSMLayerItem* ReadRadioButtonGroup(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem*) {
  auto group = std::make_unique<CSMLayerItemRadioButtonGroup>();
  // Taken before the move below, which leaves the unique_ptr empty. The content owns the group
  // from then on; the returned pointer only refers to it.
  CSMLayerItem* item = group.get();
  content.AddRadioGroup(CSMResourceManager::GetResourceId(element.GetAttribute("ID")), std::move(group));
  return item;
}

// Outside a group a radio button has nothing to join: it makes no item.
CSMLayerItem* ReadRadioButton(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem* parent) {
  // The kind test is what makes the downcast to the group item below valid.
  if (parent == nullptr || parent->kind_ != kItemRadioButtonGroup) return nullptr;
  auto item = std::make_unique<CSMLayerItemRadioButton>();
  if (!ReadButtonBase(content, element, *item)) return nullptr;
  // Points into the group item itself, so that item must outlive this one.
  item->group_ = &static_cast<CSMLayerItemRadioButtonGroup*>(parent)->group_;
  content.AddActiveItem(std::move(item));
  // Null on success too: the result doesn't tell whether an item was added.
  return nullptr;
}

// ---- Builders -------------------------------------------------------------------

// What every widget of a button item takes from it after it is attached.
void ApplyButtonBase(CSMButtonLayer& child, const CSMLayerItemButtonBase& item) {
  child.id_ = item.layer_id_;
  // A margin of 0 means not given and leaves the button's own value alone.
  if (item.hit_margin_ != 0) child.hit_margin_ = item.hit_margin_;
}

void BuildButton(CSMLayerContent& content, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemButton&>(base);
  CSMButtonLayer* child = layer.CreateButton(item.layer_id_, item.id_, item.state_count_, item.orientation_);
  // With no button made, the item is left as it was, label position included.
  if (child == nullptr) return;
  AttachItemChild(layer, child, item.x_, item.y_);
  // A label without a position stands at the centre of a cell; the first
  // build writes it back into the shared item.
  if (item.label_x_ == 0) {
    // The y is centred only along with the x. In a cell of 100 by 40, a label at (0, 0) goes to
    // (50, 20) and one at (0, 12) to (50, 12), but one at (30, 0) stays there.
    item.label_x_ = child->cell_width_ / 2;
    if (item.label_y_ == 0) item.label_y_ = child->cell_height_ / 2;
  }
  if (item.glow_size_ > 0) child->SetHalo(item.glow_size_, static_cast<uint32_t>(item.glow_colour_), item.glow_weight_);
  if (item.line_height_ <= 0) {
    child->SetLabel(item.label_, item.font_, item.label_x_, item.label_y_, item.pressed_offset_x_,
                    item.pressed_offset_y_, item.disabled_label_alpha_, item.label_angle_);
  } else {
    child->SetMultilineLabel(item.label_, item.font_, item.label_x_, item.label_y_, item.pressed_offset_x_,
                             item.pressed_offset_y_, item.disabled_label_alpha_, item.label_angle_,
                             item.line_height_);
  }
  ApplyButtonBase(*child, item);
  // The marks for "none" differ: -1 for the popup image here, 0 for the hit mask image below.
  if (item.popup_image_ != -1) {
    child->SetPopupHelp(item.popup_x_, item.popup_y_, item.popup_image_, item.popup_text_, item.popup_font_,
                        item.popup_text_x_, item.popup_text_y_);
  }
  if (item.hit_mask_image_ != 0) {
    const ImageInfo mask = child->GetImageInfo(item.hit_mask_image_);
    // The item gives only the mask's corner; the size is the image's. A 64 by 32 mask at (10, 5)
    // covers {10, 5, 74, 37}.
    child->SetHitMask(item.hit_mask_image_, RECT{item.hit_mask_x_, item.hit_mask_y_, item.hit_mask_x_ + mask.width,
                                                 item.hit_mask_y_ + mask.height});
  }
  if (ButtonOverlapsAnother(item, content)) child->raise_when_hovered_ = true;
}

void BuildCheckBox(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemCheckbox&>(base);
  auto* child = new CSMCheckBoxLayer(item.id_, item.state_count_, item.orientation_);
  AttachItemChild(layer, child, item.x_, item.y_);
  // A label without a height stands at half the strip's height, or of one
  // cell of a vertical strip (a count of 0 or less counts as one cell).
  if (item.label_y_ == 0) {
    int height = child->GetImageInfo(item.id_).height;
    // A vertical strip 120 high with 4 states has cells of 30, so the label goes to 15; a
    // horizontal one of that height puts it at 60. The count test also prevents a division by
    // zero.
    if (item.orientation_ == 1 && item.state_count_ > 0) height /= item.state_count_;
    item.label_y_ = height / 2;
  }
  SetToggleLabel(child, item.label_, item.font_, item.label_x_, item.label_y_, item.disabled_label_alpha_);
  ApplyButtonBase(*child, item);
}

// The groups forget the buttons of an earlier build before the new ones
// join.
void ResetRadioGroup(CSMLayerContent&, CSMLayer&, CSMLayerItem& base) {
  // A group has no child layer of its own, so building it is only this clearing.
  static_cast<CSMLayerItemRadioButtonGroup&>(base).group_.Clear();
}

void BuildRadioButton(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemRadioButton&>(base);
  auto* child = new CSMRadioButtonLayer(item.group_, item.orientation_, item.id_);
  AttachItemChild(layer, child, item.x_, item.y_);
  // Unlike in a check box, a label y of 0 is passed on as it is.
  SetToggleLabel(child, item.label_, item.font_, item.label_x_, item.label_y_, item.disabled_label_alpha_);
  ApplyButtonBase(*child, item);
}

void BuildSlider(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemSlider&>(base);
  auto* child = new CSMSliderLayer(item.id_, item.width_, item.orientation_);
  AttachItemChild(layer, child, item.x_, item.y_);
  // A slider item isn't a button item, so ApplyButtonBase doesn't fit and the id is set here.
  child->id_ = item.layer_id_;
}

RECT ItemRect(const CSMLayerItemPos& item) {
  return RECT{item.x_, item.y_, item.x_ + item.width_, item.y_ + item.height_};
}

}  // namespace

bool ButtonOverlapsAnother(const CSMLayerItemButton& item, const CSMLayerContent& content) {
  const RECT own = ItemRect(item);
  for (const auto& other : content.active_items_) {
    // The item is told from the others by address, so it must be the content's own object: a copy
    // would be found overlapping its original.
    if (other.get() == &item || other->kind_ != kItemButton) continue;
    RECT overlap;
    // Buttons that only touch don't count: in one row, 100-wide strips at x 0 and 100 share no
    // area, while at 0 and 90 they share 10 columns.
    if (IntersectRect(&overlap, own, ItemRect(*other))) return true;
  }
  return false;
}

void SetToggleLabel(CSMButtonLayer* button, const char* label, CSMImageText* font, int label_x, int label_y,
                    int disabled_alpha) {
  if (button == nullptr) return;
  // A null label becomes an empty text.
  button->label_text_ = label != nullptr ? label : "";
  button->label_font_ = font;
  button->label_x_ = label_x;
  button->label_y_ = label_y;
  button->disabled_label_alpha_ = disabled_alpha;
}

void InstallWidgetItems() {
  SetLayerElementReader(LayerElement::kRadioButtonGroup, &ReadRadioButtonGroup);
  SetLayerElementReader(LayerElement::kRadioButton, &ReadRadioButton);
  // Each builder casts the base item to its own type without checking, so the kind registered here
  // must match that cast.
  SetLayerItemBuilder(kItemButton, &BuildButton);
  SetLayerItemBuilder(kItemCheckbox, &BuildCheckBox);
  SetLayerItemBuilder(kItemRadioButtonGroup, &ResetRadioGroup);
  SetLayerItemBuilder(kItemRadioButton, &BuildRadioButton);
  SetLayerItemBuilder(kItemSlider, &BuildSlider);
}
