/*
 * Gives typed, read-only access to the array constants of a layer file. The callers hold
 * base-class pointers, so each function compares `kind_` before it casts to the array class, and
 * answers null or 0 for a null pointer or another kind. The pointers returned lead into the
 * constant's own storage and last no longer than its elements do.
 */
#include "ui/content/layer_constants.h"

namespace {

// The first element of an array of that class and kind, null when empty.
template <class Array>
const auto* FirstElement(const CSMLayerConstantValue* array, int kind) {
  using Element = typename decltype(Array::elements_)::value_type;
  // `kind_` is what makes the cast below valid, so the kind passed in must be the one Array is
  // built with. The typed null keeps the deduced return type the same in each return.
  if (array == nullptr || array->kind_ != kind) return static_cast<const Element*>(nullptr);
  const auto& elements = static_cast<const Array*>(array)->elements_;
  return elements.empty() ? static_cast<const Element*>(nullptr) : elements.data();
}

}  // namespace

const int32_t* GetWordArrayData(const CSMLayerConstantValue* array) {
  return FirstElement<CSMLayerConstantIntArray>(array, kConstantIntArray);
}

const std::unique_ptr<CSMString>* GetStringArrayData(const CSMLayerConstantValue* array) {
  return FirstElement<CSMLayerConstantStringArray>(array, kConstantStringArray);
}

const POINT* GetPointArrayData(const CSMLayerConstantValue* array) {
  return FirstElement<CSMLayerConstantPOINTArray>(array, kConstantPointArray);
}

const AnimationKeyFrame* GetAniSeqArrayData(const CSMLayerConstantValue* array) {
  return FirstElement<CSMLayerConstantAniSeqArray>(array, kConstantAniSeqArray);
}

int GetAniSeqArrayCount(const CSMLayerConstantValue* array) {
  if (array == nullptr || array->kind_ != kConstantAniSeqArray) return 0;
  return static_cast<int>(static_cast<const CSMLayerConstantAniSeqArray*>(array)->elements_.size());
}

const char* GetStringArrayEntry(const CSMLayerConstantValue* array, int index) {
  // A negative index is refused here, before the cast to size_t would turn it into a huge
  // position.
  if (array == nullptr || array->kind_ != kConstantStringArray || index < 0) return nullptr;
  const auto& elements = static_cast<const CSMLayerConstantStringArray*>(array)->elements_;
  if (static_cast<size_t>(index) >= elements.size()) return nullptr;
  // An entry without text gives "", so null is left to mean that there is no such entry: with 3
  // texts, index 2 answers and index 3 gives null.
  return elements[index] != nullptr ? elements[index]->c_str() : "";
}

const POINT* GetPointArrayEntry(const CSMLayerConstantValue* array, int index) {
  if (array == nullptr || array->kind_ != kConstantPointArray || index < 0) return nullptr;
  const auto& elements = static_cast<const CSMLayerConstantPOINTArray*>(array)->elements_;
  if (static_cast<size_t>(index) >= elements.size()) return nullptr;
  return &elements[index];
}

int GetPointArrayCount(const CSMLayerConstantValue* array) {
  if (array == nullptr || array->kind_ != kConstantPointArray) return 0;
  return static_cast<int>(static_cast<const CSMLayerConstantPOINTArray*>(array)->elements_.size());
}
