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

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/core/string.h"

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

// CP1252 case folding as a table, for the hot name comparisons.
inline constexpr std::array<uint8_t, 256> kXMLFoldCase = [] {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = FoldCaseCp1252(static_cast<uint8_t>(i));
  return table;
}();

// A hash of a name's case-folded bytes (FNV-1a): names that are equal
// without regard to case have equal keys.
constexpr uint32_t XMLNameKey(std::string_view name) {
  uint32_t key = 2166136261u;
  for (char c : name) key = (key ^ kXMLFoldCase[static_cast<uint8_t>(c)]) * 16777619u;
  return key;
}

// Equal without regard to case (EqualsNoCase, by the table).
inline bool XMLEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (kXMLFoldCase[static_cast<uint8_t>(a[i])] != kXMLFoldCase[static_cast<uint8_t>(b[i])]) return false;
  }
  return true;
}

// An attribute name with its key. Lookups by key compare one number per
// attribute before they compare letters; `"x"_xml` works the key out at
// compile time.
struct XMLName {
  const char* text;
  uint32_t key;
};

consteval XMLName operator""_xml(const char* text, size_t size) {
  return XMLName{text, XMLNameKey(std::string_view(text, size))};
}

// The attribute names a reader takes from one element, with a hash table of
// their keys made at compile time: CSMXMLNode::GetAttributes finds all of
// them in one pass over the element's attributes. Readers name the values
// by an enum in the order of the names.
template <size_t N>
class XMLNameSet {
 public:
  static_assert(N > 0 && N <= 64, "one set holds 1 to 64 names");
  static constexpr size_t kSlots = N <= 8 ? 16 : N <= 16 ? 32 : N <= 32 ? 64 : 128;

  consteval explicit XMLNameSet(const char* const (&names)[N]) {
    for (int8_t& slot : slots_) slot = -1;
    for (size_t i = 0; i < N; ++i) {
      names_[i] = XMLName{names[i], XMLNameKey(names[i])};
      size_t slot = names_[i].key % kSlots;
      while (slots_[slot] >= 0) {
        // A second name of the same key (or the same name twice) would
        // never be found: refused at compile time.
        if (names_[slots_[slot]].key == names_[i].key) throw "two names of one key in a set";
        slot = (slot + 1) % kSlots;
      }
      slots_[slot] = static_cast<int8_t>(i);
    }
  }
  static constexpr size_t size() { return N; }

  XMLName names_[N]{};
  int8_t slots_[kSlots]{};  // index into names_, -1 for a free slot
};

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
  const char* GetAttribute(const XMLName& name) const;
  bool HasAttribute(const char* name) const;
  bool HasAttribute(const XMLName& name) const;
  // values[i] becomes GetAttribute(names.names_[i]) for every name of the
  // set, in one pass over the attributes.
  template <size_t N>
  void GetAttributes(const XMLNameSet<N>& names, const char* (&values)[N]) const {
    FindAttributes(names.names_, names.slots_, XMLNameSet<N>::kSlots, values, N);
  }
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
  void FindAttributes(const XMLName* names, const int8_t* slots, size_t slot_count, const char** values,
                      size_t count) const;

  XMLElement* element_ = nullptr;
};

extern const CSMXMLNode EmptyXMLNode;
