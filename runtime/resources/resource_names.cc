#include "runtime/resources/resource_names.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "runtime/resources/resource_manager.h"

std::map<std::string, int32_t> ResourceNameToId;
std::map<int32_t, std::string> ResourceIdToName;
int32_t LastResourceId = kFirstCounterResourceId - 1;

namespace {

ResourceNameTableFiller TableFiller = nullptr;

// Layer and scene files ask for ids by name all the time, so the names are
// also kept in a hash index beside ResourceNameToId: a small open-addressed
// table of hashes over the entries in the order they came, and one pool of
// their name bytes. The names of one file come one after another, so its
// lookups walk the entries and the pool mostly in order.
class NameIndex {
 public:
  const int32_t* Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Probe(name, Hash(name))];
    return slot.used() ? &entries_[slot.entry].id : nullptr;
  }

  void Set(std::string_view name, int32_t id) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const uint32_t hash = Hash(name);
    Slot& slot = slots_[Probe(name, hash)];
    if (!slot.used()) {
      slot = Slot{hash, static_cast<int32_t>(entries_.size())};
      entries_.push_back(Entry{static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()), id});
      names_.append(name);
    }
    entries_[slot.entry].id = id;
  }

  void Clear() {
    slots_.clear();
    entries_.clear();
    names_.clear();
  }

  size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    uint32_t hash;
    int32_t entry = -1;  // -1 for a free slot
    bool used() const { return entry >= 0; }
  };
  struct Entry {
    uint32_t offset;  // of the name in names_
    uint32_t length;
    int32_t id;
  };

  // Eight bytes at a time; the last, partial word is read as the eight
  // (or four) bytes that end the name, overlapping the word before it.
  static uint32_t Hash(std::string_view name) {
    const char* p = name.data();
    const size_t size = name.size();
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
    if (size >= 8) {
      for (size_t i = 0; i + 8 <= size; i += 8) hash = (hash ^ Load<uint64_t>(p + i)) * 0xFF51AFD7ED558CCDull;
      hash ^= Load<uint64_t>(p + size - 8);
    } else if (size >= 4) {
      hash ^= Load<uint32_t>(p) | static_cast<uint64_t>(Load<uint32_t>(p + size - 4)) << 32;
    } else {
      for (size_t i = 0; i < size; ++i) hash ^= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (i * 8);
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(hash >> 32);
  }
  // memcmp of two names of one length, by the same words.
  static bool SameBytes(const char* a, std::string_view name) {
    const char* b = name.data();
    const size_t size = name.size();
    if (size >= 8) {
      for (size_t i = 0; i + 8 <= size; i += 8) {
        if (Load<uint64_t>(a + i) != Load<uint64_t>(b + i)) return false;
      }
      return Load<uint64_t>(a + size - 8) == Load<uint64_t>(b + size - 8);
    }
    if (size >= 4)
      return Load<uint32_t>(a) == Load<uint32_t>(b) &&
             Load<uint32_t>(a + size - 4) == Load<uint32_t>(b + size - 4);
    for (size_t i = 0; i < size; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  template <class Word>
  static Word Load(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }

  // The slot of the name, or the free slot where it belongs.
  size_t Probe(std::string_view name, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used()) return i;
      if (slot.hash != hash) continue;
      const Entry& entry = entries_[slot.entry];
      if (entry.length == name.size() && SameBytes(names_.data() + entry.offset, name)) return i;
    }
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (!slot.used()) continue;
      size_t i = slot.hash & mask;
      while (slots_[i].used()) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two, at most half used
  std::vector<Entry> entries_;
  std::string names_;
};

NameIndex TheIndex;

// The index, made anew should anything have added or removed names behind
// the back of the functions below (the maps are changed through them).
NameIndex& Index() {
  if (TheIndex.size() != ResourceNameToId.size()) [[unlikely]] {
    TheIndex.Clear();
    for (const auto& [name, id] : ResourceNameToId) TheIndex.Set(name, id);
  }
  return TheIndex;
}

}  // namespace

void RegisterResourceName(int32_t id, std::string_view name) {
  NameIndex& index = Index();
  ResourceNameToId[std::string(name)] = id;
  ResourceIdToName[id] = std::string(name);
  index.Set(name, id);
}

std::string GetResourceName(int32_t id) {
  auto found = ResourceIdToName.find(id);
  return found == ResourceIdToName.end() ? std::string() : found->second;
}

int32_t NextResourceId() {
  return ++LastResourceId;
}

void SetResourceNameTableFiller(ResourceNameTableFiller filler) {
  TableFiller = filler;
}

void RegisterResourceNames() {
  if (TableFiller != nullptr) {
    std::map<std::string, int32_t> table;
    TableFiller(table);
    // In name order, so an id with two names maps back to the later one;
    // each insertion is tried first right after the one before it, where
    // the next name of the table belongs.
    NameIndex& index = Index();
    if (ResourceNameToId.empty() && ResourceIdToName.empty()) {
      // The usual start, with nothing registered yet: the table becomes the
      // name map itself, and the id map is built in id order, of an id's
      // names the last in name order.
      std::vector<std::pair<int32_t, const std::string*>> by_id;
      by_id.reserve(table.size());
      for (const auto& [name, id] : table) {
        by_id.emplace_back(id, &name);
        index.Set(name, id);
      }
      std::stable_sort(by_id.begin(), by_id.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (size_t i = 0; i < by_id.size(); ++i) {
        if (i + 1 < by_id.size() && by_id[i + 1].first == by_id[i].first) continue;
        ResourceIdToName.emplace_hint(ResourceIdToName.end(), by_id[i].first, *by_id[i].second);
      }
      ResourceNameToId = std::move(table);
      table.clear();
    }
    auto name_at = ResourceNameToId.begin();
    auto id_at = ResourceIdToName.begin();
    for (const auto& [name, id] : table) {
      name_at = std::next(ResourceNameToId.insert_or_assign(name_at, name, id));
      id_at = std::next(ResourceIdToName.insert_or_assign(id_at, id, name));
      index.Set(name, id);
    }
  }
  RegisterResourceName(kButtonClickSoundId, "IDR_WAVE_BUTTON_CLICK");
  RegisterResourceName(kHardware3DConfirmTextId, "IDS_3DHARDWARE_CONFIRM");
}

void ResetResourceNames() {
  Index().Clear();
  ResourceNameToId.clear();
  ResourceIdToName.clear();
  LastResourceId = kFirstCounterResourceId - 1;
}

int32_t CSMResourceManager::GetResourceId(const char* name) {
  return GetResourceId(name == nullptr ? std::string_view() : std::string_view(name));
}

int32_t CSMResourceManager::GetResourceId(std::string_view name) {
  if (name.empty()) return -1;
  if (const int32_t* id = Index().Find(name)) return *id;
  int32_t id = NextResourceId();
  RegisterResourceName(id, name);
  return id;
}
