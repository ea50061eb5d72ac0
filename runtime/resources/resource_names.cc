#include "runtime/resources/resource_names.h"

#include "runtime/resources/resource_manager.h"

std::map<std::string, int32_t> ResourceNameToId;
std::map<int32_t, std::string> ResourceIdToName;
int32_t LastResourceId = kFirstCounterResourceId - 1;

namespace {

ResourceNameTableFiller TableFiller = nullptr;

}  // namespace

void RegisterResourceName(int32_t id, std::string_view name) {
  ResourceNameToId[std::string(name)] = id;
  ResourceIdToName[id] = std::string(name);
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
  ResourceNameToId.clear();
  ResourceIdToName.clear();
  LastResourceId = kFirstCounterResourceId - 1;
}

int32_t CSMResourceManager::GetResourceId(const char* name) {
  return GetResourceId(name == nullptr ? std::string_view() : std::string_view(name));
}

int32_t CSMResourceManager::GetResourceId(std::string_view name) {
  if (name.empty()) return -1;
  auto found = ResourceNameToId.find(std::string(name));
  if (found != ResourceNameToId.end()) return found->second;
  int32_t id = NextResourceId();
  RegisterResourceName(id, name);
  return id;
}
