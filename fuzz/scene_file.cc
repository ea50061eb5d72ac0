// Fuzzes reading a scene file and every query over its objects: any bytes
// must read into a scene (or nothing) whose lists can be walked, drawn into
// a picture, hit-tested, saved and restored without a crash, a loop, a leak
// or undefined behaviour (every sanitizer report ends the run).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/scene/zandric_scene.h"
#include "platform/headless/memory_files.h"
#include "platform/service.h"
#include "runtime/core/archive.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image.h"
#include "runtime/resources/resource_names.h"
#include "runtime/xml/xml_document.h"
#include "runtime/xml/xml_node.h"

// Takes one input through the whole life of a scene: the bytes are parsed as XML, read into a
// scene, exercised against a stub play layer and inventory bar, and finally the objects are moved
// to a second scene. Inputs over 256 KiB, or with a parse error, never reach a scene. A broken
// expectation calls __builtin_trap, which ends the run just as a sanitizer report does. Resource
// names are reset at the end because the same process goes on to the next input.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {

// A play layer in which every id names one 16 x 16 picture with a solid
// diagonal, so that sizes, hit tests and hit masks all have work to do.
class FuzzLayer : public CScenePlayHooks {
 public:
  FuzzLayer() {
    // Size and depth are set first because AllocPixels takes no arguments and has only these
    // fields to go by.
    image_.width_ = image_.height_ = 16;
    image_.bits_per_pixel_ = 32;
    image_.AllocPixels();
    for (int y = 0; y < 16; ++y) {
      // x counts bytes, so x / 4 is the pixel: row 2 gets 0xFF in bytes 8 to 11, all four
      // channels, and 0 elsewhere.
      for (int x = 0; x < 16 * 4; ++x) image_.Row(y)[x] = x / 4 == y ? 0xFF : 0;
    }
  }
  int32_t GetCurrentZoom() const override { return zoom; }
  SceneHaloSettings GetHaloSettings() const override { return SceneHaloSettings{0xFFFFFF, 2, 4, 0}; }
  void BlitImageByIdAt(CSMImage* target, int32_t, int32_t x, int32_t y) override {
    if (target == nullptr) return;
    CSMMatrix3 transform;
    transform.Translate(static_cast<float>(x), static_cast<float>(y));
    DrawImageOntoImage(*target, image_, nullptr, &transform, 255);
  }
  bool GetImageSize(int32_t, int32_t& width, int32_t& height) override {
    width = height = 16;
    return true;
  }
  // The picture stays a member of this layer, so the pointer is good only as long as the layer
  // lives.
  CSMImage* ResolveImage(int32_t, RECT& rect, bool& packed) override {
    rect = RECT{0, 0, 16, 16};
    packed = false;
    return &image_;
  }
  bool HitTestImagePixel(int32_t, int32_t x, int32_t y, int32_t threshold, int32_t radius) override {
    return image_.IsOpaqueAt(x, y, threshold, radius);
  }
  CSMImage* CreateHaloImageById(int32_t, uint32_t, int32_t, int32_t, int32_t) override { return nullptr; }
  void ShowEffectImageById(CSMAnimationEffect*, int32_t, int32_t, int32_t) override {}
  void ShowEffectImage(CSMAnimationEffect*, CSMImage*, int32_t, int32_t) override {}
  void FadeOutEffect(CSMAnimationEffect*) override {}
  // The answer depends on the id alone, so both outcomes occur and an input replays the same way:
  // 9 is accepted here, 10 only by the potion test, 15 by both.
  bool TestObjectClick(int32_t id, int32_t, int32_t, int32_t) override { return id % 3 == 0; }
  bool TestPotionOnObject(int32_t id, int32_t, int32_t, int32_t) override { return id % 5 == 0; }

  int32_t zoom = -1;

 private:
  CSMImage image_;
};

class FuzzBar : public CInventoryBarHooks {
 public:
  int AddItem(int32_t, int32_t, float, const CSMString&, bool, bool, bool, int32_t, int32_t) override {
    return ++count;
  }
  int count = 0;
};

void Exercise(CXMLZandricScene& scene, const uint8_t* data, size_t size) {
  FuzzLayer layer;
  FuzzBar bar;
  CSMImage picture;
  picture.width_ = 64;
  picture.height_ = 48;
  picture.bits_per_pixel_ = 32;
  picture.AllocPixels();
  const CGameObjectList& list = scene.GetObjectList();
  for (int zoom = -1; zoom <= 3; ++zoom) {
    layer.zoom = zoom;
    // Asks for indexes 0 to 4, so a list of two objects is also asked for three past its end.
    const CGameBaseObject* rollover = scene.GetObjectByListIndex(zoom + 1);
    scene.DrawObjects(layer, &picture, zoom, true, rollover);
    scene.DrawObjectsToImage(rollover, layer, &picture, zoom, true);
    scene.FindZoomHintObject(zoom);
    for (int kind = 0; kind <= 4; ++kind) {
      const int count = scene.CountActiveObjects(kind, zoom, zoom >= 0);
      // Takes the middle match: 5 gives index 2, while a count of 0 still asks for index 0.
      scene.GetActiveObject(count / 2, kind, zoom);
    }
    for (const CGameBaseObject* object : list) {
      // Equal offsets in x and y meet the picture's solid diagonal when it lies unscaled at the
      // rectangle's corner.
      scene.FindObjectAt(layer, kAnyObjectKind, object->rect_.left + 3, object->rect_.top + 3);
      scene.FindAdventureObjectAt(object->rect_.left + 1, object->rect_.top + 1, nullptr, layer);
    }
  }
  // The layer's zoom is still 3 here, left over from the loop.
  scene.BuildHitMasks(layer);
  scene.FindObjectForItem(layer, 0);
  scene.FindObjectForPotion(layer, 1);
  scene.AddInventoryObjectsToBar(bar, true);
  SceneObjectWalk walk;
  for (CCollectionObject* object = scene.FirstCollectionObject(walk); object;
       object = scene.NextCollectionObject(walk)) {
    if (object->group_ == 1) scene.LinkGroupMembers(object, true);
    if (object->CountVisiblePieces(scene) > static_cast<int>(list.GetCount())) __builtin_trap();
  }
  for (const CGameBaseObject* object : list) {
    if (scene.GetObjectByListIndex(scene.GetObjectListIndex(object)) != object) __builtin_trap();
  }

  // The saved state goes out and comes back byte for byte; the input itself
  // read as a save must not hurt either.
  platform::MemoryFiles files;
  // Declared after the files it points to, so it is uninstalled before they are destroyed.
  platform::ScopedService<platform::Files> install(&files);
  CSMArchive archive;
  if (!archive.OpenWrite("\\scene.sav")) __builtin_trap();
  scene.SerializeObjects(archive);
  if (!archive.Close()) __builtin_trap();
  const std::vector<uint8_t> saved = *files.GetFile("\\scene.sav");
  archive.OpenMemory(saved.data(), static_cast<int>(saved.size()));
  // The same call now reads, since the archive was reopened on the saved bytes.
  scene.SerializeObjects(archive);
  archive.OpenMemory(data, static_cast<int>(size));
  scene.SerializeObjects(archive);
  // These run on whatever state the raw input left behind.
  scene.ResetAdventureObjectStates();
  scene.ReleaseAdventureEffects(layer);
  scene.ClearHighlights();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The limit also keeps the later casts of size to int exact.
  if (size > (1u << 18)) return 0;
  XMLParseResult result;
  CSMXMLNode parsed = CSMXMLNode::ParseBytes(data, size, &result);
  if (result.error == kXMLOk) {
    CXMLZandricScene scene;
    // Whatever its root element, a document that parsed must be accepted.
    if (!scene.ReadElement(XMLDocumentRoot(parsed))) __builtin_trap();
    Exercise(scene, data, size);
    CXMLZandricScene target;
    scene.MoveObjectsTo(target);
    if (!scene.GetObjectList().IsEmpty()) __builtin_trap();
  }
  ResetResourceNames();
  return 0;
}
