// The constants of layer files: ints, rectangles, points, texts and colours,
// their arrays, key-frame sequences and packed images, with the lookups that
// ask "Data\Global.xml" first.
#include "runtime/core/file_limits.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_readers.h"

// Fills the content's constants_ and packed_images_ maps and answers lookups from them. A single
// value is stored complete from its own element. An array or key-frame sequence is stored empty,
// and its reader hands back a small item pointing at the stored array; the child elements append
// through that item, so the parent must be read before its children and their order becomes the
// index order. Packed images work alike, the item carrying the id of the big image. Lookups asked
// for global_first try the content this pointer holds and then their own; while it is null, their
// own alone answers.
CSMLayerContent* GlobalLayerContent = nullptr;

namespace {

// Serves the rectangles that arrive as child elements, in arrays and packed images. ReadConstant
// reads its edges itself because it fetches them together with the id and type.
RECT ReadRect(const CSMXMLNode& element) {
  enum { kLeft, kTop, kRight, kBottom };
  static constexpr XMLNameSet kNames({"Left", "Top", "Right", "Bottom"});
  const char* values[kNames.size()];
  element.GetAttributes(kNames, values);
  RECT rect;
  XMLReadIntInRange(values[kLeft], rect.left, -kFileCoordinateLimit, kFileCoordinateLimit);
  XMLReadIntInRange(values[kTop], rect.top, -kFileCoordinateLimit, kFileCoordinateLimit);
  XMLReadIntInRange(values[kRight], rect.right, -kFileCoordinateLimit, kFileCoordinateLimit);
  XMLReadIntInRange(values[kBottom], rect.bottom, -kFileCoordinateLimit, kFileCoordinateLimit);
  return rect;
}

POINT ReadPoint(const CSMXMLNode& element) {
  POINT point;
  XMLGetCoordinateAttribute(element, "x", point.x);
  XMLGetCoordinateAttribute(element, "y", point.y);
  return point;
}

// The readers here take -1 as "no id" and drop the element, so nothing is ever stored by them
// under -1.
int IdOf(const CSMXMLNode& element) {
  return CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
}

// The array constant an "Item", "StringItem" or "Frame" adds to, when its
// parent carries one of that kind.
template <class Array>
Array* ParentArray(CSMLayerItem* parent, int kind) {
  // Both kinds are tested before the casts: the item must be an array item, and its array must be
  // of the kind the caller will cast to. Null therefore means the child does not belong here, and
  // callers skip it.
  if (parent == nullptr || parent->kind_ != kItemConstantArray) return nullptr;
  CSMLayerConstantValue* array = static_cast<CSMLayerItemConstantArray*>(parent)->array_;
  return array->kind_ == kind ? static_cast<Array*>(array) : nullptr;
}

}  // namespace

// ---- Reading ------------------------------------------------------------------

std::unique_ptr<CSMLayerItem> CSMLayerContent::ReadConstant(const CSMXMLNode& element) {
  // The enumerators index `values` and must stay in the order of kNames: kLeft is 3 because "Left"
  // is the fourth name. A name added in the middle of one list needs its partner at the same place
  // in the other.
  enum { kId, kType, kValue, kLeft, kTop, kRight, kBottom, kX, kY };
  static constexpr XMLNameSet kNames({"ID", "Type", "Value", "Left", "Top", "Right", "Bottom", "x", "y"});
  const char* values[kNames.size()];
  element.GetAttributes(kNames, values);
  const int id = CSMResourceManager::GetResourceId(values[kId]);
  const char* type = values[kType];
  // Without an id nothing could find the constant, and without a type its fields have no meaning,
  // so nothing is stored and an earlier constant of the id stays.
  if (id == -1 || type == nullptr) return nullptr;
  std::unique_ptr<CSMLayerConstantValue> value;
  if (XMLEqualsNoCase(type, "INT")) {
    value = std::make_unique<CSMLayerConstantValue>(kConstantInt);
    XMLReadInt(values[kValue], value->value_[0]);
  } else if (XMLEqualsNoCase(type, "RECT")) {
    value = std::make_unique<CSMLayerConstantValue>(kConstantRect);
    XMLReadIntInRange(values[kLeft], value->value_[0], -kFileCoordinateLimit, kFileCoordinateLimit);
    XMLReadIntInRange(values[kTop], value->value_[1], -kFileCoordinateLimit, kFileCoordinateLimit);
    XMLReadIntInRange(values[kRight], value->value_[2], -kFileCoordinateLimit, kFileCoordinateLimit);
    XMLReadIntInRange(values[kBottom], value->value_[3], -kFileCoordinateLimit, kFileCoordinateLimit);
  } else if (XMLEqualsNoCase(type, "POINT")) {
    value = std::make_unique<CSMLayerConstantValue>(kConstantPoint);
    XMLReadIntInRange(values[kX], value->value_[0], -kFileCoordinateLimit, kFileCoordinateLimit);
    XMLReadIntInRange(values[kY], value->value_[1], -kFileCoordinateLimit, kFileCoordinateLimit);
  } else if (XMLEqualsNoCase(type, "COLOR")) {
    value = std::make_unique<CSMLayerConstantValue>(kConstantColour);
    // The colour shares the int slot with its bits unchanged, so one with the top bit set turns
    // negative: 0xFF000000 is kept as -16777216 and needs a cast back to unsigned.
    value->value_[0] = static_cast<int32_t>(ParseColorValue(values[kValue]));
  } else if (XMLEqualsNoCase(type, "INT_ARRAY")) {
    // Only the container is made here; its elements come later, from the "Item" children through
    // ReadArrayItem.
    value = ArrayForChildrenOf<CSMLayerConstantIntArray>(element);
  } else if (XMLEqualsNoCase(type, "RECT_ARRAY")) {
    value = ArrayForChildrenOf<CSMLayerConstantRECTArray>(element);
  } else if (XMLEqualsNoCase(type, "POINT_ARRAY")) {
    value = ArrayForChildrenOf<CSMLayerConstantPOINTArray>(element);
  } else {
    return nullptr;
  }
  // Taken before the move below, which leaves `value` null. The test relies on the array kinds
  // standing after all the single kinds in the enumeration.
  const bool array = value->kind_ >= kConstantIntArray;
  CSMLayerConstantValue* stored = StoreConstant(id, std::move(value));
  if (!array) return nullptr;
  // The item borrows the array, which the content owns. It exists so that the children can reach
  // the array; single constants take no children and give null.
  return std::make_unique<CSMLayerItemConstantArray>(stored);
}

// The parent's array, not the item, decides which attributes are read: "Value" for ints, four
// edges for rectangles, x and y for points. An item under any other parent adds nothing.
void CSMLayerContent::ReadArrayItem(const CSMXMLNode& element, CSMLayerItem* parent) {
  if (auto* ints = ParentArray<CSMLayerConstantIntArray>(parent, kConstantIntArray)) {
    int32_t value = 0;
    XMLGetIntAttribute(element, "Value", value);
    // Pushed even when "Value" gave nothing, as 0, so the later items keep their index: with the
    // second of three lacking it, the third is still element 2.
    ints->elements_.push_back(value);
  } else if (auto* rects = ParentArray<CSMLayerConstantRECTArray>(parent, kConstantRectArray)) {
    rects->elements_.push_back(ReadRect(element));
  } else if (auto* points = ParentArray<CSMLayerConstantPOINTArray>(parent, kConstantPointArray)) {
    points->elements_.push_back(ReadPoint(element));
  }
}

void CSMLayerContent::ReadString(const CSMXMLNode& element) {
  const int id = IdOf(element);
  if (id == -1) return;
  auto value = std::make_unique<CSMLayerConstantValue>(kConstantString);
  // An element without text is still stored, with an empty text. HasConstant is then true for the
  // id, so such a string in the global content hides a local one from a global_first lookup.
  if (const char* text = ReadDisplayText(element)) value->text_ = text;
  StoreConstant(id, std::move(value));
}

std::unique_ptr<CSMLayerItem> CSMLayerContent::ReadArrayConstant(
    const CSMXMLNode& element, std::unique_ptr<CSMLayerConstantValue> array) {
  const int id = IdOf(element);
  if (id == -1) return nullptr;
  // StoreConstant takes the ownership and returns the plain pointer that the item needs for the
  // children.
  return std::make_unique<CSMLayerItemConstantArray>(StoreConstant(id, std::move(array)));
}

void CSMLayerContent::ReadStringItem(const CSMXMLNode& element, CSMLayerItem* parent) {
  auto* strings = ParentArray<CSMLayerConstantStringArray>(parent, kConstantStringArray);
  if (strings == nullptr) return;
  const char* text = ReadDisplayText(element);
  // A missing text becomes an empty string instead of being skipped, which keeps the indexes in
  // step with the document. Each string is allocated on its own, so its object stays put when the
  // vector grows.
  strings->elements_.push_back(std::make_unique<CSMString>(text != nullptr ? text : ""));
}

void CSMLayerContent::ReadKeyFrame(const CSMXMLNode& element, CSMLayerItem* parent) {
  auto* sequence = ParentArray<CSMLayerConstantAniSeqArray>(parent, kConstantAniSeqArray);
  if (sequence == nullptr) return;
  enum {
    kX,
    kY,
    kXScale,
    kXAcceleration,
    kYScale,
    kYAcceleration,
    kRotate,
    kXSkew,
    kYSkew,
    kAcceleration,
    kAlpha,
    kVisible,
    kImageRate,
    kIndex
  };
  static constexpr XMLNameSet kNames({"x", "y", "xScale", "xAcceleration", "yScale", "yAcceleration",
                                      "Rotate", "xSkew", "ySkew", "Acceleration", "Alpha", "Visible",
                                      "ImageRate", "Index"});
  const char* values[kNames.size()];
  element.GetAttributes(kNames, values);
  // The frame starts from the defaults of AnimationKeyFrame, not from the frame before it, so
  // nothing carries over between frames.
  AnimationKeyFrame frame;
  XMLReadInt(values[kX], frame.x);
  XMLReadInt(values[kY], frame.y);
  XMLReadFloat(values[kXScale], frame.scale_x);
  XMLReadInt(values[kXAcceleration], frame.ease_x);
  XMLReadFloat(values[kYScale], frame.scale_y);
  XMLReadInt(values[kYAcceleration], frame.ease_y);
  XMLReadFloat(values[kRotate], frame.rotation);
  XMLReadFloat(values[kXSkew], frame.skew_x);
  XMLReadFloat(values[kYSkew], frame.skew_y);
  XMLReadInt(values[kAcceleration], frame.ease);
  XMLReadInt(values[kAlpha], frame.alpha);
  // The field is an int but the reader wants a bool, so the default goes through a local and is
  // written back, as 0 or 1, only when the attribute was read.
  bool visible = frame.visible != 0;
  if (XMLReadBool(values[kVisible], visible)) frame.visible = visible ? 1 : 0;
  XMLReadInt(values[kImageRate], frame.image_rate);
  // "Index" fills the duration; the frame's place in the sequence comes from document order alone.
  XMLReadInt(values[kIndex], frame.duration);
  sequence->elements_.push_back(frame);
}

std::unique_ptr<CSMLayerItem> CSMLayerContent::ReadPackedImage(const CSMXMLNode& element) {
  // The image is named by its "ID" here, unlike those of the widgets, and may be deferred by its
  // load mode. The returned item only carries the image id to ReadImageItem.
  const int image = ReadImageReference(element, true, ReadLoadMode(element), nullptr);
  if (image == -1) return nullptr;
  auto item = std::make_unique<CSMLayerItemPackedImage>();
  item->id_ = image;
  return item;
}

void CSMLayerContent::ReadImageItem(const CSMXMLNode& element, CSMLayerItem* parent) {
  // The kind test matters because id_ is read from the parent below, and in other items it holds
  // other ids.
  if (parent == nullptr || parent->kind_ != kItemPackedImage) return;
  const int id = IdOf(element);
  if (id == -1) return;
  // Entries are copied out by every lookup, so a replaced one leaves
  // nothing pointing at it.
  packed_images_[id] = PackedImageEntry{ReadRect(element), parent->id_};
}

// ---- Lookups ------------------------------------------------------------------

bool CSMLayerContent::HasConstant(int id) const {
  return constants_.count(id) != 0;
}

const CSMLayerConstantValue* CSMLayerContent::FindConstant(int id, bool global_first) const {
  // The global content is asked with false, so the search goes one step and cannot call itself
  // again, even when this content is the global one. Only the id is compared: if both files define
  // id 12, the global one wins whatever its kind.
  if (global_first && GlobalLayerContent != nullptr && GlobalLayerContent->HasConstant(id)) {
    return GlobalLayerContent->FindConstant(id, false);
  }
  auto it = constants_.find(id);
  return it != constants_.end() ? it->second.get() : nullptr;
}

RECT CSMLayerContent::GetRectConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  // A missing id and a stored zero value can look the same to the caller. The kind is not checked
  // either, so the id must be one defined as a rectangle.
  if (value == nullptr) return RECT{};
  return RECT{value->value_[0], value->value_[1], value->value_[2], value->value_[3]};
}

POINT CSMLayerContent::GetPointConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  if (value == nullptr) return POINT{};
  return POINT{value->value_[0], value->value_[1]};
}

const char* CSMLayerContent::GetStringConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  if (value == nullptr || value->text_.IsEmpty()) return nullptr;
  // Points into the constant's own text, so it is good only as long as the content that answered;
  // a caller that outlives it must copy.
  return value->text_;
}

int CSMLayerContent::GetIntConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  // Also the way to a colour constant, whose bits lie in the same slot.
  return value != nullptr ? value->value_[0] : 0;
}

const CSMLayerConstantValue* CSMLayerContent::GetArrayConstant(int id, bool global_first) const {
  const CSMLayerConstantValue* value = FindConstant(id, global_first);
  // Unlike the other getters this one checks the kind, since callers cast the result to an array
  // class. They must still look at kind_ to choose which one.
  if (value == nullptr || value->kind_ < kConstantIntArray || value->kind_ > kConstantAniSeqArray)
    return nullptr;
  return value;
}

bool CSMLayerContent::FindPackedImage(int id, int* packed_image_id, RECT* rect, bool global_first) const {
  // A hit in the global content has already written the outputs. A miss leaves them untouched, so
  // the search simply goes on here.
  if (global_first && GlobalLayerContent != nullptr &&
      GlobalLayerContent->FindPackedImage(id, packed_image_id, rect, false)) {
    return true;
  }
  auto it = packed_images_.find(id);
  if (it == packed_images_.end()) return false;
  // Either output may be null when the caller wants only the other, or only to know whether the id
  // exists.
  if (packed_image_id != nullptr) *packed_image_id = it->second.image_id;
  if (rect != nullptr) *rect = it->second.rect;
  return true;
}

void CSMLayerContent::AddPackedImagesFrom(const CSMLayerContent& source, CSMLayerContent& destination) {
  // try_emplace keeps what the destination has under an id, whereas ReadImageItem overwrites:
  // within one file the last definition wins, between files the destination's own.
  for (const auto& [id, entry] : source.packed_images_) destination.packed_images_.try_emplace(id, entry);
}
