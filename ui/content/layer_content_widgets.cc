// The widget elements of layer files: buttons with their popup help, check
// boxes, sliders, list boxes and text entries, read into items that the
// widgets' builders make child layers of.
#include "runtime/core/file_limits.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"
#include "ui/content/layer_readers.h"

namespace {

// "ImageDirection": HORIZONTAL 0, VERTICAL 1, anything else leaves it.
void ReadImageDirection(const CSMXMLNode& element, int& orientation) {
  if (AttributeIs(element, "ImageDirection", "HORIZONTAL")) orientation = 0;
  if (AttributeIs(element, "ImageDirection", "VERTICAL")) orientation = 1;
}

}  // namespace

// Shared by buttons and check boxes. The image is read first, and without one the answer is false
// with the item still untouched, so the caller just drops it.
bool ReadButtonBase(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItemButtonBase& item) {
  const int image = content.ReadImageReference(element, false, kLoadAtOnce, nullptr);
  if (image == -1) return false;
  // In button items id_ is the image and the element's "ID" goes to layer_id_; in list boxes and
  // text entries id_ is the "ID" itself.
  item.id_ = image;
  ReadItemPosition(element, item);
  item.layer_id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  XMLGetCountAttribute(element, "States", item.state_count_);
  int dx = 0;
  int dy = 0;
  const char* label = ReadDisplayText(element, &dx, &dy);
  item.label_ = label != nullptr ? label : "";
  item.font_ = ReadFontAttribute(element, "FontID");
  XMLGetCoordinateAttribute(element, "xTextPos", item.label_x_);
  XMLGetCoordinateAttribute(element, "yTextPos", item.label_y_);
  // The offsets that came with the text are added after the position is read, since reading
  // "xTextPos" would overwrite them: a position of 10 and a dx of 3 give 13.
  item.label_x_ += dx;
  item.label_y_ += dy;
  XMLGetIntAttribute(element, "DisabledAlpha", item.disabled_label_alpha_);
  ReadImageDirection(element, item.orientation_);
  XMLGetCoordinateAttribute(element, "HitArea", item.hit_margin_);
  item.hit_mask_image_ =
      content.ReadOptionalImage(element, "HitMaskSrc", "HitMaskLoadAlpha", "HitMaskTransparentColor");
  // For optional images 0 means none, not -1 as for the main image. The mask's position has no use
  // without a mask and keeps its defaults.
  if (item.hit_mask_image_ != 0) {
    XMLGetCoordinateAttribute(element, "xHitMask", item.hit_mask_x_);
    XMLGetCoordinateAttribute(element, "yHitMask", item.hit_mask_y_);
  }
  return true;
}

// Shared by list boxes and text entries. These need no image, so unlike ReadButtonBase it has no
// failure to report and the item is added in every case.
void ReadEntryBase(const CSMXMLNode& element, CSMLayerItemEntry& item) {
  item.id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  ReadItemPosition(element, item);
  XMLGetCoordinateAttribute(element, "Width", item.width_);
  XMLGetCoordinateAttribute(element, "Height", item.height_);
  XMLGetCoordinateAttribute(element, "yTextPos", item.text_y_);
  XMLGetIntAttribute(element, "DisabledAlpha", item.disabled_alpha_);
  item.font_ = ReadFontAttribute(element, "FontID");
  item.selection_colour_ = ReadColourAttribute(element, "SelectionColor");
  item.frame_dark_colour_ = ReadColourAttribute(element, "BorderDarkColor");
  item.frame_light_colour_ = ReadColourAttribute(element, "BorderLightColor");
  item.frame_shadow_colour_ = ReadColourAttribute(element, "BorderShadowColor");
}

CSMLayerItem* CSMLayerContent::ReadButton(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemButton>();
  if (!ReadButtonBase(*this, element, *item)) return nullptr;
  XMLGetCoordinateAttribute(element, "xTextOffset", item->pressed_offset_x_);
  XMLGetCoordinateAttribute(element, "yTextOffset", item->pressed_offset_y_);
  XMLGetCoordinateAttribute(element, "LineHeight", item->line_height_);
  XMLGetFloatAttribute(element, "TextRotationDeg", item->label_angle_);
  // Colour and weight are looked at only when a glow size was read; otherwise all the glow fields
  // keep the item's defaults.
  if (XMLGetCoordinateAttribute(element, "GlowSize", item->glow_size_)) {
    item->glow_colour_ = ReadColourAttribute(element, "GlowColor");
    XMLGetIntAttribute(element, "GlowWeight", item->glow_weight_);
  }
  // Taken before the move empties `item`. The content owns the button from then on, and the
  // pointer goes back so that a "PopupHelp" child can fill in its popup fields.
  CSMLayerItem* button = item.get();
  AddActiveItem(std::move(item));
  return button;
}

void CSMLayerContent::ReadPopupHelp(const CSMXMLNode& element, CSMLayerItem* parent) {
  // Only a real button has the popup fields, so the kind is tested before the cast; help inside
  // anything else is ignored.
  if (parent == nullptr || parent->kind_ != kItemButton) return;
  auto& button = static_cast<CSMLayerItemButton&>(*parent);
  const int image = ReadImageReference(element, false, kLoadAtOnce, nullptr);
  // Leaves before anything is written, so help without its image leaves the button as it was, its
  // text and font included.
  if (image == -1) return;
  button.popup_image_ = image;
  XMLGetCoordinateAttribute(element, "x", button.popup_x_);
  XMLGetCoordinateAttribute(element, "y", button.popup_y_);
  XMLGetCoordinateAttribute(element, "xTextPos", button.popup_text_x_);
  XMLGetCoordinateAttribute(element, "yTextPos", button.popup_text_y_);
  int dx = 0;
  int dy = 0;
  const char* text = ReadDisplayText(element, &dx, &dy);
  button.popup_text_ = text != nullptr ? text : "";
  // As with the label, the offsets must follow the reading of the position: "yTextPos" 20 with a
  // dy of -2 gives 18.
  button.popup_text_x_ += dx;
  button.popup_text_y_ += dy;
  button.popup_font_ = ReadFontAttribute(element, "FontID");
}

void CSMLayerContent::ReadCheckBox(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemCheckbox>();
  // A check box without an image is freed here and never reaches the active items. No item is
  // handed back, so it cannot receive popup help as a button does.
  if (ReadButtonBase(*this, element, *item)) AddActiveItem(std::move(item));
}

void CSMLayerContent::ReadSlider(const CSMXMLNode& element) {
  const int knob = ReadImageReference(element, false, kLoadAtOnce, nullptr);
  // The knob's image is what the slider cannot do without; it is tested before the item is made.
  if (knob == -1) return;
  auto item = std::make_unique<CSMLayerItemSlider>();
  item->id_ = knob;
  item->layer_id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  ReadItemPosition(element, *item);
  XMLGetCoordinateAttribute(element, "Width", item->width_);
  ReadImageDirection(element, item->orientation_);
  AddActiveItem(std::move(item));
}

void CSMLayerContent::ReadListBox(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemListBox>();
  ReadEntryBase(element, *item);
  XMLGetCountAttribute(element, "ItemsVisible", item->visible_rows_);
  XMLGetCountAttribute(element, "ItemsLocked", item->fixed_rows_);
  XMLGetCoordinateAttribute(element, "xTextPos", item->text_x_);
  // "UpSrc" switches on both arrows: a "DownSrc" or "UpDownMargin" without it is not read at all.
  if (element.HasAttribute("UpSrc")) {
    item->up_image_ = ReadOptionalImage(element, "UpSrc", "UpLoadAlpha", "UpTransparentColor");
    item->down_image_ = ReadOptionalImage(element, "DownSrc", "DownLoadAlpha", "DownTransparentColor");
    XMLGetCoordinateAttribute(element, "UpDownMargin", item->arrow_margin_);
  }
  if (element.HasAttribute("IconsSrc")) {
    item->icon_image_ = ReadOptionalImage(element, "IconsSrc", "IconsLoadAlpha", "IconsTransparentColor");
    XMLGetCountAttribute(element, "IconsCount", item->icon_count_);
    // The range starts at -1, so code that divides by or loops over the columns must expect a
    // negative value.
    XMLGetIntAttributeInRange(element, "IconsColumns", item->icon_columns_, -1, kFileCountLimit);
  }
  // The direction attribute that turns a button's or slider's image applies here to the arrows.
  ReadImageDirection(element, item->arrow_orientation_);
  AddActiveItem(std::move(item));
}

void CSMLayerContent::ReadTextEntry(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemTextEntry>();
  ReadEntryBase(element, *item);
  XMLGetIntAttribute(element, "MaxChars", item->max_length_);
  bool underline = item->underline_ != 0;
  // The item's default goes in through the local and is replaced, by 0 or 1, only when the
  // attribute was read.
  if (XMLGetBoolAttribute(element, "ShowUnderline", underline)) item->underline_ = underline ? 1 : 0;
  item->caret_colour_ = ReadColourAttribute(element, "CaretColor");
  // Added last, once all fields are set, because the move leaves `item` null.
  AddActiveItem(std::move(item));
}
