#include "ui/content/layer_readers.h"

#include <iterator>

#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"

bool AttributeIs(const CSMXMLNode& element, const char* name, const char* keyword) {
  const char* text = element.GetAttribute(name);
  return text != nullptr && EqualsNoCase(text, keyword);
}

bool AttributeIsTrue(const CSMXMLNode& element, const char* name) {
  return AttributeIs(element, name, "true");
}

CSMImageText* ReadFontAttribute(const CSMXMLNode& element, const char* name) {
  const int id = CSMResourceManager::GetResourceId(element.GetAttribute(name));
  CSMResourceManager* resources = CSMResourceManager::Current();
  if (id == -1 || resources == nullptr || resources->renderer() == nullptr) return nullptr;
  return resources->renderer()->GetFont(id);
}

int32_t ReadColourAttribute(const CSMXMLNode& element, const char* name) {
  return static_cast<int32_t>(ParseColorValue(element.GetAttribute(name)));
}

const char* ReadDisplayText(const CSMXMLNode& element, int* dx, int* dy) {
  const char* display_id = element.GetAttribute("DisplayID");
  if (GlobalStringTable != nullptr && display_id != nullptr && display_id[0] != 0) {
    auto entry = GlobalStringTable->find(display_id);
    if (entry != GlobalStringTable->end()) {
      *dx += entry->second.x;
      *dy += entry->second.y;
      return entry->second.text.c_str();
    }
  }
  return element.GetAttribute("Display");
}

const char* ReadDisplayText(const CSMXMLNode& element) {
  int dx = 0;
  int dy = 0;
  return ReadDisplayText(element, &dx, &dy);
}

int ReadLoadMode(const CSMXMLNode& element) {
  const char* text = element.GetAttribute("DelayLoad");
  if (text == nullptr) return 0;
  if (EqualsNoCase(text, "auto")) return 1;
  return EqualsNoCase(text, "manual") ? 2 : 0;
}

int ReadAlignKeyword(const CSMXMLNode& element) {
  static constexpr const char* kKeywords[] = {"ALIGN_CENTER",    "ALIGN_LEFT",        "ALIGN_RIGHT",
                                              "ALIGN_TOP",       "ALIGN_BOTTOM",      "ALIGN_LEFT_TOP",
                                              "ALIGN_RIGHT_TOP", "ALIGN_LEFT_BOTTOM", "ALIGN_RIGHT_BOTTOM"};
  const char* text = element.GetAttribute("Align");
  if (text == nullptr) return 1;
  for (int code = 0; code < static_cast<int>(std::size(kKeywords)); ++code) {
    if (EqualsNoCase(text, kKeywords[code])) return code;
  }
  return 1;
}

bool ReadItemPosition(const CSMXMLNode& element, CSMLayerItemPos& item) {
  const bool has_x = XMLGetIntAttribute(element, "x", item.x_);
  const bool has_y = XMLGetIntAttribute(element, "y", item.y_);
  return has_x && has_y;
}

bool ReadItemTransform(const CSMXMLNode& element, CSMLayerItemStock& item, bool with_id,
                       CSMLayerItem* parent) {
  const bool placed = ReadItemPosition(element, item);
  if (!placed) item.visible_ = false;
  XMLGetFloatAttribute(element, "xScale", item.x_scale_);
  XMLGetFloatAttribute(element, "yScale", item.y_scale_);
  XMLGetFloatAttribute(element, "Rotate", item.rotation_);
  XMLGetIntAttribute(element, "Alpha", item.alpha_);
  XMLGetBoolAttribute(element, "Visible", item.visible_);
  if (with_id) item.id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  if (parent != nullptr && parent->kind_ == kItemGroup) item.group_ = static_cast<CSMLayerItemGroup*>(parent);
  return placed;
}

void ReadClipRect(const CSMXMLNode& element, RECT& rect) {
  rect = RECT{kNoClip, kNoClip, kNoClip, kNoClip};
  XMLGetIntAttribute(element, "ClipLeft", rect.left);
  XMLGetIntAttribute(element, "ClipTop", rect.top);
  XMLGetIntAttribute(element, "ClipRight", rect.right);
  XMLGetIntAttribute(element, "ClipBottom", rect.bottom);
}

bool IsClipRectGiven(const RECT& rect) {
  return rect.left != kNoClip && rect.top != kNoClip && rect.right != kNoClip && rect.bottom != kNoClip;
}

void ReadStartSounds(const CSMXMLNode& element, StartSounds& sounds) {
  sounds.sound_id = CSMResourceManager::GetResourceId(element.GetAttribute("StartSound"));
  XMLGetBoolAttribute(element, "StartSoundOnce", sounds.sound_once);
  sounds.voice_over_id = CSMResourceManager::GetResourceId(element.GetAttribute("StartVoiceOver"));
  XMLGetBoolAttribute(element, "StartVoiceOverOnce", sounds.voice_over_once);
}
