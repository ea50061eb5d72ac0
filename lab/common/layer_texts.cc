#include "lab/common/layer_texts.h"

#include "ui/content/layer_constants.h"

namespace {

const CSMLayerConstantStringArray* AsStrings(const CSMLayerConstantValue* array) {
  if (array == nullptr || array->kind_ != kConstantStringArray) return nullptr;
  return static_cast<const CSMLayerConstantStringArray*>(array);
}

}  // namespace

const char* GetStringArrayEntry(const CSMLayerConstantValue* array, int index) {
  const CSMLayerConstantStringArray* strings = AsStrings(array);
  if (strings == nullptr || index < 0 || static_cast<size_t>(index) >= strings->elements_.size()) return nullptr;
  const auto& entry = strings->elements_[static_cast<size_t>(index)];
  return entry != nullptr ? entry->c_str() : "";
}

int GetStringArrayCount(const CSMLayerConstantValue* array) {
  const CSMLayerConstantStringArray* strings = AsStrings(array);
  return strings != nullptr ? static_cast<int>(strings->elements_.size()) : 0;
}
