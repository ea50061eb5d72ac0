// The constants of a layer file: one value by resource id (an int, a
// rectangle, a point, a text, a colour) or an array of them (ints,
// rectangles, points, texts, key frames). A layer's content owns them; code
// asks the layer or the content for them by id.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/animation/key_frame.h"
#include "ui/content/layer_pool.h"

enum LayerConstantKind : int {
  kConstantInt = 1,
  kConstantRect = 2,
  kConstantPoint = 3,
  kConstantString = 4,
  kConstantColour = 5,
  kConstantIntArray = 6,
  kConstantRectArray = 7,
  kConstantPointArray = 8,
  kConstantStringArray = 9,
  kConstantAniSeqArray = 10,
};

class CSMLayerConstantValue {
 public:
  explicit CSMLayerConstantValue(int kind) : kind_(kind) {}
  virtual ~CSMLayerConstantValue() = default;
  // Made and freed by the thousand, like the items: from the layer-object
  // pool.
  static void* operator new(size_t size) { return AllocateLayerObject(size); }
  static void operator delete(void* memory, size_t size) { FreeLayerObject(memory, size); }
  CSMLayerConstantValue(const CSMLayerConstantValue&) = delete;
  CSMLayerConstantValue& operator=(const CSMLayerConstantValue&) = delete;

  int kind_;
  // An int or colour is value_[0]; a rectangle left, top, right, bottom; a
  // point x, y.
  int32_t value_[4] = {};
  CSMString text_;  // kind 4; empty for none
};

// The array kinds: the elements in document order, contiguous; most arrays
// are a few key frames or points, so they come from the pool too.
template <class T, int Kind>
class CSMLayerConstantArray : public CSMLayerConstantValue {
 public:
  CSMLayerConstantArray() : CSMLayerConstantValue(Kind) {}
  LayerPoolVector<T> elements_;
};

using CSMLayerConstantIntArray = CSMLayerConstantArray<int32_t, kConstantIntArray>;
using CSMLayerConstantRECTArray = CSMLayerConstantArray<RECT, kConstantRectArray>;
using CSMLayerConstantPOINTArray = CSMLayerConstantArray<POINT, kConstantPointArray>;
using CSMLayerConstantStringArray = CSMLayerConstantArray<std::unique_ptr<CSMString>, kConstantStringArray>;
using CSMLayerConstantAniSeqArray = CSMLayerConstantArray<AnimationKeyFrame, kConstantAniSeqArray>;

// The first element of an array constant of that kind; null for none, for
// another kind and for an empty array. Ints and texts have an accessor each
// (a text is a pointer, wider than an int).
const int32_t* GetWordArrayData(const CSMLayerConstantValue* array);
const std::unique_ptr<CSMString>* GetStringArrayData(const CSMLayerConstantValue* array);
const POINT* GetPointArrayData(const CSMLayerConstantValue* array);
const AnimationKeyFrame* GetAniSeqArrayData(const CSMLayerConstantValue* array);
// The number of key frames of a key-frame array constant; 0 for none.
int GetAniSeqArrayCount(const CSMLayerConstantValue* array);

// One element of a string or point array constant, by position; null for
// none, another kind or a position outside the array (game code indexes
// these arrays by its own numbers, so a short array in the data answers
// nothing rather than reading past its end). An entry without text is "".
const char* GetStringArrayEntry(const CSMLayerConstantValue* array, int index);
const POINT* GetPointArrayEntry(const CSMLayerConstantValue* array, int index);
// The number of points of a point array constant; 0 for none.
int GetPointArrayCount(const CSMLayerConstantValue* array);
