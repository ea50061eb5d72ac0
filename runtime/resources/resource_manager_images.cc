// The image half of the resource manager: images registered by path and by
// id, loaded at once or deferred until a layer content that shows them is
// built, and freed when the last content that holds them lets go.
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/missing_files.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"

std::string MakeAlphaImageName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/:");
  const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view name = path.substr(name_start);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  std::string companion(path.substr(0, name_start));
  companion += '_';
  companion += name;
  companion += ".png";
  return companion;
}

int32_t CSMResourceManager::RegisterImage(const char* path, const char* id_name, bool alpha,
                                          int32_t colour_key, bool deferred) {
  std::string_view full(path != nullptr ? path : "");
  std::string_view folder = AppFolder.view();
  const std::string_view key =
      !folder.empty() && full.starts_with(folder) ? full.substr(folder.size()) : full;
  const bool named = id_name != nullptr && id_name[0] != 0;
  const int32_t named_id = named ? GetResourceId(id_name) : -1;
  // A file registered before answers its id, unless the ID name asks for
  // another: the name then gets the picture under its own id too, or the
  // things drawn by that name (a scene object, a held item) would have none.
  auto known = image_paths_.find(key);
  if (known != image_paths_.end() && (!named || known->second == named_id)) return known->second;

  const int32_t id = named ? named_id : NextResourceId();
  if (deferred) {
    // The first record of an id stays; the path map holds loaded images only.
    deferred_images_.try_emplace(id,
                                 DeferredImage{CSMString(path != nullptr ? path : ""), alpha, colour_key, 0});
    return id;
  }
  LoadImageResource(path, id, alpha, colour_key);
  image_paths_.emplace(key, id);  // the first id of the file stays its id
  return id;
}

void CSMResourceManager::LoadImageResource(const char* path, int32_t id, bool alpha, int32_t colour_key) {
  if (renderer_ == nullptr || path == nullptr) return;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = LoadData(path, &size);
  if (!bytes) {
    ReportMissingDataFile(path);
    return;
  }
  CSMImage* image = renderer_->LoadImageFromMemory(id, bytes.get(), static_cast<size_t>(size),
                                                   ImageTypeFromExtension(path), colour_key);
  if (image == nullptr || !alpha) return;
  const std::string companion_path = MakeAlphaImageName(path);
  std::unique_ptr<uint8_t[]> companion_bytes = LoadData(companion_path.c_str(), &size);
  if (!companion_bytes) return;
  CSMImage companion;
  if (companion.LoadFromMemory(companion_bytes.get(), static_cast<size_t>(size),
                               ImageTypeFromExtension(companion_path.c_str()))) {
    image->ApplyAlphaImage(companion);
  }
}

void CSMResourceManager::TakeImageUse(DeferredImage& record, int32_t id) {
  if (record.use_count == 0) LoadImageResource(record.path, id, record.alpha, record.colour_key);
  ++record.use_count;
}

void CSMResourceManager::AcquireImage(int32_t id, DeferredImageUses& content) {
  auto record = deferred_images_.find(id);
  if (record == deferred_images_.end()) return;
  TakeImageUse(record->second, id);
  ++content[id].held;
}

void CSMResourceManager::AcquireContentImages(DeferredImageUses& content) {
  for (auto& [id, use] : content) {
    if (use.load_mode != 1) continue;
    auto record = deferred_images_.find(id);
    if (record == deferred_images_.end()) continue;
    TakeImageUse(record->second, id);
    ++use.held;
  }
}

void CSMResourceManager::ReleaseContentImages(DeferredImageUses& content) {
  for (auto& [id, use] : content) {
    if (use.held <= 0) continue;
    --use.held;
    auto record = deferred_images_.find(id);
    if (record == deferred_images_.end() || record->second.use_count <= 0) continue;
    if (--record->second.use_count == 0 && renderer_ != nullptr) renderer_->DeleteImage(id);
  }
}
