// CSMResourceManager: the one place where the engine turns file names into
// bytes and documents. It reads the resource archive "Resources.mwr" in the
// program folder and falls back to plain files for anything the archive does
// not hold. One instance, owned by the screen manager for the whole run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/core/string.h"
#include "runtime/resources/resource_archive.h"

class CSMRenderer;
class CSMSoundController;
class CSMXMLBase;

// One deferred image as a layer content names it: when it loads (1 when a
// layer of the content is built, 2 when code asks for it) and how many uses
// of it the content holds. Several layers may be built from one content, so
// each release gives back one use, not all of them. The content owns the
// map; the manager reads and counts it.
struct DeferredImageUse {
  int32_t load_mode = 0;
  int32_t held = 0;
};
using DeferredImageUses = std::map<int32_t, DeferredImageUse>;

// The alpha companion of an image file: the same folder, an underscore, the
// file's name without its extension, and ".png" ("Images\Rock.jpg" gives
// "Images\_Rock.png").
std::string MakeAlphaImageName(std::string_view path);

// The global documents ("Data\Global.xml" and the two string tables) are
// read by the layer files, above the engine: start-up code hands over how to
// load them and how to free them at the manager's end.
using GlobalDocumentsStep = void (*)();
void SetGlobalDocumentSteps(GlobalDocumentsStep load, GlobalDocumentsStep free);
// Start-up, after the archive is open (nothing before the steps are set).
void LoadGlobalDocuments();

class CSMResourceManager {
 public:
  CSMResourceManager(CSMSoundController* sound, CSMRenderer* renderer);
  virtual ~CSMResourceManager();
  CSMResourceManager(const CSMResourceManager&) = delete;
  CSMResourceManager& operator=(const CSMResourceManager&) = delete;

  // The manager of the running game (the most recently built one that
  // still lives): what layer files read their resources through, also while
  // the screen manager is still starting.
  static CSMResourceManager* Current() { return current_; }

  // Opens the archive and reads its index; false (plain files only) when it
  // is missing, truncated or its index is damaged.
  bool OpenArchive(const char* path);
  bool HasArchive() const { return archive_.IsOpen(); }
  const CSMResourceArchive& archive() const { return archive_; }
  CSMRenderer* renderer() const { return renderer_; }
  CSMSoundController* sound() const { return sound_; }

  // The bytes of a file followed by two 0 bytes (so texts parse in place),
  // or null with `size` 0. A path below `AppFolder` is looked up in the
  // archive first (by its name below the folder, in upper case); the
  // members named ".xml", ".txt" or ".inc" come descrambled. Anything else,
  // and any path outside `AppFolder`, is read from disk as it stands.
  std::unique_ptr<uint8_t[]> LoadData(const char* path, int32_t* size);

  // The document of `AppFolder` + `name` (a name relative to the program
  // folder). With `keep` the document is cached under that exact name and
  // belongs to the manager until exit: the same object answers every later
  // request with `keep`. Without `keep` the caller owns a document of its
  // own, freshly read. Null when the file is missing or does not give a
  // document; such a failure is not cached.
  CSMXMLBase* LoadXML(const char* name, bool keep);

  // The id of a resource name: -1 for a null or empty name, the registered
  // id of a known one, else the next counter id, registered at once.
  static int32_t GetResourceId(const char* name);
  static int32_t GetResourceId(std::string_view name);

  // --- Fonts (resource_manager_fonts.cc) -------------------------------------

  // A "FontFile" element: the TrueType file's faces become the program's
  // own, found by their face names from then on, under the font name's id.
  // True when the id already has a file; false for an empty name, a file
  // that cannot be read or bytes that hold no font.
  bool LoadFontFile(const char* font_name, const char* path);
  // A "Font" element with a face: the renderer makes the TrueType font under
  // the font name's id (an id that has a font keeps it). False for an empty
  // name or without a renderer.
  bool CreateTrueTypeFont(const char* font_name, const char* face, int point_size, int base_offset, bool bold,
                          bool italic, bool underline, uint32_t colour, int outline_width);
  // A "Font" element without a face: the glyph image is registered
  // (RegisterImage) under the font name's own id, and loaded under that id
  // too when its file was registered before under another (so an image file
  // that another font or image already uses still gives this font its
  // picture), with its alpha companion when asked; the renderer makes the
  // font from the metrics text; metrics
  // that cannot be read give a font without glyphs. True, except for an
  // empty name or without a renderer.
  bool LoadBitmapFont(const char* font_name, const char* image_path, const char* metrics_path, bool alpha,
                      int32_t colour_key);
  // Gives the font files back to the glyph rasteriser (at the end of the
  // run, while it is still there).
  void RemoveFontFiles();

  // --- Images (resource_manager_images.cc) -----------------------------------

  // An image file named by its full path (below `AppFolder`) gets its id. A
  // path registered before answers its id at once, unless a non-empty ID
  // name names another id: the file is then registered again under that id
  // (so each name shows the picture; the path keeps its first id).
  // Otherwise the id is the ID name's (an empty name takes the next counter
  // id, so every such call gives a new id). Deferred: only a record is kept (the first record of
  // an id stays) and the image loads when a content acquires it. Not
  // deferred: it loads now, and the path keeps the id also when loading
  // failed.
  int32_t RegisterImage(const char* path, const char* id_name, bool alpha, int32_t colour_key, bool deferred);
  // The image file's pixels registered in the renderer under the id (an id
  // that has an image keeps it), with the alpha companion when asked.
  void LoadImageResource(const char* path, int32_t id, bool alpha, int32_t colour_key);
  // Use counting of deferred images by layer contents. A deferred image
  // loads when its first use is taken and leaves the renderer when its last
  // use is given back; its record stays, so it loads again when used again.
  // One use of the id for the content (nothing for an id without a record).
  void AcquireImage(int32_t id, DeferredImageUses& content);
  // One use of every image the content loads when it is built (mode 1).
  void AcquireContentImages(DeferredImageUses& content);
  // Gives back one use of every image the content holds (a layer built from
  // it is released).
  void ReleaseContentImages(DeferredImageUses& content);

 private:
  struct DeferredImage {
    CSMString path;  // full, as registered
    bool alpha = false;
    int32_t colour_key = -1;
    int32_t use_count = 0;
  };
  std::unique_ptr<uint8_t[]> LoadFileFromDisk(const char* path, int32_t* size);

  void TakeImageUse(DeferredImage& record, int32_t id);

  CSMResourceArchive archive_;
  std::map<int32_t, int> font_files_;  // resource id -> the rasteriser's handle
  CSMRenderer* renderer_;
  CSMSoundController* sound_;
  // By the file name as the caller gave it, with regard to case.
  std::map<std::string, std::unique_ptr<CSMXMLBase>> documents_;
  // Looked up by string_view without a copy of the key.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
  };
  // Images loaded at registration, by their path below `AppFolder` (hashed:
  // every image element of a layer file asks).
  std::unordered_map<std::string, int32_t, PathHash, std::equal_to<>> image_paths_;
  std::map<int32_t, DeferredImage> deferred_images_;
  static CSMResourceManager* current_;
  CSMResourceManager* previous_;
};
