// Objects built from XML documents. Every such object derives from
// CSMXMLBase; CreateXMLContent parses a document and builds the object that
// its root element's name asks for, through a registry of root names: the
// engine registers "Strings", the layer files register "Layer", and the game
// registers its own documents.
#pragma once

#include <cstddef>
#include <memory>

#include "runtime/core/string.h"
#include "runtime/xml/xml_node.h"

class CSMXMLBase {
 public:
  // `root_name` is the root element name of the class ("Strings", "Layer",
  // ...); code that got a document compares it to learn its class.
  explicit CSMXMLBase(const char* root_name);
  virtual ~CSMXMLBase();
  CSMXMLBase(const CSMXMLBase&) = delete;
  CSMXMLBase& operator=(const CSMXMLBase&) = delete;

  // Reads the element it is given (the root element first) and whatever
  // children it needs; false rejects the document.
  virtual bool ReadElement(const CSMXMLNode& element) = 0;

  // The path of a file named inside the document. A name beginning with a
  // backslash is below AppFolder; any other name is appended to `folder`
  // when one is given and not empty, else to the document's own folder. No
  // separator is inserted: folders end with a backslash.
  void MakeFilePath(const char* name, CSMString& path, const char* folder = nullptr) const;

  const CSMString& GetFolder() const { return folder_; }
  void SetFolder(const CSMString& folder) { folder_ = folder; }
  const CSMString& GetRootName() const { return root_name_; }

 protected:
  CSMString folder_;  // AppFolder when the object is built
  CSMString root_name_;
};

using XMLContentFactory = CSMXMLBase* (*)();

// Registers the class built for documents whose root element has this name
// (compared without regard to case); a null factory removes the name.
// Answers the factory the name had before, or null.
XMLContentFactory RegisterXMLContent(const char* root_name, XMLContentFactory factory);

// The document element of a parse result: the result itself when it is a
// named element, else (a declaration, or the nameless top of several
// entries) the first element inside it that is neither.
CSMXMLNode XMLDocumentRoot(const CSMXMLNode& parsed);

// Parses zero-terminated document text and builds its object: null when the
// text does not parse cleanly (an unclosed element included), has no named
// root, its root name is not registered, or the class rejects it. The
// caller owns the result.
std::unique_ptr<CSMXMLBase> CreateXMLContent(const char* text);
// The same for document bytes held in memory, such as a resource's data
// (they need not end with a zero byte). `result`, when given, tells why the
// text did not parse (its error is kXMLOk when it parsed).
std::unique_ptr<CSMXMLBase> CreateXMLContent(const void* bytes, size_t size, XMLParseResult* result = nullptr);
