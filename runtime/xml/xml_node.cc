#include "runtime/xml/xml_node.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "runtime/core/string.h"
#include "runtime/xml/xml_element.h"

const CSMXMLNode EmptyXMLNode;

// --- block pool -------------------------------------------------------------

XMLArena* XMLArena::Create(size_t first_chunk_size) {
  XMLArena* arena = new XMLArena;
  arena->next_chunk_size = first_chunk_size < 4096 ? 4096 : first_chunk_size;
  return arena;
}

void XMLArena::Release() {
  if (--refs == 0) Destroy();
}

void XMLArena::Destroy() {
  for (Chunk* chunk = chunks; chunk != nullptr;) {
    Chunk* next = chunk->next;
    std::free(chunk);
    chunk = next;
  }
  delete this;
}

void XMLArena::AddChunk(size_t at_least) {
  size_t size = next_chunk_size > at_least ? next_chunk_size : at_least;
  void* memory = std::malloc(sizeof(Chunk) + size);
  if (memory == nullptr) throw std::bad_alloc();
  Chunk* chunk = static_cast<Chunk*>(memory);
  chunk->next = chunks;
  chunk->size = size;
  chunk->used = 0;
  chunks = chunk;
  if (next_chunk_size < (size_t{1} << 24)) next_chunk_size *= 2;
}

// --- elements ---------------------------------------------------------------

XMLElement* NewXMLElement(XMLArena* arena, const char* name, bool declaration, XMLElement* parent) {
  XMLElement* element = static_cast<XMLElement*>(arena->Allocate(sizeof(XMLElement)));
  // Field by field: a block clear of the whole record is slower here.
  element->name = name;
  element->child_count = 0;
  element->text_count = 0;
  element->clear_count = 0;
  element->attribute_count = 0;
  element->declaration = declaration ? 1 : 0;
  element->parent = parent;
  element->children = nullptr;
  element->texts = nullptr;
  element->clears = nullptr;
  element->attributes = nullptr;
  element->order = nullptr;
  element->refs = 1;
  element->heap_arrays = false;
  element->arena = arena;
  arena->AddRef();
  return element;
}

void FreeXMLElement(XMLElement* element) {
  // Freed without recursion, however deep the tree.
  std::vector<XMLElement*> dead{element};
  while (!dead.empty()) {
    XMLElement* e = dead.back();
    dead.pop_back();
    for (int32_t i = 0; i < e->child_count; ++i) {
      XMLElement* child = e->children[i];
      child->parent = nullptr;
      if (--child->refs == 0) dead.push_back(child);
    }
    if (e->heap_arrays) {
      --e->arena->heap_elements;
      std::free(e->children);
      std::free(e->texts);
      std::free(e->clears);
      std::free(e->attributes);
      std::free(e->order);
    }
    e->arena->Release();
  }
}

namespace {

template <class T>
T* GrowByOne(T* array, int32_t count) {
  void* grown = std::realloc(array, sizeof(T) * (static_cast<size_t>(count) + 1));
  if (grown == nullptr) throw std::bad_alloc();
  return static_cast<T*>(grown);
}

template <class T>
T* HeapCopy(const T* array, int32_t count) {
  if (count == 0) return nullptr;
  T* copy = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(count)));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, array, sizeof(T) * static_cast<size_t>(count));
  return copy;
}

// Additions outside a parse grow the arrays by exactly one entry, on the
// heap (the parse's arrays sit in the pool at their exact sizes).
void PrepareToGrow(XMLElement* e) {
  if (!e->heap_arrays) {
    e->children = HeapCopy(e->children, e->child_count);
    e->texts = HeapCopy(e->texts, e->text_count);
    e->clears = HeapCopy(e->clears, e->clear_count);
    e->attributes = HeapCopy(e->attributes, e->attribute_count);
    e->order = HeapCopy(e->order, e->EntryCount());
    e->heap_arrays = true;
    ++e->arena->heap_elements;
  }
}

void AppendOrder(XMLElement* e, int32_t index, XMLEntryKind kind) {
  int32_t entries = e->EntryCount();
  e->order = GrowByOne(e->order, entries);
  e->order[entries] = index * 4 + kind;
}

bool SameNameNoCase(const char* a, const char* b) {
  const uint8_t* x = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
  for (;; ++x, ++y) {
    if (*x != *y && kXMLFoldCase[*x] != kXMLFoldCase[*y]) return false;
    if (*x == 0) return true;
  }
}

// Folds the bytes of a word as the table does; bytes from 0x80 go through
// the table, the others through arithmetic on all eight at once.
[[gnu::always_inline]] inline uint64_t FoldWord(uint64_t word) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  if ((word & kHigh) != 0) {
    uint64_t folded = 0;
    for (int shift = 0; shift < 64; shift += 8)
      folded |= static_cast<uint64_t>(kXMLFoldCase[(word >> shift) & 0xFF]) << shift;
    return folded;
  }
  // The high bit of each byte: above 'Z', and from 'A' on (no byte carries
  // into the next, as all are below 0x80).
  const uint64_t above_z = word + 0x2525252525252525ull;
  const uint64_t from_a = word + 0x3F3F3F3F3F3F3F3Full;
  return word | ((from_a & ~above_z & kHigh) >> 2);
}

// XMLFoldName for a name that lies in a pool, a word at a time (see
// XMLArena::Allocate): the same words, without a loop over the letters.
[[gnu::always_inline]] inline XMLFoldedName FoldPoolName(const char* name) {
  XMLFoldedName folded;
  const char* p = name;
  for (uint64_t& word : folded.words) {
    uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    // The lowest marked byte is the first zero byte.
    const uint64_t zero = (bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull;
    if (zero != 0) {
      const int kept = std::countr_zero(zero) / 8;
      word = FoldWord(kept == 0 ? 0 : bytes & (~uint64_t{0} >> (64 - 8 * kept)));
      folded.Seal();
      return folded;
    }
    word = FoldWord(bytes);
    p += sizeof bytes;
  }
  folded.longer = *p != 0;
  folded.Seal();
  return folded;
}

// The index of a pool name (see XMLArena::Allocate) of up to seven bytes
// spelt exactly as a name of the set, or -1.
[[gnu::always_inline]] inline int SpeltNameIndex(const char* name, const XMLSpeltSlot* spelt, size_t mask) {
  uint64_t bytes;
  std::memcpy(&bytes, name, sizeof bytes);
  const uint64_t zero = (bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull;
  if (zero == 0) return -1;
  // The bytes before the first zero byte (the lowest marked one).
  const uint64_t word = bytes & (((zero & (~zero + 1)) >> 7) - 1);
  for (size_t slot = XMLFoldedName::Mix(word, 0, 0) & mask; spelt[slot].name >= 0; slot = (slot + 1) & mask) {
    if (spelt[slot].word == word) return spelt[slot].name;
  }
  return -1;
}

// The index of a pool name in the set without regard to case, or -1.
int FoldedNameIndex(const char* name, const XMLName* names, const XMLNameSlot* slots, size_t mask) {
  // Folded here, once per lookup: the tree keeps no copies.
  const XMLFoldedName folded = FoldPoolName(name);
  for (size_t slot = folded.hash & mask; slots[slot].name >= 0; slot = (slot + 1) & mask) {
    const int index = slots[slot].name;
    if (!slots[slot].Holds(folded, names[index].folded)) continue;
    // No other name of the set folds alike; names longer than the folded
    // words also need their letters compared.
    return !folded.longer || SameNameNoCase(name, names[index].text) ? index : -1;
  }
  return -1;
}

// The first attribute of that name, without regard to case.
const XMLAttribute* FindAttribute(const XMLElement* e, const char* name) {
  if (e == nullptr || name == nullptr) return nullptr;
  for (int32_t i = 0; i < e->attribute_count; ++i) {
    if (SameNameNoCase(e->attributes[i].name, name)) return &e->attributes[i];
  }
  return nullptr;
}

}  // namespace

// --- handles ----------------------------------------------------------------

namespace {

void AddHandle(XMLElement* element) {
  if (element == nullptr) return;
  ++element->refs;
  ++element->arena->handles;
}

void DropHandle(XMLElement* element) {
  if (element == nullptr) return;
  XMLArena* arena = element->arena;
  // The last handle into a pool: no element of it can be reached any more,
  // so the whole pool goes at once instead of element by element.
  if (--arena->handles == 0 && arena->heap_elements == 0) {
    arena->Destroy();
    return;
  }
  ReleaseXMLElement(element);
}

}  // namespace

CSMXMLNode::CSMXMLNode(XMLElement* element) : element_(element) {
  if (element_ != nullptr) ++element_->arena->handles;
}

CSMXMLNode::CSMXMLNode(const CSMXMLNode& other) : element_(other.element_) {
  AddHandle(element_);
}

CSMXMLNode::~CSMXMLNode() {
  DropHandle(element_);
}

CSMXMLNode& CSMXMLNode::operator=(CSMXMLNode&& other) noexcept {
  if (this != &other) {
    DropHandle(element_);
    element_ = other.element_;
    other.element_ = nullptr;
  }
  return *this;
}

void CSMXMLNode::Assign(const CSMXMLNode& other) {
  if (element_ == other.element_) return;
  AddHandle(other.element_);
  DropHandle(element_);
  element_ = other.element_;
}

CSMXMLNode CSMXMLNode::ParseBytes(const void* bytes, size_t size, XMLParseResult* result) {
  if (bytes == nullptr) return ParseString(nullptr, result);
  const char* text = static_cast<const char*>(bytes);
  if (std::memchr(text, 0, size) != nullptr) return ParseString(text, result);
  std::string copy(text, size);
  return ParseString(copy.c_str(), result);
}

const char* CSMXMLNode::GetName() const {
  return element_ ? element_->name : nullptr;
}

XMLFoldedName CSMXMLNode::GetFoldedName() const {
  if (element_ == nullptr || element_->name == nullptr) {
    XMLFoldedName none;
    none.Seal();
    return none;
  }
  return FoldPoolName(element_->name);
}
bool CSMXMLNode::IsDeclaration() const {
  return element_ && element_->declaration;
}

const char* CSMXMLNode::GetAttribute(const char* name) const {
  const XMLAttribute* attribute = FindAttribute(element_, name);
  return attribute ? attribute->value : nullptr;
}

bool CSMXMLNode::HasAttribute(const char* name) const {
  return FindAttribute(element_, name) != nullptr;
}

void CSMXMLNode::FindAttributes(const XMLName* names, const XMLNameSlot* slots, const XMLSpeltSlot* spelt,
                                size_t slot_count, const char** values) const {
  const size_t mask = slot_count - 1;  // a power of two
  XMLElement* e = element_;
  if (e == nullptr || e->attribute_count == 0) return;
  // The first attribute of each name counts, as with GetAttribute.
  uint64_t found = 0;
  for (int32_t a = 0; a < e->attribute_count; ++a) {
    const XMLAttribute& attribute = e->attributes[a];
    int name = SpeltNameIndex(attribute.name, spelt, mask);
    if (name < 0) name = FoldedNameIndex(attribute.name, names, slots, mask);
    if (name < 0) continue;
    const uint64_t bit = uint64_t{1} << name;
    if ((found & bit) == 0) {
      found |= bit;
      values[name] = attribute.value;
    }
  }
}

int CSMXMLNode::GetAttributeCount() const {
  return element_ ? element_->attribute_count : 0;
}

const char* CSMXMLNode::GetAttributeName(int i) const {
  return element_ && i >= 0 && i < element_->attribute_count ? element_->attributes[i].name : nullptr;
}

const char* CSMXMLNode::GetAttributeValue(int i) const {
  return element_ && i >= 0 && i < element_->attribute_count ? element_->attributes[i].value : nullptr;
}

int CSMXMLNode::GetChildCount() const {
  return element_ ? element_->child_count : 0;
}

CSMXMLNode CSMXMLNode::GetChild(int i) const {
  if (element_ == nullptr || i < 0 || i >= element_->child_count) return EmptyXMLNode;
  XMLElement* child = element_->children[i];
  ++child->refs;
  return CSMXMLNode(child);
}

CSMXMLNode CSMXMLNode::GetParent() const {
  if (element_ == nullptr || element_->parent == nullptr) return EmptyXMLNode;
  ++element_->parent->refs;
  return CSMXMLNode(element_->parent);
}

int CSMXMLNode::GetTextCount() const {
  return element_ ? element_->text_count : 0;
}

const char* CSMXMLNode::GetText(int i) const {
  return element_ && i >= 0 && i < element_->text_count ? element_->texts[i] : nullptr;
}

int CSMXMLNode::GetClearCount() const {
  return element_ ? element_->clear_count : 0;
}

XMLClearSection CSMXMLNode::GetClear(int i) const {
  if (element_ == nullptr || i < 0 || i >= element_->clear_count)
    return XMLClearSection{nullptr, nullptr, nullptr};
  return element_->clears[i];
}

int CSMXMLNode::GetEntryCount() const {
  return element_ ? element_->EntryCount() : 0;
}

int32_t CSMXMLNode::GetEntry(int i) const {
  return element_ && i >= 0 && i < element_->EntryCount() ? element_->order[i] : -1;
}

int CSMXMLNode::RefCount() const {
  return element_ ? element_->refs : 0;
}

CSMXMLNode CSMXMLNode::AddChild(std::string_view name, bool declaration) {
  if (element_ == nullptr) return EmptyXMLNode;
  XMLArena* arena = element_->arena;
  XMLElement* child =
      NewXMLElement(arena, arena->CopyString(name.data(), name.size()), declaration, element_);
  PrepareToGrow(element_);
  AppendOrder(element_, element_->child_count, kXMLChild);
  element_->children = GrowByOne(element_->children, element_->child_count);
  element_->children[element_->child_count++] = child;
  ++child->refs;
  return CSMXMLNode(child);
}

void CSMXMLNode::AddAttribute(std::string_view name, const char* value) {
  if (element_ == nullptr) return;
  XMLArena* arena = element_->arena;
  XMLAttribute attribute{arena->CopyString(name.data(), name.size()),
                         value ? arena->CopyString(value, std::strlen(value)) : nullptr};
  PrepareToGrow(element_);
  AppendOrder(element_, element_->attribute_count, kXMLAttribute);
  element_->attributes = GrowByOne(element_->attributes, element_->attribute_count);
  element_->attributes[element_->attribute_count++] = attribute;
}

void CSMXMLNode::AddText(std::string_view text) {
  if (element_ == nullptr) return;
  const char* copy = element_->arena->CopyString(text.data(), text.size());
  PrepareToGrow(element_);
  AppendOrder(element_, element_->text_count, kXMLText);
  element_->texts = GrowByOne(element_->texts, element_->text_count);
  element_->texts[element_->text_count++] = copy;
}

void CSMXMLNode::AddClear(std::string_view value, const char* open_tag, const char* close_tag) {
  if (element_ == nullptr) return;
  XMLClearSection clear{element_->arena->CopyString(value.data(), value.size()), open_tag, close_tag};
  PrepareToGrow(element_);
  AppendOrder(element_, element_->clear_count, kXMLClear);
  element_->clears = GrowByOne(element_->clears, element_->clear_count);
  element_->clears[element_->clear_count++] = clear;
}
