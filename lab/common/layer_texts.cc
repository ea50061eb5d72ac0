/*
 * Counts the entries of a string array constant: a helper checks the kind before the downcast, and
 * null or a constant of another kind counts as 0 entries.
 */
#include "lab/common/layer_texts.h"

#include "ui/content/layer_constants.h"

namespace {

const CSMLayerConstantStringArray* AsStrings(const CSMLayerConstantValue* array) {
  if (array == nullptr || array->kind_ != kConstantStringArray) return nullptr;
  return static_cast<const CSMLayerConstantStringArray*>(array);
}

}  // namespace

int GetStringArrayCount(const CSMLayerConstantValue* array) {
  const CSMLayerConstantStringArray* strings = AsStrings(array);
  return strings != nullptr ? static_cast<int>(strings->elements_.size()) : 0;
}
