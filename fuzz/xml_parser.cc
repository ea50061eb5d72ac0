// Fuzzes the XML parser and the document layer: any bytes must give an error
// code or a tree that can be walked in full, never a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/xml/xml_attributes.h"
#include "runtime/xml/xml_document.h"
#include "runtime/xml/xml_node.h"

namespace {

size_t Walk(const CSMXMLNode& node, int depth) {
  size_t seen = 1;
  if (node.GetName()) seen += node.GetName()[0] != 0;
  for (int i = 0; i < node.GetAttributeCount(); ++i) {
    const char* name = node.GetAttributeName(i);
    seen += node.GetAttribute(name) != nullptr;
    uint32_t color;
    int32_t a, b;
    XMLGetColorRangeAttribute(node, color, color);
    XMLGetIntRangeAttribute(node, name, a, b);
  }
  for (int i = 0; i < node.GetTextCount(); ++i) seen += node.GetText(i)[0] != 0;
  for (int i = 0; i < node.GetClearCount(); ++i) seen += node.GetClear(i).value[0] != 0;
  for (int i = 0; i < node.GetEntryCount(); ++i) seen += node.GetEntry(i) >= 0;
  for (int i = 0; i < node.GetChildCount(); ++i) seen += Walk(node.GetChild(i), depth + 1);
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XMLParseResult result;
  CSMXMLNode tree = CSMXMLNode::ParseBytes(data, size, &result);
  if (result.error != kXMLOk && result.error != kXMLUnclosedElement && !tree.IsEmpty()) __builtin_trap();
  if (result.error != kXMLOk && (result.line < 1 || result.column < 1) && result.error != kXMLNoText)
    __builtin_trap();
  Walk(tree, 0);
  // A child handle kept past its tree must stay readable.
  CSMXMLNode child = tree.GetChild(0);
  tree = EmptyXMLNode;
  Walk(child, 0);
  std::unique_ptr<CSMXMLBase> content = CreateXMLContent(data, size);
  return 0;
}
