// The layer's side of a layer file: the root's offset and drawing order, and
// the lookups of constants and packed images, global first when asked.
#include "ui/content/layer_content.h"

#include <strings.h>

#include "runtime/xml/xml_attributes.h"

CSMLayerContent* GlobalLayerContent = nullptr;

CSMLayerContent::CSMLayerContent() : CSMXMLBase("Layer") {}

CSMLayerContent::~CSMLayerContent() = default;

bool CSMLayerContent::ReadElement(const CSMXMLNode& element) {
  XMLGetIntAttribute(element, "x", offset_x_);
  XMLGetIntAttribute(element, "y", offset_y_);
  if (const char* paint_first = element.GetAttribute("PaintFirst")) {
    if (strcasecmp(paint_first, "true") == 0) content_first_ = true;
    if (strcasecmp(paint_first, "false") == 0) content_first_ = false;
  }
  return true;
}

void CSMLayerContent::CreateChildren(CSMLayer*) {}

void CSMLayerContent::ResetItemStates() {}

void CSMLayerContent::DrawItems(CSMLayer*) {}

bool CSMLayerContent::HasConstant(int id) const { return constants_.count(id) != 0; }

const CSMLayerConstantValue* CSMLayerContent::FindConstant(int id, bool global_first) const {
  if (global_first && GlobalLayerContent != nullptr && GlobalLayerContent->HasConstant(id)) {
    return GlobalLayerContent->FindConstant(id, false);
  }
  auto it = constants_.find(id);
  return it != constants_.end() ? it->second.get() : nullptr;
}

RECT CSMLayerContent::GetRectConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  if (value == nullptr) return RECT{};
  return RECT{value->value_[0], value->value_[1], value->value_[2], value->value_[3]};
}

POINT CSMLayerContent::GetPointConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  if (value == nullptr) return POINT{};
  return POINT{value->value_[0], value->value_[1]};
}

int CSMLayerContent::GetIntConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  return value != nullptr ? value->value_[0] : 0;
}

const CSMLayerConstantValue* CSMLayerContent::GetArrayConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  if (value == nullptr || value->kind_ < kConstantIntArray || value->kind_ > kConstantAniSeqArray) return nullptr;
  return value;
}

bool CSMLayerContent::FindPackedImage(int id, int* packed_image_id, RECT* rect, bool global_first) const {
  if (global_first && GlobalLayerContent != nullptr &&
      GlobalLayerContent->FindPackedImage(id, packed_image_id, rect, false)) {
    return true;
  }
  auto it = packed_images_.find(id);
  if (it == packed_images_.end()) return false;
  if (packed_image_id != nullptr) *packed_image_id = it->second.image_id;
  if (rect != nullptr) *rect = it->second.rect;
  return true;
}
