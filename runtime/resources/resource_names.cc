#include "runtime/resources/resource_names.h"

#include <cstring>
#include <vector>

#include "runtime/resources/resource_manager.h"

std::map<std::string, int32_t> ResourceNameToId;
std::map<int32_t, std::string> ResourceIdToName;
int32_t LastResourceId = kFirstCounterResourceId - 1;

namespace {

ResourceNameTableFiller TableFiller = nullptr;

// Layer and scene files ask for ids by name all the time, so the names are
// also kept in a hash index beside ResourceNameToId: open addressing over
// one pool of name bytes, the same pairs as the map.
class NameIndex {
 public:
  const int32_t* Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Probe(name, Hash(name))];
    return slot.used ? &slot.id : nullptr;
  }

  void Set(std::string_view name, int32_t id) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const uint64_t hash = Hash(name);
    Slot& slot = slots_[Probe(name, hash)];
    if (!slot.used) {
      slot = Slot{hash, static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()), 0, true};
      names_.append(name);
      ++count_;
    }
    slot.id = id;
  }

  void Clear() {
    slots_.clear();
    names_.clear();
    count_ = 0;
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    uint64_t hash;
    uint32_t offset;  // of the name in names_
    uint32_t length;
    int32_t id;
    bool used;
  };

  // Eight bytes at a time, then the last one to seven, then a final mix
  // that spreads every byte over the low bits the table uses.
  static uint64_t Hash(std::string_view name) {
    const char* p = name.data();
    size_t left = name.size();
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ left;
    for (; left >= 8; p += 8, left -= 8) hash = (hash ^ Load<uint64_t>(p)) * 0xFF51AFD7ED558CCDull;
    uint64_t tail = 0;
    if (left >= 4) {
      tail = Load<uint32_t>(p);
      p += 4;
      left -= 4;
    }
    for (; left > 0; --left, ++p) tail = tail << 8 | static_cast<uint8_t>(*p);
    hash ^= tail;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
  }
  // memcmp for the short names of the table, without its call.
  static bool SameBytes(const char* a, std::string_view b) {
    size_t i = 0;
    for (; i + 8 <= b.size(); i += 8) {
      if (Load<uint64_t>(a + i) != Load<uint64_t>(b.data() + i)) return false;
    }
    for (; i < b.size(); ++i) {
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
  size_t Probe(std::string_view name, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used) return i;
      if (slot.hash == hash && slot.length == name.size() && SameBytes(names_.data() + slot.offset, name))
        return i;
    }
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (!slot.used) continue;
      size_t i = slot.hash & mask;
      while (slots_[i].used) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two, at most half used
  std::string names_;
  size_t count_ = 0;
};

NameIndex& Index() {
  static NameIndex index;
  // The maps are changed through the functions below; should anything have
  // added or removed names behind their back, the index is made anew.
  if (index.size() != ResourceNameToId.size()) {
    index.Clear();
    for (const auto& [name, id] : ResourceNameToId) index.Set(name, id);
  }
  return index;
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
    // In name order, so an id with two names maps back to the later one.
    for (const auto& [name, id] : table) RegisterResourceName(id, name);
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
