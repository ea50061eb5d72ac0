// The rules every element reader of a layer file shares: display texts,
// alignment keywords, positions and transforms, clip rectangles, start
// sounds, and the attributes common to buttons and to text widgets.
// Keywords are compared without regard to case; an absent attribute leaves
// the field as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rect.h"
#include "runtime/xml/xml_node.h"

class CSMImageText;
class CSMLayerConstantValue;
class CSMLayerContent;
class CSMLayerItem;
class CSMLayerItemButtonBase;
class CSMLayerItemEntry;
class CSMLayerItemPos;
class CSMLayerItemStock;

// The attribute holds this keyword.
bool AttributeIs(const CSMXMLNode& element, const char* name, const char* keyword);
// "Loop" and the like: true only for "true".
bool AttributeIsTrue(const CSMXMLNode& element, const char* name);
// The font named by a "FontID" attribute (or another), or null.
CSMImageText* ReadFontAttribute(const CSMXMLNode& element, const char* name);
// A colour attribute, 0x00BBGGRR, or -1 when absent or malformed.
int32_t ReadColourAttribute(const CSMXMLNode& element, const char* name);

// The same rules for values already found (CSMXMLNode::GetAttributes), for
// readers that take all attributes of their element in one pass.
CSMImageText* FontNamed(const char* name);
int LoadModeOf(const char* text);
int AlignCodeOf(const char* text);
const char* DisplayTextOf(const char* display_id, const char* display, int* dx, int* dy);
// The attributes of ReadItemTransform, for readers whose name sets hold
// them after their own (XMLJoinNames): their values, in this order, go to
// ApplyItemTransform.
inline constexpr std::array<const char*, 8> kItemTransformNames = {"x",      "y",     "xScale",  "yScale",
                                                                   "Rotate", "Alpha", "Visible", "ID"};
enum ItemTransformName {
  kTransformX,
  kTransformY,
  kTransformXScale,
  kTransformYScale,
  kTransformRotate,
  kTransformAlpha,
  kTransformVisible,
  kTransformId
};
// `values` points at the first of the eight (null for absent ones).
bool ApplyItemTransform(const char* const* values, CSMLayerItemStock& item, bool with_id,
                        CSMLayerItem* parent);

// The text an element shows: the global string table's entry of its
// "DisplayID" (adding the entry's x and y to `dx` and `dy`), else its
// "Display" attribute. Null when it has neither.
const char* ReadDisplayText(const CSMXMLNode& element, int* dx, int* dy);
// The same where the offset does not matter.
const char* ReadDisplayText(const CSMXMLNode& element);
// "DelayLoad": "auto" 1, "manual" 2, anything else 0 (an ImageLoadMode).
int ReadLoadMode(const CSMXMLNode& element);
// "Align": ALIGN_CENTER 0 ... ALIGN_RIGHT_BOTTOM 8; anything else 1.
int ReadAlignKeyword(const CSMXMLNode& element);
// "x" and "y", each when present; true only when both are.
bool ReadItemPosition(const CSMXMLNode& element, CSMLayerItemPos& item);
// Position, scales, rotation, alpha and visibility of a static item (hidden
// without a full position unless "Visible" says otherwise), its id when
// asked, and its group when the parent item is one.
bool ReadItemTransform(const CSMXMLNode& element, CSMLayerItemStock& item, bool with_id,
                       CSMLayerItem* parent);
// "ClipLeft", "ClipTop", "ClipRight", "ClipBottom" into a rectangle whose
// values start at kNoClip; it is used only when all four are given.
constexpr int32_t kNoClip = -1000;
void ReadClipRect(const CSMXMLNode& element, RECT& rect);
bool IsClipRectGiven(const RECT& rect);

// The sound and voice-over a frame processor plays when it starts.
struct StartSounds {
  bool sound_once = true;
  int sound_id = -1;
  bool voice_over_once = true;
  int voice_over_id = -1;
};
void ReadStartSounds(const CSMXMLNode& element, StartSounds& sounds);

// A new array constant with room for an element per child element, so
// that its children fill it without regrowing it.
template <class Array>
std::unique_ptr<CSMLayerConstantValue> ArrayForChildrenOf(const CSMXMLNode& element) {
  auto array = std::make_unique<Array>();
  array->elements_.reserve(static_cast<size_t>(element.GetChildCount()));
  return array;
}

// "Button", "CheckBox" and "RadioButton": false when the strip image cannot
// be had (the element then makes no item).
bool ReadButtonBase(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItemButtonBase& item);
// "ListBox" and "TextEntry".
void ReadEntryBase(const CSMXMLNode& element, CSMLayerItemEntry& item);
