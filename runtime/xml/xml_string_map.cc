/*
 * Fills an ordered map by walking the XML tree recursively, then answers lookups with pointers
 * into that map.
 */
#include "runtime/xml/xml_string_map.h"

#include "runtime/xml/xml_attributes.h"

CSMStringMap::CSMStringMap() : CSMXMLBase("Strings") {}

CSMStringMap::~CSMStringMap() {
  entries_.clear();
}

bool CSMStringMap::ReadElement(const CSMXMLNode& element) {
  const char* name = element.GetName();
  if (name == nullptr) return true;
  if (EqualsNoCase(name, "Strings")) {
    for (int i = 0; i < element.GetChildCount(); ++i) ReadElement(element.GetChild(i));
  } else if (EqualsNoCase(name, "Text")) {
    const char* id = element.GetAttribute("ID");
    if (id != nullptr && id[0] != 0) {
      Entry entry;
      // A null text still stores the ID, with an empty string.
      const char* text = element.GetText(0);
      if (text != nullptr) entry.text = text;
      XMLGetCoordinateAttribute(element, "x", entry.x);
      XMLGetCoordinateAttribute(element, "y", entry.y);
      entries_[id] = std::move(entry);
    }
  }
  return true;
}

const CSMStringMap::Entry* CSMStringMap::Find(const std::string& id) const {
  auto it = entries_.find(id);
  // Points into the map: adding other IDs leaves it valid, re-reading this ID changes what it
  // shows, and erasing the entry ends it.
  return it == entries_.end() ? nullptr : &it->second;
}
