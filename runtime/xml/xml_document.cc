/*
 * Turns XML text into the object registered for its root element's name. Both CreateXMLContent
 * overloads parse first, then pass the tree and the parse result to BuildContent, which finds the
 * root, looks up its factory and lets the new object read the root. Lookups and RegisterXMLContent
 * share one list, so a class must be registered before its documents are built.
 */
#include "runtime/xml/xml_document.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/app_globals.h"
#include "runtime/xml/xml_string_map.h"

namespace {

struct RegisteredRoot {
  std::string name;
  XMLContentFactory factory;
};

CSMXMLBase* MakeStringMap() {
  return new CSMStringMap;
}

// Built on the first call, so a registration made during static initialization finds the list
// ready, "Strings" included.
std::vector<RegisteredRoot>& Registry() {
  static std::vector<RegisteredRoot> registry{{"Strings", &MakeStringMap}};
  return registry;
}

XMLContentFactory FindFactory(const char* root_name) {
  for (const RegisteredRoot& root : Registry()) {
    if (EqualsNoCase(root.name, root_name)) return root.factory;
  }
  return nullptr;
}

std::unique_ptr<CSMXMLBase> BuildContent(const CSMXMLNode& parsed, const XMLParseResult& result) {
  if (result.error != kXMLOk) return nullptr;
  CSMXMLNode root = XMLDocumentRoot(parsed);
  // Also catches an empty node, whose name is null.
  if (root.GetName() == nullptr) return nullptr;
  XMLContentFactory factory = FindFactory(root.GetName());
  if (factory == nullptr) return nullptr;
  std::unique_ptr<CSMXMLBase> content(factory());
  // A rejected object is deleted here, as `content` still owns it.
  if (content == nullptr || !content->ReadElement(root)) return nullptr;
  return content;
}

}  // namespace

CSMXMLBase::CSMXMLBase(const char* root_name) : folder_(AppFolder), root_name_(root_name) {}

CSMXMLBase::~CSMXMLBase() = default;

void CSMXMLBase::MakeFilePath(const char* name, CSMString& path, const char* folder) const {
  if (name == nullptr) name = "";
  std::string_view base;
  // The backslash is dropped because folders end with one: "\a.png" gives AppFolder followed by
  // "a.png".
  if (name[0] == '\\') {
    base = AppFolder.view();
    ++name;
  } else if (folder != nullptr && folder[0] != 0) {
    base = folder;
  } else {
    base = folder_.view();
  }
  const std::string_view rest(name);
  if (base.empty() && rest.empty()) {
    path = CSMString();
    return;
  }
  // Into the path's own block when it has room (a path reused from element
  // to element is not allocated again), else into a new one; a name or
  // folder that lies in the path itself is copied out first.
  const std::less<const char*> before;
  const char* start = path.c_str();
  const char* end = start + path.Capacity() + 1;
  // std::less orders pointers into unrelated blocks too, which plain < does not guarantee.
  const bool inside = (!before(base.data(), start) && before(base.data(), end)) ||
                      (!before(rest.data(), start) && before(rest.data(), end));
  CSMString copied;
  if (inside) {
    // Joined in a separate block, since writing to the path first could destroy the source text.
    copied = CSMString(std::string_view(base.data(), base.size()));
    copied.AppendData(rest.data(), static_cast<int>(rest.size()));
    path = std::move(copied);
    return;
  }
  char* text = path.GetBuffer(static_cast<int>(base.size() + rest.size()));
  std::memcpy(text, base.data(), base.size());
  std::memcpy(text + base.size(), rest.data(), rest.size());
  text[base.size() + rest.size()] = 0;
  path.ReleaseBuffer();
}

XMLContentFactory RegisterXMLContent(const char* root_name, XMLContentFactory factory) {
  std::vector<RegisteredRoot>& registry = Registry();
  for (auto it = registry.begin(); it != registry.end(); ++it) {
    if (EqualsNoCase(it->name, root_name)) {
      // Read before the erase, which invalidates `it`.
      XMLContentFactory previous = it->factory;
      if (factory == nullptr) {
        registry.erase(it);
      } else {
        it->factory = factory;
      }
      return previous;
    }
  }
  if (factory != nullptr) registry.push_back({root_name, factory});
  return nullptr;
}

CSMXMLNode XMLDocumentRoot(const CSMXMLNode& parsed) {
  // Each step goes down to child 0, never to a sibling; a childless element yields an empty node,
  // which ends the loop.
  CSMXMLNode node = parsed;
  while (!node.IsEmpty() && (node.GetName() == nullptr || node.IsDeclaration())) node = node.GetChild(0);
  return node;
}

std::unique_ptr<CSMXMLBase> CreateXMLContent(const char* text) {
  XMLParseResult result;
  CSMXMLNode parsed = CSMXMLNode::ParseString(text, &result);
  return BuildContent(parsed, result);
}

std::unique_ptr<CSMXMLBase> CreateXMLContent(const void* bytes, size_t size, XMLParseResult* result) {
  XMLParseResult own;
  // BuildContent needs an error to check even when the caller wants none. An unregistered root or
  // a rejected document leaves it at kXMLOk.
  if (result == nullptr) result = &own;
  CSMXMLNode parsed = CSMXMLNode::ParseBytes(bytes, size, result);
  return BuildContent(parsed, *result);
}
