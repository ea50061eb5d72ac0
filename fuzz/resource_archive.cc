// The resource archive from untrusted bytes: the index, then every member it
// lists through LoadData, then a file that only the disk has.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/headless/memory_files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/resources/resource_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::MemoryFiles files;
  files.SetFile("/app/Resources.mwr", std::vector<uint8_t>(data, data + size));
  files.SetFile("/app/Data/OnDisk.png", "disk");
  platform::ScopedService<platform::Files> install(&files);
  AppFolder = "/app\\";

  CSMResourceManager manager(nullptr, nullptr);
  if (manager.OpenArchive("/app\\Resources.mwr")) {
    const CSMResourceArchive& archive = manager.archive();
    for (const CSMResourceArchiveEntry& entry : archive.entries()) {
      if (entry.offset < 4 || entry.offset + uint64_t{entry.size} > archive.index_offset()) std::abort();
      // Only names that begin with the backslash and hold no 0 byte can be
      // asked for.
      if (entry.name[0] != '\\' || entry.name.find('\0') != std::string::npos) continue;
      int32_t member_size = -1;
      std::string path = "/app\\" + entry.name.substr(1);
      auto bytes = manager.LoadData(path.c_str(), &member_size);
      // Another entry may carry the same name in other case; the last wins.
      if (!bytes || member_size < 0 || bytes[member_size] != 0 || bytes[member_size + 1] != 0) std::abort();
    }
  }
  int32_t disk_size = 0;
  auto disk = manager.LoadData("/app\\Data\\OnDisk.png", &disk_size);
  if (manager.archive().Find("\\DATA\\ONDISK.PNG") == nullptr && (!disk || disk_size != 4)) std::abort();
  AppFolder.Empty();
  return 0;
}
