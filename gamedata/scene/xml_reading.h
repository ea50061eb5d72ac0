// Small readers shared by the game's own documents (scene files, the scene
// visits, the adventure texts): element names and keyword values compared
// without regard to case, resource names turned into ids.
#pragma once

#include <cstdint>

#include "runtime/core/string.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_document.h"
#include "runtime/xml/xml_node.h"

inline bool NameIs(const CSMXMLNode& node, const char* name) {
  return node.GetName() != nullptr && EqualsNoCase(node.GetName(), name);
}

// The attribute is present and says `word`.
inline bool AttributeIs(const CSMXMLNode& node, const char* attribute, const char* word) {
  const char* value = node.GetAttribute(attribute);
  return value != nullptr && EqualsNoCase(value, word);
}

// The id of the resource name the attribute holds; -1 when it is absent or
// empty.
inline int32_t ResourceIdAttribute(const CSMXMLNode& node, const char* attribute) {
  return CSMResourceManager::GetResourceId(node.GetAttribute(attribute));
}

// A document of the game kept in the resource manager's cache for the run:
// loaded into `cache` on first use (relative to the program folder). The
// cache stays null while the file is missing or holds another document, so
// that the next user tries again.
template <class Document>
Document* LoadCachedDocument(CSMResourceManager& resources, const char* name, Document*& cache) {
  if (cache == nullptr) cache = dynamic_cast<Document*>(resources.LoadXML(name, true));
  return cache;
}
