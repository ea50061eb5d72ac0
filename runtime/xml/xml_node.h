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
#include <bit>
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

// Equal without regard to case (EqualsNoCase, by the table).
inline bool XMLEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (kXMLFoldCase[static_cast<uint8_t>(a[i])] != kXMLFoldCase[static_cast<uint8_t>(b[i])]) return false;
  }
  return true;
}

// A name as the lookups compare it: its first 24 bytes case-folded and
// packed into three words (zero after its end), a hash of those, and a
// flag for a longer name. Two names of at most 24 bytes are equal without
// regard to case exactly when their folded forms are equal; longer ones
// also need their letters compared.
struct XMLFoldedName {
  static constexpr size_t kBytes = 24;
  uint64_t words[3] = {};
  uint32_t hash = 0;
  bool longer = false;

  constexpr bool operator==(const XMLFoldedName& other) const {
    return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] &&
           longer == other.longer;
  }
  // The hash of three words (one multiplication: it lies on the path of
  // every lookup).
  static constexpr uint32_t Mix(uint64_t first, uint64_t second, uint64_t third) {
    const uint64_t mixed = (first ^ std::rotl(second, 21) ^ std::rotl(third, 42)) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(mixed >> 32);
  }
  constexpr void Seal() { hash = Mix(words[0], words[1], words[2]); }
};

// Folds a zero-terminated name (also at compile time).
constexpr XMLFoldedName XMLFoldName(const char* name) {
  XMLFoldedName folded;
  const char* p = name;
  for (uint64_t& word : folded.words) {
    // Each word gathered in a register, not in memory.
    uint64_t gathered = 0;
    for (int shift = 0; shift < 64 && *p != 0; shift += 8, ++p)
      gathered |= static_cast<uint64_t>(kXMLFoldCase[static_cast<uint8_t>(*p)]) << shift;
    word = gathered;
  }
  folded.longer = *p != 0;
  folded.Seal();
  return folded;
}

// A name with its folded form.
struct XMLName {
  const char* text;
  XMLFoldedName folded;
};

// One slot of the hash tables of names: the hash and the first folded word
// of the name in it, whether that word is all of it, and its index (-1 for
// a free slot). A name of up to eight bytes is matched by the slot alone.
struct XMLNameSlot {
  uint64_t first_word = 0;
  uint32_t hash = 0;
  int16_t name = -1;
  bool one_word = false;

  // The slot holds this folded name; `named` is the folded form of its name,
  // read only for names of more than one word.
  constexpr bool Holds(const XMLFoldedName& folded, const XMLFoldedName& named) const {
    if (hash != folded.hash || first_word != folded.words[0]) return false;
    return one_word ? folded.words[1] == 0 : named == folded;
  }
};

// Fills an open-addressed table (a power of two of slots, at most a quarter
// used) with the folded names, at compile time; two names that fold alike
// are refused, as the later one would never be found.
template <size_t Slots, size_t N>
constexpr void XMLFillNameTable(XMLNameSlot (&slots)[Slots], const XMLFoldedName (&names)[N]) {
  static_assert((Slots & (Slots - 1)) == 0 && Slots >= 4 * N);
  for (size_t i = 0; i < N; ++i) {
    size_t slot = names[i].hash % Slots;
    while (slots[slot].name >= 0) {
      if (names[slots[slot].name] == names[i]) throw "two names fold alike";
      slot = (slot + 1) % Slots;
    }
    slots[slot] =
        XMLNameSlot{names[i].words[0], names[i].hash, static_cast<int16_t>(i), names[i].words[1] == 0};
  }
}

// A slot of the table of a set's names as they are spelled: a name of up to
// seven bytes (its bytes in one word, zero after its end), and its index (-1
// for a free slot). Files mostly spell names as the readers do, and such a
// name is found by its bytes without folding them.
struct XMLSpeltSlot {
  uint64_t word = 0;
  int16_t name = -1;
};

// The attribute names a reader takes from one element, with hash tables of
// them made at compile time: CSMXMLNode::GetAttributes finds all of them in
// one pass over the element's attributes. Readers name the values by an
// enum in the order of the names.
template <size_t N>
class XMLNameSet {
 public:
  static_assert(N > 0 && N <= 64, "one set holds 1 to 64 names");
  static constexpr size_t kSlots = N <= 4 ? 16 : N <= 8 ? 32 : N <= 16 ? 64 : N <= 32 ? 128 : 256;

  consteval explicit XMLNameSet(const char* const (&names)[N]) { Fill(names); }
  consteval explicit XMLNameSet(const std::array<const char*, N>& names) { Fill(names); }
  static constexpr size_t size() { return N; }

  XMLName names_[N]{};
  XMLNameSlot slots_[kSlots]{};
  XMLSpeltSlot spelt_[kSlots]{};

 private:
  template <class Names>
  consteval void Fill(const Names& names) {
    XMLFoldedName folded[N];
    for (size_t i = 0; i < N; ++i) {
      folded[i] = XMLFoldName(names[i]);
      names_[i] = XMLName{names[i], folded[i]};
    }
    XMLFillNameTable(slots_, folded);
    for (size_t i = 0; i < N; ++i) {
      uint64_t word = 0;
      size_t length = 0;
      for (; names[i][length] != 0 && length < 8; ++length)
        word |= static_cast<uint64_t>(static_cast<uint8_t>(names[i][length])) << (8 * length);
      if (length > 7) continue;
      // Names that fold alike were refused above, so no two words are equal.
      size_t slot = XMLFoldedName::Mix(word, 0, 0) % kSlots;
      while (spelt_[slot].name >= 0) slot = (slot + 1) % kSlots;
      spelt_[slot] = XMLSpeltSlot{word, static_cast<int16_t>(i)};
    }
  }
};

// Two lists of names as one, for a set of a reader's own names followed by
// those of a shared reader.
template <size_t A, size_t B>
consteval std::array<const char*, A + B> XMLJoinNames(const std::array<const char*, A>& first,
                                                      const std::array<const char*, B>& second) {
  std::array<const char*, A + B> joined{};
  for (size_t i = 0; i < A; ++i) joined[i] = first[i];
  for (size_t i = 0; i < B; ++i) joined[A + i] = second[i];
  return joined;
}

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
  // XMLFoldName (GetName), all zero without a name.
  XMLFoldedName GetFoldedName() const;
  bool IsDeclaration() const;
  // The value of the first attribute of that name (without regard to case);
  // null when there is none or it has no value.
  const char* GetAttribute(const char* name) const;
  bool HasAttribute(const char* name) const;
  // values[i] becomes GetAttribute(names.names_[i].text) for every name of
  // the set, in one pass over the attributes.
  template <size_t N>
  void GetAttributes(const XMLNameSet<N>& names, const char* (&values)[N]) const {
    for (const char*& value : values) value = nullptr;
    FindAttributes(names.names_, names.slots_, names.spelt_, XMLNameSet<N>::kSlots, values);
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
  // Fills in the values of the names found (the others stay null).
  void FindAttributes(const XMLName* names, const XMLNameSlot* slots, const XMLSpeltSlot* spelt,
                      size_t slot_count, const char** values) const;

  XMLElement* element_ = nullptr;
};

extern const CSMXMLNode EmptyXMLNode;
