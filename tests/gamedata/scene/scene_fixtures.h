// Loading the scene tests' fixtures from tests/data/scene.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/xml/xml_document.h"
#include "runtime/xml/xml_node.h"

inline std::string SceneFixtureText(const char* name) {
  std::ifstream in(std::string(ZANDRIC_TEST_DATA) + "/scene/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads document text into a fresh document of the class, as the document
// loader does.
template <class Document>
std::unique_ptr<Document> ReadDocument(const std::string& text) {
  XMLParseResult result;
  CSMXMLNode parsed = CSMXMLNode::ParseString(text.c_str(), &result);
  EXPECT_EQ(result.error, kXMLOk);
  auto document = std::make_unique<Document>();
  EXPECT_TRUE(document->ReadElement(XMLDocumentRoot(parsed)));
  return document;
}

inline int32_t Id(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

// Every test starts with fresh resource names.
class SceneDataTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetResourceNames(); }
};
