// The XML element tree: CSMXMLNode is a handle to a reference-counted
// element of a parsed document (name, attributes, children, texts and clear
// sections such as comments and CDATA). Copying a handle adds a reference;
// the last release frees the element and releases its children (a child
// still referenced elsewhere lives on without a parent). A handle without an
// element reads as an element with no name, attributes, children or texts;
// EmptyXMLNode is that handle. Names of children and attributes are matched
// without regard to case.
//
// Memory: the elements and strings of one parse live in one shared block
// pool, which is given back when the last element made from it is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Error codes of a parse.
enum XMLError : int32_t {
  kXMLOk = 0,
  kXMLUnclosedElement = 1,  // an end tag was missing; the tree is still delivered
  kXMLNoElementName = 4,    // "<" or "<?" without a name
  kXMLBadEndTag = 5,        // "</" without a name and ">"
  kXMLUnmatchedEndTag = 7,  // an end tag that closes no open element
  kXMLUnclosedSection = 8,  // a comment, CDATA or similar section without its closer
  kXMLUnexpectedToken = 9,  // something else inside a start tag
  kXMLNoText = 11,          // no text was given
  kXMLBadEntity = 14,       // an unknown entity or a malformed character reference
  kXMLTooDeep = 15,         // elements nested deeper than kXMLMaxDepth
};

// Deeper nesting ends the parse with kXMLTooDeep instead of exhausting the
// stack.
constexpr int kXMLMaxDepth = 256;

struct XMLParseResult {
  int32_t error = kXMLOk;
  // Where the error was found, counting from 1 (0 when there is no text);
  // for kXMLUnclosedElement, where the latest missing end tag was noticed.
  int32_t line = 0;
  int32_t column = 0;
};

// One clear section: the text between its opener and its closer, kept as
// written.
struct XMLClearSection {
  const char* value;
  const char* open_tag;   // "<![CDATA[", "<PRE>", "<Script>", "<!--" or "<!DOCTYPE"
  const char* close_tag;  // "]]>", "</PRE>", "</Script>", "-->" or ">"
};

// Kinds of the entries of an element in document order (GetEntry).
enum XMLEntryKind : int32_t { kXMLChild = 0, kXMLAttribute = 1, kXMLText = 2, kXMLClear = 3 };

struct XMLElement;

class CSMXMLNode {
 public:
  constexpr CSMXMLNode() = default;
  CSMXMLNode(const CSMXMLNode& other);
  CSMXMLNode(CSMXMLNode&& other) noexcept : element_(other.element_) { other.element_ = nullptr; }
  ~CSMXMLNode();
  CSMXMLNode& operator=(const CSMXMLNode& other) {
    Assign(other);
    return *this;
  }
  CSMXMLNode& operator=(CSMXMLNode&& other) noexcept;
  void Assign(const CSMXMLNode& other);

  // Parses zero-terminated 8-bit text. With one top-level element and
  // nothing else, that element is the result; otherwise a nameless element
  // holding everything at the top. A document that starts with a
  // declaration comes back as the declaration element, which holds the
  // document element as its first child. Errors other than
  // kXMLUnclosedElement give EmptyXMLNode. A leading UTF-8 byte-order mark is
  // skipped.
  static CSMXMLNode ParseString(const char* text, XMLParseResult* result = nullptr);
  // The same for bytes that need not end in a zero byte (a zero byte inside
  // ends the text).
  static CSMXMLNode ParseBytes(const void* bytes, size_t size, XMLParseResult* result = nullptr);

  bool IsEmpty() const { return element_ == nullptr; }
  // Null for a handle without an element and for the nameless top element.
  const char* GetName() const;
  bool IsDeclaration() const;
  // The value of the first attribute of that name (without regard to case);
  // null when there is none or it has no value.
  const char* GetAttribute(const char* name) const;
  bool HasAttribute(const char* name) const;
  int GetAttributeCount() const;
  const char* GetAttributeName(int i) const;
  const char* GetAttributeValue(int i) const;
  int GetChildCount() const;
  // The i-th child element, or EmptyXMLNode.
  CSMXMLNode GetChild(int i) const;
  CSMXMLNode GetParent() const;
  int GetTextCount() const;
  // The i-th text part, or null.
  const char* GetText(int i) const;
  int GetClearCount() const;
  // The i-th clear section; all null when out of range.
  XMLClearSection GetClear(int i) const;
  // Every child, attribute, text and clear section in document order, each
  // as index x 4 + XMLEntryKind.
  int GetEntryCount() const;
  int32_t GetEntry(int i) const;

  // Building. Each appends an entry in document order; the texts are copied.
  // On a handle without an element they do nothing.
  CSMXMLNode AddChild(std::string_view name, bool declaration);
  // `value` may be null: an attribute without value.
  void AddAttribute(std::string_view name, const char* value);
  void AddText(std::string_view text);
  // The tags must be texts that outlive the tree (the parser's are constants).
  void AddClear(std::string_view value, const char* open_tag, const char* close_tag);

  // For tests: the element's reference count (0 without an element).
  int RefCount() const;

 private:
  friend class XMLParser;
  explicit CSMXMLNode(XMLElement* element);  // takes over one reference

  XMLElement* element_ = nullptr;
};

extern const CSMXMLNode EmptyXMLNode;
