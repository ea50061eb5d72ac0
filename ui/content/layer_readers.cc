/*
 * Turns the attributes of layer file elements into values and item fields, with one shared rule
 * for each kind of attribute. Most rules come in two forms: one takes text already found, and the
 * other looks the attribute up in an element and passes its text to the first. Readers that fetch
 * all their attributes in one pass can thus follow the same rules as those that ask one by one.
 * Names become resource ids through CSMResourceManager, and display texts go through
 * GlobalStringTable first.
 */
#include "ui/content/layer_readers.h"

#include <iterator>
#include <string_view>

#include "runtime/core/file_limits.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"

CSMImageText* FontNamed(const char* name) {
  const int id = CSMResourceManager::GetResourceId(name);
  CSMResourceManager* resources = CSMResourceManager::Current();
  // Null covers an unknown name as well as a call before the resource manager or its renderer
  // exists.
  if (id == -1 || resources == nullptr || resources->renderer() == nullptr) return nullptr;
  return resources->renderer()->GetFont(id);
}

int LoadModeOf(const char* text) {
  if (text == nullptr) return 0;
  if (XMLEqualsNoCase(text, "auto")) return 1;
  return XMLEqualsNoCase(text, "manual") ? 2 : 0;
}

int AlignCodeOf(const char* text) {
  // Every keyword is "ALIGN_" and one of these, by code.
  static constexpr std::string_view kPrefix = "ALIGN_";
  // The index in this table is the code, so the order must not change: "ALIGN_RIGHT" leaves
  // "RIGHT", found at index 2, which BuildItemMatrix takes as right-aligned.
  static constexpr std::string_view kPlaces[] = {"CENTER",   "LEFT",      "RIGHT",       "TOP",         "BOTTOM",
                                                 "LEFT_TOP", "RIGHT_TOP", "LEFT_BOTTOM", "RIGHT_BOTTOM"};
  if (text == nullptr) return 1;
  const std::string_view keyword(text);
  // The exact test comes first and the one that ignores case only when it fails. Text without the
  // prefix has to leave here, since the substr below throws when the text is shorter than the
  // prefix.
  if (!keyword.starts_with(kPrefix) && !XMLEqualsNoCase(keyword.substr(0, kPrefix.size()), kPrefix)) return 1;
  const std::string_view place = keyword.substr(kPrefix.size());
  for (int code = 0; code < static_cast<int>(std::size(kPlaces)); ++code) {
    if (XMLEqualsNoCase(place, kPlaces[code])) return code;
  }
  return 1;
}

bool AttributeIs(const CSMXMLNode& element, const char* name, const char* keyword) {
  const char* text = element.GetAttribute(name);
  return text != nullptr && XMLEqualsNoCase(text, keyword);
}

bool AttributeIsTrue(const CSMXMLNode& element, const char* name) {
  return AttributeIs(element, name, "true");
}

CSMImageText* ReadFontAttribute(const CSMXMLNode& element, const char* name) {
  return FontNamed(element.GetAttribute(name));
}

int32_t ReadColourAttribute(const CSMXMLNode& element, const char* name) {
  return static_cast<int32_t>(ParseColorValue(element.GetAttribute(name)));
}

const char* DisplayTextOf(const char* display_id, const char* display, int* dx, int* dy) {
  // An empty DisplayID counts as absent, and an id the table does not hold falls back to Display
  // with the offsets untouched.
  if (GlobalStringTable != nullptr && display_id != nullptr && display_id[0] != 0) {
    auto entry = GlobalStringTable->find(display_id);
    if (entry != GlobalStringTable->end()) {
      *dx += entry->second.x;
      *dy += entry->second.y;
      // The offsets above are added, not set, so the caller must initialise both: a dx of 10 with
      // an entry x of 5 becomes 15. The returned text still belongs to the table, or to the
      // element in the fallback, and the caller must not free it.
      return entry->second.text.c_str();
    }
  }
  return display;
}

const char* ReadDisplayText(const CSMXMLNode& element, int* dx, int* dy) {
  return DisplayTextOf(element.GetAttribute("DisplayID"), element.GetAttribute("Display"), dx, dy);
}

const char* ReadDisplayText(const CSMXMLNode& element) {
  int dx = 0;
  int dy = 0;
  return ReadDisplayText(element, &dx, &dy);
}

int ReadLoadMode(const CSMXMLNode& element) {
  return LoadModeOf(element.GetAttribute("DelayLoad"));
}

int ReadAlignKeyword(const CSMXMLNode& element) {
  return AlignCodeOf(element.GetAttribute("Align"));
}

bool ReadItemPosition(const CSMXMLNode& element, CSMLayerItemPos& item) {
  // Both reads run before the results are combined, so an element with only one coordinate still
  // gets that one stored.
  const bool has_x = XMLGetCoordinateAttribute(element, "x", item.x_);
  const bool has_y = XMLGetCoordinateAttribute(element, "y", item.y_);
  return has_x && has_y;
}

bool ApplyItemTransform(const char* const* values, CSMLayerItemStock& item, bool with_id,
                        CSMLayerItem* parent) {
  const bool has_x = XMLReadIntInRange(values[kTransformX], item.x_, -kFileCoordinateLimit, kFileCoordinateLimit);
  const bool has_y = XMLReadIntInRange(values[kTransformY], item.y_, -kFileCoordinateLimit, kFileCoordinateLimit);
  const bool placed = has_x && has_y;
  // This must come before "Visible" is read below, so that an explicit value there can still show
  // an item without a full position.
  if (!placed) item.visible_ = false;
  XMLReadFloat(values[kTransformXScale], item.x_scale_);
  XMLReadFloat(values[kTransformYScale], item.y_scale_);
  XMLReadFloat(values[kTransformRotate], item.rotation_);
  XMLReadInt(values[kTransformAlpha], item.alpha_);
  XMLReadBool(values[kTransformVisible], item.visible_);
  if (with_id) item.id_ = CSMResourceManager::GetResourceId(values[kTransformId]);
  // The kind is checked before the cast because parents of other kinds arrive here too; under
  // those the item keeps the group it had.
  if (parent != nullptr && parent->kind_ == kItemGroup) item.group_ = static_cast<CSMLayerItemGroup*>(parent);
  return placed;
}

bool ReadItemTransform(const CSMXMLNode& element, CSMLayerItemStock& item, bool with_id,
                       CSMLayerItem* parent) {
  static constexpr XMLNameSet kNames(kItemTransformNames);
  // The array is sized by the name set, and the slots follow the order of kItemTransformNames,
  // which the ItemTransformName values index.
  const char* values[kNames.size()];
  element.GetAttributes(kNames, values);
  return ApplyItemTransform(values, item, with_id, parent);
}

void ReadClipRect(const CSMXMLNode& element, RECT& rect) {
  // All four sides are reset first, whatever the rectangle held, so a side the element lacks stays
  // recognisable as missing.
  rect = RECT{kNoClip, kNoClip, kNoClip, kNoClip};
  XMLGetIntAttribute(element, "ClipLeft", rect.left);
  XMLGetIntAttribute(element, "ClipTop", rect.top);
  XMLGetIntAttribute(element, "ClipRight", rect.right);
  XMLGetIntAttribute(element, "ClipBottom", rect.bottom);
}

bool IsClipRectGiven(const RECT& rect) {
  // A rectangle with three sides given is not used, and a side written as -1000 counts as missing.
  return rect.left != kNoClip && rect.top != kNoClip && rect.right != kNoClip && rect.bottom != kNoClip;
}

void ReadStartSounds(const CSMXMLNode& element, StartSounds& sounds) {
  sounds.sound_id = CSMResourceManager::GetResourceId(element.GetAttribute("StartSound"));
  // The two "once" flags keep their earlier value when absent, true in a new StartSounds, while
  // both ids are always overwritten.
  XMLGetBoolAttribute(element, "StartSoundOnce", sounds.sound_once);
  sounds.voice_over_id = CSMResourceManager::GetResourceId(element.GetAttribute("StartVoiceOver"));
  XMLGetBoolAttribute(element, "StartVoiceOverOnce", sounds.voice_over_once);
}
