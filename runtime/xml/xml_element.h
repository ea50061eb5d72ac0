// Inside the XML element tree: the element block and the block pool that a
// parse allocates its elements and strings from. Only the tree and the
// parser use this header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/xml/xml_node.h"

// A bump allocator shared by every element of one parse; freed when the last
// of those elements is freed (each element holds one reference).
struct XMLArena {
  struct Chunk {
    Chunk* next;
    size_t size;
    size_t used;
  };

  static XMLArena* Create(size_t first_chunk_size);
  void AddRef() { ++refs; }
  void Release();
  // Gives back the whole pool at once.
  void Destroy();
  // Blocks start on an 8-byte boundary and take whole 8-byte words, so a
  // string of the pool may be read a word at a time up to the word that
  // holds its terminating zero.
  void* Allocate(size_t bytes) {
    bytes = (bytes + 7) & ~static_cast<size_t>(7);
    if (chunks == nullptr || chunks->size - chunks->used < bytes) AddChunk(bytes);
    void* result = reinterpret_cast<char*>(chunks + 1) + chunks->used;
    chunks->used += bytes;
    return result;
  }
  // A zero-terminated copy of `count` bytes.
  char* CopyString(const char* text, size_t count) {
    char* copy = static_cast<char*>(Allocate(count + 1));
    std::memcpy(copy, text, count);
    copy[count] = 0;
    return copy;
  }
  void AddChunk(size_t at_least);

  // Elements allocated here and not yet freed.
  int32_t refs = 0;
  // Handles (CSMXMLNode) to elements of this pool. When the last one goes,
  // nothing can reach the elements any more.
  int32_t handles = 0;
  // Elements whose arrays moved to the heap (they need freeing one by one).
  int32_t heap_elements = 0;
  Chunk* chunks = nullptr;
  size_t next_chunk_size = 0;
};

struct XMLAttribute {
  const char* name;
  const char* value;  // null: an attribute without value
};

struct XMLElement {
  const char* name;  // null for the nameless top element of a parse
  int32_t child_count;
  int32_t text_count;
  int32_t clear_count;
  int32_t attribute_count;
  int32_t declaration;  // opened with "<?"
  XMLElement* parent;
  // Each child entry holds one reference.
  XMLElement** children;
  const char** texts;
  XMLClearSection* clears;
  XMLAttribute* attributes;
  int32_t* order;  // index x 4 + XMLEntryKind, in document order
  int32_t refs;
  // The arrays were regrown outside a parse and live on the heap; a parse
  // stores them in the arena at their exact sizes.
  bool heap_arrays;
  XMLArena* arena;

  int32_t EntryCount() const { return child_count + text_count + clear_count + attribute_count; }
};

// A new element with one reference, allocated in `arena`.
XMLElement* NewXMLElement(XMLArena* arena, const char* name, bool declaration, XMLElement* parent);
// Frees an element without references and releases its children.
void FreeXMLElement(XMLElement* element);
// Drops one reference; the last one frees the element (inline: every child
// handle that goes ends here).
inline void ReleaseXMLElement(XMLElement* element) {
  if (element != nullptr && --element->refs <= 0) FreeXMLElement(element);
}
