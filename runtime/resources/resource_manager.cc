#include "runtime/resources/resource_manager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/resources/missing_files.h"
#include "runtime/xml/xml_document.h"

namespace {

GlobalDocumentsStep load_global_documents = nullptr;
GlobalDocumentsStep free_global_documents = nullptr;

}  // namespace

void SetGlobalDocumentSteps(GlobalDocumentsStep load, GlobalDocumentsStep free) {
  load_global_documents = load;
  free_global_documents = free;
}

void LoadGlobalDocuments() {
  if (load_global_documents != nullptr) load_global_documents();
}

CSMResourceManager* CSMResourceManager::current_ = nullptr;

CSMResourceManager::CSMResourceManager(CSMSoundController* sound, CSMRenderer* renderer)
    : renderer_(renderer), sound_(sound), previous_(current_) {
  current_ = this;
}

CSMResourceManager::~CSMResourceManager() {
  // Documents first: their destructors may still ask for resources.
  documents_.clear();
  deferred_images_.clear();
  RemoveFontFiles();
  image_paths_.clear();
  if (free_global_documents != nullptr) free_global_documents();
  archive_.Close();
  if (current_ == this) current_ = previous_;
}

bool CSMResourceManager::OpenArchive(const char* path) {
  return archive_.Open(path ? path : "");
}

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

CSMXMLBase* CSMResourceManager::LoadXML(const char* name, bool keep) {
  if (name == nullptr) return nullptr;
  if (keep) {
    auto cached = documents_.find(name);
    if (cached != documents_.end()) return cached->second.get();
  }
  CSMString path = AppFolder + name;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = LoadData(path, &size);
  if (!bytes) {
    ReportMissingDataFile(path);
    return nullptr;
  }
  XMLParseResult parse;
  std::unique_ptr<CSMXMLBase> document = CreateXMLContent(bytes.get(), static_cast<size_t>(size), &parse);
  if (!document) {
    // A document that is there but broken is a fault of the data: say where.
    if (parse.error != kXMLOk) {
      std::fprintf(stderr, "zandric: %s:%d: not a well-formed XML file (error %d)\n", name, parse.line, parse.error);
    }
    return nullptr;
  }
  if (!keep) return document.release();
  CSMXMLBase* kept = document.get();
  documents_[name] = std::move(document);
  return kept;
}
