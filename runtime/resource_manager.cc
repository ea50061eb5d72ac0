#include "runtime/resource_manager.h"

#include <cstring>
#include <new>

#include "platform/service.h"
#include "runtime/app_globals.h"

CSMResourceManager::CSMResourceManager(CSMSoundController* sound, CSMRenderer* renderer)
    : renderer_(renderer), sound_(sound) {}

CSMResourceManager::~CSMResourceManager() {
  RemoveFontFiles();
  archive_.Close();
}

bool CSMResourceManager::OpenArchive(const char* path) { return archive_.Open(path ? path : ""); }

std::unique_ptr<uint8_t[]> CSMResourceManager::LoadData(const char* path, int32_t* size) {
  *size = 0;
  if (path == nullptr) return nullptr;
  std::string_view requested(path);
  std::string_view folder = AppFolder.view();
  // Only paths below the program folder have archive names; the member name
  // is the part below it, with the backslash that ends the folder.
  if (archive_.IsOpen() && !folder.empty() && requested.starts_with(folder)) {
    std::string name(1, '\\');
    name.append(requested.substr(folder.size()));
    if (const CSMResourceArchiveEntry* entry = archive_.Find(MakeArchiveKey(name))) {
      // A member the archive lists but cannot deliver is not looked for on
      // disk: the archive is what ships.
      std::unique_ptr<uint8_t[]> bytes = archive_.ReadMember(*entry, IsScrambledResourceName(name));
      if (bytes) *size = static_cast<int32_t>(entry->size);
      return bytes;
    }
  }
  return LoadFileFromDisk(path, size);
}

std::unique_ptr<uint8_t[]> CSMResourceManager::LoadFileFromDisk(const char* path, int32_t* size) {
  std::unique_ptr<platform::FileReader> file = platform::Use<platform::Files>().OpenRead(path);
  if (!file) return nullptr;
  uint64_t length = file->Size();
  if (length > kMaxArchiveSize) return nullptr;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(length) + 2]);
  if (!bytes || file->Read(bytes.get(), static_cast<size_t>(length)) != length) return nullptr;
  bytes[length] = 0;
  bytes[length + 1] = 0;
  *size = static_cast<int32_t>(length);
  return bytes;
}
