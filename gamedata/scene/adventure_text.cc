/*
 * Turns the adventure text document into numbered strings and picks the one a click shows. Parsing
 * follows the file order: each literal text is stored under a fresh index, and the object entries,
 * the general lists and the named strings hold just those indexes. Names are resolved while
 * reading, so a "String" has to come before the elements that refer to it by "ID". Afterwards
 * GetText chooses an index by object, visit and held item, and GetStringByIndex turns it into
 * text.
 */
#include "gamedata/scene/adventure_text.h"

#include <utility>

#include "gamedata/scene/xml_reading.h"
#include "platform/numbers.h"
#include "runtime/xml/xml_attributes.h"

CXMLAdventureText* AdventureTextCache = nullptr;

namespace {

// The element's kind of text, or -1 for another element.
int32_t TextKindOf(const CSMXMLNode& node) {
  if (NameIs(node, "Clear")) return kClearText;
  if (NameIs(node, "Incorrect")) return kIncorrectText;
  return -1;
}

}  // namespace

CXMLAdventureText::CXMLAdventureText() : CSMXMLBase("AdventureText") {}

CXMLAdventureText::~CXMLAdventureText() = default;

bool CXMLAdventureText::ReadElement(const CSMXMLNode& root) {
  if (!NameIs(root, "AdventureText")) return true;
  for (int i = 0; i < root.GetChildCount(); ++i) {
    CSMXMLNode child = root.GetChild(i);
    if (NameIs(child, "Defaults")) {
      ParseDefaults(child);
    } else if (NameIs(child, "Object")) {
      auto entry = std::make_unique<ObjectTextEntry>();
      entry->object_id = ResourceIdAttribute(child, "ID");
      for (int j = 0; j < child.GetChildCount(); ++j) {
        CSMXMLNode text = child.GetChild(j);
        const int32_t kind = TextKindOf(text);
        if (kind != -1) ParseObjectText(*entry, kind, text);
      }
      StoreEntry(std::move(entry));
    } else if (NameIs(child, "Group")) {
      ParseGroup(child);
    }
  }
  return true;
}

void CXMLAdventureText::ParseDefaults(const CSMXMLNode& node) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode child = node.GetChild(i);
    if (NameIs(child, "String")) {
      const char* id = child.GetAttribute("ID");
      // A repeated ID takes the later index. The earlier text stays in texts_, and elements
      // already resolved to it go on showing it.
      string_indexes_[id ? id : ""] = AddText(child.GetAttribute("Display"));
    } else if (NameIs(child, "Clear")) {
      // An unknown ID still adds an entry, with index 0, so the random pick in GetText can land on
      // an empty text.
      general_clear_.push_back(FindStringIndex(child.GetAttribute("ID")));
    } else if (NameIs(child, "Incorrect")) {
      general_incorrect_.push_back(FindStringIndex(child.GetAttribute("ID")));
    }
  }
}

void CXMLAdventureText::ParseGroup(const CSMXMLNode& node) {
  // A text applies to the objects listed before it in the group.
  std::vector<std::unique_ptr<ObjectTextEntry>> entries;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode child = node.GetChild(i);
    const int32_t kind = TextKindOf(child);
    if (NameIs(child, "Object")) {
      entries.push_back(std::make_unique<ObjectTextEntry>());
      entries.back()->object_id = ResourceIdAttribute(child, "ID");
    } else if (kind != -1) {
      // ParseObjectText runs once per object, so one "Display" text after three objects takes
      // three indexes.
      for (auto& entry : entries) ParseObjectText(*entry, kind, child);
    }
  }
  // Stored only after the loop, because later texts still change the entries. With objects 10 and
  // 11, a "Clear", object 12 and an "Incorrect", all three get the incorrect text and 12 gets no
  // clear one.
  for (auto& entry : entries) StoreEntry(std::move(entry));
}

void CXMLAdventureText::ParseObjectText(ObjectTextEntry& entry, int32_t kind, const CSMXMLNode& node) {
  int32_t visit = -1;
  XMLGetIntAttribute(node, "Visit", visit);
  const int32_t index = ParseTextIndex(node);
  // The file counts visits from 1 and the maps from 0, so Visit 3 is stored under 2. Zero or a
  // negative number, the initial -1 included, sets the default text instead.
  if (visit <= 0) {
    (kind == kClearText ? entry.default_clear : entry.default_incorrect) = index;
  } else {
    (kind == kClearText ? entry.clear_by_visit : entry.incorrect_by_visit)[visit - 1] = index;
  }
  if (kind != kIncorrectText) return;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode held = node.GetChild(i);
    if (!NameIs(held, "HeldObject")) continue;
    // Held-item texts belong to the object as a whole, even when their parent element names a
    // visit; the last one read for an item stays.
    entry.incorrect_by_held_item[ResourceIdAttribute(held, "ObjectID")] = ParseTextIndex(held);
  }
}

int32_t CXMLAdventureText::ParseTextIndex(const CSMXMLNode& node) {
  if (const char* display = node.GetAttribute("Display")) return AddText(display);
  if (const char* id = node.GetAttribute("ID")) return FindStringIndex(id);
  return -1;
}

int32_t CXMLAdventureText::AddText(const char* text) {
  // Every text takes an index of its own, even one given twice.
  const int32_t index = next_string_index_++;
  texts_[index] = text;
  return index;
}

void CXMLAdventureText::StoreEntry(std::unique_ptr<ObjectTextEntry> entry) {
  const int32_t id = entry->object_id;
  // The whole entry is replaced and nothing is merged: an object listed alone and later in a group
  // keeps just the group's texts.
  entries_[id] = std::move(entry);
}

CSMString CXMLAdventureText::GetString(const char* name) const {
  return GetStringByIndex(FindStringIndex(name));
}

CSMString CXMLAdventureText::GetText(int32_t kind, int32_t object_id, int32_t visit,
                                     int32_t held_item) const {
  auto entry = entries_.find(object_id);
  if (entry != entries_.end()) {
    const ObjectTextEntry& texts = *entry->second;
    const int32_t default_index = kind == kClearText ? texts.default_clear : texts.default_incorrect;
    // The default also gates the object's other texts: at -1 its visit and held-item texts are
    // passed over for the general list. A default of 0, left by an unknown ID, passes this test.
    if (default_index != -1) {
      if (kind == kIncorrectText) {
        auto held = texts.incorrect_by_held_item.find(held_item);
        if (held != texts.incorrect_by_held_item.end()) return GetStringByIndex(held->second);
      }
      const auto& by_visit = kind == kClearText ? texts.clear_by_visit : texts.incorrect_by_visit;
      auto for_visit = by_visit.find(visit);
      return GetStringByIndex(for_visit != by_visit.end() ? for_visit->second : default_index);
    }
  }
  const std::vector<int32_t>& general = kind == kClearText ? general_clear_ : general_incorrect_;
  // An empty list has to be answered here, since the modulo below would divide by zero.
  if (general.empty()) return CSMString();
  return GetStringByIndex(general[platform::Rand() % general.size()]);
}

CSMString CXMLAdventureText::GetStringByIndex(int32_t index) const {
  auto it = texts_.find(index);
  return it == texts_.end() ? CSMString() : it->second;
}

int32_t CXMLAdventureText::FindStringIndex(const char* name) const {
  auto it = string_indexes_.find(name ? name : "");
  // AddText counts from 1, so 0 is never a key of texts_ and GetStringByIndex answers it with an
  // empty string; -1 instead means that an element named no text.
  return it == string_indexes_.end() ? 0 : it->second;
}

CXMLAdventureText* LoadAdventureText(CSMResourceManager& resources) {
  return LoadCachedDocument(resources, "Data\\AdventureText.xml", AdventureTextCache);
}
