// The widget elements of layer files: buttons with their popup help, check
// boxes, sliders, list boxes and text entries, read into items that the
// widgets' builders make child layers of.
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"
#include "ui/content/layer_readers.h"

namespace {

// "ImageDirection": HORIZONTAL 0, VERTICAL 1, anything else leaves it.
void ReadImageDirection(const CSMXMLNode& element, int& orientation) {
  if (AttributeIs(element, "ImageDirection"_xml, "HORIZONTAL")) orientation = 0;
  if (AttributeIs(element, "ImageDirection"_xml, "VERTICAL")) orientation = 1;
}

}  // namespace

bool ReadButtonBase(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItemButtonBase& item) {
  const int image = content.ReadImageReference(element, false, kLoadAtOnce, nullptr);
  if (image == -1) return false;
  item.id_ = image;
  ReadItemPosition(element, item);
  item.layer_id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"_xml));
  XMLGetIntAttribute(element, "States"_xml, item.state_count_);
  int dx = 0;
  int dy = 0;
  const char* label = ReadDisplayText(element, &dx, &dy);
  item.label_ = label != nullptr ? label : "";
  item.font_ = ReadFontAttribute(element, "FontID"_xml);
  XMLGetIntAttribute(element, "xTextPos"_xml, item.label_x_);
  XMLGetIntAttribute(element, "yTextPos"_xml, item.label_y_);
  item.label_x_ += dx;
  item.label_y_ += dy;
  XMLGetIntAttribute(element, "DisabledAlpha"_xml, item.disabled_label_alpha_);
  ReadImageDirection(element, item.orientation_);
  XMLGetIntAttribute(element, "HitArea"_xml, item.hit_margin_);
  item.hit_mask_image_ =
      content.ReadOptionalImage(element, "HitMaskSrc", "HitMaskLoadAlpha", "HitMaskTransparentColor");
  if (item.hit_mask_image_ != 0) {
    XMLGetIntAttribute(element, "xHitMask"_xml, item.hit_mask_x_);
    XMLGetIntAttribute(element, "yHitMask"_xml, item.hit_mask_y_);
  }
  return true;
}

void ReadEntryBase(const CSMXMLNode& element, CSMLayerItemEntry& item) {
  item.id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"_xml));
  ReadItemPosition(element, item);
  XMLGetIntAttribute(element, "Width"_xml, item.width_);
  XMLGetIntAttribute(element, "Height"_xml, item.height_);
  XMLGetIntAttribute(element, "yTextPos"_xml, item.text_y_);
  XMLGetIntAttribute(element, "DisabledAlpha"_xml, item.disabled_alpha_);
  item.font_ = ReadFontAttribute(element, "FontID"_xml);
  item.selection_colour_ = ReadColourAttribute(element, "SelectionColor"_xml);
  item.frame_dark_colour_ = ReadColourAttribute(element, "BorderDarkColor"_xml);
  item.frame_light_colour_ = ReadColourAttribute(element, "BorderLightColor"_xml);
  item.frame_shadow_colour_ = ReadColourAttribute(element, "BorderShadowColor"_xml);
}

CSMLayerItem* CSMLayerContent::ReadButton(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemButton>();
  if (!ReadButtonBase(*this, element, *item)) return nullptr;
  XMLGetIntAttribute(element, "xTextOffset"_xml, item->pressed_offset_x_);
  XMLGetIntAttribute(element, "yTextOffset"_xml, item->pressed_offset_y_);
  XMLGetIntAttribute(element, "LineHeight"_xml, item->line_height_);
  XMLGetFloatAttribute(element, "TextRotationDeg"_xml, item->label_angle_);
  if (XMLGetIntAttribute(element, "GlowSize"_xml, item->glow_size_)) {
    item->glow_colour_ = ReadColourAttribute(element, "GlowColor"_xml);
    XMLGetIntAttribute(element, "GlowWeight"_xml, item->glow_weight_);
  }
  CSMLayerItem* button = item.get();
  AddActiveItem(std::move(item));
  return button;
}

void CSMLayerContent::ReadPopupHelp(const CSMXMLNode& element, CSMLayerItem* parent) {
  if (parent == nullptr || parent->kind_ != kItemButton) return;
  auto& button = static_cast<CSMLayerItemButton&>(*parent);
  const int image = ReadImageReference(element, false, kLoadAtOnce, nullptr);
  if (image == -1) return;
  button.popup_image_ = image;
  XMLGetIntAttribute(element, "x"_xml, button.popup_x_);
  XMLGetIntAttribute(element, "y"_xml, button.popup_y_);
  XMLGetIntAttribute(element, "xTextPos"_xml, button.popup_text_x_);
  XMLGetIntAttribute(element, "yTextPos"_xml, button.popup_text_y_);
  int dx = 0;
  int dy = 0;
  const char* text = ReadDisplayText(element, &dx, &dy);
  button.popup_text_ = text != nullptr ? text : "";
  button.popup_text_x_ += dx;
  button.popup_text_y_ += dy;
  button.popup_font_ = ReadFontAttribute(element, "FontID"_xml);
}

void CSMLayerContent::ReadCheckBox(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemCheckbox>();
  if (ReadButtonBase(*this, element, *item)) AddActiveItem(std::move(item));
}

void CSMLayerContent::ReadSlider(const CSMXMLNode& element) {
  const int knob = ReadImageReference(element, false, kLoadAtOnce, nullptr);
  if (knob == -1) return;
  auto item = std::make_unique<CSMLayerItemSlider>();
  item->id_ = knob;
  item->layer_id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"_xml));
  ReadItemPosition(element, *item);
  XMLGetIntAttribute(element, "Width"_xml, item->width_);
  ReadImageDirection(element, item->orientation_);
  AddActiveItem(std::move(item));
}

void CSMLayerContent::ReadListBox(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemListBox>();
  ReadEntryBase(element, *item);
  XMLGetIntAttribute(element, "ItemsVisible"_xml, item->visible_rows_);
  XMLGetIntAttribute(element, "ItemsLocked"_xml, item->fixed_rows_);
  XMLGetIntAttribute(element, "xTextPos"_xml, item->text_x_);
  if (element.HasAttribute("UpSrc"_xml)) {
    item->up_image_ = ReadOptionalImage(element, "UpSrc", "UpLoadAlpha", "UpTransparentColor");
    item->down_image_ = ReadOptionalImage(element, "DownSrc", "DownLoadAlpha", "DownTransparentColor");
    XMLGetIntAttribute(element, "UpDownMargin"_xml, item->arrow_margin_);
  }
  if (element.HasAttribute("IconsSrc"_xml)) {
    item->icon_image_ = ReadOptionalImage(element, "IconsSrc", "IconsLoadAlpha", "IconsTransparentColor");
    XMLGetIntAttribute(element, "IconsCount"_xml, item->icon_count_);
    XMLGetIntAttribute(element, "IconsColumns"_xml, item->icon_columns_);
  }
  ReadImageDirection(element, item->arrow_orientation_);
  AddActiveItem(std::move(item));
}

void CSMLayerContent::ReadTextEntry(const CSMXMLNode& element) {
  auto item = std::make_unique<CSMLayerItemTextEntry>();
  ReadEntryBase(element, *item);
  XMLGetIntAttribute(element, "MaxChars"_xml, item->max_length_);
  bool underline = item->underline_ != 0;
  if (XMLGetBoolAttribute(element, "ShowUnderline"_xml, underline)) item->underline_ = underline ? 1 : 0;
  item->caret_colour_ = ReadColourAttribute(element, "CaretColor"_xml);
  AddActiveItem(std::move(item));
}
